/*
 * Tests the about dialog: its fixed, centred window, each control's geometry, font and text, the
 * stretched picture and the red notice. Further tests check that texts are rewritten at every
 * showing and fit their labels, and how the help button and the help key launch a viewer. init
 * builds a fresh temporary program folder, context and dialog for every test function and data
 * row; cleanup drops the dialog. The help tests put script viewers on PATH through FakeViewers,
 * reroute file URLs to FileOpenRecorder, and compare the arguments each viewer recorded.
 */
#include "UnusedOffice.h"
#include "about/AboutDialog.h"
#include "about/HelpViewer.h"
#include "base/AboutTexts.h"
#include "base/AppContext.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "office/OfficeHost.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Converts a rectangle in twips to pixels at 15 twips per pixel with truncating division:
// twips(2760, 120, 975, 255) is QRect(184, 8, 65, 17).
QRect twips(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

} // namespace

// Stands in for the desktop's handler of local files, recording what it was asked to open.
class FileOpenRecorder : public QObject {
    Q_OBJECT

public:
    // Every URL passed to open, in the order of the calls.
    QList<QUrl> opened;

public slots:
    // Must stay a slot, because QDesktopServices::setUrlHandler calls the handler by method name.
    void open(const QUrl& url) { opened.append(url); }
};

class AboutDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowIsFixedCaptionedAndCentred();
    void controls_data();
    void controls();
    void pictureIsTheBrushImageStretchedOverTheLeftStrip();
    void noticeIsRed();
    void textsAreSetAtEveryOpening();
    void textsFitTheirLabels_data();
    void textsFitTheirLabels();
    void helpOpensTheHelpFileInAViewerAndLeavesTheBoxOpen_data();
    void helpOpensTheHelpFileInAViewerAndLeavesTheBoxOpen();
    void helpKeyOpensTheWindowsPage_data();
    void helpKeyOpensTheWindowsPage();

private:
    AboutDialog* makeDialog();

    // Collects the dialogs the code under test shows; its shown list is cleared in init so each
    // test starts with none.
    ScriptedDialogs m_dialogs;
    UnusedOffice m_office;
    SharedRegex m_regex;
    // A fresh temporary folder for each test, so the help file's path points into a folder that
    // holds no help file.
    std::unique_ptr<QTemporaryDir> m_appFolder;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<AboutDialog> m_dialog;
};

// QtTest runs this before each test function and before each data row, so every row gets its own
// folder, context and dialog.
void AboutDialogTest::init() {
    m_dialogs.shown.clear();
    m_appFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_appFolder->isValid());
    m_context = std::make_unique<AppContext>(
        AppContext{m_dialogs, m_office, nullptr, m_regex, m_appFolder->path()});
    m_dialog = std::make_unique<AboutDialog>(*m_context);
}

void AboutDialogTest::cleanup() {
    m_dialog.reset();
}

void AboutDialogTest::windowIsFixedCaptionedAndCentred() {
    AboutDialog& dialog = *m_dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("AboutDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("关于 Stencilry"));
    // 7905 × 4305 twips is 527 × 287 pixels, and equal minimum and maximum sizes make the window
    // fixed.
    QCOMPARE(dialog.size(), QSize(7905 / 15, 4305 / 15));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Centring is measured on the frame, title bar included, against the screen's available area,
    // allowing two pixels of x and y together.
    const QPoint screenCentre = dialog.screen()->availableGeometry().center();
    const QPoint offCentre = dialog.frameGeometry().center() - screenCentre;
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

// Each row names a control by object name, with its expected geometry in twips, font family and
// text; the texts come from the about:: functions.
void AboutDialogTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("text");

    const QString hei = QStringLiteral("黑体");
    const QString yahei = QStringLiteral("微软雅黑");
    QTest::newRow("summaryCaption")
        << "summaryCaption" << twips(2760, 120, 975, 255) << hei << QStringLiteral("功能简介：");
    QTest::newRow("summaryLabel") << "summaryLabel" << twips(2760, 360, 5055, 1335) << yahei
                                  << about::aboutText();
    QTest::newRow("noticeCaption")
        << "noticeCaption" << twips(2760, 1800, 615, 255) << hei << QStringLiteral("告示：");
    QTest::newRow("noticeLabel") << "noticeLabel" << twips(2760, 2040, 5055, 735) << yahei
                                 << about::noticeText();
    QTest::newRow("versionLabel") << "versionLabel" << twips(2760, 3960, 1455, 255) << hei
                                  << QStringLiteral("版本：") + about::programVersion();
    QTest::newRow("authorLabel") << "authorLabel" << twips(4320, 3960, 1935, 255) << hei
                                 << about::authorLine();
    QTest::newRow("helpButton") << "helpButton" << twips(6840, 3840, 975, 375)
                                << QStringLiteral("宋体") << QStringLiteral("帮助");
}

void AboutDialogTest::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, face);
    QFETCH(QString, text);

    // Shown first, so any text the dialog sets when it is shown is already in place.
    m_dialog->show();
    QWidget* control = m_dialog->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // Only the first font family is compared, and every control must be at 9 points.
    QCOMPARE(control->font().families().value(0), face);
    QCOMPARE(control->font().pointSize(), 9);
    // A control that is not a label is taken to be the push button.
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<QPushButton*>(control)->text(), text);
}

