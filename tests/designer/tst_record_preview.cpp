// The designer's record preview against the real office: the print sheet read as the merge
// reads it, each box showing record N as it prints, and the design untouched afterwards.

#include "SettingsFixtures.h"
#include "TestFiles.h"
#include "base/AppContext.h"
#include "base/Failure.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "design/SettingsFile.h"
#include "designer/BoxEdit.h"
#include "designer/DesignPreview.h"
#include "designer/DesignSurface.h"
#include "designer/DesignerPanel.h"
#include "designer/DesignerWindow.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {} // namespace

// Drives a real DesignerWindow against a LibreOffice host that is started once for the whole run.
// Each test gets fresh scripted dialogs, a fresh app folder holding options.txt with three boxes,
// and a fresh QSettings store, so no case sees another case's workbook, messages or remembered
// folders.
class RecordPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void previewShowsRecordN();
    void refusals_data();
    void refusals();
    void officeThatWillNotStart();
    void existingTemplateDialogFolder();

private:
    std::unique_ptr<DesignerWindow> openDesigner();
    void writeWorkbook(const QString& sheetName, const office::CellBlock& rows);
    // Built anew on each call from the current members, so a window opened after init() sees that
    // test's app folder and dialogs. m_host must already exist, because it is dereferenced here.
    AppContext context() { return {m_dialogs, *m_host, nullptr, m_regex, m_appFolder->path()}; }

    // Created in initTestCase and released last in cleanupTestCase, after m_spreadsheet, which it
    // produced.
    std::unique_ptr<office::OfficeHost> m_host;
    std::unique_ptr<office::SpreadsheetApp> m_spreadsheet;
    // Replaced in init(), so queued answers and recorded messages never carry over from one test
    // to the next.
    ScriptedDialogs m_dialogs;
    SharedRegex m_regex;
    // Replaced in each init(). The previous temporary folder, and any workbook written into it,
    // goes away when the unique_ptr drops it.
    std::unique_ptr<QTemporaryDir> m_appFolder;
    std::unique_ptr<QTemporaryDir> m_store;
};

void RecordPreviewTest::initTestCase() {
    // The office is started once for the whole run, and writeWorkbook reuses this one spreadsheet
    // app in every test.
    m_host = office::createLibreOfficeHost();
    m_spreadsheet = m_host->CreateSpreadsheetApp();
}

void RecordPreviewTest::init() {
    m_dialogs = ScriptedDialogs();
    m_appFolder = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<QTemporaryDir>();
    // User-scope native settings are pointed at a fresh folder, so a folder remembered by the
    // designer in one test cannot reach the next. existingTemplateDialogFolder relies on this to
    // see the app folder on its first dialog.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store->path());
    // 《姓名》 is a column, 《校长名》 is none, and 班级：《班级》 is not a whole placeholder: its
    // placeholder is filled in the words around it.
    QVERIFY(writeSettingsFile(m_appFolder->filePath("options.txt"),
                              {SettingsFile::Marker, QStringLiteral("NULL|235|164|3|0|0,0"),
                               settingsBoxLine(2400, 300, QStringLiteral("《姓名》")),
                               settingsBoxLine(2400, 900, QStringLiteral("《校长名》")),
                               settingsBoxLine(2400, 1500, QStringLiteral("班级：《班级》"))}));
}

void RecordPreviewTest::cleanupTestCase() {
    // The spreadsheet app is released before the host that created it.
    m_spreadsheet.reset();
    m_host.reset();
}

// Always saves under 套打数据.xls in the app folder, whatever the sheet is called, so every test's
// designer finds the same file name.
void RecordPreviewTest::writeWorkbook(const QString& sheetName, const office::CellBlock& rows) {
    auto workbook = m_spreadsheet->WorkbooksAdd();
    auto sheet = workbook->AddWorksheet(sheetName);
    // Values are written from cell (1,1), so the first row of the block becomes the header row
    // that the preview reads column names from.
    if (!rows.isEmpty())
        sheet->SetValues(1, 1, rows);
    workbook->SaveAs(m_appFolder->filePath(QStringLiteral("套打数据.xls")));
    workbook->Close(false);
}

// Waits until the window is exposed, so that geometry and mouse clicks act on real widget
// positions. A window that never shows only raises a warning, and the test's own checks then fail.
std::unique_ptr<DesignerWindow> RecordPreviewTest::openDesigner() {
    auto window = std::make_unique<DesignerWindow>(context());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the designer window was not shown");
    return window;
}

