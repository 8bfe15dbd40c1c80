/*
 * Runs stencilry-batch as a child process on table-driven arguments and checks its exit code and
 * both output streams. Help and version exit 0 and print to standard output. Usage errors exit 2
 * and print to standard error. Every run gets the same private runtime folder, so a successful
 * run's error stream stays empty. Two further checks read the manual page source and source the
 * bash completion script, calling its completion function the way bash would.
 */
#include "BatchRun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// stencilry-batch's command line: help, version and usage errors. None of these start the office.
class BatchCommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void manualPage();
    void bashCompletion();
};

namespace {

// Being static, the folder is made on the first call and shared by every row. It is removed only
// when the test process ends, so XDG_RUNTIME_DIR names a live folder for each run.
BatchRun runTool(const QStringList& arguments) {
    // print starts Qt's GUI side, which complains on standard error where a session has no
    // runtime folder; a desktop session has one.
    static QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the system environment, PATH included, is kept. Without this folder the print
    // rows, which expect an empty error stream, would see Qt's warning there.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    return runBatch(arguments, environment, 60000);
}

} // namespace

void BatchCommandLineTest::answers_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a text the standard output holds; empty: nothing there
    QTest::addColumn<QString>("err"); // a text standard error holds; empty: nothing there

    // Kept as a whole line so the unknown-option row can demand it straight after the message. The
    // empty-value row demands the usage alone.
    const QString createUsage = QStringLiteral("用法：stencilry-batch create --out DIR");
    QTest::newRow("tool help") << QStringList{QStringLiteral("--help")} << 0
                               << QStringLiteral("create      合并数据工作簿") << QString();
    QTest::newRow("tool help, short") << QStringList{QStringLiteral("-h")} << 0
                                      << QStringLiteral("print       把文档") << QString();
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                             << QStringLiteral("stencilry-batch 2.0.167\n") << QString();
    QTest::newRow("create help") << QStringList{QStringLiteral("create"), QStringLiteral("-h")} << 0
                                 << QStringLiteral("--data FILE") << QString();
    QTest::newRow("print help") << QStringList{QStringLiteral("print"), QStringLiteral("--help")}
                                << 0 << QStringLiteral("--printer-offset X,Y") << QString();
    QTest::newRow("blanks help") << QStringList{QStringLiteral("blanks"), QStringLiteral("--help")}
                                 << 0 << QStringLiteral("--page WxH") << QString();
    // Both options use the --name=value form and are well formed, so only the absent picture is
    // wrong, and that is still a usage error with exit 2.
    QTest::newRow("straighten without a picture")
        << QStringList{QStringLiteral("straighten"), QStringLiteral("--page=235x164"),
                       QStringLiteral("--out=page.png")}
        << 2 << QString() << QStringLiteral("缺少图片文件");
    QTest::newRow("print without a printer")
        << QStringList{QStringLiteral("print"), QStringLiteral("a.doc")} << 2 << QString()
        << QStringLiteral("须用 --printer PRINTER 指定打印机");
    // "1;2" uses a semicolon where the help shows X,Y, so the value itself is refused even though
    // a printer is named.
    QTest::newRow("print, offset refused")
        << QStringList{QStringLiteral("print"), QStringLiteral("--printer=P"),
                       QStringLiteral("--printer-offset=1;2")}
        << 2 << QString() << QStringLiteral("打印机偏移须为");
    // --help after other options still answers with the apply command's help and exit 0.
    QTest::newRow("help after options")
        << QStringList{QStringLiteral("apply"), QStringLiteral("--settings=a.txt"),
                       QStringLiteral("--help")}
        << 0 << QStringLiteral("--insert-before DOC") << QString();
    QTest::newRow("no command") << QStringList{} << 2 << QString() << QStringLiteral("缺少命令");
    QTest::newRow("unknown command") << QStringList{QStringLiteral("build")} << 2 << QString()
                                     << QStringLiteral("未知命令：build");
    QTest::newRow("unknown tool option") << QStringList{QStringLiteral("--verbose")} << 2
                                         << QString() << QStringLiteral("未知选项：--verbose");
    // The message and the usage must be joined by exactly one newline.
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("create"), QStringLiteral("--out=x"),
                       QStringLiteral("--word")}
        << 2 << QString() << QStringLiteral("未知选项：--word\n") + createUsage;
    QTest::newRow("missing value") << QStringList{QStringLiteral("create"), QStringLiteral("--out")}
                                   << 2 << QString() << QStringLiteral("选项 --out 缺少值");
    QTest::newRow("value to a switch")
        << QStringList{QStringLiteral("create"), QStringLiteral("--out"), QStringLiteral("x"),
                       QStringLiteral("--pdf=yes")}
        << 2 << QString() << QStringLiteral("选项 --pdf 不带值");
    QTest::newRow("given twice") << QStringList{QStringLiteral("create"), QStringLiteral("--out=x"),
                                                QStringLiteral("--out"), QStringLiteral("y")}
                                 << 2 << QString() << QStringLiteral("选项重复：--out");
    QTest::newRow("stray argument")
        << QStringList{QStringLiteral("create"), QStringLiteral("--out=x"), QStringLiteral("y")}
        << 2 << QString() << QStringLiteral("多余的参数：y");
    // "--out=" gives an empty value. It is not reported as missing; only the create usage is
    // required on standard error.
    QTest::newRow("empty value") << QStringList{QStringLiteral("create"), QStringLiteral("--out=")}
                                 << 2 << QString() << createUsage;
}

