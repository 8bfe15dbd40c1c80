// The designer window driven as a user drives it: fields left, boxes dragged with the mouse,
// buttons clicked, dialogs answered by the scripted dialogs.

#include "SettingsFixtures.h"
#include "UnusedOffice.h"
#include "base/AppContext.h"
#include "base/OfficeUnits.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "design/DesignSnapshot.h"
#include "design/SettingsFile.h"
#include "design/SettingsStore.h"
#include "design/SurfaceZoom.h"
#include "designer/BoxEdit.h"
#include "designer/DesignSurface.h"
#include "designer/DesignView.h"
#include "designer/DesignerPanel.h"
#include "designer/DesignerWindow.h"
#include "office/OfficeHost.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <QWheelEvent>
#include <QtTest>

#include <memory>

namespace {

// Turns twips into whole pixels at 100 % zoom. At 15 twips to the pixel, pixels(1080, 200) gives
// (72, 13): the remainder is dropped, so a table position lands on the pixel the band arithmetic
// expects, and 75 twips is pixel 5.
QPoint pixels(int xTwips, int yTwips) {
    return {xTwips / TwipsPerPixel, yTwips / TwipsPerPixel};
}

// Converts each of the four values on its own, so the width is width / 15 and not a difference of
// converted edges. Box 1's 1095 x 405 twips gives 73 x 27 pixels.
QRect pixelRect(int left, int top, int width, int height) {
    return {left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
            height / TwipsPerPixel};
}

// Where a widget of the design surface is in the window's client area.
QRect inWindow(const QWidget* widget) {
    // Maps the widget's origin up to its top-level window, so comparisons with pixelRect check
    // where a box or the picture sits in the client area however deeply it is nested in the scroll
    // area and surface.
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

void savePicture(const QString& path, QSize size) {
    // The picture is filled with a colour so that it is not blank. The RGB32 format can be written
    // as BMP, JPEG and TIFF alike.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // QVERIFY in a void helper records the failure and returns from this helper only; the calling
    // test carries on.
    QVERIFY(image.save(path));
}

// The size of a widget in device pixels: what a picture must have to show sharp in it.
QSize devicePixels(const QWidget* widget) {
    // Multiplies the logical size by the widget's device pixel ratio. At a ratio of 1.5, an 888 x
    // 620 picture area needs a 1332 x 888 picture... more exactly 1332 x 930, which is what a
    // sharp picture must hold.
    return (QSizeF(widget->size()) * widget->devicePixelRatioF()).toSize();
}

void turnWheel(QWidget* widget, QPoint position, int angle, Qt::KeyboardModifiers modifiers) {
    // Builds a vertical wheel turn: an angle delta of 120 is one notch, the pixel delta is empty,
    // and the global position comes from mapping the local point, so the view's
    // zoom-around-the-pointer arithmetic sees a consistent pair.
    QWheelEvent wheel(QPointF(position), widget->mapToGlobal(QPointF(position)), QPoint(),
                      QPoint(0, angle), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    // sendEvent delivers the event synchronously, so the zoom or scroll has happened by the time
    // the next line checks it.
    QApplication::sendEvent(widget, &wheel);
}

// A left-button drag on a box from a box-relative press, by a travel in twips (at 100 %).
void dragBox(DesignerWindow& window, BoxEdit* box, QPoint pressTwips, QPoint travelTwips) {
    // The press goes to the box's viewport, where the box's own mouse handling receives it.
    QWidget* vp = box->viewport();
    const QPoint pressAt = pixels(pressTwips.x(), pressTwips.y());
    // The pointer is also kept in window coordinates, because the box moves during the drag and
    // viewport-relative coordinates taken before the move would point at the wrong place
    // afterwards.
    const QPoint pointer = vp->mapTo(&window, pressAt);
    QTest::mousePress(vp, Qt::LeftButton, {}, pressAt);
    // The travel is added in window coordinates and mapped back into the viewport at the time of
    // the move, after the press may already have moved the box.
    const QPoint to = pointer + pixels(travelTwips.x(), travelTwips.y());
    QTest::mouseMove(vp, vp->mapFrom(&window, to));
    // The release lands at the same window point as the single move, so the drag ends exactly
    // where it went.
    QTest::mouseRelease(vp, Qt::LeftButton, {}, vp->mapFrom(&window, to));
}

// Places box `slot` through the design, as one change.
void placeBox(DesignerWindow& window, int slot, float left, float top, float width, float height) {
    // A copy of the slot's FieldBox is taken from the design, so text, font, size and alignment
    // are kept and only the four geometry values change.
    FieldBox box = window.document().design().boxes[slot];
    box.left = left;
    box.top = top;
    box.width = width;
    box.height = height;
    // One setBox call with an undo caption makes the whole placement a single change, rather than
    // four separate ones.
    window.document().setBox(slot, box, QStringLiteral("调整文本框大小"));
}

// A mouse move with no button down, as the pointer passing over a box.
void hover(QWidget* widget, QPoint position) {
    // The event is built by hand with no buttons, whatever the test library believes is held down.
    // That lets a test model a release that never arrived, which QTest::mouseMove cannot do while
    // its own record still shows the button pressed.
    QMouseEvent move(QEvent::MouseMove, QPointF(position), widget->mapToGlobal(QPointF(position)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

// Every test opens its own designer window through openDesigner. init gives each test fresh
// temporary folders and a fresh settings location, so no settings file, picture or remembered
// choice carries over from one test to the next.
class DesignerWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void initialState();
    void printerOffsetsUnderTheOffset();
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

    void pressZones_data();
    void pressZones();
    void narrowBoxFavoursTheLeftBand();
    void dragArithmetic_data();
    void dragArithmetic();
    void resizeStopsAtTheSmallestBox();
    void otherButtonsStartNoDrag();
    void lostReleaseEndsTheDrag();
    void hoverSetsPointerAndReadout();
    void boxFontsFallBackToInstalledFonts();

    void batchEdits();
    void sizeAndFontSetting();
    void rangeRefusedChangesNothing();
    void rangeCountsTheBoxesTheFieldShows_data();
    void rangeCountsTheBoxesTheFieldShows();

    void offsetCheckOnSave_data();
    void offsetCheckOnSave();
    void saveInitialDesign();
    void saveWritesOnlyBoxesInUse();
    void saveRefusesRefusedFields_data();
    void saveRefusesRefusedFields();
    void openingFallsBackToDefaultFile();
    void openingLoadsRememberedFile();
    void importLoadsAndSavesBack();
    void importOfFileWithoutPicture();
    void loadFailureKeepsWhatWasSet();
    void resetWithMissingDefault();
    void saveAsSwitchesFile();
    void lineBreaksAndBarsSurviveARoundTrip();
    void openPicture();
    void closeWritesNothing();

    void captionAndDialogFolders();
    void saveAsAddsTheSuffix();
    void scansLoadAtTheSizeShown();
    void zoomKeepsTheTwipArithmetic_data();
    void zoomKeepsTheTwipArithmetic();
    void zoomControls();
    void opensZoomedToFitTheScreen();

    void undoRedoRestoresTheDesign_data();
    void undoRedoRestoresTheDesign();
    void keyboardOnTheSelectedBox();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
    void listsShowWholeEntries();

    void dragFromInsideMovesAnUnselectedBox();
    void clickSelectsAndDoubleClickEdits();
    void captionMarksUnsavedChanges();
    void zoomBarButtonsLookLikeButtons();
    void pageCentredInALargerWindow();
    void alignmentOptionsShowWholeCaptions();
    void verticalTextPreview();

private:
    // Shows the window and waits until it is active, because the keyboard and focus tests need the
    // window to own the focus. A window that never becomes active only raises a warning, so the
    // test still runs and fails on its own checks.
    std::unique_ptr<DesignerWindow> openDesigner();
    // Types `text` into `field` and then moves the focus away, which is the moment the window
    // checks the field's value.
    void leaveField(DesignerWindow& window, QLineEdit* field, const QString& text);
    // The window is given the scripted dialogs, an office that is never used, the shared regex
    // holder and the temporary program folder, so every file the window reads or writes without a
    // dialog lands in that folder.
    AppContext context() { return {m_dialogs, m_office, nullptr, m_regex, m_appFolder->path()}; }
    QString appFile(const QString& name) const { return m_appFolder->filePath(name); }

    // Records every dialog and message the window shows and answers from queued file, yes/no and
    // choice answers. init replaces it with a fresh instance for each test.
    ScriptedDialogs m_dialogs;
    UnusedOffice m_office;
    SharedRegex m_regex;
    // Held through unique_ptr so that init can replace each folder with a new one for every test;
    // the old folder is removed when its pointer is replaced.
    std::unique_ptr<QTemporaryDir> m_appFolder;
    std::unique_ptr<QTemporaryDir> m_store;
    // A folder apart from the program folder, used for files the user picks or imports, so tests
    // can tell what is read beside the settings file from what is read in the program folder.
    std::unique_ptr<QTemporaryDir> m_elsewhere;
};

void DesignerWindowTest::init() {
    m_dialogs = ScriptedDialogs();
    // New folders per test: options.txt, pictures and saved files from one test never reach the
    // next.
    m_appFolder = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<QTemporaryDir>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    // Points user-scope native QSettings at the fresh store folder, so settings stored through
    // QSettings in the user scope start empty in each test and never touch the real user profile.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store->path());
}

void DesignerWindowTest::cleanup() {
    // A failed check may leave the test library's record of buttons held down.
    QWidget any;
    // A release for each of the three buttons, sent to a throwaway widget, clears QTest's record
    // of held buttons; without it a test that failed mid-drag would leave the next test starting
    // with a button still "down".
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        QTest::mouseRelease(&any, button);
}

std::unique_ptr<DesignerWindow> DesignerWindowTest::openDesigner() {
    auto window = std::make_unique<DesignerWindow>(context());
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the designer window did not become active");
    return window;
}

void DesignerWindowTest::leaveField(DesignerWindow& window, QLineEdit* field, const QString& text) {
    // TabFocusReason gives the field focus the way a user tabbing in would. The QVERIFY below it
    // stops the helper if the field cannot take the focus.
    field->setFocus(Qt::TabFocusReason);
    QVERIFY(field->hasFocus());
    // Selecting everything first means the typed keys replace the field's current value instead of
    // adding to it.
    field->selectAll();
    QTest::keyClicks(field, text);
    // Checks that the keys arrived as typed, so a later failure points at the window's check and
    // not at the typing.
    QCOMPARE(field->text(), text);
    // Moving the focus to the range field is what "leaves" the edited field and triggers its
    // validation.
    window.panel()->rangeEdit->setFocus(Qt::TabFocusReason);
    QVERIFY(!field->hasFocus());
}

// ---------------------------------------------------------------------------------------------

void DesignerWindowTest::initialState() {
    auto window = openDesigner();
    // The caption names options.txt even before any file exists, because the window is bound to
    // the default settings file in the program folder.
    QCOMPARE(window->windowTitle(), QStringLiteral("模板设计 - options.txt"));
    // Client area 15480 x 9570 twips before any file is loaded.
    // The zoom bar below the page adds its height; the window can be made larger.
    QCOMPARE(window->size(), QSize(1032, 638 + DesignView::BarHeight));
    QCOMPARE(window->view()->zoom(), 1.0);
    QVERIFY(window->maximumWidth() > window->width());
    // The window's twip sizes are the client area plus a frame allowance: (15570 - 90) / 15 = 1032
    // and (10048 - 478) / 15 = 638, the same formulas pageSizeFields checks.
    QCOMPARE(window->windowWidthTwips(), 15570);
    QCOMPARE(window->windowHeightTwips(), 10048);
    // The default page is 13320 x 9300 twips placed at 2040, 120 twips, which is 136, 8 pixels
    // with a size of 888 x 620.
    QCOMPARE(inWindow(window->pictureArea), pixelRect(2040, 120, 13320, 9300));
    // With no picture named, the name reads NULL, yet a built-in form is still shown, so the
    // picture itself is not null.
    QCOMPARE(window->pictureName(), QStringLiteral("NULL"));
    QVERIFY(!window->picture().isNull());

    QCOMPARE(window->panel()->fontNameCombo->currentText(), QStringLiteral("楷体"));
    QCOMPARE(window->panel()->fontNameCombo->count(), 9);
    QCOMPARE(window->panel()->fontSizeCombo->currentText(), QStringLiteral("四号"));
    QCOMPARE(window->panel()->fontSizeCombo->count(), 8);
    QVERIFY(window->panel()->fontNameCombo->isEnabled());
    // Only the list matching the checked option is enabled; option 0, the font option, is checked
    // at first, so the size list starts disabled.
    QVERIFY(!window->panel()->fontSizeCombo->isEnabled());
    QVERIFY(window->panel()->settingOptions[0]->isChecked());
    QVERIFY(!window->panel()->verticalCheck->isChecked());
    QCOMPARE(window->panel()->rangeEdit->text(), QString());

    // There are always 20 boxes; only the first 18 are shown by default.
    QCOMPARE(window->boxes.size(), 20);
    for (int slot = 0; slot < 20; ++slot) {
        const BoxEdit* box = window->boxes[slot];
        QCOMPARE(box->isVisible(), slot < 18);
        QCOMPARE(box->text(), QString::number(slot + 1));
        QCOMPARE(box->toolTip(), QString::number(slot + 1));
        // Boxes stand in columns of eight: slot / 8 picks a column 1200 twips apart and slot % 8 a
        // row 600 twips apart. Slot 10 is column 1, row 2: 3240, 1320 twips.
        QCOMPARE(inWindow(box),
                 pixelRect(2040 + 1200 * (slot / 8), 120 + 600 * (slot % 8), 1095, 405));
        // The boxes lie over the picture.
        if (slot < 18)
            QVERIFY(window->childAt(inWindow(box).center()) != window->pictureArea);
    }
    // Hidden slot 19 still has its place in the grid: column 19 / 8 = 2 gives 2040 + 2400 = 4440,
    // row 19 % 8 = 3 gives 120 + 1800 = 1920.
    QCOMPARE(window->boxes[19]->leftTwips(), 4440.0f);
    QCOMPARE(window->boxes[19]->topTwips(), 1920.0f);

    // Opening without any settings file binds the window to options.txt in the program folder.
    QCOMPARE(window->currentSettings(), SettingsLocation::defaultIn(m_appFolder->path()));
    QCOMPARE(SettingsStore().current(), SettingsLocation::defaultIn(m_appFolder->path()));
    QVERIFY(m_dialogs.shown.isEmpty());
}

void DesignerWindowTest::panelControls_data() {
    // Each row names a control by its object name, with its caption, its tool tip and its geometry
    // in twips relative to its parent.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QRect>("twips");

    // The object name doubles as the row name and is also the value looked up with findChild in
    // panelControls.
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

void DesignerWindowTest::panelControls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, tip);
    QFETCH(QRect, twips);

    auto window = openDesigner();
    auto* control = window->findChild<QWidget*>(name);
    QVERIFY(control);
    QString text;
    // The caption is read according to the control's kind; a control that is none of these four
    // kinds leaves `text` empty and so can only match an empty caption.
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
    // geometry() is relative to the control's parent, so this checks the panel layout itself,
    // unlike inWindow, which checks window-relative placement.
    QCOMPARE(control->geometry(), pixelRect(twips.x(), twips.y(), twips.width(), twips.height()));
    // All line edits except the range field Text2 centre their text.
    if (auto* f = qobject_cast<QLineEdit*>(control); f && name != QLatin1String("Text2"))
        QCOMPARE(f->alignment(), Qt::AlignCenter);
}

void DesignerWindowTest::tabOrder() {
    auto window = openDesigner();
    // The expected tab order: the alignment options L, M, R (settingOptions 2 to 4) come before
    // the font and size options (0 and 1), matching their order on screen.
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
    // The walk starts at the open-picture button and follows nextInFocusChain; widgets not in the
    // expected list are skipped, so only the relative order of the listed ones is checked.
    QWidget* w = window->panel()->openPictureButton;
    while (chain.size() < expected.size()) {
        // Each widget is taken only the first time it is met, so a chain that loops back cannot
        // add duplicates.
        if (expected.contains(w) && !chain.contains(w))
            chain << w;
        w = w->nextInFocusChain();
        // Reaching the start again means the whole chain has been walked; a shorter `chain` then
        // fails the comparison below.
        if (w == window->panel()->openPictureButton)
            break;
    }
    QCOMPARE(chain, expected);
}

// ---------------------------------------------------------------------------------------------

void DesignerWindowTest::pageSizeFields_data() {
    QTest::addColumn<bool>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pictureTwips");
    QTest::addColumn<int>("windowTwips");
    QTest::addColumn<QString>("message");

    // The expected twips fit 56.7 twips to the millimetre with the fraction dropped: 120.5 x 56.7
    // = 6832.35 gives 6832, and the window adds 2250 twips for the panel and frame, giving 9082.
    QTest::newRow("width 120.5") << true << "120.5" << 6832 << 9082 << "";
    QTest::newRow("width 91.1") << true << "91.1" << 5165 << 7415 << "";
    QTest::newRow("width 300.9") << true << "300.9" << 17061 << 19311 << "";
    // 91 is just below the lowest width of 91.1 mm, so it is refused and the default picture of
    // 13320 and window of 15570 twips stay.
    QTest::newRow("width 91") << true << "91" << 13320 << 15570
                              << "宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。";
    QTest::newRow("width 301") << true << "301" << 13320 << 15570
                               << "宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。";
    // "1e2" would read as the number 100, but the field accepts only plain digits with at most one
    // decimal place, so it is refused; 100.25 fails on its second decimal place.
    QTest::newRow("width 1e2") << true << "1e2" << 13320 << 15570
                               << "宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。";
    QTest::newRow("width 100.25") << true << "100.25" << 13320 << 15570
                                  << "宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。";
    // 100 mm gives 5670 twips of picture, but the window height does not shrink with it by a fixed
    // amount: it keeps enough height for the whole panel.
    QTest::newRow("height 100") << false << "100" << 5670 << 6873 << "";
    // 164 x 56.7 = 9298.8, dropped to 9298, which is why the default height of 9300 does not come
    // back after typing the default value.
    QTest::newRow("height 164") << false << "164" << 9298 << 10048 << "";
    QTest::newRow("height 150.5") << false << "150.5" << 8533 << 9255 << "";
    QTest::newRow("height 151.5") << false << "151.5" << 8590 << 9368 << "";
    // A refused height leaves the picture at its default of 9300 twips and the window at 10048.
    QTest::newRow("height 301") << false << "301" << 9300 << 10048
                                << "高度值无效！高度应为 91.1 到 300.9 毫米，最多一位小数。";
    QTest::newRow("height abc") << false << "abc" << 9300 << 10048
                                << "高度值无效！高度应为 91.1 到 300.9 毫米，最多一位小数。";
}

void DesignerWindowTest::pageSizeFields() {
    QFETCH(bool, width);
    QFETCH(QString, text);
    QFETCH(int, pictureTwips);
    QFETCH(int, windowTwips);
    QFETCH(QString, message);

    auto window = openDesigner();
    leaveField(*window, width ? window->panel()->pageWidthEdit : window->panel()->pageHeightEdit,
               text);

    // An accepted value shows no message at all; a refused one shows exactly one.
    QCOMPARE(m_dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    // The side typed in is checked in twips for both the picture and the window.
    QCOMPARE(width ? window->pictureWidthTwips() : window->pictureHeightTwips(), pictureTwips);
    QCOMPARE(width ? window->windowWidthTwips() : window->windowHeightTwips(), windowTwips);
    // The other side stays as it was.
    QCOMPARE(width ? window->pictureHeightTwips() : window->pictureWidthTwips(),
             width ? 9300 : 13320);
    // The picture area and the client area follow at 15 twips to the pixel.
    QCOMPARE(inWindow(window->pictureArea),
             QRect(136, 8, qRound(window->pictureWidthTwips() / 15.0),
                   qRound(window->pictureHeightTwips() / 15.0)));
    // The client width follows the window's twips less a 90-twip frame allowance: a 9082-twip
    // window is (9082 - 90) / 15 = 599.5, which rounds to 600 pixels.
    QCOMPARE(window->width(), qRound((window->windowWidthTwips() - 90) / 15.0));
    // The height allows 478 twips for the frame and caption and adds the zoom bar's pixels on top.
    QCOMPARE(window->height(),
             qRound((window->windowHeightTwips() - 478) / 15.0) + DesignView::BarHeight);
    // The whole panel stays in the window, down to 应用, and so does the preview's record.
    QVERIFY(window->rect().contains(inWindow(window->panel()->applyButton)));
    QVERIFY(window->rect().contains(inWindow(window->previewRecordSpin)));
    // A refused value stays as typed, and the focus moved on.
    QCOMPARE((width ? window->panel()->pageWidthEdit : window->panel()->pageHeightEdit)->text(),
             text);
    // The focus left the field and stays where leaveField moved it, even after a refused value.
    QVERIFY(window->panel()->rangeEdit->hasFocus());
}

void DesignerWindowTest::boxCountField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("visible");

    // Each row gives the text typed, the message expected (empty for none) and how many boxes are
    // then visible.
    QTest::newRow("20") << "20"
                        << "" << 20;
    QTest::newRow("1") << "1"
                       << "" << 1;
    // A leading zero is accepted: "05" shows five boxes.
    QTest::newRow("05") << "05"
                        << "" << 5;
    // 0 and 21 are numbers out of range and get the shorter message; a refused count leaves the
    // default 18 boxes visible.
    QTest::newRow("0") << "0"
                       << "最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。" << 18;
    QTest::newRow("21") << "21"
                        << "最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。" << 18;
    // Text that is not a plain number, a leading space and 1000 all get the longer message, which
    // first asks to check the data.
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

void DesignerWindowTest::boxCountField() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, visible);

    auto window = openDesigner();
    leaveField(*window, window->panel()->boxCountEdit, text);
    QCOMPARE(m_dialogs.messages(), message.isEmpty() ? QStringList() : QStringList{message});
    // Exactly the first `visible` boxes are shown and the rest are hidden.
    for (int slot = 0; slot < 20; ++slot)
        QCOMPARE(window->boxes[slot]->isVisible(), slot < visible);
    // The field keeps what was typed, even when it was refused.
    QCOMPARE(window->panel()->boxCountEdit->text(), text);
}

void DesignerWindowTest::hiddenBoxesKeepTheirContent() {
    auto window = openDesigner();
    // Hiding boxes keeps them; showing them again below must bring back their text and their
    // places.
    leaveField(*window, window->panel()->boxCountEdit, QStringLiteral("5"));
    QVERIFY(!window->boxes[5]->isVisible());
    leaveField(*window, window->panel()->boxCountEdit, QStringLiteral("20"));
    for (int slot = 0; slot < 20; ++slot) {
        QVERIFY(window->boxes[slot]->isVisible());
        QCOMPARE(window->boxes[slot]->text(), QString::number(slot + 1));
    }
    // Slots 18 and 19 were never shown before, yet they appear at their grid places in column 2.
    QCOMPARE(inWindow(window->boxes[18]), pixelRect(4440, 1320, 1095, 405));
    QCOMPARE(inWindow(window->boxes[19]), pixelRect(4440, 1920, 1095, 405));
}

void DesignerWindowTest::optionButtons_data() {
    // Index into the five setting options: 0 font, 1 size, 2 left, 3 centre, 4 right, matching
    // Option1_0 to Option1_4 in panelControls_data.
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("fontList");
    QTest::addColumn<bool>("sizeList");
    // The size option enables only the size list, and the alignment options enable neither list.
    QTest::newRow("字号") << 1 << false << true;
    QTest::newRow("L") << 2 << false << false;
    QTest::newRow("M") << 3 << false << false;
    QTest::newRow("R") << 4 << false << false;
    // The font option is checked at start, so this row first switches to the size option to make
    // the click on the font option a real change.
    QTest::newRow("字体 again") << 0 << true << false;
}

void DesignerWindowTest::optionButtons() {
    QFETCH(int, index);
    QFETCH(bool, fontList);
    QFETCH(bool, sizeList);
    auto window = openDesigner();
    if (index == 0)
        QTest::mouseClick(window->panel()->settingOptions[1], Qt::LeftButton);
    QTest::mouseClick(window->panel()->settingOptions[index], Qt::LeftButton);
    QVERIFY(window->panel()->settingOptions[index]->isChecked());
    QCOMPARE(window->panel()->fontNameCombo->isEnabled(), fontList);
    QCOMPARE(window->panel()->fontSizeCombo->isEnabled(), sizeList);
}

// ---------------------------------------------------------------------------------------------
// Mouse protocol. Box 1 is 1095 x 405 twips; mouse positions arrive in whole pixels. The bands
// are 6 pixels (90 twips) on screen, so a position of 75 twips is in a band and 90 is not.

void DesignerWindowTest::pressZones_data() {
    // Positions are in twips inside box 1 and are turned into whole pixels by `pixels`.
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("cursor");

    const int none = int(DesignerWindow::DragMode::None);
    // Pixel 2 is in the 6-pixel left band: a press there starts a move and shows the four-way
    // cursor.
    QTest::newRow("left band") << 30 << 200 << int(DesignerWindow::DragMode::Move)
                               << int(Qt::SizeAllCursor);
    QTest::newRow("left band, 5 pixels in")
        << 75 << 200 << int(DesignerWindow::DragMode::Move) << int(Qt::SizeAllCursor);
    // 90 twips is pixel 6, the first pixel past the left band, so it is plain text inside the box.
    QTest::newRow("just inside the left band") << 90 << 200 << none << int(Qt::IBeamCursor);
    // Both left corners are moves: the left band wins over the top and bottom bands.
    QTest::newRow("top-left corner is a move")
        << 15 << 15 << int(DesignerWindow::DragMode::Move) << int(Qt::SizeAllCursor);
    QTest::newRow("bottom-left corner is a move")
        << 0 << 390 << int(DesignerWindow::DragMode::Move) << int(Qt::SizeAllCursor);
    // Box 1 is 73 pixels wide; 1065 twips is pixel 71 and 1020 is pixel 68, both in the right
    // band, while 1005 is pixel 67 and outside it.
    QTest::newRow("right band") << 1065 << 200 << int(DesignerWindow::DragMode::SizeRight)
                                << int(Qt::SizeHorCursor);
    QTest::newRow("right band, 5 pixels in")
        << 1020 << 200 << int(DesignerWindow::DragMode::SizeRight) << int(Qt::SizeHorCursor);
    QTest::newRow("just inside the right band") << 1005 << 200 << none << int(Qt::IBeamCursor);
    // The bottom-right corner resizes the width: the right band also wins over the bottom band.
    QTest::newRow("bottom-right corner is a width resize")
        << 1080 << 390 << int(DesignerWindow::DragMode::SizeRight) << int(Qt::SizeHorCursor);
    QTest::newRow("top band") << 500 << 30 << int(DesignerWindow::DragMode::SizeTop)
                              << int(Qt::SizeVerCursor);
    // The box is 27 pixels high; 375 twips is pixel 25 and 330 is pixel 22, in the bottom band;
    // 315 is pixel 21, outside it.
    QTest::newRow("bottom band") << 500 << 375 << int(DesignerWindow::DragMode::SizeBottom)
                                 << int(Qt::SizeVerCursor);
    QTest::newRow("bottom band, 5 pixels in")
        << 500 << 330 << int(DesignerWindow::DragMode::SizeBottom) << int(Qt::SizeVerCursor);
    QTest::newRow("just inside the bottom band") << 500 << 315 << none << int(Qt::IBeamCursor);
    // 90 twips is pixel 6 down, the first row below the top band.
    QTest::newRow("just inside the top band") << 500 << 90 << none << int(Qt::IBeamCursor);
    QTest::newRow("inside") << 500 << 200 << none << int(Qt::IBeamCursor);
}

void DesignerWindowTest::pressZones() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, mode);
    QFETCH(int, cursor);

    auto window = openDesigner();
    QWidget* box = window->boxes[0]->viewport();
    QTest::mousePress(box, Qt::LeftButton, {}, pixels(x, y));
    // The drag mode is decided at the press itself, before any movement.
    QCOMPARE(int(window->dragMode()), mode);
    QCOMPARE(int(box->cursor().shape()), cursor);
    QTest::mouseRelease(box, Qt::LeftButton, {}, pixels(x, y));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::None);
    // The release ends the drag and puts back the text cursor whatever the band was.
    QCOMPARE(box->cursor().shape(), Qt::IBeamCursor);
    // A press and release without a move leaves the box where it was.
    QCOMPARE(inWindow(window->boxes[0]), pixelRect(2040, 120, 1095, 405));
}

