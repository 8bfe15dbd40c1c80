/*
 * Tests MainWindow on its own, with ScriptedDialogs answering the folder, input and yes/no prompts
 * and recording each prompt it shows. The LibreOffice host is built, but every window gets a null
 * spreadsheet. init builds a new script and window for each test function and data row, and
 * cleanup drops them. initTestCase points settings at a temporary folder once, so a folder
 * remembered by one window is seen by a later window in the same run. The Qt* tests drive the real
 * QtDialogs from zero-delay timers, which act on the modal widget after the blocking call has
 * started its own event loop.
 */
#include "app/MainModule.h"
#include "app/MainWindow.h"
#include "app/QtDialogs.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// The main window on its own, with scripted dialogs; no office is started.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void tabOrder();
    void window();
    void folderButton_data();
    void folderButton();
    void rememberedFolder_data();
    void rememberedFolder();
    void enterStartsCreateOnceEnabled();
    void qtFolderPicker();
    void qtQuestionDismissal_data();
    void qtQuestionDismissal();
    void childWindowsAreModalAndOwned_data();
    void childWindowsAreModalAndOwned();

private:
    // One host for the whole test object; each window takes it by reference through AppContext, so
    // it must outlive every m_form.
    std::unique_ptr<office::OfficeHost> m_office = office::createLibreOfficeHost();
    QTemporaryDir m_settingsFolder;
    SharedRegex m_regex;
    // Owned by init and cleanup; recreated for every test function and data row, so queued answers
    // and shown prompts never carry over.
    ScriptedDialogs* m_dialogs = nullptr;
    // Built over *m_dialogs, so it is deleted in cleanup before the dialogs it was given.
    MainWindow* m_form = nullptr;
};

void MainWindowTest::initTestCase() {
    // The designer remembers its settings file in the per-user store: keep the user's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsFolder.path());
}

void MainWindowTest::init() {
    m_dialogs = new ScriptedDialogs;
    // documentPaths are derived from the "/opt/st" folder; the null spreadsheet means no workbook
    // is opened here.
    m_form = new MainWindow(
        AppContext{*m_dialogs, *m_office, nullptr, m_regex, QStringLiteral("/opt/st")});
}

void MainWindowTest::cleanup() {
    delete m_form;
    delete m_dialogs;
}

// Geometry is given in twips and checked at 15 twips per pixel, e.g. cmdSetup's 240,240,735,375
// becomes 16,16,49,25.
void MainWindowTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("cmdSetup") << "cmdSetup"
                              << "设置"
                              << "自定义模板" << QRect(240, 240, 735, 375) << true;
    QTest::newRow("Check1") << "Check1"
                            << "毕业证打印"
                            << "" << QRect(1440, 240, 1215, 375) << true;
    QTest::newRow("cmdBrowse") << "cmdBrowse"
                               << "…"
                               << "选择套打文档的保存位置" << QRect(2280, 840, 375, 255) << true;
    QTest::newRow("cmdCreate") << "cmdCreate"
                               << "创建"
                               << "把套打数据合并到套打模板，生成套打文档"
                               << QRect(2880, 1320, 735, 375) << false;
    QTest::newRow("cmdPrint") << "cmdPrint"
                              << "打印"
                              << "打印生成的套打文档" << QRect(2880, 1800, 735, 375) << false;
    QTest::newRow("cmdCancel") << "cmdCancel"
                               << "取消"
                               << "" << QRect(2880, 840, 735, 375) << true;
    QTest::newRow("cmdAbout") << "cmdAbout"
                              << "关于"
                              << "" << QRect(2880, 240, 735, 375) << true;
    QTest::newRow("Text1") << "Text1"
                           << ""
                           << "" << QRect(240, 1320, 2415, 360) << true;
    QTest::newRow("Label1") << "Label1"
                            << "套打文档保存位置"
                            << "" << QRect(240, 840, 1455, 255) << true;
}

void MainWindowTest::controls() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QRect, twips);
    QFETCH(bool, enabled);

    auto* control = m_form->findChild<QWidget*>(name);
    QVERIFY(control);
    // Read through the generic "text" property, so buttons, the check box, the label and the line
    // edit are compared the same way.
    QVariant shown = control->property("text");
    QCOMPARE(shown.toString(), text);
    QCOMPARE(control->toolTip(), toolTip);
    // Integer division truncates, so a size that is not a multiple of 15 would lose its remainder;
    // every value in the table here divides exactly (2415/15 = 161, 255/15 = 17).
    QCOMPARE(control->geometry(),
             QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    QCOMPARE(control->isEnabled(), enabled);
}

