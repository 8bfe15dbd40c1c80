// Esc does not end the program: the main window stays; 取消 and the title bar still close it.
#include "UnusedOffice.h"
#include "app/MainWindow.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"

#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class MainWindowKeysTest : public QObject {
    Q_OBJECT

private slots:
    void escapeKeepsTheWindow_data();
    void escapeKeepsTheWindow();
    void cancelAndTitleBarClose_data();
    void cancelAndTitleBarClose();

private:
    // One settings folder for this test object, pointed to again at the start of each test so
    // windows never read the user's own store.
    QTemporaryDir m_store;
};

void MainWindowKeysTest::escapeKeepsTheWindow_data() {
    QTest::addColumn<QString>("focus"); // the control the clerk last used
    QTest::newRow("设置") << QStringLiteral("cmdSetup");
    QTest::newRow("…") << QStringLiteral("cmdBrowse");
    QTest::newRow("取消 has the focus") << QStringLiteral("cmdCancel");
}

void MainWindowKeysTest::escapeKeepsTheWindow() {
    QFETCH(QString, focus);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
    ScriptedDialogs dialogs;
    UnusedOffice office;
    SharedRegex regex;
    MainWindow window(AppContext{dialogs, office, nullptr, regex, QStringLiteral("/opt/st")});
    int finished = 0;
    // finished is emitted on any done() or reject(), so a count of zero shows Esc did not reject
    // the window as a plain QDialog would.
    connect(&window, &QDialog::finished, this, [&finished] { ++finished; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* control = window.findChild<QPushButton*>(focus);
    QVERIFY(control);
    control->setFocus();
    // One Esc too many after dismissing a message, and another for good measure.
    QTest::keyClick(control, Qt::Key_Escape);
    // A second Esc is sent to the window itself, in case the first one was taken by the focused
    // button.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());
    QCOMPARE(finished, 0);
    // Esc must also not raise a question or message; any shown prompt would be recorded here.
    QVERIFY(dialogs.shown.isEmpty());
}

void MainWindowKeysTest::cancelAndTitleBarClose_data() {
    QTest::addColumn<bool>("titleBar");
    QTest::newRow("取消") << false;
    QTest::newRow("title bar") << true;
}

void MainWindowKeysTest::cancelAndTitleBarClose() {
    QFETCH(bool, titleBar);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
    ScriptedDialogs dialogs;
    UnusedOffice office;
    SharedRegex regex;
    MainWindow window(AppContext{dialogs, office, nullptr, regex, QStringLiteral("/opt/st")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Both ways must hide the window; the data row picks the close request or a click on 取消.
    if (titleBar)
        window.close(); // what the title bar's close button sends
    else
        QTest::mouseClick(window.cancelButton, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(MainWindowKeysTest)
#include "tst_main_window_keys.moc"