void DesignerWindowTest::narrowBoxFavoursTheLeftBand() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[0];
    // 150 twips is 10 pixels, less than the two 6-pixel bands together, so the bands overlap in
    // the middle of the box.
    placeBox(*window, 0, 2040, 120, 150, 405); // narrower than both bands together
    // Pixel 5 is in both bands; the left band takes it, so the press is a move.
    QTest::mousePress(box->viewport(), Qt::LeftButton, {}, pixels(75, 200));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::Move);
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, pixels(75, 200));
    // Pixel 7 is past the left band's six pixels, so the right band takes it and the press resizes
    // the width.
    QTest::mousePress(box->viewport(), Qt::LeftButton, {}, pixels(105, 200));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::SizeRight);
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, pixels(105, 200));
}

void DesignerWindowTest::dragArithmetic_data() {
    // The press position is in twips relative to box 1.
    QTest::addColumn<QPoint>("pressTwips");
    QTest::addColumn<QList<QPoint>>("movesTwips"); // pointer travel from the press, in twips
    QTest::addColumn<QRect>("expected");           // left, top, width, height in twips

    // Only the last move counts for the end position: 2040 + 300 = 2340 and 120 + 600 = 720.
    QTest::newRow("move follows the pointer")
        << QPoint(15, 200) << QList<QPoint>{{150, 75}, {300, 600}} << QRect(2340, 720, 1095, 405);
    // A handle's width (6 pixels) of the box stays over the picture.
    QTest::newRow("move off the picture to the left")
        << QPoint(15, 200) << QList<QPoint>{{-3000, 0}} << QRect(1035, 120, 1095, 405);
    // The top may go negative: the box's bottom must stay 90 twips below the picture's top of 120,
    // so the top stops at 120 + 90 - 405 = -195.
    QTest::newRow("move off the picture upwards")
        << QPoint(15, 200) << QList<QPoint>{{300, -600}} << QRect(2340, -195, 1095, 405);
    // The picture ends at 2040 + 13320 = 15360 and 120 + 9300 = 9420; keeping 90 twips over it
    // stops the box at 15270, 9330.
    QTest::newRow("move off the picture to the bottom right")
        << QPoint(15, 200) << QList<QPoint>{{15000, 12000}} << QRect(15270, 9330, 1095, 405);
    // A right-edge drag uses only the horizontal travel: 1095 + 450 = 1545, and the 30-twip
    // vertical wobble is ignored.
    QTest::newRow("right edge follows the pointer")
        << QPoint(1080, 200) << QList<QPoint>{{60, 0}, {450, 30}} << QRect(2040, 120, 1545, 405);
    QTest::newRow("right edge back in")
        << QPoint(1080, 200) << QList<QPoint>{{-300, 0}} << QRect(2040, 120, 795, 405);
    // Dragging the top edge up by 300 moves the top to 120 - 300 = -180 and grows the height to
    // 405 + 300 = 705, keeping the bottom at 525; the sideways 45 twips are ignored.
    QTest::newRow("top band up 300 keeps the bottom")
        << QPoint(500, 15) << QList<QPoint>{{0, -150}, {45, -300}} << QRect(2040, -180, 1095, 705);
    // Dragging the top down by 150 gives a top of 270 and a height of 405 - 150 = 255.
    QTest::newRow("top band down")
        << QPoint(500, 15) << QList<QPoint>{{0, 150}} << QRect(2040, 270, 1095, 255);
    // The bottom edge adds the last travel to the height: 405 + 600 = 1005.
    QTest::newRow("bottom edge follows the pointer")
        << QPoint(500, 390) << QList<QPoint>{{0, 150}, {0, 600}} << QRect(2040, 120, 1095, 1005);
}