void MainWindowTest::tabOrder() {
    QStringList order;
    // Walks the focus chain once around from the designer button and keeps only widgets that take
    // Tab focus, so Label1 drops out. The loop relies on the chain being circular and ending where
    // it began.
    QWidget* w = m_form->designerButton;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != m_form->designerButton);
    QCOMPARE(order, QStringList({"cmdSetup", "Check1", "cmdBrowse", "cmdCreate", "cmdPrint",
                                 "cmdCancel", "cmdAbout", "Text1", "cmdRoster", "rosterEdit",
                                 "cmdDefaultRoster", "cmdOpenProgramFolder"}));
}

void MainWindowTest::window() {
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Stencilry"));
    // The form's 3840 twips wide; taller, for 打印 under 创建, the roster and the program folder.
    QCOMPARE(m_form->minimumSize(), QSize(256, 256));
    QCOMPARE(m_form->maximumSize(), QSize(256, 256));
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(m_form->outputFolderEdit->isReadOnly());
    QVERIFY(!m_form->graduationCheck->isChecked());
    QVERIFY(m_form->createButton->isDefault());
    QVERIFY(m_form->outputFolder().isEmpty());
    QCOMPARE(m_form->documentPaths(),
             QStringList({"/opt/st/套打模板.doc", "/opt/st/套打数据.xls"}));

    // The table is indexed by the number itself: 1 gives 一 and 31 gives 卅一.
    QCOMPARE(m_form->numeralTable().at(1), QStringLiteral("一"));
    QCOMPARE(m_form->numeralTable().at(31), QStringLiteral("卅一"));

    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    const QPoint centre = m_form->screen()->availableGeometry().center();
    // A tolerance of two pixels in Manhattan length allows for halving an odd size when the window
    // is centred.
    QVERIFY((m_form->frameGeometry().center() - centre).manhattanLength() <= 2);

    m_form->cancelButton->click();
    QVERIFY(!m_form->isVisible());
}

void MainWindowTest::folderButton_data() {
    QTest::addColumn<QStringList>("answers"); // one picker answer per click; empty = cancel
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("createEnabled");
    // An empty answer is a cancel: it leaves the folder as it was, and Create stays disabled until
    // some folder is chosen.
    QTest::newRow("cancel before any choice") << QStringList{""} << "" << false;
    QTest::newRow("choose") << QStringList{"/srv/out A"} << "/srv/out A" << true;
    QTest::newRow("choose, then cancel") << QStringList{"/srv/a", ""} << "/srv/a" << true;
    QTest::newRow("choose twice") << QStringList{"/srv/a", "/srv/b"} << "/srv/b" << true;
}

void MainWindowTest::folderButton() {
    QFETCH(QStringList, answers);
    QFETCH(QString, folder);
    QFETCH(bool, createEnabled);

    for (const QString& answer : answers) {
        m_dialogs->folderAnswers.enqueue(answer);
        m_form->browseButton->click();
    }
    QCOMPARE(m_form->outputFolderEdit->text(), folder);
    QCOMPARE(m_form->outputFolder(), folder);
    QCOMPARE(m_form->createButton->isEnabled(), createEnabled);
    // Each click must show exactly one folder prompt, with no extra message.
    QCOMPARE(m_dialogs->shown.size(), answers.size());
    for (const ScriptedDialogs::Shown& shown : m_dialogs->shown) {
        QCOMPARE(shown.kind, ScriptedDialogs::Shown::Kind::Folder);
        QCOMPARE(shown.text, QStringLiteral("请选择文件夹："));
    }
}

void MainWindowTest::rememberedFolder_data() {
    QTest::addColumn<bool>("stillThere");
    QTest::newRow("folder still there") << true;
    QTest::newRow("folder gone") << false;
}

// The folder chosen is there again at the next start, Create enabled, while it exists.
void MainWindowTest::rememberedFolder() {
    QFETCH(bool, stillThere);
    // Held in a unique_ptr so that reset() can delete the directory before the second window reads
    // the remembered path.
    auto folder = std::make_unique<QTemporaryDir>();
    const QString chosen = folder->path();
    m_dialogs->folderAnswers.enqueue(chosen);
    m_form->browseButton->click();
    if (!stillThere)
        folder.reset();

    ScriptedDialogs dialogs;
    // A second window reads the path saved by the first window's choice from the redirected
    // settings. It shows no dialog, and it discards the path if the folder no longer exists.
    const MainWindow next(
        AppContext{dialogs, *m_office, nullptr, m_regex, QStringLiteral("/opt/st")});
    QCOMPARE(next.outputFolder(), stillThere ? chosen : QString());
    QCOMPARE(next.outputFolderEdit->text(), next.outputFolder());
    QCOMPARE(next.createButton->isEnabled(), stillThere);
    QVERIFY(!next.printButton->isEnabled());
    QVERIFY(dialogs.shown.isEmpty());
}