void AboutDialogTest::pictureIsTheBrushImageStretchedOverTheLeftStrip() {
    const QLabel* image = m_dialog->findChild<QLabel*>(QStringLiteral("picture"));
    QVERIFY(image);
    // The label spans the 177 × 287 pixel left strip while its pixmap stays 225 × 303, so scaled
    // contents do the stretching.
    QCOMPARE(image->geometry(), twips(0, 0, 2655, 4305));
    QVERIFY(image->hasScaledContents());
    QCOMPARE(image->pixmap().size(), QSize(225, 303));
}

void AboutDialogTest::noticeIsRed() {
    const QLabel* notice = m_dialog->noticeLabel;
    // The notice must be pure red and the summary must differ, so the colour has to be set on the
    // notice label alone.
    QCOMPARE(notice->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QVERIFY(m_dialog->summaryLabel->palette().color(QPalette::WindowText) != QColor(255, 0, 0));
}

void AboutDialogTest::textsAreSetAtEveryOpening() {
    AboutDialog& dialog = *m_dialog;
    dialog.show();
    const QString aboutText = dialog.summaryLabel->text();
    const QString notice = dialog.noticeLabel->text();
    const QString version = dialog.versionLabel->text();
    QVERIFY(!aboutText.isEmpty() && !notice.isEmpty() && !version.isEmpty());

    // Each label is spoiled differently (cleared, stale text, an old version), so the second show
    // must rewrite all three.
    dialog.summaryLabel->clear();
    dialog.noticeLabel->setText(QStringLiteral("stale"));
    dialog.versionLabel->setText(QStringLiteral("版本：0.0.0"));
    dialog.close();
    dialog.show();
    QCOMPARE(dialog.summaryLabel->text(), aboutText);
    QCOMPARE(dialog.noticeLabel->text(), notice);
    QCOMPARE(dialog.versionLabel->text(), version);

    // A box opened afresh reads the same.
    AboutDialog second(*m_context);
    second.show();
    QCOMPARE(second.summaryLabel->text(), aboutText);
    QCOMPARE(second.noticeLabel->text(), notice);
    QCOMPARE(second.versionLabel->text(), version);
}

void AboutDialogTest::textsFitTheirLabels_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"summaryCaption", "summaryLabel", "noticeCaption", "noticeLabel",
                             "versionLabel", "authorLabel"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The texts carry their own line breaks; a line wider than its label, or more lines than it
// is high, would be cut off.
void AboutDialogTest::textsFitTheirLabels() {
    QFETCH(QString, name);
    m_dialog->show();
    const QLabel* label = m_dialog->findChild<QLabel*>(name);
    QVERIFY(label);
    const QFontMetrics metrics(label->font());
    // Splits on line feeds only, because wrapping is not counted on: every explicit line must fit
    // the width.
    const QStringList lines = label->text().split(QChar(10));
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= label->width(), qPrintable(line));
    // n line breaks need n + 1 line spacings of height.
    QVERIFY(metrics.lineSpacing() * lines.size() <= label->height());
}

namespace {

// A folder on PATH holding stand-ins for the help viewers: each records its arguments (and the
// wxWidgets option xCHM is started with) in <name>.called beside itself.
class FakeViewers {
public:
    // Writes one shell script per name into a temporary folder, then sets PATH to that folder
    // alone, so only the listed viewers can be found; the destructor restores the old PATH. A
    // script that cannot be written returns early and leaves PATH unchanged.
    explicit FakeViewers(const QStringList& names) : m_oldPath(qgetenv("PATH")) {
        for (const QString& name : names) {
            QFile script(m_bin.filePath(name));
            if (!script.open(QIODevice::WriteOnly))
                return;
            // The script writes the option variable on the first line and one argument per line to
            // a .new file, then renames it, so a poll for .called never sees half a record.
            script.write(
                "#!/bin/sh\n"
                "{ printf 'wx=%s\\n' \"$wx_filesys_no_mimetypesmanager\"\n"
                "  for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.called.new\"\n"
                "/bin/mv \"$0.called.new\" \"$0.called\"\n");
            script.close();
            // Owner execute permission lets the shell run the script by name from PATH.
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_bin.path()));
    }
    ~FakeViewers() { qputenv("PATH", m_oldPath); }