void DesignerWindowTest::dragArithmetic() {
    QFETCH(QPoint, pressTwips);
    QFETCH(QList<QPoint>, movesTwips);
    QFETCH(QRect, expected);

    auto window = openDesigner();
    BoxEdit* box = window->boxes[0];
    // The pointer's place in the window: box-relative positions change as the box moves.
    const QPoint pressAt = pixels(pressTwips.x(), pressTwips.y());
    // The press point in window coordinates is fixed before anything moves; every move below is
    // taken from it, so the travel is from the press and not from the box's new place.
    const QPoint pointer = box->viewport()->mapTo(window.get(), pressAt);
    QTest::mousePress(box->viewport(), Qt::LeftButton, {}, pressAt);
    for (const QPoint& travel : movesTwips) {
        const QPoint to = pointer + pixels(travel.x(), travel.y());
        // Each target is mapped into the viewport at the time of the move, because the viewport
        // itself has moved with the box by then.
        QTest::mouseMove(box->viewport(), box->viewport()->mapFrom(window.get(), to));
    }
    // The release is sent at the last travel point, so it adds no travel of its own.
    const QPoint last = pointer + pixels(movesTwips.last().x(), movesTwips.last().y());
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {},
                        box->viewport()->mapFrom(window.get(), last));

    QCOMPARE(box->leftTwips(), float(expected.x()));
    QCOMPARE(box->topTwips(), float(expected.y()));
    QCOMPARE(box->widthTwips(), float(expected.width()));
    QCOMPARE(box->heightTwips(), float(expected.height()));
    // Dividing by 15 shows that the screen follows the twips exactly; every expected value is a
    // whole number of pixels, including -195 / 15 = -13.
    QCOMPARE(inWindow(box), QRect(expected.x() / 15, expected.y() / 15, expected.width() / 15,
                                  expected.height() / 15));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::None);

    // After the release the box no longer follows the pointer.
    QTest::mousePress(window->boxes[5]->viewport(), Qt::RightButton, {}, pixels(15, 15));
    QTest::mouseMove(box->viewport(), pixels(300, 300));
    QTest::mouseRelease(window->boxes[5]->viewport(), Qt::RightButton, {}, pixels(15, 15));
    QCOMPARE(box->leftTwips(), float(expected.x()));
    QCOMPARE(box->widthTwips(), float(expected.width()));
    // The other boxes were not touched, and nothing was reported.
    QCOMPARE(inWindow(window->boxes[1]), pixelRect(2040, 720, 1095, 405));
    QVERIFY(m_dialogs.shown.isEmpty());
    // The design read from the window carries the new geometry.
    QCOMPARE(window->document().design().boxes[0].left, float(expected.x()));
}

void DesignerWindowTest::resizeStopsAtTheSmallestBox() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[0];
    QWidget* vp = box->viewport();
    // The press point in window coordinates; moveBy adds twip travel to it so the edge follows the
    // pointer and not the moving box.
    const QPoint pointer = vp->mapTo(window.get(), pixels(1080, 200));
    const auto moveBy = [&](int dxTwips, int dyTwips) {
        QTest::mouseMove(vp, vp->mapFrom(window.get(), pointer + pixels(dxTwips, dyTwips)));
    };

    // Width: the pointer goes far past the left edge and comes back; the edge waits at the
    // smallest width and then follows the pointer again.
    QTest::mousePress(vp, Qt::LeftButton, {}, pixels(1080, 200));
    // 1095 - 1500 would be negative, so the width stops at the smallest box size.
    moveBy(-1500, 0);
    QCOMPARE(box->widthTwips(), DesignerWindow::MinimumBoxTwips);
    // The pointer comes back to 600 twips left of the press: the width follows again from the real
    // pointer position, 1095 - 600 = 495, instead of from where it was stopped.
    moveBy(-600, 0);
    QCOMPARE(box->widthTwips(), 495.0f);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, pixels(480, 200));

    // Top edge dragged below the bottom: the bottom stays and the box keeps the smallest height.
    QTest::mousePress(vp, Qt::LeftButton, {}, pixels(300, 15));
    const QPoint topPointer = vp->mapTo(window.get(), pixels(300, 15));
    // Pushing the top edge 1500 twips down passes the bottom at 120 + 405 = 525; the bottom stays
    // there and the box keeps the smallest height.
    QTest::mouseMove(vp, vp->mapFrom(window.get(), topPointer + pixels(0, 1500)));
    QCOMPARE(box->heightTwips(), DesignerWindow::MinimumBoxTwips);
    QCOMPARE(box->topTwips() + box->heightTwips(), 525.0f);
    // Back to 150 twips below the press: the top is 120 + 150 = 270 and the height 525 - 270 =
    // 255.
    QTest::mouseMove(vp, vp->mapFrom(window.get(), topPointer + pixels(0, 150)));
    QCOMPARE(box->topTwips(), 270.0f);
    QCOMPARE(box->heightTwips(), 255.0f);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, pixels(300, 15));

    // Bottom edge pushed above the top.
    QTest::mousePress(vp, Qt::LeftButton, {}, pixels(300, 240));
    const QPoint bottomPointer = vp->mapTo(window.get(), pixels(300, 240));
    // The bottom pushed 900 twips up passes the top; the top stays at 270 and the height stays at
    // the smallest size.
    QTest::mouseMove(vp, vp->mapFrom(window.get(), bottomPointer + pixels(0, -900)));
    QCOMPARE(box->heightTwips(), DesignerWindow::MinimumBoxTwips);
    QCOMPARE(box->topTwips(), 270.0f);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, pixels(300, 240));
    QVERIFY(m_dialogs.shown.isEmpty());
}

void DesignerWindowTest::otherButtonsStartNoDrag() {
    auto window = openDesigner();
    QWidget* vp = window->boxes[2]->viewport();
    // Presses of the right and the middle button never start a drag, wherever they land, and the
    // box does not follow the move.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(vp, button, {}, pixels(15, 200));
        QCOMPARE(window->dragMode(), DesignerWindow::DragMode::None);
        QTest::mouseMove(vp, pixels(600, 300));
        QTest::mouseRelease(vp, button, {}, pixels(600, 300));
        QCOMPARE(inWindow(window->boxes[2]), pixelRect(2040, 1320, 1095, 405));
    }
    // A left drag is not ended by another button's release.
    QTest::mousePress(vp, Qt::LeftButton, {}, pixels(15, 200));
    // A right press and release during a left drag leave the left drag in place, so only the left
    // button's release ends it.
    QTest::mousePress(vp, Qt::RightButton, {}, pixels(15, 200));
    QTest::mouseRelease(vp, Qt::RightButton, {}, pixels(15, 200));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::Move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, pixels(15, 200));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::None);
}

void DesignerWindowTest::lostReleaseEndsTheDrag() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[0];
    QTest::mousePress(box->viewport(), Qt::LeftButton, {}, pixels(15, 200));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::Move);
    // The release never came; the next move has no button down.
    hover(box->viewport(), pixels(615, 500));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::None);
    hover(box->viewport(), pixels(900, 300));
    // The later move no longer carries the box, which stays at its default place.
    QCOMPARE(inWindow(box), pixelRect(2040, 120, 1095, 405));
    // Releases the left button in QTest's own record, which still shows it pressed.
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, pixels(15, 200));
}

void DesignerWindowTest::hoverSetsPointerAndReadout() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[2];
    QWidget* vp = box->viewport();
    // Hovering shows the cursor of the band under the pointer, with the same bands as a press.
    hover(vp, pixels(15, 200));
    QCOMPARE(vp->cursor().shape(), Qt::SizeAllCursor);
    hover(vp, pixels(1080, 200));
    QCOMPARE(vp->cursor().shape(), Qt::SizeHorCursor);
    hover(vp, pixels(500, 15));
    QCOMPARE(vp->cursor().shape(), Qt::SizeVerCursor);
    hover(vp, pixels(500, 390));
    QCOMPARE(vp->cursor().shape(), Qt::SizeVerCursor);
    // The tool tip holds only the box number until the pointer has been inside the box.
    QCOMPARE(box->toolTip(), QStringLiteral("3")); // no visit to the inside yet
    hover(vp, pixels(500, 200));
    QCOMPARE(vp->cursor().shape(), Qt::IBeamCursor);
    // Once inside, the read-out gives the box number, font, size and alignment; box 3 starts as
    // 楷体_GB2312 at 14.25, centred.
    QCOMPARE(box->toolTip(), QStringLiteral("NO:3,楷体_GB2312,14.25号,居中"));

    // The read-out follows later changes of the box.
    window->panel()->rangeEdit->setText(QStringLiteral("3"));
    // Option 4 is right alignment; applying it to range "3" changes box 3's read-out the next time
    // the pointer is inside.
    QTest::mouseClick(window->panel()->settingOptions[4], Qt::LeftButton);
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    hover(vp, pixels(500, 200));
    QCOMPARE(box->toolTip(), QStringLiteral("NO:3,楷体_GB2312,14.25号,右对齐"));
    QTest::mouseClick(window->panel()->settingOptions[2], Qt::LeftButton);
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    hover(vp, pixels(500, 200));
    QCOMPARE(box->toolTip(), QStringLiteral("NO:3,楷体_GB2312,14.25号,左对齐"));

    // With a button down and no drag, nothing changes: inside the selected box the press acts
    // on its text.
    QTest::mouseClick(vp, Qt::LeftButton, {}, pixels(500, 200));
    QCOMPARE(window->surface()->selectedBox(), 2);
    QTest::mousePress(vp, Qt::LeftButton, {}, pixels(500, 200));
    QTest::mouseMove(vp, pixels(15, 200));
    // Inside the selected box the press acts on the text, so moving to the left band keeps the
    // text cursor and starts no move.
    QCOMPARE(vp->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, pixels(15, 200));
}

void DesignerWindowTest::boxFontsFallBackToInstalledFonts() {
    // The test needs this font; without it there is nothing to check.
    if (!QFontDatabase::families().contains(QStringLiteral("AR PL UKai CN")))
        QSKIP("AR PL UKai CN is not installed");
    auto window = openDesigner();
    const QFontInfo info(window->boxes[0]->font());
    QCOMPARE(info.family(), QStringLiteral("AR PL UKai CN"));
    // 14.25 points at 96 dots per inch, the scale of the box geometry.
    QCOMPARE(qRound(info.pixelSize() * 4.0), qRound(14.25 * 96 / 72 * 4));
}

// ---------------------------------------------------------------------------------------------
// Batch edits

