// The designer's document on its own, without a window: the settings-file commands, the saved
// state and undo back to it.

#include "SettingsFixtures.h"
#include "design/SettingsFile.h"
#include "design/SettingsLocation.h"
#include "designer/DesignerDocument.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {

// Builds the state a fresh document starts from: the initial design plus fixed window and picture
// sizes in twips. open() then replaces the design with what options.txt holds, while a failed
// default-file reset keeps whatever design was already loaded.
DesignerState initialState() {
    DesignerState state;
    state.design = TemplateDesign::initial();
    state.windowWidthTwips = 15570;
    state.windowHeightTwips = 10048;
    state.pictureWidthTwips = 13320;
    state.pictureHeightTwips = 9300;
    return state;
}

} // namespace

// Each test works on temporary folders made anew in init(), so no file, settings entry or undo
// history carries over between tests.
class DesignerDocumentTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function, including before each data row of fileCommands and
    // importReports.
    void init();
    void fileCommands_data();
    void fileCommands();
    void importReports_data();
    void importReports();
    void typingMergesUntilAnotherChange();
    void failedSaveAsKeepsTheFile();
    void resetWithoutTheDefaultFile();

private:
    // A document opened on options.txt in the program folder, with box 1 then typed over; null
    // when options.txt does not load.
    std::unique_ptr<DesignerDocument> openEdited();
    QString appFile(const QString& name) const { return m_appFolder->filePath(name); }

    // The program folder: options.txt here is the default settings file that open() and reset()
    // read.
    std::unique_ptr<QTemporaryDir> m_appFolder;
    // Where QSettings writes for the user scope during the test.
    std::unique_ptr<QTemporaryDir> m_store;
    // A folder other than the program folder, holding other.txt and any file saved as or imported,
    // so that the test can tell which folder a document is bound to.
    std::unique_ptr<QTemporaryDir> m_elsewhere;
};

void DesignerDocumentTest::init() {
    m_appFolder = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<QTemporaryDir>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    // Redirects user-scope QSettings into m_store before any document reads settings, so tests
    // never touch the real user's settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store->path());
    // The default file has a page 200 wide and two boxes, 甲 then 乙; fileCommands reads the
    // header's second field back as the design's pageWidth.
    QVERIFY(writeSettingsFile(appFile("options.txt"), {SettingsFile::Marker, "NULL|200|150|2|0|0,0",
                                                       settingsBoxLine(2040, 120, "甲"),
                                                       settingsBoxLine(2040, 720, "乙")}));
    // A second file with a page 120 wide and a single box 丙, so that after a load or import both
    // the page width and box 1's text show which file the design came from.
    QVERIFY(writeSettingsFile(
        m_elsewhere->filePath("other.txt"),
        {SettingsFile::Marker, "NULL|120|100|1|1|3,-4", settingsBoxLine(3000, 300, "丙")}));
}

// After the typed edit the document is modified and holds exactly one undo command.
// typingMergesUntilAnotherChange relies on that count.
std::unique_ptr<DesignerDocument> DesignerDocumentTest::openEdited() {
    auto document = std::make_unique<DesignerDocument>(m_appFolder->path(), initialState());
    const DesignerDocument::LoadReport report = document->open();
    // Any load message counts as a failure here, not only report.failed, because every caller
    // expects a clean load.
    if (!report.messages.isEmpty() || report.failed) {
        qWarning("options.txt did not load");
        return nullptr;
    }
    FieldBox box = document->design().boxes[0];
    box.text = QStringLiteral("改");
    // The typing key lets further typing in box 1 merge into this same command rather than push a
    // new one.
    document->setBox(0, box, QStringLiteral("输入文字"), document->typingKey(0));
    return document;
}

