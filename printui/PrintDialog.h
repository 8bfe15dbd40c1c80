#pragma once

#include "print/DocumentExports.h"
#include "print/PrinterOffset.h"
#include "printui/PrintDesign.h"

#include <QDialog>
#include <QList>
#include <QMap>

#include <functional>

class Dialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;
namespace office {
class OfficeHost;
}

// The print dialog: the printer (CUPS's, the default first) with what stands in the way of
// printing on it now (read again every few seconds while the dialog is open) and its offset, the
// copies, the documents (each with its page count, all ticked), a page range, and a preview over
// the form of the selected document's first page in that range.
// Prints the office's PDFs of the documents at 100 %, unscaled, moved by the printer's offset,
// and says the job numbers.
class PrintDialog : public QDialog {
    Q_OBJECT

public:
    PrintDialog(Dialogs& dialogs, office::OfficeHost& office, const DocumentExports& documents,
                const PrintDesign& design, QWidget* parent = nullptr);

    // "1-3,5": page numbers and ranges separated by commas (，allowed), spaces allowed; the empty
    // text is every page. CUPS's form of an accepted range, or nullopt.
    static std::optional<QString> pageRanges(const QString& text);
    // The first page such a range prints: 1 for every page, nullopt when the text is refused.
    static std::optional<int> firstPage(const QString& text);

    // How often the printer's state is read again while the dialog is open.
    static constexpr int StatusIntervalMilliseconds = 2000;

    // The pages (from 1) of the records holding a value, by document path; given by the window
    // that knows what the documents hold. Without one the dialog has no 查找.
    using RecordFinder = std::function<QMap<QString, QList<int>>(const QString& text)>;
    void setRecordFinder(RecordFinder finder);
    // The pages a print sends of the document in `row`: what 查找 found there, else the range
    // typed (empty: every page).
    QString pagesToPrint(int row) const;

    QComboBox* printerBox;
    QLabel* printerStatusLabel;
    QLabel* printerOffsetLabel;
    QPushButton* lineUpButton;
    QSpinBox* copiesBox;
    QListWidget* documentList;
    QLineEdit* pageRangeEdit;
    QLineEdit* findEdit;
    QPushButton* findButton;
    QLabel* findResultLabel;
    QLabel* previewTitleLabel;
    QLabel* previewLabel;
    QLabel* jobsLabel;
    QPushButton* printButton;
    QPushButton* closeButton;

    // The job numbers of the jobs sent from this dialog.
    const QList<int>& jobs() const { return m_jobs; }

private slots:
    void showPrinter();
    void showPrinterStatus();
    void showPreview();
    void lineUpPrinter();
    void printDocuments();
    void findRecords();

private:
    PrinterOffset offsetOfPrinter() const;

    Dialogs& m_dialogs;
    office::OfficeHost& m_office;
    const DocumentExports& m_documents;
    PrintDesign m_design;
    QList<int> m_jobs;
    RecordFinder m_finder;
    QMap<int, QString> m_foundPages; // row -> the pages 查找 chose there
    QWidget* m_findLabel = nullptr;
    QTimer* m_statusTimer;
};