void DesignerWindowTest::batchEdits() {
    auto window = openDesigner();
    // Box 1 becomes 1500 x 600 twips, so a match copies values that differ from every other box.
    placeBox(*window, 0, 2040, 120, 1500, 600);

    // The range lists 3 first, yet boxes 2 and 3 take box 1's width: the range's order does not
    // pick the source box.
    window->panel()->rangeEdit->setText(QStringLiteral("3,1,2"));
    QTest::mouseClick(window->panel()->matchWidthsButton, Qt::LeftButton);
    for (int slot : {1, 2}) {
        QCOMPARE(window->boxes[slot]->widthTwips(), 1500.0f);
        QCOMPARE(window->boxes[slot]->heightTwips(), 405.0f);
        // 1500 twips is 100 pixels at 100 % zoom.
        QCOMPARE(window->boxes[slot]->width(), 100);
    }
    // Box 4 is outside the range and keeps its 1095 twips.
    QCOMPARE(window->boxes[3]->widthTwips(), 1095.0f);
    QTest::mouseClick(window->panel()->matchHeightsButton, Qt::LeftButton);
    // Matching heights copies box 1's 600 twips and leaves the left edges where they were.
    QCOMPARE(window->boxes[2]->heightTwips(), 600.0f);
    QCOMPARE(window->boxes[2]->leftTwips(), 2040.0f);

    // One box: nothing to match, no message.
    window->panel()->rangeEdit->setText(QStringLiteral("5"));
    QTest::mouseClick(window->panel()->matchWidthsButton, Qt::LeftButton);
    QTest::mouseClick(window->panel()->matchHeightsButton, Qt::LeftButton);
    QCOMPARE(window->boxes[4]->widthTwips(), 1095.0f);

    window->boxes[4]->setText(QStringLiteral("姓名"));
    QTest::mouseClick(window->panel()->insertMarksButton, Qt::LeftButton);
    QCOMPARE(window->boxes[4]->text(), QStringLiteral("《姓名》"));
    // Adding marks a second time wraps the text again, so the marks are not checked for before
    // they are added.
    QTest::mouseClick(window->panel()->insertMarksButton, Qt::LeftButton);
    QCOMPARE(window->boxes[4]->text(), QStringLiteral("《《姓名》》"));
    QTest::mouseClick(window->panel()->deleteMarksButton, Qt::LeftButton);
    QCOMPARE(window->boxes[4]->text(), QStringLiteral("姓名"));
    // Deleting marks removes every 《 and 》, unbalanced ones included.
    window->boxes[4]->setText(QStringLiteral("《姓》名》"));
    QTest::mouseClick(window->panel()->deleteMarksButton, Qt::LeftButton);
    QCOMPARE(window->boxes[4]->text(), QStringLiteral("姓名"));

    // Centre 1-3 after making them left-aligned.
    window->panel()->rangeEdit->setText(QStringLiteral("1-3"));
    // Left alignment for boxes 1 to 3 first, so centring them afterwards is a real change back;
    // box 4 keeps its default centring.
    QTest::mouseClick(window->panel()->settingOptions[2], Qt::LeftButton);
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    for (int slot : {0, 1, 2})
        QCOMPARE(window->boxes[slot]->alignment(), TextAlignment::Left);
    QCOMPARE(window->boxes[3]->alignment(), TextAlignment::Centre);
    QTest::mouseClick(window->panel()->settingOptions[3], Qt::LeftButton);
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    for (int slot : {0, 1, 2})
        QCOMPARE(window->boxes[slot]->alignment(), TextAlignment::Centre);
    QVERIFY(m_dialogs.shown.isEmpty());
}

void DesignerWindowTest::sizeAndFontSetting() {
    auto window = openDesigner();
    window->panel()->rangeEdit->setText(QStringLiteral("2,4"));
    QTest::mouseClick(window->panel()->settingOptions[1], Qt::LeftButton);

    const auto sizeOf = [&](int slot) { return window->boxes[slot]->fontSize().toText(); };
    // Index 4 of the size list is 四号, applied as 14 points.
    window->panel()->fontSizeCombo->setCurrentIndex(4); // 四号
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    QCOMPARE(sizeOf(1), QStringLiteral("14"));
    QCOMPARE(sizeOf(3), QStringLiteral("14"));
    // Box 3 is not in range "2,4" and keeps the default of 14.25.
    QCOMPARE(sizeOf(2), QStringLiteral("14.25"));
    // A number typed into the size field is applied as it stands.
    window->panel()->fontSizeCombo->setEditText(QStringLiteral("20"));
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    QCOMPARE(sizeOf(1), QStringLiteral("20"));
    // A size name typed as text is not applied, and no message is shown for it.
    window->panel()->fontSizeCombo->setEditText(QStringLiteral("初号"));
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    QCOMPARE(sizeOf(1), QStringLiteral("20"));
    QVERIFY(m_dialogs.shown.isEmpty());
    // The box shows the size it holds.
    QCOMPARE(qRound(QFontInfo(window->boxes[1]->font()).pixelSize() * 3.0 / 4.0), 20);

    QTest::mouseClick(window->panel()->settingOptions[0], Qt::LeftButton);
    // The font typed into the font list's field goes to boxes 2 and 4 only; box 1 keeps 楷体_GB2312.
    window->panel()->fontNameCombo->setEditText(QStringLiteral("Arial"));
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    QCOMPARE(window->boxes[1]->fontName(), QStringLiteral("Arial"));
    QCOMPARE(window->boxes[3]->fontName(), QStringLiteral("Arial"));
    QCOMPARE(window->boxes[0]->fontName(), QStringLiteral("楷体_GB2312"));
    QCOMPARE(window->boxes[1]->font().family(), QStringLiteral("Arial"));
}

void DesignerWindowTest::rangeRefusedChangesNothing() {
    auto window = openDesigner();
    // A copy of the whole design, compared at the end, proves that nothing changed.
    const TemplateDesign before = window->document().design();
    // Boxes 19 and 20 lie beyond the 18 shown, "2,,5" has an empty part, and the empty range names
    // nothing; each is refused.
    for (const QString& range : {QStringLiteral("19,20"), QStringLiteral("2,,5"), QString()}) {
        window->panel()->rangeEdit->setText(range);
        for (QPushButton* b :
             {window->panel()->settingButton, window->panel()->matchWidthsButton,
              window->panel()->matchHeightsButton, window->panel()->insertMarksButton,
              window->panel()->deleteMarksButton})
            QTest::mouseClick(b, Qt::LeftButton);
    }
    // Three ranges by five buttons make fifteen refusals, each with the same message naming 18 as
    // the highest number.
    QCOMPARE(
        m_dialogs.messages(),
        QStringList(15, QStringLiteral("编号范围格式不正确！范围应为 1 到 18 "
                                       "的编号，用“,”分隔，连续的编号用“-”连接，例如 2,5,8-15。")));
    QVERIFY(window->document().design() == before);
}

void DesignerWindowTest::rangeCountsTheBoxesTheFieldShows_data() {
    // Each row gives the count typed, whether the field is left, the range, the messages expected
    // and the zero-based slots expected to change.
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("leave");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QList<int>>("changed");

    const QString countRefused =
        QStringLiteral("最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。");
    // A refused count stays in the field: the range takes the boxes it shows, at most 20.
    QTest::newRow("refused 25 left in the field")
        << "25" << true << "19-20" << QStringList{countRefused} << QList<int>{18, 19};
    // A count typed and not yet left already bounds the range.
    QTest::newRow("5 typed, not left")
        << "5" << false << "7"
        << QStringList{QStringLiteral("编号范围格式不正确！范围应为 1 到 5 的编号，用“,”分隔，"
                                      "连续的编号用“-”连接，例如 2,5,8-15。")}
        << QList<int>{};
}

void DesignerWindowTest::rangeCountsTheBoxesTheFieldShows() {
    QFETCH(QString, count);
    QFETCH(bool, leave);
    QFETCH(QString, range);
    QFETCH(QStringList, messages);
    QFETCH(QList<int>, changed);

    auto window = openDesigner();
    if (leave)
        leaveField(*window, window->panel()->boxCountEdit, count);
    else
        window->panel()->boxCountEdit->setText(count);
    window->panel()->rangeEdit->setText(range);
    QTest::mouseClick(window->panel()->settingOptions[2], Qt::LeftButton);
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    QCOMPARE(m_dialogs.messages(), messages);
    // Every slot that should change is left-aligned afterwards; every other slot keeps its default
    // centring.
    for (int slot = 0; slot < 20; ++slot)
        QCOMPARE(window->document().design().boxes[size_t(slot)].alignment,
                 changed.contains(slot) ? TextAlignment::Left : TextAlignment::Centre);
}

// ---------------------------------------------------------------------------------------------
// Settings files through the window

void DesignerWindowTest::offsetCheckOnSave_data() {
    QTest::addColumn<QString>("typed");
    // The text the field shows after the save is clicked.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("passes");
    // A full-width comma is turned into an ASCII one in the field, and the offset passes.
    QTest::newRow("full-width comma") << "5，-3"
                                      << "5,-3" << true;
    // -0 is an accepted whole number.
    QTest::newRow("-0,0") << "-0,0"
                          << "-0,0" << true;
    // A plus sign, a space and a single number are refused; "100，0" has its comma converted but is
    // still refused, as 100 lies outside -99 to 99.
    QTest::newRow("plus sign") << "+5,3"
                               << "+5,3" << false;
    QTest::newRow("space") << "5, 3"
                           << "5, 3" << false;
    QTest::newRow("one part") << "5"
                              << "5" << false;
    QTest::newRow("three digits, full-width comma") << "100，0"
                                                    << "100,0" << false;
}

void DesignerWindowTest::offsetCheckOnSave() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, passes);

    auto window = openDesigner();
    window->panel()->offsetEdit->setText(typed);
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QCOMPARE(window->panel()->offsetEdit->text(), shown);
    // The file exists only when the offset passes the check.
    QCOMPARE(QFile::exists(appFile("options.txt")), passes);
    if (passes) {
        QVERIFY(m_dialogs.shown.isEmpty());
        // The offset is the last field of the header line.
        QCOMPARE(readSettingsFile(appFile("options.txt")).split(QStringLiteral("\r\n")).at(1),
                 QStringLiteral("NULL|235|164|18|0|") + shown);
    } else {
        QCOMPARE(m_dialogs.messages(),
                 QStringList{QStringLiteral("偏移数据格式不正确,请重新输入!偏移应写成“x,y”，x 和 y "
                                            "为 -99 到 99 的整数（毫米），例如 2,-1。")});
        // On a refusal the focus goes back to the offset field with its text selected, ready to be
        // typed over.
        QVERIFY(window->panel()->offsetEdit->hasFocus());
        QCOMPARE(window->panel()->offsetEdit->selectedText(), shown);
        // Save As and Apply stop at the same check, before any dialog.
        QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton);
        QTest::mouseClick(window->panel()->applyButton, Qt::LeftButton);
        QCOMPARE(m_dialogs.shown.size(), 3);
        QCOMPARE(m_dialogs.messages().size(), 3);
    }
}

