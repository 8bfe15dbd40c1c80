// The designer window driven as a user drives it: the window as it opens, its panel's controls and
// fields.

#include "DesignerWindowFixture.h"

class DesignerWindowPanelTest : public QObject, public DesignerWindowFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every test function and every data row, so each
    // row runs between its own setUp and tearDown.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void initialState();
    void panelControls_data();
    void panelControls();
    void tabOrder();
    void pageSizeFields_data();
    void pageSizeFields();
    void boxCountField_data();
    void boxCountField();
    void hiddenBoxesKeepTheirContent();
    void optionButtons_data();
    void optionButtons();
};

void DesignerWindowPanelTest::initialState() {
    auto window = openDesigner();
    QCOMPARE(window->windowTitle(), QStringLiteral("模板设计 - options.txt"));
    // Client area 15480 x 9570 twips before any file is loaded.
    // The zoom bar below the page adds its height; the window can be made larger.
    QCOMPARE(window->size(), QSize(1032, 638 + DesignView::BarHeight));
    QCOMPARE(window->view()->zoom(), 1.0);
    QVERIFY(window->maximumWidth() > window->width());
    // The twips size of the window matches the client size through the same formula that
    // pageSizeFields checks: (15570 − 90) / 15 = 1032 and (10048 − 478) / 15 = 638.
    QCOMPARE(window->windowWidthTwips(), 15570);
    QCOMPARE(window->windowHeightTwips(), 10048);
    // The picture area is converted at 15 twips to the pixel: 2040 / 15 = 136 and 120 / 15 = 8,
    // the same origin that pageSizeFields expects after a resize.
    QCOMPARE(inWindow(window->pictureArea), pixelRect(2040, 120, 13320, 9300));
    // The name reads NULL and yet the picture itself is not null, so a blank picture is already in
    // place before any file is opened.
    QCOMPARE(window->pictureName(), QStringLiteral("NULL"));
    QVERIFY(!window->picture().isNull());

    QCOMPARE(window->panel()->fontNameCombo->currentText(), QStringLiteral("楷体"));
    QCOMPARE(window->panel()->fontNameCombo->count(), 9);
    QCOMPARE(window->panel()->fontSizeCombo->currentText(), QStringLiteral("四号"));
    QCOMPARE(window->panel()->fontSizeCombo->count(), 8);
    QVERIFY(window->panel()->fontNameCombo->isEnabled());
    // The font name list starts enabled and the size list disabled because option 0 (Option1_0,
    // the font choice) is the one checked at open.
    QVERIFY(!window->panel()->fontSizeCombo->isEnabled());
    QVERIFY(window->panel()->settingOptions[0]->isChecked());
    QVERIFY(!window->panel()->verticalCheck->isChecked());
    QCOMPARE(window->panel()->rangeEdit->text(), QString());

    // There are twenty slots but only the first 18 are shown, matching TextBoxSum's default of 18.
    // The grid holds eight boxes per column, with columns 1200 twips apart and rows 600 apart. For
    // example, slot 10 gives 10 / 8 = 1 and 10 % 8 = 2, so it sits at (3240, 1320).
    QCOMPARE(window->boxes.size(), 20);
    for (int slot = 0; slot < 20; ++slot) {
        const BoxEdit* box = window->boxes[slot];
        QCOMPARE(box->isVisible(), slot < 18);
        QCOMPARE(box->text(), QString::number(slot + 1));
        QCOMPARE(box->toolTip(), QString::number(slot + 1));
        QCOMPARE(inWindow(box),
                 pixelRect(2040 + 1200 * (slot / 8), 120 + 600 * (slot % 8), 1095, 405));
        // The boxes lie over the picture.
        if (slot < 18)
            QVERIFY(window->childAt(inWindow(box).center()) != window->pictureArea);
    }
    // Slot 19 is hidden but still placed on the grid: 19 / 8 = 2 and 19 % 8 = 3, which gives 2040
    // + 2400 = 4440 and 120 + 1800 = 1920.
    QCOMPARE(window->boxes[19]->leftTwips(), 4440.0f);
    QCOMPARE(window->boxes[19]->topTwips(), 1920.0f);

    // Opening without any settings file binds the window to options.txt in the program folder.
    QCOMPARE(window->currentSettings(), SettingsLocation::defaultIn(m_appFolder->path()));
    // The location is checked through a new SettingsStore as well as through the window, and both
    // must report the default file.
    QCOMPARE(SettingsStore().current(), SettingsLocation::defaultIn(m_appFolder->path()));
    QVERIFY(m_dialogs.shown.isEmpty());
}