void DesignerDocumentTest::fileCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");      // the settings file the document is bound to after
    QTest::addColumn<QString>("pageWidth"); // the design's page width after
    QTest::addColumn<QString>("firstText"); // box 1's text after
    QTest::addColumn<int>("commands");      // on the undo stack after
    QTest::addColumn<QString>("written");   // the file that holds "|改|" after; empty: none
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QStringList>("messages"); // what the load has the window say

    // An empty list: the command must have the window say nothing.
    const QStringList none;
    QTest::newRow("save") << "save"
                          << "options.txt"
                          << "200"
                          << "改" << 1 << "options.txt" << false << none;
    QTest::newRow("save as") << "saveAs"
                             << "new.txt"
                             << "200"
                             << "改" << 1 << "new.txt" << false << none;
    // Loading discards the history, so the undo stack is empty (0) and box 1 shows 丙 with no typed
    // edit left.
    QTest::newRow("load") << "load"
                          << "other.txt"
                          << "120"
                          << "丙" << 0 << "" << false << none;
    // An imported design that names no picture may belong to another form.
    QTest::newRow("import") << "import"
                            << "other.txt"
                            << "120"
                            << "丙" << 2 << "" << true
                            << QStringList{QStringLiteral("可能需要更换背景图片！")};
    // Reset rereads options.txt as an undoable command on top of the typing, so there are 2
    // commands and box 1 is 甲 again.
    QTest::newRow("reset") << "reset"
                           << "options.txt"
                           << "200"
                           << "甲" << 2 << "" << false << none;
}

// For each row, the command must leave the document unmodified, with exactly one
// modifiedChanged(false), and then undo and redo must round-trip to that clean state.
void DesignerDocumentTest::fileCommands() {
    QFETCH(QString, command);
    QFETCH(QString, file);
    QFETCH(QString, pageWidth);
    QFETCH(QString, firstText);
    QFETCH(int, commands);
    QFETCH(QString, written);
    QFETCH(bool, imported);
    QFETCH(QStringList, messages);

    auto document = openEdited();
    QVERIFY(document);
    const TemplateDesign edited = document->design();
    QVERIFY(document->isModified());
    QSignalSpy changed(document.get(), &DesignerDocument::changed);
    QSignalSpy modified(document.get(), &DesignerDocument::modifiedChanged);

    // Only one of report and failure is set by a given command. The other keeps its empty default,
    // so both checks below hold for every row.
    DesignerDocument::LoadReport report;
    std::optional<Failure> failure;
    const QString other = m_elsewhere->filePath("other.txt");
    if (command == QLatin1String("save"))
        failure = document->save();
    else if (command == QLatin1String("saveAs"))
        failure = document->saveAs(m_elsewhere->filePath("new.txt"));
    else if (command == QLatin1String("load"))
        report = document->load(other);
    else if (command == QLatin1String("import"))
        report = document->importFrom(other);
    else
        report = document->reset();
    QVERIFY(!failure);
    QCOMPARE(report.messages, messages);
    QVERIFY(!report.failed);

    QVERIFY(!document->isModified());
    QCOMPARE(modified.size(), 1);
    QCOMPARE(modified.at(0).at(0).toBool(), false);
    QCOMPARE(document->settings().name, file);
    QCOMPARE(document->design().pageWidth, pageWidth);
    QCOMPARE(document->design().boxes[0].text, firstText);
    QCOMPARE(document->undoStack()->count(), commands);
    QCOMPARE(document->imported(), imported);
    // A save leaves the design as it is, so only load, import and reset are required to announce a
    // change.
    if (!command.startsWith(QLatin1String("save")))
        QVERIFY(changed.size() > 0);
    // new.txt and other.txt lie in m_elsewhere, so only rows bound to options.txt expect the
    // program folder.
    const QString folder =
        file == QLatin1String("options.txt") ? m_appFolder->path() : m_elsewhere->path();
    QCOMPARE(document->settings().folder, folder);
    if (!written.isEmpty()) {
        QVERIFY(readSettingsFile(QDir(folder).filePath(written)).contains(QStringLiteral("|改|")));
        // After a save, the saved design is the edited one the test captured before the command.
        QVERIFY(document->savedDesign() == edited);
        QCOMPARE(document->snapshot().rowsTaken(), 2);
    }
    // Load, import and reset must never write the typed edit back into the default file.
    QVERIFY(!readSettingsFile(appFile("options.txt")).contains(QStringLiteral("|改|")) ||
            written == QLatin1String("options.txt"));

    // Undo goes back through every change and announces each; redo comes back to the clean
    // state the command left.
    const TemplateDesign after = document->design();
    changed.clear();
    int undone = 0;
    while (document->undoStack()->canUndo()) {
        document->undoStack()->undo();
        ++undone;
        // The clean state sits at the top of the stack, so every undo below it must leave the
        // document modified.
        QVERIFY(document->isModified());
    }
    QCOMPARE(changed.size(), undone);
    // For the save, import and reset rows, undoing every command reaches the design as opened,
    // with 甲. Load has no commands, so box 1 keeps 丙.
    if (commands > 0)
        QCOMPARE(document->design().boxes[0].text, QStringLiteral("甲"));
    while (document->undoStack()->canRedo())
        document->undoStack()->redo();
    QVERIFY(!document->isModified());
    QVERIFY(document->design() == after);
}

