/*
 * Drives a MainWindow built on scripted dialogs and a LibreOffice host, checking the roster field,
 * its default and remembered choice, the hand-off of a chosen roster to a run, and the
 * program-folder label and button. Each case builds windows through window(), which gives the same
 * dialogs, host, regex and program folder to every window, so a later window sees what an earlier
 * one stored. init() gives each case an empty per-user settings store and clears the recorded
 * dialogs and queued file answers before the case enqueues its own. The answers are used in the
 * order the buttons are clicked.
 */
#include "app/MainWindow.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The main window's roster and program folder: the clerk chooses the roster (remembered per
// user), goes back to the program folder's data workbook, and opens the program folder. No office
// is started: what the run refuses about a roster it refuses before the office.
class MainWindowRosterTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultsToTheProgramFolder();
    void chosenRosterIsRememberedUntilDefault();
    void chosenRosterReachesTheRun();
    void programFolderIsShownAndOpened();

private:
    std::unique_ptr<MainWindow> window();

    // Created with the test object and shared by reference through AppContext, so it outlives
    // every window that window() makes.
    std::unique_ptr<office::OfficeHost> m_office = office::createLibreOfficeHost();
    // Becomes the user-scope native settings path in init(), so remembered rosters are written
    // here and not under the real home folder.
    QTemporaryDir m_settingsFolder;
    QTemporaryDir m_folder;
    QString m_app;
    SharedRegex m_regex;
    ScriptedDialogs m_dialogs;
};

void MainWindowRosterTest::initTestCase() {
    QVERIFY(m_folder.isValid());
    // Stored with native separators, the form in which rosterPath() and the label's tooltip are
    // compared below.
    m_app = QDir::toNativeSeparators(m_folder.filePath(QStringLiteral("程序")));
    QVERIFY(QDir().mkpath(m_app));
}

void MainWindowRosterTest::init() {
    // A fresh per-user store for every case: the choice is remembered there.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
    // Removing the settings file drops what an earlier case remembered; otherwise
    // defaultsToTheProgramFolder could start with a roster chosen in
    // chosenRosterIsRememberedUntilDefault.
    QFile::remove(
        QDir(m_settingsFolder.path()).filePath(QStringLiteral("Stencilry/Stencilry.conf")));
    // Dialogs recorded by the previous case are dropped so that messages() counts only this case's
    // dialogs.
    m_dialogs.shown.clear();
    m_dialogs.fileAnswers.clear();
}

void MainWindowRosterTest::cleanup() {}

std::unique_ptr<MainWindow> MainWindowRosterTest::window() {
    // Each call makes a fresh window over the same shared members, so letting one window go out of
    // scope and making another behaves like a restart.
    return std::make_unique<MainWindow>(AppContext{m_dialogs, *m_office, nullptr, m_regex, m_app});
}

void MainWindowRosterTest::defaultsToTheProgramFolder() {
    const auto form = window();
    // With no workbook in the program folder, the default is the .xls name, the same fallback as
    // the "none" row of ProgramFolderTest::workbookFormat.
    const QString workbook = QDir(m_app).filePath(QStringLiteral("套打数据.xls"));
    QCOMPARE(form->rosterPath(), QDir::toNativeSeparators(workbook));
    QCOMPARE(form->rosterEdit->text(), form->rosterPath());
    // While the default is in use the field cannot be typed into and the default button is
    // disabled; it is enabled only once a roster has been chosen.
    QVERIFY(form->rosterEdit->isReadOnly());
    QVERIFY(!form->defaultRosterButton->isEnabled());
}