// Each row is one panel control, looked up by its object name. The twips column is its rectangle
// in the panel's own coordinates, converted by pixelRect.
void DesignerWindowPanelTest::panelControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QRect>("twips");

    // The name serves both as the row tag and as the object name that panelControls searches for.
    const auto row = [](const char* name, const QString& caption, const QString& tip, QRect twips) {
        QTest::newRow(name) << name << caption << tip << twips;
    };
    row("cmdOpen", "打开", "打开背景图片", {120, 120, 735, 330});
    row("cmdReset", "重置", "重置界面", {1080, 120, 735, 330});
    row("Label2", "母版尺寸(mm)", "", {120, 600, 1335, 330});
    row("pgWidth", "235", "", {360, 960, 615, 330});
    row("Label3", "×", "", {960, 1080, 255, 255});
    row("pgHeight", "164", "", {1200, 960, 615, 330});
    row("Label4", "文本框数目", "", {120, 1440, 1095, 330});
    row("TextBoxSum", "18", "", {1320, 1440, 495, 330});
    row("Check1", "竖排", "", {120, 1920, 735, 375});
    row("Command2", "=", "文本框宽度对齐", {960, 1920, 375, 375});
    row("Command3", "||", "文本框高度对齐", {1440, 1920, 375, 375});
    row("Label5", "范围(例：2,5,8-15)", "", {120, 2400, 1815, 330});
    // Text2 is the only line edit here that starts empty, and it is the one that panelControls
    // exempts from the centering check.
    row("Text2", "", "", {120, 2760, 1095, 330});
    row("Command1", "设置", "设置对齐方式、字体字号", {1320, 2760, 495, 330});
    row("Option1_2", "L", "左对齐", {120, 3240, 375, 375});
    row("Option1_3", "M", "居中", {720, 3240, 495, 375});
    row("Option1_4", "R", "右对齐", {1440, 3240, 375, 375});
    row("Option1_0", "字体", "", {120, 3600, 735, 375});
    row("Option1_1", "字号", "", {1080, 3600, 735, 375});
    row("Combo1", "楷体", "", {120, 3960, 975, 315});
    row("Combo2", "四号", "", {1080, 3960, 735, 315});
    row("cmdInsert", "添加", "添加书名号", {120, 4440, 735, 375});
    row("cmdDel", "清除", "删除书名号", {1080, 4440, 735, 375});
    row("Label6", "偏移(x,y)", "", {120, 4920, 855, 330});
    row("Text3", "0,0", "文本框整体偏移量(mm)", {960, 4920, 855, 330});
    row("cmdImport", "导入", "导入设置数据", {120, 5400, 495, 375});
    row("cmdSave", "保存", "保存设置数据", {720, 5400, 495, 375});
    row("cmdSaveAs", "另存", "另存设置数据", {1320, 5400, 495, 375});
    row("cmdApply", "应用", "将设置数据应用到模板文件中", {120, 5880, 735, 375});
    row("cmdClose", "关闭", "直接退出", {1080, 5880, 735, 375});
}