// Rows: a picture named by the header and written beside the file, the same picture not written,
// and a box line with a non-numeric field that stops the read.
void DesignerDocumentTest::importReports_data() {
    QTest::addColumn<QStringList>("lines"); // of the file imported from elsewhere
    QTest::addColumn<bool>("writeScan");    // a picture 底图.bmp beside it
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("pictureName");

    const QString scan = QStringLiteral("底图.bmp");
    const QString box = settingsBoxLine(3000, 300, QStringLiteral("丙"));
    QTest::newRow("with its picture")
        << QStringList{SettingsFile::Marker, "底图.bmp|120|100|1|0|0,0", box} << true
        << QStringList() << false << scan;
    QTest::newRow("picture missing")
        << QStringList{SettingsFile::Marker, "底图.bmp|120|100|1|0|0,0", box} << false
        << QStringList{QStringLiteral("未找到母版图片：%1")} << false << scan;
    QTest::newRow("fails in a box line")
        << QStringList{SettingsFile::Marker, "NULL|120|100|1|0|0,0", "3000|abc|1095|405|2"} << false
        << QStringList{QStringLiteral("可能需要更换背景图片！"), QStringLiteral("13-类型不匹配")}
        << true << "NULL";
}

void DesignerDocumentTest::importReports() {
    QFETCH(QStringList, lines);
    QFETCH(bool, writeScan);
    QFETCH(QStringList, messages);
    QFETCH(bool, failed);
    QFETCH(QString, pictureName);

    const QString path = m_elsewhere->filePath("imported.txt");
    const QString scanPath = m_elsewhere->filePath("底图.bmp");
    QVERIFY(writeSettingsFile(path, lines));
    if (writeScan) {
        QImage scan(QSize(40, 30), QImage::Format_RGB32);
        scan.fill(Qt::darkCyan);
        QVERIFY(scan.save(scanPath, "BMP"));
    }
    auto document = openEdited();
    QVERIFY(document);
    // Kept to prove by cacheKey that a picture that failed to load leaves the very same image in
    // place, not a copy or a blank.
    const QImage before = document->state().picture;
    const DesignerDocument::LoadReport report = document->importFrom(path);

    QStringList expected;
    // A message with %1 expects the picture's full path in native separators, so the expected text
    // depends on the platform the test runs on.
    for (const QString& message : messages)
        expected.append(message.contains(QLatin1String("%1"))
                            ? message.arg(QDir::toNativeSeparators(scanPath))
                            : message);
    QCOMPARE(report.messages, expected);
    QCOMPARE(report.failed, failed);
    // A file that fails halfway leaves the design unsaved, with what was read up to there.
    QCOMPARE(document->isModified(), failed);
    // Even a failed import is one command on top of the typing: 1 + 1 = 2.
    QCOMPARE(document->undoStack()->count(), 2);
    QCOMPARE(document->design().pictureName, pictureName);
    // The header was read before the failing box line, so the page width of 120 is taken even when
    // the import fails.
    QCOMPARE(document->design().pageWidth, QStringLiteral("120"));
    // The picture shows only when it loaded; otherwise the one before stays.
    if (writeScan) {
        QCOMPARE(document->state().picturePath, scanPath);
        QCOMPARE(document->state().picture.size(), QSize(40, 30));
    } else {
        QVERIFY(document->state().picturePath.isEmpty());
        QCOMPARE(document->state().picture.cacheKey(), before.cacheKey());
    }
}

