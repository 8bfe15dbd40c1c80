/*
 * Builds the designer's left-hand control column from one static table of rows, each holding an
 * object name, caption, tool tip and rectangle in twips. The constructor asks place for each row
 * by name; place finds the row, creates the widget as a child of the panel, sets its text where
 * the type takes text, and converts the rectangle with twipsToPixels. The five setting-option
 * radio buttons share one button group whose ids are their indices. showPrinterOffsets fills the
 * bottom label with as many printer offsets as fit in its rectangle and lists all of them in its
 * tool tip.
 */
#include "designer/DesignerPanel.h"

#include "base/OfficeUnits.h"
#include "print/PrinterOffset.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include <cstring>
#include <type_traits>

// The table is built once, on the first call, and returned by reference. place searches it by
// name, so each name should appear only once.
const QVector<DesignerPanel::Place>& DesignerPanel::places() {
    // In the order of the Tab key.
    static const QVector<Place> table = {
        {"cmdOpen", u"打开", u"打开背景图片", {120, 120, 735, 330}},
        {"cmdReset", u"重置", u"重置界面", {1080, 120, 735, 330}},
        {"Label2", u"母版尺寸(mm)", u"", {120, 600, 1335, 330}},
        {"pgWidth", u"235", u"", {360, 960, 615, 330}},
        {"Label3", u"×", u"", {960, 1080, 255, 255}},
        {"pgHeight", u"164", u"", {1200, 960, 615, 330}},
        {"Label4", u"文本框数目", u"", {120, 1440, 1095, 330}},
        {"TextBoxSum", u"18", u"", {1320, 1440, 495, 330}},
        {"Check1", u"竖排", u"", {120, 1920, 735, 375}},
        {"Command2", u"=", u"文本框宽度对齐", {960, 1920, 375, 375}},
        {"Command3", u"||", u"文本框高度对齐", {1440, 1920, 375, 375}},
        {"Label5", u"范围(例：2,5,8-15)", u"", {120, 2400, 1815, 330}},
        {"Text2", u"", u"", {120, 2760, 1095, 330}},
        {"Command1", u"设置", u"设置对齐方式、字体字号", {1320, 2760, 495, 330}},
        {"Option1_2", u"L", u"左对齐", {120, 3240, 375, 375}},
        {"Option1_3", u"M", u"居中", {720, 3240, 495, 375}},
        {"Option1_4", u"R", u"右对齐", {1440, 3240, 375, 375}},
        {"Option1_0", u"字体", u"", {120, 3600, 735, 375}},
        {"Option1_1", u"字号", u"", {1080, 3600, 735, 375}},
        {"Combo1", u"", u"", {120, 3960, 975, 315}},
        {"Combo2", u"", u"", {1080, 3960, 735, 315}},
        {"cmdInsert", u"添加", u"添加书名号", {120, 4440, 735, 375}},
        {"cmdDel", u"清除", u"删除书名号", {1080, 4440, 735, 375}},
        {"Label6", u"偏移(x,y)", u"", {120, 4920, 855, 330}},
        {"Text3", u"0,0", u"文本框整体偏移量(mm)", {960, 4920, 855, 330}},
        {"cmdImport", u"导入", u"导入设置数据", {120, 5400, 495, 375}},
        {"cmdSave", u"保存", u"保存设置数据", {720, 5400, 495, 375}},
        {"cmdSaveAs", u"另存", u"另存设置数据", {1320, 5400, 495, 375}},
        {"cmdApply", u"应用", u"将设置数据应用到模板文件中", {120, 5880, 735, 375}},
        {"cmdClose", u"关闭", u"直接退出", {1080, 5880, 735, 375}},
        // Below the last row, in the room the bar under the page leaves beside the panel: two
        // lines of the window's own font.
        {"PrinterOffsets", u"", u"", {120, 6300, 1695, 480}},
    };
    return table;
}

template <class Control> Control* DesignerPanel::place(const char* name) {
    for (const Place& row : places()) {
        // This is a linear search with strcmp, and the first matching row wins.
        if (std::strcmp(row.name, name) != 0)
            continue;
        auto* control = new Control(this);
        control->setObjectName(QLatin1String(row.name));
        const QString caption = QString::fromUtf16(row.caption);
        // Combo boxes have no setText, so their rows' captions are not used. For line edits the
        // caption is the starting text, so pgWidth opens showing 235.
        if constexpr (std::is_same_v<Control, QLineEdit> || std::is_same_v<Control, QLabel> ||
                      std::is_base_of_v<QAbstractButton, Control>)
            control->setText(caption);
        control->setToolTip(QString::fromUtf16(row.tip));
        const QRect& r = row.twips;
        // Each edge is converted on its own. For example, cmdOpen's {120, 120, 735, 330} becomes
        // the position and size in pixels.
        control->setGeometry(twipsToPixels(r.x()), twipsToPixels(r.y()), twipsToPixels(r.width()),
                             twipsToPixels(r.height()));
        return control;
    }
    Q_ASSERT_X(false, "DesignerPanel::place", name); // every control has its row
    return nullptr;
}