void DesignerWindowPanelTest::panelControls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    QFETCH(QRect, twips);

    auto window = openDesigner();
    auto* control = window->findChild<QWidget*>(name);
    QVERIFY(control);
    // The caption is read according to the widget's type. A widget of none of these types keeps
    // text empty, so it can only pass with an empty caption.
    QString text;
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        text = b->text();
    else if (auto* l = qobject_cast<QLabel*>(control))
        text = l->text();
    else if (auto* f = qobject_cast<QLineEdit*>(control))
        text = f->text();
    else if (auto* c = qobject_cast<QComboBox*>(control))
        text = c->currentText();
    QCOMPARE(text, caption);
    QCOMPARE(control->toolTip(), tip);
    // geometry() is relative to the parent widget, so the twips in each row are panel coordinates,
    // not window coordinates.
    QCOMPARE(control->geometry(), pixelRect(twips.x(), twips.y(), twips.width(), twips.height()));
    // Every line edit except Text2 must be centered.
    if (auto* f = qobject_cast<QLineEdit*>(control); f && name != QLatin1String("Text2"))
        QCOMPARE(f->alignment(), Qt::AlignCenter);
}

void DesignerWindowPanelTest::tabOrder() {
    auto window = openDesigner();
    // The options come in the order 2, 3, 4, 0, 1, which follows the layout: the L/M/R row sits
    // above the font/size row. boxes[0] closes the panel's run.
    const QList<QWidget*> expected = {
        window->panel()->openPictureButton, window->panel()->resetButton,
        window->panel()->pageWidthEdit,     window->panel()->pageHeightEdit,
        window->panel()->boxCountEdit,      window->panel()->verticalCheck,
        window->panel()->matchWidthsButton, window->panel()->matchHeightsButton,
        window->panel()->rangeEdit,         window->panel()->settingButton,
        window->panel()->settingOptions[2], window->panel()->settingOptions[3],
        window->panel()->settingOptions[4], window->panel()->settingOptions[0],
        window->panel()->settingOptions[1], window->panel()->fontNameCombo,
        window->panel()->fontSizeCombo,     window->panel()->insertMarksButton,
        window->panel()->deleteMarksButton, window->panel()->offsetEdit,
        window->panel()->importButton,      window->panel()->saveButton,
        window->panel()->saveAsButton,      window->panel()->applyButton,
        window->panel()->closeButton,       window->boxes[0]};
    QList<QWidget*> chain;
    // The walk starts at the open button and records the first visit of each expected widget, in
    // the order the chain reaches it. Any other widget is passed over.
    QWidget* w = window->panel()->openPictureButton;
    // The loop stops once every expected widget is found, or when the chain wraps back to the
    // start. If a widget is missing from the chain, the list comes out short and the QCOMPARE
    // fails.
    while (chain.size() < expected.size()) {
        if (expected.contains(w) && !chain.contains(w))
            chain << w;
        w = w->nextInFocusChain();
        if (w == window->panel()->openPictureButton)
            break;
    }
    QCOMPARE(chain, expected);
}

// ---------------------------------------------------------------------------------------------

