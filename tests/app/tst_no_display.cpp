// `stencilry` started where no window can show (a terminal without a desktop, a display that
// cannot be reached) says so in Chinese and names the batch tool, instead of aborting.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class NoDisplayTest : public QObject {
    Q_OBJECT

private slots:
    void saysItNeedsADesktop_data();
    void saysItNeedsADesktop();
};

void NoDisplayTest::saysItNeedsADesktop_data() {
    QTest::addColumn<QString>("display"); // DISPLAY, or empty for none at all
    QTest::newRow("no display") << QString();
    QTest::newRow("a display that cannot be reached") << QStringLiteral(":97");
}

void NoDisplayTest::saysItNeedsADesktop() {
    QFETCH(QString, display);
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(STENCILRY_PROGRAM), {});
    QVERIFY(program.waitForFinished(60000));
    const QString said = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // not Qt's abort
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(said.contains(QStringLiteral("没有可用的图形界面")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("stencilry-batch")), qPrintable(said));
    QVERIFY2(!said.contains(QStringLiteral("Aborted")), qPrintable(said));
}

QTEST_GUILESS_MAIN(NoDisplayTest)
#include "tst_no_display.moc"