void MainWindowTest::enterStartsCreateOnceEnabled() {
    QStringList runs;
    // Replaces the Create action with a recorder, so no office work runs and each run is logged as
    // its folder plus an optional graduation mark.
    m_form->setCreateRun([&](MainWindow& form) {
        runs << form.outputFolder() + (form.graduationMode() ? "|graduation" : "");
    });
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form));

    m_form->graduationCheck->setFocus();
    // Return with no folder chosen: Create is still disabled, so the default button must not fire.
    QTest::keyClick(m_form->graduationCheck, Qt::Key_Return);
    QVERIFY(runs.isEmpty());

    m_dialogs->folderAnswers.enqueue(QStringLiteral("/srv/out"));
    m_form->browseButton->click();
    m_form->graduationCheck->setChecked(true);
    m_form->outputFolderEdit->setFocus();
    // Return in the read-only folder edit triggers the default button, now enabled. The single
    // entry proves one run with the chosen folder and graduation mode.
    QTest::keyClick(m_form->outputFolderEdit, Qt::Key_Return);
    QCOMPARE(runs, QStringList{"/srv/out|graduation"});
}

// The real picker: titled Stencilry, shows the prompt, tells a choice from a cancel.
void MainWindowTest::qtFolderPicker() {
    QtDialogs dialogs;
    QTemporaryDir chosen;
    QString title, label;
    auto answer = [&](bool accept) {
        // The zero-delay timer fires inside chooseFolder's modal loop. accept is captured by value
        // because the lambda's parameter is gone by then, while the locals captured by reference
        // live to the end of the test.
        QTimer::singleShot(0, [&, accept] {
            auto* picker = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!picker)
                return;
            title = picker->windowTitle();
            label = picker->labelText(QFileDialog::FileName);
            // chooseFolder is expected to return exactly chosen.path(), so the folder set here is
            // the answer under test.
            picker->setDirectory(chosen.path());
            QDialog* dialog = picker; // accept() is public on QDialog
            accept ? dialog->accept() : dialog->reject();
        });
    };
    answer(true);
    QCOMPARE(dialogs.chooseFolder(QStringLiteral("请选择文件夹：")), chosen.path());
    QCOMPARE(title, QStringLiteral("Stencilry"));
    QCOMPARE(label, QStringLiteral("请选择文件夹："));
    // A rejected picker must give an empty string, the same answer ScriptedDialogs uses for a
    // cancel.
    answer(false);
    QCOMPARE(dialogs.chooseFolder(QStringLiteral("请选择文件夹：")), QString());
}

// The real question box: Yes and No answer; Esc and the close button dismiss, never No.
void MainWindowTest::qtQuestionDismissal_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << "yes" << int(Dialogs::Answer::Yes);
    QTest::newRow("no") << "no" << int(Dialogs::Answer::No);
    QTest::newRow("escape") << "escape" << int(Dialogs::Answer::Dismissed);
    QTest::newRow("close button") << "close" << int(Dialogs::Answer::Dismissed);
}

void MainWindowTest::qtQuestionDismissal() {
    QFETCH(QString, action);
    QFETCH(int, answer);
    QtDialogs dialogs;
    QString title;
    // Runs once askYesNo blocks in its modal loop; the box's title is captured before it is
    // answered.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        if (action == QLatin1String("yes"))
            box->button(QMessageBox::Yes)->click();
        else if (action == QLatin1String("no"))
            box->button(QMessageBox::No)->click();
        else if (action == QLatin1String("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
    });
    // Compared as int because the data column stores the enum that way; Esc and close must give
    // Dismissed and never No.
    QCOMPARE(int(dialogs.askYesNo(QStringLiteral("将 当前设计模板 插入到 已有模板 前吗？"))),
             answer);
    QCOMPARE(title, QStringLiteral("Stencilry"));
}

void MainWindowTest::childWindowsAreModalAndOwned_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::newRow("designer") << "cmdSetup"
                              << "模板设计 - options.txt";
    QTest::newRow("about") << "cmdAbout"
                           << "关于 Stencilry";
}

void MainWindowTest::childWindowsAreModalAndOwned() {
    QFETCH(QString, button);
    QFETCH(QString, caption);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));

    QString seenCaption;
    QWidget* seenOwner = nullptr;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seenCaption = modal->windowTitle();
        // The parent must be the main window itself, which shows the child is owned by it and not
        // top-level.
        seenOwner = modal->parentWidget();
        modal->close();
    });
    m_form->findChild<QPushButton*>(button)->click(); // returns once the window has closed
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenOwner, m_form);
    // Closing the child returns control without hiding or closing the main window.
    QVERIFY(m_form->isVisible());
}

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