void BatchCommandLineTest::answers() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const BatchRun run = runTool(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // An empty column means the stream must be exactly empty, not just free of some text. On a
    // mismatch the whole stream is printed, showing what the tool wrote.
    if (out.isEmpty())
        QCOMPARE(run.output, QString());
    else
        QVERIFY2(run.output.contains(out), qPrintable(run.output));
    if (err.isEmpty())
        QCOMPARE(run.errors, QString());
    else
        QVERIFY2(run.errors.contains(err), qPrintable(run.errors));
}

void BatchCommandLineTest::manualPage() {
    QFile page(QStringLiteral(STENCILRY_BATCH_MANPAGE));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    const QString text = QString::fromUtf8(page.readAll());
    // The page source is searched with its roff escapes. Each hyphen in a name or option is
    // written \-, so the plain text would not match.
    QVERIFY(text.contains(QStringLiteral(".TH STENCILRY-BATCH \"1\"")));
    QVERIFY(text.contains(QStringLiteral("stencilry-batch \\- 套打（Stencilry）的命令行工具")));
    QVERIFY(text.contains(QStringLiteral("stencilry\\-batch create")));
    QVERIFY(text.contains(QStringLiteral("\\-\\-printer\\-offset")));
    QVERIFY(text.contains(QStringLiteral("stencilry\\-batch straighten")));
}

void BatchCommandLineTest::bashCompletion() {
    // Sourced in a shell, the file completes the commands and each command's options.
    QProcess shell;
    // Inside a -c script, $0 is the first argument after it, here the completion file, so source
    // loads it. COMP_WORDS and COMP_CWORD mimic bash completing the word at that index. Echoing
    // COMPREPLY after each call prints one line per case.
    shell.start(QStringLiteral("bash"),
                {QStringLiteral("-c"),
                 QStringLiteral("source \"$0\"; COMP_WORDS=(stencilry-batch cr); COMP_CWORD=1; "
                                "_stencilry_batch; echo \"${COMPREPLY[*]}\"; "
                                "COMP_WORDS=(stencilry-batch create --da); COMP_CWORD=2; "
                                "_stencilry_batch; echo \"${COMPREPLY[*]}\""),
                 QStringLiteral(STENCILRY_BATCH_COMPLETION)});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.exitCode(), 0);
    // Each case must have exactly one match: "cr" only create, and "--da" under create only
    // --data. A second match would show on the same line after a space.
    QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), QStringLiteral("create\n--data\n"));
}

QTEST_GUILESS_MAIN(BatchCommandLineTest)
#include "tst_batch_command_line.moc"