void DesignerWindowTest::saveInitialDesign() {
    auto window = openDesigner();
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QVERIFY(m_dialogs.shown.isEmpty());

    // The file is the marker line, the header (picture, width, height, count, vertical, offset),
    // then one line per box, every line ended by CR LF.
    QStringList expected{SettingsFile::Marker, QStringLiteral("NULL|235|164|18|0|0,0")};
    // One line per shown box, at its default grid place.
    for (int slot = 0; slot < 18; ++slot)
        expected << settingsBoxLine(2040 + 1200 * (slot / 8), 120 + 600 * (slot % 8),
                                    QString::number(slot + 1));
    QCOMPARE(readSettingsFile(appFile("options.txt")),
             expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // A box line holds left, top, width, height, text, font, size and alignment; the alignment 2
    // here is the default centring.
    QCOMPARE(expected.at(2), QStringLiteral("2040|120|1095|405|1|楷体_GB2312|14.25|2"));
    // The builder reads the snapshot this save took.
    QCOMPARE(window->snapshot().header().join(QLatin1Char('|')),
             QStringLiteral("NULL|235|164|18|0|0,0"));
    QCOMPARE(window->snapshot().rowsTaken(), 18);
    // After the save the saved design and the current one are equal.
    QVERIFY(window->savedDesign() == window->document().design());
}

void DesignerWindowTest::saveWritesOnlyBoxesInUse() {
    auto window = openDesigner();
    window->panel()->verticalCheck->setChecked(true);
    leaveField(*window, window->panel()->boxCountEdit, QStringLiteral("3"));
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    const QStringList lines =
        readSettingsFile(appFile("options.txt")).split(QStringLiteral("\r\n"));
    // Marker, header, three boxes and the empty text after the final CR LF make six parts: boxes
    // hidden by the count are not written.
    QCOMPARE(lines.size(), 6); // five lines and the empty text after the last CR LF
    // The header carries count 3 and vertical 1.
    QCOMPARE(lines.at(1), QStringLiteral("NULL|235|164|3|1|0,0"));
    // The third box line is slot 2 at its grid place of 2040, 1320.
    QCOMPARE(lines.at(4), settingsBoxLine(2040, 1320, QStringLiteral("3")));
}

void DesignerWindowTest::saveRefusesRefusedFields_data() {
    // The header of the file written before the window opens.
    QTest::addColumn<QString>("header"); // the header line of the file the window loads
    QTest::addColumn<QString>("width");  // typed into pgWidth afterwards; null: as loaded
    QTest::addColumn<QString>("count");  // typed into TextBoxSum afterwards; null: as loaded
    QTest::addColumn<QString>("message");
    // A loadable header with one box, so only the typed value is wrong.
    const QString loaded = QStringLiteral("NULL|235|164|1|0|0,0");
    QTest::newRow("count 0") << loaded << QString() << "0"
                             << "最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。";
    QTest::newRow("count 21") << loaded << QString() << "21"
                              << "最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。";
    QTest::newRow("count abc")
        << loaded << QString() << "abc"
        << "请检查设置的数据，且最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。";
    QTest::newRow("count empty")
        << loaded << QString() << ""
        << "请检查设置的数据，且最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。";
    // A width typed into the page width field and never left is still checked at save.
    QTest::newRow("width abc") << loaded << "abc" << QString()
                               << "宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。";
    QTest::newRow("width 301") << loaded << "301" << QString()
                               << "宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。";
    // A page of 0 x 0 loads without a message; the save then refuses the width first, so the
    // height is not reported as well.
    QTest::newRow("page 0 x 0 loaded") << "NULL|0|0|1|0|0,0" << QString() << QString()
                                       << "宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。";
    // A loaded height of 50 mm is refused at save.
    QTest::newRow("height 50 loaded") << "NULL|235|50|1|0|0,0" << QString() << QString()
                                      << "高度值无效！高度应为 91.1 到 300.9 毫米，最多一位小数。";
}

void DesignerWindowTest::saveRefusesRefusedFields() {
    QFETCH(QString, header);
    QFETCH(QString, width);
    QFETCH(QString, count);
    QFETCH(QString, message);
    QVERIFY(writeSettingsFile(appFile("options.txt"),
                              {SettingsFile::Marker, header, settingsBoxLine(2040, 120, "keep")}));
    // The file's bytes as written, compared with the file after the three refused clicks.
    const QByteArray before = [&] {
        QFile file(appFile("options.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    auto window = openDesigner();
    QVERIFY(m_dialogs.shown.isEmpty()); // a page size outside the limits still loads
    if (!width.isNull())
        window->panel()->pageWidthEdit->setText(width);
    if (!count.isNull())
        window->panel()->boxCountEdit->setText(count);
    // A file answer is queued for Save As; since the check refuses first, the dialog never asks
    // for it.
    m_dialogs.fileAnswers.enqueue(m_elsewhere->filePath("other.txt"));

    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton);
    QTest::mouseClick(window->panel()->applyButton,
                      Qt::LeftButton); // the office is never asked for
    // Save, Save As and Apply each refuse with the same message, and no other dialog appears.
    QCOMPARE(m_dialogs.messages(), QStringList(3, message));
    QCOMPARE(m_dialogs.shown.size(), 3); // no save dialog, no question
    QFile file(appFile("options.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The settings file is byte for byte as it was.
    QCOMPARE(file.readAll(), before);
    // Neither the Save As target nor a template document was written.
    QVERIFY(!QFile::exists(m_elsewhere->filePath("other.txt")));
    QVERIFY(!QFile::exists(appFile("套打模板.doc")));
    // The window stays bound to the file in the program folder.
    QCOMPARE(window->currentSettings().folder, m_appFolder->path());
}

void DesignerWindowTest::printerOffsetsUnderTheOffset() {
    auto plain = openDesigner();
    // With no stored printer offsets the line under the offset is hidden.
    QVERIFY(!plain->panel()->printerOffsetsLabel->isVisible());
    plain.reset();
    // Two printer offsets stored before the window opens.
    SettingsStore().setPrinterOffset(QStringLiteral("Office-HP"), QStringLiteral("1.5,-0.5"));
    SettingsStore().setPrinterOffset(QStringLiteral("Tray2"), QStringLiteral("0,2"));
    auto window = openDesigner();
    QVERIFY(window->panel()->printerOffsetsLabel->isVisible());
    // The label lists every printer and its offset on one line.
    QCOMPARE(window->panel()->printerOffsetsLabel->text(),
             QStringLiteral("打印机偏移：Office-HP 1.5,-0.5；Tray2 0,2"));
    QCOMPARE(window->panel()->printerOffsetsLabel->geometry(), pixelRect(120, 5250, 1695, 150));
    // The tool tip says which printer moves the print which way.
    QCOMPARE(window->panel()->printerOffsetsLabel->toolTip(),
             QStringLiteral("打印时在上面的偏移之外另加：\n"
                            "打印机“Office-HP”：向右 1.5 毫米，向下 -0.5 毫米\n"
                            "打印机“Tray2”：向右 0 毫米，向下 2 毫米"));
    // An offset stored while the window is open shows once the line is read again.
    SettingsStore().setPrinterOffset(QStringLiteral("Tray2"), QStringLiteral("-1,0.5"));
    // The window reads the offsets again only on this call; storing alone does not refresh the
    // label.
    window->showPrinterOffsets();
    QCOMPARE(window->panel()->printerOffsetsLabel->text(),
             QStringLiteral("打印机偏移：Office-HP 1.5,-0.5；Tray2 -1,0.5"));
}

void DesignerWindowTest::openingFallsBackToDefaultFile() {
    savePicture(appFile("底图.bmp"), {200, 140});
    // The first line is not the marker, yet the file loads; fields after the expected ones, on the
    // header and on a box line, are ignored.
    QVERIFY(writeSettingsFile(
        appFile("options.txt"),
        {QStringLiteral("anything"), QStringLiteral("底图.bmp|120.5|100|2|1|3,-4|extra"),
         settingsBoxLine(3000, 500, QStringLiteral("《姓名》"), 0) + QStringLiteral("|extra"),
         settingsBoxLine(3000, 1100, QStringLiteral("《班级》"), 1)}));
    // The remembered file is gone: the window falls back to options.txt in the program folder.
    SettingsStore().setCurrent({m_elsewhere->path(), QStringLiteral("missing.txt")});

    auto window = openDesigner();
    // The fall-back is silent: no dialog at all.
    QVERIFY2(m_dialogs.shown.isEmpty(), qPrintable(m_dialogs.messages().join('\n')));
    QCOMPARE(SettingsStore().current(), SettingsLocation::defaultIn(m_appFolder->path()));
    QCOMPARE(window->pictureName(), QStringLiteral("底图.bmp"));
    // The picture is found beside options.txt and read at its own size.
    QCOMPARE(window->picture().size(), QSize(200, 140));
    QCOMPARE(window->panel()->pageWidthEdit->text(), QStringLiteral("120.5"));
    QCOMPARE(window->panel()->pageHeightEdit->text(), QStringLiteral("100"));
    QCOMPARE(window->pictureWidthTwips(), 6832);
    QCOMPARE(window->windowWidthTwips(), 9082);
    QCOMPARE(window->pictureHeightTwips(), 5670);
    QCOMPARE(window->windowHeightTwips(), 6873); // the window keeps the whole panel
    // 6832 / 15 = 455.5 and 5670 / 15 = 378 give a picture area of 455 x 378 pixels.
    QCOMPARE(window->pictureArea->size(), QSize(455, 378));
    QCOMPARE(window->panel()->boxCountEdit->text(), QStringLiteral("2"));
    QVERIFY(window->panel()->verticalCheck->isChecked());
    QCOMPARE(window->panel()->offsetEdit->text(), QStringLiteral("3,-4"));
    QCOMPARE(window->boxes[0]->text(), QStringLiteral("《姓名》"));
    QCOMPARE(window->boxes[0]->alignment(), TextAlignment::Left);
    QCOMPARE(window->boxes[1]->alignment(), TextAlignment::Right);
    QCOMPARE(inWindow(window->boxes[1]), pixelRect(3000, 1100, 1095, 405));
    for (int slot = 0; slot < 20; ++slot)
        QCOMPARE(window->boxes[slot]->isVisible(), slot < 2);
    // The font and size boxes keep their own state.
    QCOMPARE(window->panel()->fontNameCombo->currentText(), QStringLiteral("楷体"));
}

void DesignerWindowTest::openingLoadsRememberedFile() {
    QVERIFY(writeSettingsFile(m_elsewhere->filePath("证书.txt"),
                              {SettingsFile::Marker, QStringLiteral("底图.jpg|235|164|1|0|0,0"),
                               settingsBoxLine(2040, 120, QStringLiteral("远方"))}));
    // The remembered file is in the other folder, so loading it looks for its picture there.
    SettingsStore().setCurrent({m_elsewhere->path(), QStringLiteral("证书.txt")});

    auto window = openDesigner();
    QCOMPARE(window->currentSettings().filePath(), m_elsewhere->filePath("证书.txt"));
    QCOMPARE(window->boxes[0]->text(), QStringLiteral("远方"));
    // The picture is looked up beside the settings file; missing, the built-in form stays.
    QCOMPARE(m_dialogs.messages(),
             QStringList{QStringLiteral("未找到母版图片：") +
                         QDir::toNativeSeparators(m_elsewhere->filePath("底图.jpg"))});
    QCOMPARE(window->pictureName(), QStringLiteral("底图.jpg"));
    // The name from the file is kept while the built-in form of 1776 x 1240 pixels is shown.
    QCOMPARE(window->picture().size(), QSize(1776, 1240));
}

void DesignerWindowTest::importLoadsAndSavesBack() {
    savePicture(m_elsewhere->filePath("form.jpg"), {300, 200});
    const QString imported = m_elsewhere->filePath("imported.txt");
    QVERIFY(writeSettingsFile(imported,
                              {SettingsFile::Marker, QStringLiteral("form.jpg|200|150|1|0|0,0"),
                               settingsBoxLine(2400, 300, QStringLiteral("甲"))}));
    auto window = openDesigner();
    // The import flag starts off and is set only by a successful import.
    QVERIFY(!window->imported());

    m_dialogs.fileAnswers.enqueue(imported);
    QTest::mouseClick(window->panel()->importButton, Qt::LeftButton);
    // The import asks through an open-file dialog captioned 导入.
    QCOMPARE(m_dialogs.shown.at(0).kind, ScriptedDialogs::Shown::Kind::OpenFile);
    QCOMPARE(m_dialogs.shown.at(0).text, QStringLiteral("导入"));
    QVERIFY(window->imported());
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(window->picture().size(), QSize(300, 200));
    QCOMPARE(window->currentSettings().filePath(), imported);
    // The imported file becomes both the window's file and the remembered one.
    QCOMPARE(SettingsStore().current().filePath(), imported);

    window->boxes[0]->setText(QStringLiteral("乙"));
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    // Save then writes back into the imported file.
    QCOMPARE(readSettingsFile(imported).split(QStringLiteral("\r\n")).at(2),
             settingsBoxLine(2400, 300, QStringLiteral("乙")));
    // Nothing is written to the program folder.
    QVERIFY(!QFile::exists(appFile("options.txt")));

    // A cancelled import changes nothing.
    QTest::mouseClick(window->panel()->importButton, Qt::LeftButton);
    QCOMPARE(window->currentSettings().filePath(), imported);
}

void DesignerWindowTest::importOfFileWithoutPicture() {
    // Loading a file that names no picture says nothing before an import...
    QVERIFY(writeSettingsFile(appFile("options.txt"), {SettingsFile::Marker, "NULL|235|164|1|0|0,0",
                                                       settingsBoxLine(2040, 120, "x")}));
    auto window = openDesigner();
    QVERIFY(m_dialogs.shown.isEmpty());
    // ...and hints at the background after one; Reset does not clear the import.
    m_dialogs.fileAnswers.enqueue(appFile("options.txt"));
    QTest::mouseClick(window->panel()->importButton, Qt::LeftButton);
    QTest::mouseClick(window->panel()->resetButton, Qt::LeftButton);
    // Two hints, one from the import and one from Reset, and the picture stays unnamed.
    QCOMPARE(m_dialogs.messages(), QStringList(2, QStringLiteral("可能需要更换背景图片！")));
    QCOMPARE(window->pictureName(), QStringLiteral("NULL"));
}

void DesignerWindowTest::loadFailureKeepsWhatWasSet() {
    auto window = openDesigner();
    // Only boxes 1 and 2 are shown, so box 3 and box 4 hold their own state when the short file
    // loads.
    leaveField(*window, window->panel()->boxCountEdit, QStringLiteral("2"));
    window->boxes[3]->setText(QStringLiteral("box four before"));
    const QString path = m_elsewhere->filePath("short.txt");
    // The header promises four boxes while only two box lines follow.
    QVERIFY(writeSettingsFile(path, {SettingsFile::Marker, QStringLiteral("NULL|150|120|4|0|1,1"),
                                     settingsBoxLine(2100, 200, QStringLiteral("一")),
                                     settingsBoxLine(2100, 800, QStringLiteral("二"))}));
    m_dialogs.fileAnswers.enqueue(path);
    QTest::mouseClick(window->panel()->importButton, Qt::LeftButton);

    // The picture hint comes first, then the end-of-file error for the missing third box line.
    QCOMPARE(m_dialogs.messages(), (QStringList{QStringLiteral("可能需要更换背景图片！"),
                                                QStringLiteral("62-输入超出文件尾")}));
    QCOMPARE(window->panel()->pageWidthEdit->text(), QStringLiteral("150"));
    // The header was applied before the failure: 150 x 56.7 = 8505 twips.
    QCOMPARE(window->pictureWidthTwips(), 8505);
    QCOMPARE(window->panel()->boxCountEdit->text(), QStringLiteral("4"));
    QCOMPARE(window->panel()->offsetEdit->text(), QStringLiteral("1,1"));
    QCOMPARE(window->boxes[0]->text(), QStringLiteral("一"));
    QCOMPARE(window->boxes[1]->text(), QStringLiteral("二"));
    // Box 3 was made visible with its earlier content; box 4 and later keep their state.
    QVERIFY(window->boxes[2]->isVisible());
    QCOMPARE(window->boxes[2]->text(), QStringLiteral("3"));
    QVERIFY(!window->boxes[3]->isVisible());
    QCOMPARE(window->boxes[3]->text(), QStringLiteral("box four before"));
}

void DesignerWindowTest::resetWithMissingDefault() {
    const QString other = m_elsewhere->filePath("other.txt");
    QVERIFY(writeSettingsFile(
        other, {SettingsFile::Marker, "NULL|200|150|1|0|0,0", settingsBoxLine(2040, 120, "x")}));
    // The window starts bound to a file in the other folder, while the program folder has no
    // options.txt.
    SettingsStore().setCurrent({m_elsewhere->path(), QStringLiteral("other.txt")});
    auto window = openDesigner();
    QCOMPARE(window->panel()->boxCountEdit->text(), QStringLiteral("1"));

    QTest::mouseClick(window->panel()->resetButton, Qt::LeftButton);
    // Reset looks for the default file, reports that it is missing and changes nothing else.
    QCOMPARE(m_dialogs.messages(), QStringList{QStringLiteral("默认配置文件：“") +
                                               QDir::toNativeSeparators(appFile("options.txt")) +
                                               QStringLiteral("”丢失！")});
    QCOMPARE(window->panel()->boxCountEdit->text(), QStringLiteral("1")); // nothing else changed
    // Reset still binds the window to the default file, so the next save writes there.
    QCOMPARE(SettingsStore().current(), SettingsLocation::defaultIn(m_appFolder->path()));

    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    // The save writes the design loaded from the other file into options.txt.
    QCOMPARE(readSettingsFile(appFile("options.txt")).split(QStringLiteral("\r\n")).at(1),
             QStringLiteral("NULL|200|150|1|0|0,0"));

    // With the default file there, Reset loads it.
    window->panel()->boxCountEdit->setText(QStringLiteral("7"));
    // With options.txt present, Reset reloads it and throws away the typed count.
    QTest::mouseClick(window->panel()->resetButton, Qt::LeftButton);
    QCOMPARE(window->panel()->boxCountEdit->text(), QStringLiteral("1"));
}

void DesignerWindowTest::saveAsSwitchesFile() {
    auto window = openDesigner();
    const QString target = m_elsewhere->filePath("另存.txt");
    // No answer is queued, so the dialog is cancelled: nothing is written and the window keeps its
    // file.
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton); // cancelled
    QVERIFY(!QFile::exists(appFile("options.txt")));
    QCOMPARE(window->currentSettings(), SettingsLocation::defaultIn(m_appFolder->path()));

    window->boxes[0]->setText(QStringLiteral("另存的"));
    m_dialogs.fileAnswers.enqueue(target);
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton);
    QCOMPARE(m_dialogs.shown.last().text, QStringLiteral("另存为"));
    QCOMPARE(m_dialogs.shown.last().kind, ScriptedDialogs::Shown::Kind::SaveFile);
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(window->currentSettings().filePath(), target);
    // The box text is written between bars as a field of its own.
    QVERIFY(readSettingsFile(target).contains(QStringLiteral("|另存的|")));
    QVERIFY(!QFile::exists(appFile("options.txt")));

    // A file that cannot be written: its message, and the window keeps its current file.
    m_dialogs.fileAnswers.enqueue(m_elsewhere->filePath("no such folder/x.txt"));
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton);
    QCOMPARE(m_dialogs.messages(), QStringList{QStringLiteral("76-路径未找到")});
    QCOMPARE(window->currentSettings().filePath(), target);
    QCOMPARE(SettingsStore().current().filePath(), target);
    // Closing and reopening shows that the file saved as is remembered for the next opening.
    window.reset();

    // The next opening loads the file saved as.
    auto reopened = openDesigner();
    QCOMPARE(reopened->currentSettings().filePath(), target);
    QCOMPARE(reopened->boxes[0]->text(), QStringLiteral("另存的"));
}

void DesignerWindowTest::lineBreaksAndBarsSurviveARoundTrip() {
    auto window = openDesigner();
    window->boxes[0]->setText(QStringLiteral("第一行\n第二行"));
    // A bar is the field separator in the file, so it must survive inside box text.
    window->boxes[1]->setText(QStringLiteral("甲|乙"));
    FieldBox third = window->document().design().boxes[2];
    third.fontSize = FontPoints::fromDouble(10.5);
    // The size change and the placement are two separate commands on box 3.
    window->document().setBox(2, third, QStringLiteral("批量修改"));
    // A fractional left of 2607.3 twips must be written with its decimal.
    placeBox(*window, 2, 2607.3f, 135, 1200, 300);
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QVERIFY(m_dialogs.shown.isEmpty());
    const TemplateDesign saved = window->document().design();
    window.reset();

    auto reopened = openDesigner();
    // The reopened design equals the one before closing in every field.
    QVERIFY(reopened->document().design() == saved);
    QCOMPARE(reopened->boxes[0]->text(), QStringLiteral("第一行\n第二行"));
    QCOMPARE(reopened->boxes[1]->text(), QStringLiteral("甲|乙"));
    // The third box line holds the fractional left, the new size and size 10.5.
    QCOMPARE(readSettingsFile(appFile("options.txt")).split(QStringLiteral("\r\n")).at(4),
             QStringLiteral("2607.3|135|1200|300|3|楷体_GB2312|10.5|2"));
}

void DesignerWindowTest::openPicture() {
    auto window = openDesigner();
    const QString bmp = m_elsewhere->filePath("背景.bmp");
    savePicture(bmp, {64, 48});
    const QString dib = m_elsewhere->filePath("scan.dib");
    // A copy with the .dib suffix checks that a picture file is taken by its content and not only
    // by a common suffix.
    QVERIFY(QFile::copy(bmp, dib));
    const QString broken = m_elsewhere->filePath("broken.jpg");
    {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Text in a file with a picture suffix, so it cannot be read as a picture.
        file.write("not a picture");
    }

    m_dialogs.fileAnswers.enqueue(bmp);
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton);
    // The open-picture dialog is captioned 打开.
    QCOMPARE(m_dialogs.shown.at(0).text, QStringLiteral("打开"));
    QCOMPARE(window->pictureName(), QStringLiteral("背景.bmp"));
    QCOMPARE(window->picture().size(), QSize(64, 48));
    // Stretched to the page, whatever the picture's own size; the page size stays.
    QCOMPARE(window->pictureArea->size(), QSize(888, 620));
    QCOMPARE(window->panel()->pageWidthEdit->text(), QStringLiteral("235"));

    m_dialogs.fileAnswers.enqueue(broken);
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton);
    // An unreadable picture is reported, and the previous picture stays.
    QCOMPARE(m_dialogs.messages(),
             QStringList{QStringLiteral("无法打开图片：") + QDir::toNativeSeparators(broken)});
    QCOMPARE(window->pictureName(), QStringLiteral("背景.bmp"));
    QCOMPARE(window->picture().size(), QSize(64, 48));

    m_dialogs.fileAnswers.enqueue(dib);
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton);
    QCOMPARE(window->pictureName(), QStringLiteral("scan.dib"));

    // Cancelled: nothing changes.
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton);
    QCOMPARE(window->pictureName(), QStringLiteral("scan.dib"));

    // The design names the picture; the next load finds it only beside the settings file.
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    // The file records only the picture's name, not its folder.
    QCOMPARE(readSettingsFile(appFile("options.txt")).split(QStringLiteral("\r\n")).at(1),
             QStringLiteral("scan.dib|235|164|18|0|0,0"));
    window.reset();
    m_dialogs.shown.clear();
    auto reopened = openDesigner();
    // The picture chosen from the other folder is looked for beside options.txt in the program
    // folder and is not found there.
    QCOMPARE(m_dialogs.messages(), QStringList{QStringLiteral("未找到母版图片：") +
                                               QDir::toNativeSeparators(appFile("scan.dib"))});
}