// The print sheet holds a header and three records. The third name is long enough to overflow box
// 1, so stepping the spin box to 3 brings up the too-wide state.
void RecordPreviewTest::previewShowsRecordN() {
    writeWorkbook(QStringLiteral("打印"),
                  {{QStringLiteral("姓名"), QStringLiteral("班级")},
                   {QStringLiteral("张三"), QStringLiteral("一班")},
                   {QStringLiteral("李四"), QStringLiteral("二班")},
                   {QStringLiteral("欧阳长长长长名"), QStringLiteral("三班")}});
    auto window = openDesigner();
    // Kept so the end of the test can show that previewing left the design equal to what it was.
    const TemplateDesign before = window->document().design();
    QVERIFY(window->undoStack()->isClean());
    QVERIFY(!window->previewRecordSpin->isEnabled());
    // The position is taken before the legend appears and is compared again once events have run.
    const QPoint checkPlace = window->previewCheck->mapTo(window.get(), QPoint());

    QTest::mouseClick(window->previewCheck, Qt::LeftButton);
    QVERIFY(m_dialogs.messages().isEmpty());
    QVERIFY(window->previewCheck->isChecked());
    // The legend that comes up beside it does not push the check box aside.
    QVERIFY(window->previewLegendLabel->isVisible());
    // Pending layout events must run before the check box's position is compared; otherwise the
    // legend could not yet have moved anything.
    QCoreApplication::processEvents();
    QCOMPARE(window->previewCheck->mapTo(window.get(), QPoint()), checkPlace);
    QVERIFY(window->previewRecordSpin->isEnabled());
    QCOMPARE(window->previewRecordSpin->value(), 1);
    // The maximum of 3 equals the number of records below the header row.
    QCOMPARE(window->previewRecordSpin->maximum(), 3);
    const PreviewOverlay* overlay = window->preview()->overlay();
    QVERIFY(overlay && overlay->isVisible());
    QCOMPARE(overlay->geometry(), window->surface()->rect());
    // The boxes under the preview take no typing.
    QVERIFY(!window->boxes[0]->isEnabled());

    // Reads the overlay afresh on each call, so after each spin box change it returns the
    // refreshed values.
    const auto items = [&] { return window->preview()->overlay()->items(); };
    QCOMPARE(items().size(), 3);
    QCOMPARE(items()[0].value.text, QStringLiteral("张三"));
    QVERIFY(items()[0].value.merged);
    QVERIFY(!items()[0].value.tooWide);
    QCOMPARE(items()[0].value.fontPoints, 14.5); // the size the template document keeps
    // The sheet has no 校长名 column, so the placeholder stays as typed and is listed as unknown.
    QCOMPARE(items()[1].value.text, QStringLiteral("《校长名》"));
    QCOMPARE(items()[1].value.unknownPlaceholders, QStringList{QStringLiteral("校长名")});
    QCOMPARE(items()[2].value.text, QStringLiteral("班级：一班"));
    // The placeholder in 班级：《班级》 is filled inside the surrounding words, yet the box is not
    // counted as merged, because its text was not a single whole placeholder.
    QVERIFY(!items()[2].value.merged);
    QVERIFY(items()[2].value.unknownPlaceholders.isEmpty());

    window->previewRecordSpin->setValue(2);
    QCOMPARE(items()[0].value.text, QStringLiteral("李四"));
    QVERIFY(!items()[0].value.tooWide);
    window->previewRecordSpin->setValue(3);
    QCOMPARE(items()[0].value.text, QStringLiteral("欧阳长长长长名"));
    QVERIFY(items()[0].value.tooWide);
    QVERIFY(items()[0].value.overflowTwips > 0);

    // The legend says what the red marks mean; a red box's tool tip says what overflows and by
    // how much, or which placeholder names no column. A box in black has none.
    QVERIFY(window->previewLegendLabel->isVisible());
    QVERIFY(window->previewLegendLabel->text().contains(QStringLiteral("内容过宽")));
    const auto tipOver = [&](int slot) {
        return overlay->toolTipAt(window->boxes[slot]->geometry().center());
    };
    // The expected tip converts twips to millimetres. 1440 twips per inch over 25.4 mm gives about
    // 56.7, so an overflow of 567 twips reads as "10.0 毫米".
    const QString overflowing =
        QString::number(items()[0].value.overflowTwips / 56.7f, 'f', 1) + QStringLiteral(" 毫米");
    QCOMPARE(tipOver(0), QStringLiteral("第 1 号文本框：“欧阳长长长长名”比文本框宽出 ") +
                             overflowing + QStringLiteral("，打印时超出文本框"));
    QCOMPARE(tipOver(1),
             QStringLiteral("第 2 号文本框：“打印”表中没有“校长名”这一列，《校长名》将原样打印"));
    // Box 3 fits its text and names a known column, so it has no tip.
    QCOMPARE(tipOver(2), QString());
    // What the preview shows was painted without fault.
    QVERIFY(!window->grab().isNull());

    // Unchecking must undo every effect of the preview: the overlay is gone, the boxes take typing
    // again, the spin box and legend are off, and no undo entry or unsaved change is left.
    QTest::mouseClick(window->previewCheck, Qt::LeftButton);
    QVERIFY(!window->previewCheck->isChecked());
    QVERIFY(!window->preview()->isActive());
    // findChild finds no overlay at all, so it is removed and not merely hidden.
    QVERIFY(!window->findChild<PreviewOverlay*>());
    QVERIFY(window->boxes[0]->isEnabled());
    QVERIFY(!window->previewRecordSpin->isEnabled());
    QVERIFY(!window->previewLegendLabel->isVisible());
    QVERIFY(window->document().design() == before);
    QVERIFY(window->undoStack()->isClean());
    QCOMPARE(window->undoStack()->count(), 0);
    QVERIFY(!window->hasUnsavedChanges());
    QVERIFY(m_dialogs.messages().isEmpty());
}

