#pragma once

#include <QMap>
#include <QRect>
#include <QString>
#include <QVector>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The designer's control panel, the narrow column on the left of the window: the page size, the
// box count, the batch edits, the offset and the settings-file commands. Every control stands
// where one table of rectangles (in twips, 15 to the pixel) puts it, with its caption and tool
// tip; the panel only builds and places them, and the window that holds it connects them.
class DesignerPanel : public QWidget {
    Q_OBJECT

public:
    explicit DesignerPanel(QWidget* parent = nullptr);

    // One control of the table: its objectName, caption (or initial text), tool tip and
    // rectangle.
    struct Place {
        const char* name;
        const char16_t* caption;
        const char16_t* tip;
        QRect twips;
    };
    static const QVector<Place>& places();

    // The printers' offsets (printer name to "x,y" in millimetres) in the line under the file
    // buttons, each direction spelled out in its tool tip; hidden when there are none.
    void showPrinterOffsets(const QMap<QString, QString>& printers);

    QPushButton* openPictureButton;
    QPushButton* resetButton;
    QLabel* pageSizeLabel;
    QLineEdit* pageWidthEdit;
    QLabel* pageTimesLabel;
    QLineEdit* pageHeightEdit;
    QLabel* boxCountLabel;
    QLineEdit* boxCountEdit;
    QCheckBox* verticalCheck;
    QPushButton* matchWidthsButton;
    QPushButton* matchHeightsButton;
    QLabel* rangeLabel;
    QLineEdit* rangeEdit;
    QPushButton* settingButton;
    // By SettingOption: 0 字体, 1 字号, 2 L, 3 M, 4 R; one group, the button's id its index.
    QVector<QRadioButton*> settingOptions;
    QButtonGroup* settingOptionGroup;
    QComboBox* fontNameCombo;
    QComboBox* fontSizeCombo;
    QPushButton* insertMarksButton;
    QPushButton* deleteMarksButton;
    QLabel* offsetLabel;
    // The printers' offsets (per-user settings), in a small line under the design's offset.
    QLabel* printerOffsetsLabel;
    QLineEdit* offsetEdit;
    QPushButton* importButton;
    QPushButton* saveButton;
    QPushButton* saveAsButton;
    QPushButton* applyButton;
    QPushButton* closeButton;

private:
    // Creates the control of the table row `name` as a child of the panel, in its place.
    template <class Control> Control* place(const char* name);
};