void DesignerWindowTest::closeWritesNothing() {
    auto window = openDesigner();
    window->boxes[0]->setText(QStringLiteral("changed"));
    // Escape does not close the designer; Close does, and "不保存" writes nothing.
    QTest::keyClick(window->panel()->rangeEdit, Qt::Key_Escape);
    QVERIFY(window->isVisible());
    // Choice 1 is 不保存, so the close goes ahead without writing anything.
    m_dialogs.choiceAnswers.enqueue(1);
    QTest::mouseClick(window->panel()->closeButton, Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QVERIFY(!QFile::exists(appFile("options.txt")));
    // The only dialog shown is the unsaved-changes question.
    QCOMPARE(m_dialogs.shown.size(), 1);
}

void DesignerWindowTest::captionAndDialogFolders() {
    auto window = openDesigner();
    // The first dialog opens in the current settings file's folder, later ones where the last
    // file was chosen.
    QTest::mouseClick(window->panel()->importButton, Qt::LeftButton); // cancelled
    QCOMPARE(m_dialogs.shown.last().folder, m_appFolder->path());

    const QString imported = m_elsewhere->filePath("证书.txt");
    QVERIFY(
        writeSettingsFile(imported, {SettingsFile::Marker, QStringLiteral("NULL|200|150|1|0|0,0"),
                                     settingsBoxLine(2400, 300, QStringLiteral("甲"))}));
    m_dialogs.fileAnswers.enqueue(imported);
    QTest::mouseClick(window->panel()->importButton, Qt::LeftButton);
    // The caption follows the imported file's name.
    QCOMPARE(window->windowTitle(), QStringLiteral("模板设计 - 证书.txt"));
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton); // cancelled
    // The next dialog opens where the imported file was chosen.
    QCOMPARE(m_dialogs.shown.last().folder, m_elsewhere->path());

    QTest::mouseClick(window->panel()->resetButton, Qt::LeftButton);
    // Reset binds the window back to options.txt, yet dialogs still open in the folder last chosen
    // in.
    QCOMPARE(window->windowTitle(), QStringLiteral("模板设计 - options.txt"));
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton); // cancelled
    QCOMPARE(m_dialogs.shown.last().kind, ScriptedDialogs::Shown::Kind::SaveFile);
    QCOMPARE(m_dialogs.shown.last().folder, m_elsewhere->path());
}

void DesignerWindowTest::saveAsAddsTheSuffix() {
    auto window = openDesigner();
    // A name with no suffix is saved with .txt added.
    m_dialogs.fileAnswers.enqueue(m_elsewhere->filePath("cert"));
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton);
    QVERIFY(QFile::exists(m_elsewhere->filePath("cert.txt")));
    QVERIFY(!QFile::exists(m_elsewhere->filePath("cert")));
    QCOMPARE(window->currentSettings().name, QStringLiteral("cert.txt"));
    QCOMPARE(window->windowTitle(), QStringLiteral("模板设计 - cert.txt"));
    // A suffix typed stays as typed.
    m_dialogs.fileAnswers.enqueue(m_elsewhere->filePath("cert.cfg"));
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton);
    QVERIFY(QFile::exists(m_elsewhere->filePath("cert.cfg")));
}

void DesignerWindowTest::scansLoadAtTheSizeShown() {
    // A 600 dpi scan: larger than Qt reads in one piece by default.
    const QString scan = m_elsewhere->filePath("scan.jpg");
    {
        // A page-sized scan at high resolution makes a large picture.
        QImage image(7000, 4900, QImage::Format_RGB32);
        image.fill(Qt::white);
        // JPEG at quality 50 keeps the file small while the pixel size stays large.
        QVERIFY(image.save(scan, "JPEG", 50));
    }
    auto window = openDesigner();
    m_dialogs.fileAnswers.enqueue(scan);
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton);
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(window->pictureName(), QStringLiteral("scan.jpg"));
    // The picture is read at the device pixel size of the area it fills and not at the scan's own
    // 7000 x 4900.
    QCOMPARE(window->picture().size(), devicePixels(window->pictureArea));

    // A new page size reads the scan again at the new size.
    leaveField(*window, window->panel()->pageWidthEdit, QStringLiteral("120"));
    // 120 mm is 6804 twips, 453.6 pixels, shown as 454.
    QCOMPARE(window->pictureArea->width(), 454);
    QCOMPARE(window->picture().size(), devicePixels(window->pictureArea));
    // So does a zoom, once the zooming has come to rest; zooming is not a change to the design.
    const int commands = window->undoStack()->count();
    window->view()->setZoom(2.0);
    // At 200 % the area is 907 pixels wide.
    QCOMPARE(window->pictureArea->width(), 907);
    // The picture is read again only once zooming has settled, so the check waits for it.
    QTRY_COMPARE(window->picture().size(), devicePixels(window->pictureArea));
    window->panel()->rangeEdit->setFocus(Qt::TabFocusReason);
    QCOMPARE(window->undoStack()->count(), commands);

    if (!QImageReader::supportedImageFormats().contains("tiff"))
        QSKIP("Qt's TIFF plugin is not installed");
    const QString tiff = m_elsewhere->filePath("scan.tif");
    savePicture(tiff, {2000, 1400});
    m_dialogs.fileAnswers.enqueue(tiff);
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton);
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(window->pictureName(), QStringLiteral("scan.tif"));
    // Never read larger than the scan itself.
    QCOMPARE(window->picture().size(), devicePixels(window->pictureArea).boundedTo({2000, 1400}));
}

// ---------------------------------------------------------------------------------------------
// Zoom

void DesignerWindowTest::zoomKeepsTheTwipArithmetic_data() {
    QTest::addColumn<double>("zoom");
    // The zoom list covers shrinking, actual size, three and a half steps of enlarging, including
    // a factor that gives fractional pixels.
    for (double zoom : {0.5, 1.0, 1.5, 2.0, 3.0})
        QTest::addRow("%d %%", int(zoom * 100)) << zoom;
}

void DesignerWindowTest::zoomKeepsTheTwipArithmetic() {
    QFETCH(double, zoom);
    auto window = openDesigner();
    // Zoom anchored at the origin, so the boxes stay in reach.
    window->view()->setZoom(zoom, QPointF(0, 0));
    QCOMPARE(window->view()->zoom(), zoom);
    BoxEdit* box = window->boxes[0];
    // The box's pixel size is its twips times the zoom over 15, rounded: at 150 % it is 109.5,
    // shown as 110 x 41.
    QCOMPARE(box->size(), QSize(qRound(1095 * zoom / 15), qRound(405 * zoom / 15)));

    // Presses a few pixels inside a band, then moves the pointer by whole pixels that make the
    // same twips at every zoom.
    const auto drag = [&](QPoint pressPixels, QPoint travelTwips) {
        QWidget* vp = box->viewport();
        const QPoint pointer = vp->mapTo(window.get(), pressPixels);
        // The press is given in pixels, a few inside each band, because bands stay 6 pixels wide
        // whatever the zoom.
        QTest::mousePress(vp, Qt::LeftButton, {}, pressPixels);
        // The travel in twips is turned into pixels at this zoom: 300 twips at 50 % is 10 pixels,
        // and at 300 % it is 60.
        const QPoint to = pointer + (QPointF(travelTwips) * zoom / 15).toPoint();
        QTest::mouseMove(vp, vp->mapFrom(window.get(), to));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, vp->mapFrom(window.get(), to));
    };
    // A move by 300, 600 twips: 2040 + 300 = 2340 and 120 + 600 = 720.
    drag({4, box->height() / 2}, {300, 600});
    QCOMPARE(box->leftTwips(), 2340.0f);
    QCOMPARE(box->topTwips(), 720.0f);
    // The right band adds 450 twips: 1095 + 450 = 1545.
    drag({box->width() - 3, box->height() / 2}, {450, 30});
    QCOMPARE(box->widthTwips(), 1545.0f);
    // The top edge goes up 300 twips: 720 - 300 = 420, and the height 405 + 300 = 705.
    drag({box->width() / 2, 2}, {0, -300});
    QCOMPARE(box->topTwips(), 420.0f);
    QCOMPARE(box->heightTwips(), 705.0f);
    // The bottom edge adds 150 twips: 705 + 150 = 855.
    drag({box->width() / 2, box->height() - 3}, {0, 150});
    QCOMPARE(box->heightTwips(), 855.0f);
    // An arrow key is 15 twips at every zoom.
    QTest::keyClick(box, Qt::Key_Right);
    QCOMPARE(box->leftTwips(), 2355.0f);
    QVERIFY(m_dialogs.shown.isEmpty());

    // Only the screen changed with the zoom.
    const SurfaceZoom& shown = window->surface()->zoom();
    // The screen rectangle follows from the twips through the surface's zoom and nothing else.
    QCOMPARE(box->geometry(), shown.toScreen(QRectF(2355, 420, 1545, 855)));
    const QString zoomed = m_elsewhere->filePath("zoomed.txt");
    const QString actual = m_elsewhere->filePath("actual.txt");
    // A save at the zoom and a save at 100 % give the same bytes.
    QVERIFY(window->userSave(zoomed));
    window->view()->setZoom(1.0);
    QVERIFY(window->userSave(actual));
    QVERIFY(readSettingsFile(zoomed).contains(
        QStringLiteral("\r\n2355|420|1545|855|1|楷体_GB2312|14.25|2\r\n")));
    QFile a(zoomed);
    QFile b(actual);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), b.readAll());
}