void DesignerWindowPanelTest::pageSizeFields_data() {
    // width picks which field the row edits. pictureTwips and windowTwips are the sizes expected
    // afterwards, and message is the single dialog text, or empty if none is expected.
    QTest::addColumn<bool>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pictureTwips");
    QTest::addColumn<int>("windowTwips");
    QTest::addColumn<QString>("message");

    // The accepted rows fit millimetres × 56.7 with the fraction dropped, for example 120.5 × 56.7
    // = 6832.35 → 6832. The window stays 2250 twips wider than the picture: 6832 + 2250 = 9082.
    QTest::newRow("width 120.5") << true << "120.5" << 6832 << 9082 << "";
    QTest::newRow("width 91.1") << true << "91.1" << 5165 << 7415 << "";
    QTest::newRow("width 300.9") << true << "300.9" << 17061 << 19311 << "";
    // Four kinds of width are refused: values outside 91.1–300.9 (91 and 301), exponent form (1e2)
    // and two decimals (100.25). After a refusal both sizes keep their opening values, 13320 and
    // 15570.
    QTest::newRow("width 91") << true << "91" << 13320 << 15570
                              << "宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。";
    QTest::newRow("width 301") << true << "301" << 13320 << 15570
                               << "宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。";
    QTest::newRow("width 1e2") << true << "1e2" << 13320 << 15570
                               << "宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。";
    QTest::newRow("width 100.25") << true << "100.25" << 13320 << 15570
                                  << "宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。";
    QTest::newRow("height 100") << false << "100" << 5670 << 6873 << "";
    // Entering 164 gives 164 × 56.7 = 9298.8 → 9298, while a refused height (301 or abc) leaves
    // the opening 9300 untouched. Refusal therefore keeps the previous size rather than
    // recomputing it from the field.
    QTest::newRow("height 164") << false << "164" << 9298 << 10048 << "";
    QTest::newRow("height 150.5") << false << "150.5" << 8533 << 9255 << "";
    QTest::newRow("height 151.5") << false << "151.5" << 8590 << 9368 << "";
    QTest::newRow("height 301") << false << "301" << 9300 << 10048
                                << "高度值无效！高度应为 91.1 到 300.9 毫米，最多一位小数。";
    QTest::newRow("height abc") << false << "abc" << 9300 << 10048
                                << "高度值无效！高度应为 91.1 到 300.9 毫米，最多一位小数。";
}

void DesignerWindowPanelTest::pageSizeFields() {
    QFETCH(bool, width);
    QFETCH(QString, text);
    QFETCH(int, pictureTwips);
    QFETCH(int, windowTwips);
    QFETCH(QString, message);

    auto window = openDesigner();
    leaveField(*window, width ? window->panel()->pageWidthEdit : window->panel()->pageHeightEdit,
               text);

    // An accepted row expects no message, and a refused row expects exactly one.
    QCOMPARE(m_dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(width ? window->pictureWidthTwips() : window->pictureHeightTwips(), pictureTwips);
    QCOMPARE(width ? window->windowWidthTwips() : window->windowHeightTwips(), windowTwips);
    // The other side stays as it was.
    QCOMPARE(width ? window->pictureHeightTwips() : window->pictureWidthTwips(),
             width ? 9300 : 13320);
    // The picture area and the client area follow at 15 twips to the pixel.
    QCOMPARE(inWindow(window->pictureArea),
             QRect(136, 8, qRound(window->pictureWidthTwips() / 15.0),
                   qRound(window->pictureHeightTwips() / 15.0)));
    // For example, a window width of 9082 gives (9082 − 90) / 15 = 599.47, which rounds to 599
    // pixels.
    QCOMPARE(window->width(), qRound((window->windowWidthTwips() - 90) / 15.0));
    // The height is not a fixed offset from the picture: 100 mm gives 5670 against 6873, while 164
    // mm gives 9298 against 10048. These two checks hold the window to the panel.
    QCOMPARE(window->height(),
             qRound((window->windowHeightTwips() - 478) / 15.0) + DesignView::BarHeight);
    // The whole panel stays in the window, down to 应用, and so does the preview's record.
    QVERIFY(window->rect().contains(inWindow(window->panel()->applyButton)));
    QVERIFY(window->rect().contains(inWindow(window->previewRecordSpin)));
    // A refused value stays as typed, and the focus moved on.
    QCOMPARE((width ? window->panel()->pageWidthEdit : window->panel()->pageHeightEdit)->text(),
             text);
    // Whichever field was left, the test expects rangeEdit to hold the focus afterwards.
    QVERIFY(window->panel()->rangeEdit->hasFocus());
}

void DesignerWindowPanelTest::boxCountField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // visible is the number of leading slots that must be shown after the field is left.
    QTest::addColumn<int>("visible");

    QTest::newRow("20") << "20"
                        << "" << 20;
    QTest::newRow("1") << "1"
                       << "" << 1;
    // A leading zero is accepted, so "05" shows 5 boxes.
    QTest::newRow("05") << "05"
                        << "" << 5;
    // 0 and 21 are integers outside 1–20 and get the shorter message. "abc", " 5" and "1000" get
    // the longer one. Every refused row keeps the default 18 boxes shown.
    QTest::newRow("0") << "0"
                       << "最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。" << 18;
    QTest::newRow("21") << "21"
                        << "最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。" << 18;
    QTest::newRow("abc")
        << "abc"
        << "请检查设置的数据，且最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。" << 18;
    QTest::newRow("leading space")
        << " 5"
        << "请检查设置的数据，且最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。" << 18;
    QTest::newRow("1000")
        << "1000"
        << "请检查设置的数据，且最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。" << 18;
}

