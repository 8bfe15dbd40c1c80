// Every page of the compiled help opens as a page a clerk can read, F1 in each window opens the
// page that describes it, and no page still describes behaviour the program no longer has.
#include "about/HelpViewer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

Q_DECLARE_METATYPE(HelpTopic)

class HelpPagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyPageOpens();
    void f1OpensTheWindowsPage_data();
    void f1OpensTheWindowsPage();
    void noPageSaysWhatTheProgramNoLongerDoes_data();
    void noPageSaysWhatTheProgramNoLongerDoes();

private:
    QString page(const QString& name) const;
    // The help project's lines of one section ("[FILES]", "[ALIAS]", "[MAP]").
    static QStringList projectSection(const QString& section);
    QStringList pages() const;

    QTemporaryDir m_unpacked;
};

QStringList HelpPagesTest::projectSection(const QString& section) {
    QFile project(QStringLiteral(STENCILRY_HELP_SOURCE_DIR "/Stencilry.hhp"));
    if (!project.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    bool inside = false;
    for (const QString& line : QString::fromUtf8(project.readAll()).split(QLatin1Char('\n'))) {
        const QString entry = line.trimmed();
        if (entry.startsWith(QLatin1Char('[')))
            inside = entry == section;
        else if (inside && !entry.isEmpty())
            lines << entry;
    }
    return lines;
}

QStringList HelpPagesTest::pages() const {
    QStringList htm;
    for (const QString& file : projectSection(QStringLiteral("[FILES]")))
        if (file.endsWith(QLatin1String(".htm")))
            htm << file;
    return htm;
}

// A page of the unpacked help file, decoded from the code page the viewers read it in; empty
// when it is missing or not in that code page.
QString HelpPagesTest::page(const QString& name) const {
    QFile file(QDir(m_unpacked.path()).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder gb2312("GB2312");
    const QString text = gb2312(file.readAll());
    return gb2312.hasError() ? QString() : text;
}

void HelpPagesTest::initTestCase() {
    const QString helpFile = QStringLiteral(STENCILRY_BIN_DIR "/Stencilry.chm");
    QVERIFY2(QFileInfo(helpFile).isFile(), qPrintable(helpFile + " was not built"));
    QProcess chmls;
    chmls.start(QStringLiteral(CHMLS_EXECUTABLE),
                {QStringLiteral("extractall"), helpFile, m_unpacked.path()});
    QVERIFY(chmls.waitForFinished(60000));
    QVERIFY(pages().size() >= 22);
}

void HelpPagesTest::everyPageOpens() {
    for (const QString& name : pages()) {
        const QString html = page(name);
        QVERIFY2(!html.isEmpty(), qPrintable(name + " is not in the help file, or not GB2312"));
        QTextDocument document;
        document.setHtml(html);
        const QString text = document.toPlainText().simplified();
        // A heading and some paragraphs: not an empty or broken page.
        QVERIFY2(text.size() > 200, qPrintable(name + ": " + text));
        QVERIFY2(!document.metaInformation(QTextDocument::DocumentTitle).isEmpty(),
                 qPrintable(name));
        QVERIFY2(html.contains(QLatin1String("<h1>")), qPrintable(name));
    }
}

void HelpPagesTest::f1OpensTheWindowsPage_data() {
    QTest::addColumn<HelpTopic>("topic");
    QTest::addColumn<QString>("heading"); // the page's first heading names the window
    QTest::newRow("main window") << HelpTopic::MainWindow << QStringLiteral("主窗口");
    QTest::newRow("designer") << HelpTopic::Designer << QStringLiteral("设计");
    QTest::newRow("print dialog") << HelpTopic::Printing << QStringLiteral("打印");
    QTest::newRow("line-up dialog") << HelpTopic::LineUp << QStringLiteral("对准打印机");
}

void HelpPagesTest::f1OpensTheWindowsPage() {
    QFETCH(HelpTopic, topic);
    QFETCH(QString, heading);
    const QString name = helpPage(topic);
    const QString html = page(name);
    QVERIFY2(!html.isEmpty(), qPrintable(name));
    static const QRegularExpression h1(QStringLiteral("<h1>([^<]+)</h1>"));
    QVERIFY2(h1.match(html).captured(1).contains(heading), qPrintable(name));
    // The viewer opens the context number the help file maps to that page.
    const QString number = QString::number(helpContextNumber(topic));
    QString alias;
    for (const QString& line : projectSection(QStringLiteral("[MAP]")))
        if (line.endsWith(QLatin1Char(' ') + number))
            alias = line.section(QLatin1Char(' '), 1, 1);
    QVERIFY2(!alias.isEmpty(), qPrintable(number + " is not mapped"));
    QVERIFY(projectSection(QStringLiteral("[ALIAS]")).contains(alias + QLatin1Char('=') + name));
}

void HelpPagesTest::noPageSaysWhatTheProgramNoLongerDoes_data() {
    QTest::addColumn<QString>("statement");
    // The main window stays after Create, ready for the next run.
    QTest::newRow("window closes after Create") << QStringLiteral("主窗口随即关闭");
    QTest::newRow("window closes by itself") << QStringLiteral("主窗口自动关闭");
    QTest::newRow("OK closes the window") << QStringLiteral("按确定后主窗口关闭");
    QTest::newRow("one run per start") << QStringLiteral("每启动一次程序只");
    QTest::newRow("restart to run again") << QStringLiteral("请重新启动程序");
    QTest::newRow("restart needed") << QStringLiteral("需要重新启动程序");
    QTest::newRow("restart before printing") << QStringLiteral("再重新启动程序");
    // The output folder is remembered.
    QTest::newRow("folder forgotten") << QStringLiteral("这个位置不会被记住");
    QTest::newRow("nothing remembered")
        << QStringLiteral("保存位置、“毕业证打印”的勾选都不会被记住");
    QTest::newRow("choose again at every start") << QStringLiteral("每次启动程序都要重新选择");
    // An ordinary run only reads the workbook.
    QTest::newRow("every run saves the workbook") << QStringLiteral("每次“创建”都打开并保存它");
    QTest::newRow("the run saves and closes it") << QStringLiteral("程序会打开、保存、关闭它");
    // Printing goes through the print dialog.
    QTest::newRow("print from the word processor")
        << QStringLiteral("用文字处理软件打开后直接打印");
    QTest::newRow("line up only by command")
        << QStringLiteral("让打印机对准证书：测试页与打印机偏移");
    // The designer asks before it drops changes.
    QTest::newRow("close neither saves nor asks") << QStringLiteral("“关闭”不保存也不询问");
    // The licence replaced the reservation of rights.
    QTest::newRow("all rights reserved") << QStringLiteral("保留一切权利");
    // A stopped queue is paused, and a negative distance reads the other way.
    QTest::newRow("a second word for a paused printer") << QStringLiteral("已停止");
    QTest::newRow("a negative distance") << QStringLiteral("向右 -");
}

void HelpPagesTest::noPageSaysWhatTheProgramNoLongerDoes() {
    QFETCH(QString, statement);
    for (const QString& name : pages())
        QVERIFY2(!page(name).contains(statement), qPrintable(name));
}

QTEST_MAIN(HelpPagesTest)
#include "tst_help_pages.moc"