void DesignerWindowTest::zoomControls() {
    auto window = openDesigner();
    DesignView* view = window->view();
    QScrollArea* scroll = view->scrollArea();
    DesignSurface* surface = window->surface();

    // The keys work wherever the focus is.
    window->panel()->rangeEdit->setFocus(Qt::TabFocusReason);
    // Ctrl with = and - works from the range field, which has the focus, so the keys are taken by
    // the window.
    QTest::keyClick(window->panel()->rangeEdit, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(view->zoom(), 1.1);
    QTest::keyClick(window->panel()->rangeEdit, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(window->panel()->rangeEdit, Qt::Key_Minus, Qt::ControlModifier);
    // Two steps down from 110 % give 90 %.
    QCOMPARE(view->zoom(), 0.9);
    QCOMPARE(view->zoomBox()->currentText(), QStringLiteral("90%"));
    QTest::keyClick(window->panel()->rangeEdit, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(view->zoom(), 1.0);

    // Ctrl+wheel zooms around the pointer: the point of the page under it stays under it.
    QWidget* vp = scroll->viewport();
    const QPoint at(500, 300);
    const auto underPointer = [&] {
        // The twip position under a fixed viewport point, read before and after the zoom.
        return surface->screenToTwips(surface->mapFrom(vp, QPointF(at)));
    };
    const QPointF before = underPointer();
    // Ctrl with a forward wheel turn zooms in around the pointer, scrolling the view so the page
    // point stays put.
    turnWheel(vp, at, 120, Qt::ControlModifier);
    QCOMPARE(view->zoom(), 1.1);
    QVERIFY(scroll->horizontalScrollBar()->value() > 0);
    // The point under the pointer moves by no more than 15 twips, one pixel at 100 %.
    QVERIFY(QLineF(before, underPointer()).length() <= 15);
    // Over a box too, and without Ctrl the wheel scrolls.
    turnWheel(window->boxes[10]->viewport(), {20, 10}, 120, Qt::ControlModifier);
    QCOMPARE(view->zoom(), 1.25);
    const int scrolled = scroll->verticalScrollBar()->value();
    // A wheel turn without Ctrl scrolls down and leaves the zoom as it is.
    turnWheel(vp, at, -120, Qt::NoModifier);
    QVERIFY(scroll->verticalScrollBar()->value() > scrolled);
    QCOMPARE(view->zoom(), 1.25);

    // Fit to window: the whole page in a smaller window, without scroll bars.
    window->resize(700, 500);
    // The scroll area takes the window less 128 pixels of panel across, and less the zoom bar
    // down.
    QTRY_COMPARE(scroll->size(), QSize(700 - 128, 500 - DesignView::BarHeight));
    QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("zoomFit")), Qt::LeftButton);
    // The zoom that fits the whole page in this view is 62 %.
    QCOMPARE(view->zoom(), 0.62);
    QCOMPARE(view->zoomBox()->currentText(), QStringLiteral("62%"));
    QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(!scroll->verticalScrollBar()->isVisible());
    // The whole surface lies inside the viewport.
    QVERIFY(vp->rect().contains(QRect(surface->mapTo(vp, QPoint(0, 0)), surface->size())));

    // A zoom typed into the list, then the buttons.
    QLineEdit* typed = view->zoomBox()->lineEdit();
    typed->setFocus(Qt::MouseFocusReason);
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("150"));
    // Return applies the typed 150 as 150 %.
    QTest::keyClick(typed, Qt::Key_Return);
    QCOMPARE(view->zoom(), 1.5);
    QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("zoomIn")), Qt::LeftButton);
    // Zoom In goes from 150 % to 175 %.
    QCOMPARE(view->zoom(), 1.75);
    QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("zoomActual")), Qt::LeftButton);
    QCOMPARE(view->zoom(), 1.0);
    // Zooming is not a change to the design.
    QVERIFY(!window->hasUnsavedChanges());
    // Undoing a change keeps the size the user gave the window; a page size changes it.
    dragBox(*window, window->boxes[0], {15, 200}, {300, 0});
    // Undoing a change to the design leaves the window at the size the user gave it.
    window->undoStack()->undo();
    QCOMPARE(window->boxes[0]->leftTwips(), 2040.0f);
    QCOMPARE(window->size(), QSize(700, 500));
    // A new page height sets the window height again by the same formula as at opening.
    leaveField(*window, window->panel()->pageHeightEdit, QStringLiteral("120"));
    QTRY_COMPARE(window->height(),
                 qRound((window->windowHeightTwips() - 478) / 15.0) + DesignView::BarHeight);
}

void DesignerWindowTest::opensZoomedToFitTheScreen() {
    // At 100 % a 300 x 300 mm page makes the window higher than this 1600 x 1000 screen.
    QVERIFY(writeSettingsFile(appFile("options.txt"),
                              {QStringLiteral("anything"), QStringLiteral("NULL|300|300|1|0|0,0"),
                               settingsBoxLine(17010, 16500, QStringLiteral("1"))}));
    auto window = openDesigner();
    QVERIFY2(m_dialogs.shown.isEmpty(), qPrintable(m_dialogs.messages().join('\n')));
    QCOMPARE(window->pictureWidthTwips(), 17010);
    const QRect available = window->screen()->availableGeometry();
    // The test expects the screen to offer exactly 1600 x 1000 pixels.
    QCOMPARE(available.size(), QSize(1600, 1000));
    const double zoom = window->view()->zoom();
    // The window opens zoomed out, but not below 75 %.
    QVERIFY2(zoom < 1.0 && zoom >= 0.75, qPrintable(QString::number(zoom)));
    // Centred, whole, and the whole page in view.
    const QRect frame = window->frameGeometry();
    QVERIFY(available.contains(frame));
    // The frame is centred on the screen within a pixel.
    QVERIFY(qAbs(frame.center().x() - available.center().x()) <= 1);
    QVERIFY(qAbs(frame.center().y() - available.center().y()) <= 1);
    QWidget* vp = window->view()->scrollArea()->viewport();
    QVERIFY(window->surface()->width() <= vp->width());
    QVERIFY(window->surface()->height() <= vp->height());
    // The box at the page's far corner, in viewport coordinates, lies inside the viewport.
    QVERIFY(vp->rect().contains(inWindow(window->boxes[0]).translated(-inWindow(vp).topLeft())));
    // Zooming to fit changes no twips.
    QCOMPARE(window->boxes[0]->leftTwips(), 17010.0f);
}

// ---------------------------------------------------------------------------------------------
// Undo, keyboard and unsaved changes

namespace {
// The user actions that undoRedoRestoresTheDesign tries.
enum class Gesture { Move, Resize, Type, BatchEdit, PageWidth, BoxCount, Vertical, Import, Arrows };

// The design as a save would write it, and every slot as the window holds it.
struct DesignBytes {
    // The file a save of the design would write.
    QByteArray file;
    TemplateDesign design;
    int windowWidth = 0;
    int pictureWidth = 0;
    // The pixel size of the picture as held.
    QSize picture;
};

DesignBytes designBytes(const DesignerWindow& window, const QString& path) {
    // A snapshot of the design, written through the same path a save takes.
    DesignSnapshot snapshot;
    const TemplateDesign design = window.document().design();
    snapshot.take(design);
    DesignBytes bytes;
    // The code reads the file back only when write returns false, so a false result means the file
    // was written.
    if (!SettingsFile::write(path, snapshot)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes.file = file.readAll();
    }
    bytes.design = design;
    bytes.windowWidth = window.windowWidthTwips();
    bytes.pictureWidth = window.pictureWidthTwips();
    // The picture's size is part of the record, so undo must also bring back the picture of an
    // import.
    bytes.picture = window.picture().size();
    return bytes;
}

void compareBytes(const DesignBytes& actual, const DesignBytes& expected) {
    // A failed write leaves the bytes empty, which the check refuses before comparing.
    QVERIFY(!actual.file.isEmpty());
    QCOMPARE(actual.file, expected.file);
    QVERIFY(actual.design == expected.design);
    QCOMPARE(actual.windowWidth, expected.windowWidth);
    QCOMPARE(actual.pictureWidth, expected.pictureWidth);
    QCOMPARE(actual.picture, expected.picture);
}
} // namespace

// Each gesture is expected to make one undo command.
void DesignerWindowTest::undoRedoRestoresTheDesign_data() {
    QTest::addColumn<int>("gesture");
    QTest::addColumn<int>("commands");
    QTest::newRow("move") << int(Gesture::Move) << 1;
    QTest::newRow("resize") << int(Gesture::Resize) << 1;
    QTest::newRow("typing is one command") << int(Gesture::Type) << 1;
    QTest::newRow("batch edit") << int(Gesture::BatchEdit) << 1;
    QTest::newRow("page width") << int(Gesture::PageWidth) << 1;
    QTest::newRow("box count") << int(Gesture::BoxCount) << 1;
    QTest::newRow("vertical") << int(Gesture::Vertical) << 1;
    QTest::newRow("import") << int(Gesture::Import) << 1;
    QTest::newRow("three arrow keys are one step") << int(Gesture::Arrows) << 1;
}

void DesignerWindowTest::undoRedoRestoresTheDesign() {
    QFETCH(int, gesture);
    QFETCH(int, commands);

    const QString imported = m_elsewhere->filePath("imported.txt");
    savePicture(m_elsewhere->filePath("form.jpg"), {300, 200});
    // The imported file changes the picture, page size, count, vertical and offset at once, yet
    // the import must undo as one step.
    QVERIFY(writeSettingsFile(imported,
                              {SettingsFile::Marker, QStringLiteral("form.jpg|200|150|2|1|3,4"),
                               settingsBoxLine(2400, 300, QStringLiteral("甲")),
                               settingsBoxLine(2400, 900, QStringLiteral("乙"), 0)}));
    auto window = openDesigner();
    const QString scratch = m_elsewhere->filePath("scratch.txt");
    // The design before any change, written to a scratch file in the other folder.
    const DesignBytes before = designBytes(*window, scratch);
    QCOMPARE(window->undoStack()->count(), 0);

    switch (Gesture(gesture)) {
    case Gesture::Move:
        dragBox(*window, window->boxes[0], {15, 200}, {300, 150});
        break;
    case Gesture::Resize:
        dragBox(*window, window->boxes[0], {1080, 200}, {450, 0});
        break;
    case Gesture::Type:
        // A click inside selects box 2, then the keys type into it.
        QTest::mouseClick(window->boxes[1]->viewport(), Qt::LeftButton, {}, pixels(500, 200));
        QTest::keyClicks(window->boxes[1], QStringLiteral("abc"));
        // Two runs of typing still make one command.
        QTest::keyClicks(window->boxes[1], QStringLiteral("de"));
        break;
    case Gesture::BatchEdit:
        window->panel()->rangeEdit->setText(QStringLiteral("1-3"));
        QTest::mouseClick(window->panel()->insertMarksButton, Qt::LeftButton);
        break;
    case Gesture::PageWidth:
        leaveField(*window, window->panel()->pageWidthEdit, QStringLiteral("120.5"));
        break;
    case Gesture::BoxCount:
        leaveField(*window, window->panel()->boxCountEdit, QStringLiteral("5"));
        break;
    case Gesture::Vertical:
        QTest::mouseClick(window->panel()->verticalCheck, Qt::LeftButton);
        break;
    case Gesture::Import:
        m_dialogs.fileAnswers.enqueue(imported);
        QTest::mouseClick(window->panel()->importButton, Qt::LeftButton);
        break;
    case Gesture::Arrows:
        // Box 3 is selected through its left band; its three arrow keys make a single command.
        QTest::mouseClick(window->boxes[2]->viewport(), Qt::LeftButton, {}, pixels(15, 200));
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down})
            QTest::keyClick(window->boxes[2], key);
        break;
    }
    QVERIFY(m_dialogs.messages().isEmpty());
    const DesignBytes after = designBytes(*window, scratch);
    // Every gesture changes the design.
    QVERIFY(after.design != before.design);
    QCOMPARE(window->undoStack()->count(), commands);

    // Undoing everything brings back the bytes, the design, the widths and the picture from
    // before.
    while (window->undoStack()->canUndo())
        window->undoStack()->undo();
    compareBytes(designBytes(*window, scratch), before);
    // Redoing everything brings back the state after the gesture.
    while (window->undoStack()->canRedo())
        window->undoStack()->redo();
    compareBytes(designBytes(*window, scratch), after);
}

void DesignerWindowTest::keyboardOnTheSelectedBox() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[0];
    // A press and release on the left band selects the box without moving it.
    dragBox(*window, box, {15, 200}, {0, 0});
    QCOMPARE(window->surface()->selectedBox(), 0);
    QCOMPARE(window->undoStack()->count(), 0);

    // An arrow moves 15 twips; Shift with an arrow moves 150: 2055 - 150 = 1905.
    QTest::keyClick(box, Qt::Key_Right);
    QCOMPARE(box->leftTwips(), 2055.0f);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(box->leftTwips(), 1905.0f);
    QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
    // Shift+Down adds 150 and Up takes 15 away: 120 + 150 - 15 = 255.
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->topTwips(), 255.0f);
    QCOMPARE(inWindow(box), pixelRect(1905, 255, 1095, 405));
    QCOMPARE(box->text(), QStringLiteral("1"));
    // Delete on a selected box clears its text.
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->text(), QString());

    // Ctrl+Z undoes the design change, not the box's own typing; the run of arrow keys is one
    // step.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("1"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->leftTwips(), 2040.0f);
    QCOMPARE(box->topTwips(), 120.0f);
    // Ctrl+Y redoes the arrows.
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(box->leftTwips(), 1905.0f);
    QCOMPARE(box->topTwips(), 255.0f);
    // Ctrl+Shift+Z also redoes, bringing back the cleared text.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->text(), QString());

    // Tab goes on to the next box and selects it; typing there starts typing in it.
    box->setFocus(Qt::MouseFocusReason);
    // Tab moves the focus to the next box and selects it.
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(window->boxes[1]->hasFocus());
    QCOMPARE(window->surface()->selectedBox(), 1);
    QTest::keyClicks(window->boxes[1], QStringLiteral("x"));
    // A key typed into the selected box starts typing in it.
    QVERIFY(window->surface()->isTyping());
    QTest::keyClick(window->boxes[1], Qt::Key_Left);
    // While typing, an arrow moves the text cursor and not the box.
    QCOMPARE(window->boxes[1]->leftTwips(), 2040.0f); // the arrow moved the text cursor
    QVERIFY(m_dialogs.shown.isEmpty());
}