void DesignerDocumentTest::typingMergesUntilAnotherChange() {
    auto document = openEdited();
    QVERIFY(document);
    // Only the edit made by openEdited is on the stack.
    QCOMPARE(document->undoStack()->count(), 1);
    FieldBox box = document->design().boxes[0];
    box.text = QStringLiteral("改了");
    document->setBox(0, box, QStringLiteral("输入文字"), document->typingKey(0));
    // Same typing key, so the new text merges into the existing command and the count stays 1.
    QCOMPARE(document->undoStack()->count(), 1);

    // Another change ends the run of typing: the next keys are a command of their own.
    document->setVertical(true);
    box.text = QStringLiteral("改了又改");
    document->setBox(0, box, QStringLiteral("输入文字"), document->typingKey(0));
    // The first typing, the vertical change and the new typing make 3 commands.
    QCOMPARE(document->undoStack()->count(), 3);
    // A change to what the document holds already is none.
    document->setVertical(true);
    QCOMPARE(document->undoStack()->count(), 3);

    document->undoStack()->undo();
    QCOMPARE(document->design().boxes[0].text, QStringLiteral("改了"));
    QCOMPARE(document->design().vertical, 1);
    document->undoStack()->undo();
    document->undoStack()->undo();
    QCOMPARE(document->design().boxes[0].text, QStringLiteral("甲"));
    QCOMPARE(document->design().vertical, 0);
    // Three undos reach the design as opened, which was the clean state.
    QVERIFY(!document->isModified());
}

void DesignerDocumentTest::failedSaveAsKeepsTheFile() {
    auto document = openEdited();
    QVERIFY(document);
    // The parent folder does not exist, so writing fails.
    const auto failure = document->saveAs(m_elsewhere->filePath("no such folder/x.txt"));
    QVERIFY(failure.has_value());
    QCOMPARE(failure->text(), QStringLiteral("76-路径未找到"));
    // The document stays bound to options.txt in the program folder, unchanged by the failed
    // attempt.
    QCOMPARE(document->settings(), SettingsLocation::defaultIn(m_appFolder->path()));
    QVERIFY(document->isModified());
}

// Binds to other.txt, removes options.txt, then resets. The reset reports the missing file but
// still binds to the default location.
void DesignerDocumentTest::resetWithoutTheDefaultFile() {
    auto document = openEdited();
    QVERIFY(document);
    QVERIFY(document->load(m_elsewhere->filePath("other.txt")).messages.isEmpty());
    QVERIFY(QFile::remove(appFile("options.txt")));
    const DesignerDocument::LoadReport report = document->reset();
    QCOMPARE(report.messages, QStringList{QStringLiteral("默认配置文件：“") +
                                          QDir::toNativeSeparators(appFile("options.txt")) +
                                          QStringLiteral("”丢失！")});
    // Bound to the default file, the design as it was.
    QCOMPARE(document->settings(), SettingsLocation::defaultIn(m_appFolder->path()));
    // The design loaded from other.txt stays, since nothing could be read in its place.
    QCOMPARE(document->design().boxes[0].text, QStringLiteral("丙"));
    QVERIFY(!document->isModified());
}

// Supplies main, which runs each private slot as a test function, with init() before each one.
QTEST_MAIN(DesignerDocumentTest)
#include "tst_designer_document.moc"