DesignerPanel::DesignerPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DesignerPanel"));
    // The vector is sized before option() writes into it by index, so indices 0 to 4 must already
    // exist.
    settingOptions.resize(5);
    settingOptionGroup = new QButtonGroup(this);
    // Builds the name Option1_<index> and stores the button both in settingOptions and in the
    // group under the same index.
    const auto option = [this](int index) {
        auto* o =
            place<QRadioButton>(QStringLiteral("Option1_%1").arg(index).toLatin1().constData());
        // The rectangles are narrow ("R" has 375 twips): a small gap between the dot and the
        // caption keeps the caption whole.
        o->setStyleSheet(QStringLiteral("QRadioButton { spacing: 2px; }"));
        settingOptions[index] = o;
        // The id equals the index, so the group's checkedId maps straight back to the option.
        settingOptionGroup->addButton(o, index);
    };
    // The combos are editable so a font or size can be typed in. NoInsert keeps typed text out of
    // the list.
    const auto combo = [this](const char* name) {
        auto* c = place<QComboBox>(name);
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        return c;
    };

    // Created in the order of the Tab key.
    openPictureButton = place<QPushButton>("cmdOpen");
    resetButton = place<QPushButton>("cmdReset");
    pageSizeLabel = place<QLabel>("Label2");
    pageWidthEdit = place<QLineEdit>("pgWidth");
    pageTimesLabel = place<QLabel>("Label3");
    pageTimesLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pageHeightEdit = place<QLineEdit>("pgHeight");
    boxCountLabel = place<QLabel>("Label4");
    boxCountEdit = place<QLineEdit>("TextBoxSum");
    verticalCheck = place<QCheckBox>("Check1");
    matchWidthsButton = place<QPushButton>("Command2");
    matchHeightsButton = place<QPushButton>("Command3");
    rangeLabel = place<QLabel>("Label5");
    rangeEdit = place<QLineEdit>("Text2");
    settingButton = place<QPushButton>("Command1");
    // Creating the buttons in the order 2, 3, 4, 0, 1 gives the Tab order L, M, R, 字体, 字号, as in
    // the table, while each button keeps its own slot and id.
    for (int index : {2, 3, 4, 0, 1})
        option(index);
    // 字体 starts checked, which is why only the font-size combo starts disabled.
    settingOptions[0]->setChecked(true);
    fontNameCombo = combo("Combo1");
    fontSizeCombo = combo("Combo2");
    fontSizeCombo->setEnabled(false);
    insertMarksButton = place<QPushButton>("cmdInsert");
    deleteMarksButton = place<QPushButton>("cmdDel");
    offsetLabel = place<QLabel>("Label6");
    offsetEdit = place<QLineEdit>("Text3");
    importButton = place<QPushButton>("cmdImport");
    saveButton = place<QPushButton>("cmdSave");
    saveAsButton = place<QPushButton>("cmdSaveAs");
    applyButton = place<QPushButton>("cmdApply");
    closeButton = place<QPushButton>("cmdClose");
    printerOffsetsLabel = place<QLabel>("PrinterOffsets");
    printerOffsetsLabel->setWordWrap(true);
    printerOffsetsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // With autoDefault off, pressing Enter in a field of the dialog does not click a push button.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    for (QLineEdit* f : {pageWidthEdit, pageHeightEdit, boxCountEdit, offsetEdit})
        f->setAlignment(Qt::AlignCenter);
}

void DesignerPanel::showPrinterOffsets(const QMap<QString, QString>& printers) {
    // Each offset with the printer it belongs to: the line names them all, the tool tip spells
    // out the directions.
    QStringList shown;
    QStringList spelled;
    // QMap iterates in key order, so the printers appear sorted by name.
    for (auto it = printers.cbegin(); it != printers.cend(); ++it) {
        shown.append(QStringLiteral("%1 %2").arg(it.key(), it.value()));
        // If a value does not parse, the tool tip shows the raw value in place of the spelled-out
        // directions.
        const std::optional<PrinterOffset> offset = PrinterOffset::parse(it.value());
        spelled.append(QStringLiteral("打印机“%1”：%2")
                           .arg(it.key(), offset ? offset->description() : it.value()));
    }
    // What does not fit in the line's two rows ends in "…"; the tool tip names every printer.
    const auto fits = [this](const QString& text) {
        const QRect room = printerOffsetsLabel->contentsRect();
        const QRect needed =
            printerOffsetsLabel->fontMetrics().boundingRect(room, Qt::TextWordWrap, text);
        return needed.height() <= room.height() && needed.width() <= room.width();
    };
    QString text;
    // The loop starts with every printer, then drops one at a time from the end, adding "…" once
    // any are dropped. With three printers it tries 3, then 2 plus "…", then 1 plus "…". If none
    // of these fits, the one-printer text is shown anyway. With no printers the loop never runs,
    // and the text stays empty.
    for (qsizetype count = shown.size(); count > 0; --count) {
        text = QStringLiteral("打印机偏移：") + shown.first(count).join(QStringLiteral("；"));
        if (count < shown.size())
            text += QStringLiteral("…");
        if (fits(text))
            break;
    }
    printerOffsetsLabel->setText(text);
    // With no printers, the tool tip is cleared and the label is hidden.
    printerOffsetsLabel->setToolTip(shown.isEmpty()
                                        ? QString()
                                        : QStringLiteral("打印时在上面的偏移之外另加：\n") +
                                              spelled.join(QLatin1Char('\n')));
    printerOffsetsLabel->setVisible(!shown.isEmpty());
}