void DesignerWindowTest::unsavedChangesQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    // Choice 0 saves and closes, 1 closes without saving, 2 cancels the close.
    QTest::newRow("保存") << 0 << true << true;
    QTest::newRow("不保存") << 1 << true << false;
    QTest::newRow("取消") << 2 << false << false;
}

void DesignerWindowTest::unsavedChangesQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, written);

    // No change, or a change undone: no question.
    {
        auto window = openDesigner();
        QTest::mouseClick(window->panel()->closeButton, Qt::LeftButton);
        QVERIFY(!window->isVisible());
        // A change undone leaves nothing unsaved, so Close asks nothing.
        window = openDesigner();
        window->boxes[0]->setText(QStringLiteral("改"));
        window->undoStack()->undo();
        QTest::mouseClick(window->panel()->closeButton, Qt::LeftButton);
        QVERIFY(!window->isVisible());
        // Saved: no question either.
        window = openDesigner();
        window->boxes[0]->setText(QStringLiteral("存"));
        QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
        QTest::mouseClick(window->panel()->closeButton, Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QVERIFY(m_dialogs.shown.isEmpty());
        // The saved options.txt is removed so that the main check starts without the file.
        QVERIFY(QFile::remove(appFile("options.txt")));
    }

    auto window = openDesigner();
    // A move of 300 twips is the unsaved change.
    dragBox(*window, window->boxes[0], {15, 200}, {300, 0});
    m_dialogs.choiceAnswers.enqueue(answer);
    QTest::mouseClick(window->panel()->closeButton, Qt::LeftButton);
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.shown.at(0).kind, ScriptedDialogs::Shown::Kind::Choice);
    QCOMPARE(m_dialogs.shown.at(0).text, QStringLiteral("是否保存对“options.txt”的修改？"));
    QCOMPARE(window->isVisible(), !closed);
    QCOMPARE(QFile::exists(appFile("options.txt")), written);
    if (written)
        QCOMPARE(readSettingsFile(appFile("options.txt")).split(QStringLiteral("\r\n")).at(2),
                 settingsBoxLine(2340, 120, QStringLiteral("1")));
}

void DesignerWindowTest::listsShowWholeEntries() {
    auto window = openDesigner();
    for (QComboBox* combo : {window->panel()->fontNameCombo, window->panel()->fontSizeCombo}) {
        QAbstractItemView* list = combo->view();
        // The lists never shorten an entry.
        QCOMPARE(list->textElideMode(), Qt::ElideNone);
        for (int i = 0; i < combo->count(); ++i)
            QVERIFY2(list->minimumWidth() >
                         QFontMetrics(list->font()).horizontalAdvance(combo->itemText(i)),
                     qPrintable(combo->itemText(i)));
    }
}

// ---------------------------------------------------------------------------------------------
// A clerk's first tries

// A drag that starts anywhere inside a box that is not selected moves the box; its text stays
// as it was and the move is one step to undo.
void DesignerWindowTest::dragFromInsideMovesAnUnselectedBox() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[1];
    // A press inside an unselected box and 300, 150 twips of travel move it from 2040, 720 to
    // 2340, 870.
    dragBox(*window, box, {500, 200}, {300, 150});
    QCOMPARE(box->leftTwips(), 2340.0f);
    QCOMPARE(box->topTwips(), 870.0f);
    QCOMPARE(box->widthTwips(), 1095.0f);
    QCOMPARE(box->text(), QStringLiteral("2"));
    // No text was selected by the drag.
    QVERIFY(box->textCursor().selectedText().isEmpty());
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::None);
    QCOMPARE(box->viewport()->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(window->surface()->selectedBox(), 1);
    QVERIFY(!window->surface()->isTyping());
    QCOMPARE(window->undoStack()->count(), 1);
    // The move is one command, captioned 移动文本框.
    QCOMPARE(window->undoStack()->text(0), QStringLiteral("移动文本框"));

    // Inside the selected box a drag selects text and leaves the box where it is.
    dragBox(*window, box, {200, 200}, {600, 0});
    QCOMPARE(box->leftTwips(), 2340.0f);
    QVERIFY(window->surface()->isTyping());
    QCOMPARE(window->undoStack()->count(), 1);

    // The bands of another box still size it, whether it is selected or not.
    BoxEdit* other = window->boxes[2];
    // The right band still resizes another box: 1095 + 300 = 1395.
    dragBox(*window, other, {1080, 200}, {300, 0});
    QCOMPARE(other->widthTwips(), 1395.0f);
    QCOMPARE(other->leftTwips(), 2040.0f);
    // A few pixels of wobble in a click do not move a box.
    BoxEdit* third = window->boxes[3];
    // 15 twips is one pixel, too small to count as a drag, so the box stays and is only selected.
    dragBox(*window, third, {500, 200}, {15, 0});
    QCOMPARE(third->leftTwips(), 2040.0f);
    QCOMPARE(window->surface()->selectedBox(), 3);
    QVERIFY(m_dialogs.shown.isEmpty());
}

void DesignerWindowTest::clickSelectsAndDoubleClickEdits() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[4];
    QWidget* vp = box->viewport();
    // A click selects; the arrow keys then move the box and typing adds to its text.
    QTest::mouseClick(vp, Qt::LeftButton, {}, pixels(500, 200));
    QCOMPARE(window->surface()->selectedBox(), 4);
    QVERIFY(!window->surface()->isTyping());
    QVERIFY(box->hasFocus());
    // With the box selected and not typing, Down moves it: slot 4 stands at 120 + 4 x 600 = 2520,
    // so 2535.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->topTwips(), 2535.0f);
    // A typed key starts typing and adds to the end of the text.
    QTest::keyClicks(box, QStringLiteral("x"));
    QVERIFY(window->surface()->isTyping());
    QCOMPARE(box->text(), QStringLiteral("5x"));

    // A double-click on another box edits its text at once.
    BoxEdit* other = window->boxes[5];
    // A double-click selects and starts typing at once.
    QTest::mouseDClick(other->viewport(), Qt::LeftButton, {}, pixels(500, 200));
    QCOMPARE(window->surface()->selectedBox(), 5);
    QVERIFY(window->surface()->isTyping());
    QTest::keyClick(other, Qt::Key_Left);
    // The arrow moved the text cursor, so slot 5 stays at its grid place of 2040, 3120.
    QCOMPARE(other->leftTwips(), 2040.0f); // the arrow moved the text cursor
    QCOMPARE(other->topTwips(), 3120.0f);
}

// The caption marks a design that holds changes not saved to its file.
void DesignerWindowTest::captionMarksUnsavedChanges() {
    auto window = openDesigner();
    const QString plain = QStringLiteral("模板设计 - options.txt");
    QCOMPARE(window->windowTitle(), plain);
    // A change marks the caption with an asterisk; undo takes it away and redo brings it back.
    dragBox(*window, window->boxes[0], {15, 200}, {300, 0});
    QCOMPARE(window->windowTitle(), plain + QStringLiteral("*"));
    window->undoStack()->undo();
    QCOMPARE(window->windowTitle(), plain);
    window->undoStack()->redo();
    QCOMPARE(window->windowTitle(), plain + QStringLiteral("*"));
    // A save clears the mark.
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QCOMPARE(window->windowTitle(), plain);
    leaveField(*window, window->panel()->boxCountEdit, QStringLiteral("5"));
    QCOMPARE(window->windowTitle(), plain + QStringLiteral("*"));
    // Saved under another name: that name, without the mark.
    m_dialogs.fileAnswers.enqueue(m_elsewhere->filePath("cert"));
    // Save As clears the mark and puts the new name in the caption.
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton);
    QCOMPARE(window->windowTitle(), QStringLiteral("模板设计 - cert.txt"));
    QVERIFY(m_dialogs.messages().isEmpty());
}

namespace {
// The share of a widget's outermost ring of pixels that differs from `background`: a button
// drawn with its frame at rest has most of it; a flat one that waits for the pointer has none.
double framedShare(QWidget* widget, QColor background) {
    // The button drawn as it is now, without the pointer over it.
    const QImage image = widget->grab().toImage();
    int ring = 0;
    int framed = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Only pixels on the first and last row and column count, the outermost ring: a 40 x
            // 30 button has 2 x 40 + 2 x 30 - 4 = 136 of them.
            if (x > 0 && y > 0 && x < image.width() - 1 && y < image.height() - 1)
                continue;
            ++ring;
            const QColor c = image.pixelColor(x, y);
            // A pixel counts as frame when its three colour channels differ from the background by
            // more than 24 in all.
            if (qAbs(c.red() - background.red()) + qAbs(c.green() - background.green()) +
                    qAbs(c.blue() - background.blue()) >
                24)
                ++framed;
        }
    // A widget of no size gives a share of 0.
    return ring == 0 ? 0 : double(framed) / ring;
}
} // namespace

void DesignerWindowTest::zoomBarButtonsLookLikeButtons() {
    auto window = openDesigner();
    // The zoom bar's own background is the colour a flat button would show.
    QWidget* bar = window->view()->findChild<QWidget*>(QStringLiteral("ZoomBar"));
    QVERIFY(bar);
    const QColor background = bar->palette().color(bar->backgroundRole());
    for (const char* name : {"zoomFit", "zoomActual", "zoomOut", "zoomIn"}) {
        auto* button = window->view()->findChild<QToolButton*>(QLatin1String(name));
        QVERIFY(button);
        // The pointer is not over the button, so what is checked is the drawing at rest.
        QVERIFY(!button->underMouse());
        const double share = framedShare(button, background);
        // More than half the ring must differ from the background.
        QVERIFY2(share > 0.5, qPrintable(QStringLiteral("%1: %2").arg(name).arg(share)));
    }
}

void DesignerWindowTest::pageCentredInALargerWindow() {
    auto window = openDesigner();
    QWidget* vp = window->view()->scrollArea()->viewport();
    // At its own size the window shows the page where its twips put it.
    QCOMPARE(inWindow(window->pictureArea), pixelRect(2040, 120, 13320, 9300));
    // Made larger, the page sits in the middle of the view, at 100 % and zoomed out.
    window->resize(1500, 900);
    for (double zoom : {1.0, 0.5}) {
        window->view()->setZoom(zoom);
        // The viewport is the window less the 128-pixel panel across and less the zoom bar down.
        QTRY_COMPARE(vp->size(), QSize(1500 - 128, 900 - DesignView::BarHeight));
        const QRect page(window->surface()->mapTo(vp, QPoint(0, 0)), window->surface()->size());
        // The space left of the page and right of it differ by at most one pixel, and so do the
        // spaces above and below.
        QVERIFY2(qAbs(page.left() - (vp->width() - page.right() - 1)) <= 1,
                 qPrintable(QStringLiteral("%1 %2").arg(page.left()).arg(page.right())));
        QVERIFY2(qAbs(page.top() - (vp->height() - page.bottom() - 1)) <= 1,
                 qPrintable(QStringLiteral("%1 %2").arg(page.top()).arg(page.bottom())));
        // The page stands clear of the viewport's edges.
        QVERIFY(page.left() > 0 && page.top() > 0);
    }
    // The mouse keeps its twips on a centred page.
    window->view()->setZoom(1.0);
    // On the centred page a drag still moves the box by the twips it travelled.
    dragBox(*window, window->boxes[0], {15, 200}, {300, 150});
    QCOMPARE(window->boxes[0]->leftTwips(), 2340.0f);
    QCOMPARE(window->boxes[0]->topTwips(), 270.0f);
}

// The captions of the alignment and font options show whole within their rectangles.
void DesignerWindowTest::alignmentOptionsShowWholeCaptions() {
    auto window = openDesigner();
    for (QRadioButton* option : window->panel()->settingOptions) {
        // Each option's preferred size fits the rectangle it was given, so its caption shows
        // whole.
        QVERIFY2(option->sizeHint().width() <= option->width(),
                 qPrintable(QStringLiteral("%1: %2 > %3")
                                .arg(option->text())
                                .arg(option->sizeHint().width())
                                .arg(option->width())));
        QVERIFY(option->sizeHint().height() <= option->height());
    }
}

namespace {
// The bounding box of the dark pixels of a box's text, as it is drawn.
QRect inkOf(BoxEdit* box) {
    // The viewport as drawn, without the box's frame.
    const QImage image = box->viewport()->grab().toImage();
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 40)
                ink |= QRect(x, y, 1, 1);
    return ink;
}
} // namespace

void DesignerWindowTest::verticalTextPreview() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[0];
    // The box is made 1500 twips, 100 pixels, high so that vertical text has room to run down.
    placeBox(*window, 0, 2040, 120, 1095, 1500);
    box->setText(QStringLiteral("一二三"));
    const QRect across = inkOf(box);
    // Horizontal text is wider than it is high.
    QVERIFY(across.width() > across.height());

    // Clicking the vertical check box turns every box's drawing vertical.
    QTest::mouseClick(window->panel()->verticalCheck, Qt::LeftButton);
    QVERIFY(box->isVertical());
    const QRect down = inkOf(box);
    // The three characters now run down, more than twice as high as wide.
    QVERIFY2(down.height() > 2 * down.width(),
             qPrintable(QStringLiteral("%1x%2").arg(down.width()).arg(down.height())));
    // Centred in its column, the column at the right of the box.
    QVERIFY(down.right() > box->width() / 2);
    // Undo turns the preview back.
    window->undoStack()->undo();
    QVERIFY(!box->isVertical());
}

QTEST_MAIN(DesignerWindowTest)
#include "tst_designer_window.moc"