    // What the viewer was started with; empty while it was not.
    QStringList called(const QString& name) const {
        QFile record(m_bin.filePath(name + QStringLiteral(".called")));
        if (!record.open(QIODevice::ReadOnly))
            return {};
        // Empty lines are skipped, so an unset option appears as "wx=" and the arguments follow in
        // order.
        return QString::fromUtf8(record.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_bin;
    QByteArray m_oldPath;
};

} // namespace

void AboutDialogTest::helpOpensTheHelpFileInAViewerAndLeavesTheBoxOpen_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("viewer"); // empty: the desktop's handler of local files
    QTest::addColumn<QStringList>("called");
    const QString helpFile = QStringLiteral("%HELP%");
    // xCHM leaves the desktop's file types aside, else it shows the pages' source.
    QTest::newRow("xchm first") << QStringList{"xchm", "kchmviewer"} << "xchm"
                                << QStringList{"wx=1", helpFile};
    QTest::newRow("kchmviewer") << QStringList{"kchmviewer"} << "kchmviewer"
                                << QStringList{"wx=", helpFile};
    QTest::newRow("neither") << QStringList{} << QString() << QStringList{};
}

void AboutDialogTest::helpOpensTheHelpFileInAViewerAndLeavesTheBoxOpen() {
    QFETCH(QStringList, installed);
    QFETCH(QString, viewer);
    QFETCH(QStringList, called);
    const FakeViewers viewers(installed);
    FileOpenRecorder desktop;
    // File URLs go to the recorder for this test only; the scope guard unregisters it even when a
    // check fails and returns early.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    const auto unsetHandler =
        qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    const QString helpFile = QDir(m_appFolder->path()).filePath(QStringLiteral("Stencilry.chm"));
    // The help file does not exist, so the checks show the launch is attempted on the path alone.
    QVERIFY(!QFileInfo::exists(helpFile));
    called.replaceInStrings(QStringLiteral("%HELP%"), helpFile);

    AboutDialog& dialog = *m_dialog;
    bool openAfterHelp = false;
    // exec blocks in its own event loop, so the steps are queued to run inside it: click help, let
    // 50 ms of events pass, note whether the box is still shown, then close it to end exec.
    QTimer::singleShot(0, &dialog, [&] {
        QTest::mouseClick(dialog.helpButton, Qt::LeftButton);
        QTest::qWait(50);
        openAfterHelp = dialog.isVisible();
        dialog.close();
    });
    dialog.exec();

    QVERIFY(openAfterHelp);
    // No message box may appear, even though the help file is missing.
    QVERIFY(m_dialogs.shown.isEmpty());
    if (viewer.isEmpty()) {
        QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(helpFile)});
        return;
    }
    // Polls, because the script runs as a separate process and writes its record some time after
    // the click.
    QTRY_COMPARE(viewers.called(viewer), called);
    QVERIFY(desktop.opened.isEmpty());
    // Only the chosen viewer may run; every other installed one must have left no record.
    for (const QString& other : installed)
        if (other != viewer)
            QVERIFY(viewers.called(other).isEmpty());
}

void AboutDialogTest::helpKeyOpensTheWindowsPage_data() {
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<int>("topic");
    QTest::addColumn<QStringList>("called");
    const QString helpFile = QStringLiteral("%HELP%");
    // One viewer takes a numeric topic after -c and the other a page name after -showPage, both
    // ahead of the help file.
    QTest::newRow("main window, xchm")
        << "xchm" << int(HelpTopic::MainWindow) << QStringList{"wx=1", "-c", "1001", helpFile};
    QTest::newRow("designer, xchm")
        << "xchm" << int(HelpTopic::Designer) << QStringList{"wx=1", "-c", "1002", helpFile};
    QTest::newRow("designer, kchmviewer")
        << "kchmviewer" << int(HelpTopic::Designer)
        << QStringList{"wx=", "-showPage", "designer.htm", helpFile};
}

void AboutDialogTest::helpKeyOpensTheWindowsPage() {
    QFETCH(QString, viewer);
    QFETCH(int, topic);
    QFETCH(QStringList, called);
    const FakeViewers viewers({viewer});
    const QString helpFile = QDir(m_appFolder->path()).filePath(QStringLiteral("Stencilry.chm"));
    called.replaceInStrings(QStringLiteral("%HELP%"), helpFile);

    // A bare window with a focused line edit checks that F1 pressed in a child widget reaches the
    // window's help key.
    QWidget window;
    auto* field = new QLineEdit(&window);
    // The topic travels through the data table as an int and is cast back to HelpTopic here.
    addHelpKey(&window, m_appFolder->path(), HelpTopic(topic));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F1);
    QTRY_COMPARE(viewers.called(viewer), called);
}

QTEST_MAIN(AboutDialogTest)
#include "tst_about_dialog.moc"