void MainWindowRosterTest::chosenRosterIsRememberedUntilDefault() {
    const QString roster = m_folder.filePath(QStringLiteral("文档/名单.csv"));
    QVERIFY(QDir().mkpath(QFileInfo(roster).path()));
    QFile file(roster);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("姓名\n张三\n") > 0);
    file.close();
    {
        const auto form = window();
        m_dialogs.fileAnswers.enqueue(QString()); // cancelled: nothing changes
        QTest::mouseClick(form->rosterButton, Qt::LeftButton);
        QVERIFY(!form->defaultRosterButton->isEnabled());
        // The roster must exist on disk: the last block shows that a remembered path whose file is
        // gone falls back to the default.
        m_dialogs.fileAnswers.enqueue(roster);
        QTest::mouseClick(form->rosterButton, Qt::LeftButton);
        QCOMPARE(form->rosterPath(), QDir::toNativeSeparators(roster));
        QCOMPARE(form->rosterEdit->text(), QDir::toNativeSeparators(roster));
        QVERIFY(form->defaultRosterButton->isEnabled());
    }
    // The next start offers the same roster.
    {
        const auto form = window();
        QCOMPARE(form->rosterPath(), QDir::toNativeSeparators(roster));
        // The default button restores the program folder's workbook and, as the third window
        // shows, also replaces the remembered choice.
        QTest::mouseClick(form->defaultRosterButton, Qt::LeftButton);
        QVERIFY(form->rosterPath().endsWith(QStringLiteral("套打数据.xls")));
    }
    {
        const auto form = window();
        QVERIFY(form->rosterPath().endsWith(QStringLiteral("套打数据.xls")));
    }
    // A remembered roster that is gone leaves the default.
    {
        // The roster is chosen again so that the store holds it, and the window is dropped before
        // the file is deleted, so it is a new window's start that meets the missing file.
        const auto form = window();
        m_dialogs.fileAnswers.enqueue(roster);
        QTest::mouseClick(form->rosterButton, Qt::LeftButton);
    }
    QVERIFY(QFile::remove(roster));
    QVERIFY(window()->rosterPath().endsWith(QStringLiteral("套打数据.xls")));
}

void MainWindowRosterTest::chosenRosterReachesTheRun() {
    // Graduation mode refuses a text roster before any office work, naming it.
    QFile tpl(QDir(m_app).filePath(QStringLiteral("套打模板.doc")));
    QVERIFY(tpl.open(QIODevice::WriteOnly) && tpl.write("x") == 1);
    tpl.close();
    const QString roster = m_folder.filePath(QStringLiteral("名单.csv"));
    QFile file(roster);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("姓名\n张三\n") > 0);
    file.close();
    const QString out = m_folder.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));

    const auto form = window();
    m_dialogs.fileAnswers.enqueue(roster);
    QTest::mouseClick(form->rosterButton, Qt::LeftButton);
    m_dialogs.folderAnswers.enqueue(out);
    QTest::mouseClick(form->browseButton, Qt::LeftButton);
    form->graduationCheck->setChecked(true);
    QTest::mouseClick(form->createButton, Qt::LeftButton);
    QCOMPARE(m_dialogs.messages().size(), 1);
    QVERIFY2(
        m_dialogs.messages().first().contains(QStringLiteral("是文本名单，不能用于毕业证打印")),
        qPrintable(m_dialogs.messages().first()));
    QVERIFY(m_dialogs.messages().first().contains(QDir::toNativeSeparators(roster)));
    // An empty output folder shows that the refusal came before any document was written.
    QVERIFY(QDir(out).entryList(QDir::Files).isEmpty());
    QCOMPARE(form->windowTitle(), QStringLiteral("Stencilry"));
}

void MainWindowRosterTest::programFolderIsShownAndOpened() {
    const auto form = window();
    QStringList opened;
    // The opener is replaced by a recorder, so the click opens no real file manager and the test
    // can compare the folder that was handed over.
    form->setFolderOpener([&](const QString& folder) { opened << folder; });
    QVERIFY(form->programFolderLabel->text().startsWith(QStringLiteral("程序文件夹：")));
    // The tooltip holds the full program folder path, while the label text only has to begin with
    // the prefix.
    QCOMPARE(form->programFolderLabel->toolTip(), m_app);
    QTest::mouseClick(form->openProgramFolderButton, Qt::LeftButton);
    QCOMPARE(opened, QStringList{m_app});
}

QTEST_MAIN(MainWindowRosterTest)
#include "tst_main_window_roster.moc"
