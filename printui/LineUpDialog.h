#pragma once

#include "print/PrinterOffset.h"
#include "printui/PrintDesign.h"

#include <QDialog>

class Dialogs;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
namespace office {
class OfficeHost;
}

// 对准打印机: lines a printer up with the pre-printed form. The clerk prints the design's test
// sheet on plain paper, lays it on a blank form, and enters how far the sheet's boxes stand from
// where the form wants them (right and down in millimetres); the printer's offset is corrected by
// that much and kept per user, and the test sheet can be printed again to check.
class LineUpDialog : public QDialog {
    Q_OBJECT

public:
    LineUpDialog(Dialogs& dialogs, office::OfficeHost& office, const PrintDesign& design,
                 const QString& printer, QWidget* parent = nullptr);

    // The offset that puts the marks where they belong: the one they were printed with, less how
    // far they stood off. nullopt when it is beyond what an offset may be (±50 mm).
    static std::optional<PrinterOffset> corrected(const PrinterOffset& printedWith, double right,
                                                  double down);

    QComboBox* printerBox;
    QPushButton* printTestSheetButton;
    QLabel* directionsPicture;
    QDoubleSpinBox* rightBox;
    QDoubleSpinBox* downBox;
    QLabel* currentOffsetLabel;
    QLabel* newOffsetLabel;
    QPushButton* saveButton;
    QPushButton* closeButton;

private slots:
    void showOffsets();
    void printTestSheet();
    void saveOffset();

private:
    PrinterOffset storedOffset() const;

    Dialogs& m_dialogs;
    office::OfficeHost& m_office;
    PrintDesign m_design;
};