void DesignerWindowPanelTest::boxCountField() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, visible);

    auto window = openDesigner();
    leaveField(*window, window->panel()->boxCountEdit, text);
    QCOMPARE(m_dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    for (int slot = 0; slot < 20; ++slot)
        QCOMPARE(window->boxes[slot]->isVisible(), slot < visible);
    // The field keeps exactly what was typed, whether the value was refused or is "05".
    QCOMPARE(window->panel()->boxCountEdit->text(), text);
}

void DesignerWindowPanelTest::hiddenBoxesKeepTheirContent() {
    auto window = openDesigner();
    // Shrinking the count to 5 hides slot 5 and every slot after it.
    leaveField(*window, window->panel()->boxCountEdit, QStringLiteral("5"));
    QVERIFY(!window->boxes[5]->isVisible());
    leaveField(*window, window->panel()->boxCountEdit, QStringLiteral("20"));
    // Growing the count back to 20 shows every slot with its original text.
    for (int slot = 0; slot < 20; ++slot) {
        QVERIFY(window->boxes[slot]->isVisible());
        QCOMPARE(window->boxes[slot]->text(), QString::number(slot + 1));
    }
    // Slots 18 and 19 fall in the third column: 18 / 8 = 2 and 18 % 8 = 2, which gives (4440,
    // 1320).
    QCOMPARE(inWindow(window->boxes[18]), pixelRect(4440, 1320, 1095, 405));
    QCOMPARE(inWindow(window->boxes[19]), pixelRect(4440, 1920, 1095, 405));
}

void DesignerWindowPanelTest::optionButtons_data() {
    // index points into settingOptions. fontList and sizeList are the enabled states expected for
    // the two lists.
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("fontList");
    QTest::addColumn<bool>("sizeList");
    QTest::newRow("字号") << 1 << false << true;
    QTest::newRow("L") << 2 << false << false;
    QTest::newRow("M") << 3 << false << false;
    QTest::newRow("R") << 4 << false << false;
    QTest::newRow("字体 again") << 0 << true << false;
}

void DesignerWindowPanelTest::optionButtons() {
    QFETCH(int, index);
    QFETCH(bool, fontList);
    QFETCH(bool, sizeList);
    auto window = openDesigner();
    // Option 0 is already checked at open, so this row first clicks option 1. The click on option
    // 0 is then a real change back.
    if (index == 0)
        QTest::mouseClick(window->panel()->settingOptions[1], Qt::LeftButton);
    QTest::mouseClick(window->panel()->settingOptions[index], Qt::LeftButton);
    QVERIFY(window->panel()->settingOptions[index]->isChecked());
    // Only the font option enables the name list and only the size option enables the size list.
    // The L, M and R options disable both.
    QCOMPARE(window->panel()->fontNameCombo->isEnabled(), fontList);
    QCOMPARE(window->panel()->fontSizeCombo->isEnabled(), sizeList);
}

QTEST_MAIN(DesignerWindowPanelTest)
#include "tst_designer_window_panel.moc"