// Each message is later matched with endsWith, so any text in front of it is not compared.
void RecordPreviewTest::refusals_data() {
    QTest::addColumn<QString>("sheet"); // empty: no workbook at all
    QTest::addColumn<QString>("message");
    QTest::newRow("no workbook") << QString() << QStringLiteral("下未找到套打数据，无法预览！");
    QTest::newRow("no print sheet")
        << QStringLiteral("数据") << QStringLiteral("“套打数据.xls”中没有“打印”表，无法预览！");
    QTest::newRow("no record") << QStringLiteral("打印")
                               << QStringLiteral("“打印”表中没有记录，无法预览！");
}

void RecordPreviewTest::refusals() {
    QFETCH(QString, sheet);
    QFETCH(QString, message);
    // Both workbook rows write only a header. For "no print sheet" the sheet has another name, and
    // for "no record" the print sheet has no rows below the header. For "no workbook" the sheet is
    // empty, so nothing is written at all.
    if (!sheet.isEmpty())
        writeWorkbook(sheet, {{QStringLiteral("姓名")}});
    auto window = openDesigner();
    QTest::mouseClick(window->previewCheck, Qt::LeftButton);
    // Exactly one message: a refusal must raise no further dialogs.
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY2(m_dialogs.messages().first().endsWith(message),
             qPrintable(m_dialogs.messages().first()));
    // After a refusal the click leaves everything as if it had never been made: the check box is
    // unchecked and the boxes are still editable.
    QVERIFY(!window->previewCheck->isChecked());
    QVERIFY(!window->preview()->isActive());
    QVERIFY(!window->previewRecordSpin->isEnabled());
    QVERIFY(window->boxes[0]->isEnabled());
}

// An office that cannot start is reported as every designer command reports it.
void RecordPreviewTest::officeThatWillNotStart() {
    // Both factories throw, so whichever app the preview asks for, it fails at creation.
    struct NoOffice : office::OfficeHost {
        std::unique_ptr<office::SpreadsheetApp> CreateSpreadsheetApp() override {
            throw Failure(FailureNumber::CannotCreateObject, QStringLiteral("无法启动办公软件"));
        }
        std::unique_ptr<office::WordProcessorApp> CreateWordProcessorApp() override {
            throw Failure(FailureNumber::CannotCreateObject, QStringLiteral("无法启动办公软件"));
        }
    } noOffice;
    writeWorkbook(QStringLiteral("打印"), {{QStringLiteral("姓名")}, {QStringLiteral("张三")}});
    // The window is built here rather than through openDesigner, because context() would hand it
    // m_host instead of the throwing host.
    DesignerWindow window(AppContext{m_dialogs, noOffice, nullptr, m_regex, m_appFolder->path()});
    window.show();
    QTest::mouseClick(window.previewCheck, Qt::LeftButton);
    // The Failure's number and text come out joined by a hyphen as the single message shown.
    QCOMPARE(m_dialogs.messages(), QStringList{QStringLiteral("429-无法启动办公软件")});
    QVERIFY(!window.previewCheck->isChecked());
    QVERIFY(!window.preview()->isActive());
}

// The builder's "打开已有模板" opens where 套打模板.doc lies, then where the last file was chosen.
void RecordPreviewTest::existingTemplateDialogFolder() {
    QTemporaryDir elsewhere;
    auto window = openDesigner();
    // The queued Yes answers the question asked before the file dialog. No file answer is queued,
    // so that dialog comes back cancelled.
    m_dialogs.yesNoAnswers.enqueue(Dialogs::Answer::Yes); // insert in front of a template
    QTest::mouseClick(window->panel()->applyButton, Qt::LeftButton); // the file dialog is cancelled
    QCOMPARE(m_dialogs.shown.last().kind, ScriptedDialogs::Shown::Kind::OpenFile);
    QCOMPARE(m_dialogs.shown.last().text, QStringLiteral("打开已有模板"));
    // The first template dialog opens in the app folder.
    QCOMPARE(m_dialogs.shown.last().folder, m_appFolder->path());

    // A file chosen in another folder, even one then refused as a picture, makes that folder the
    // last one chosen, so the next template dialog starts there.
    m_dialogs.fileAnswers.enqueue(elsewhere.filePath("form.jpg")); // not a picture: refused
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton);
    m_dialogs.yesNoAnswers.enqueue(Dialogs::Answer::Yes);
    QTest::mouseClick(window->panel()->applyButton, Qt::LeftButton);
    QCOMPARE(m_dialogs.shown.last().text, QStringLiteral("打开已有模板"));
    QCOMPARE(m_dialogs.shown.last().folder, elsewhere.path());
}

QTEST_MAIN(RecordPreviewTest)
#include "tst_record_preview.moc"
