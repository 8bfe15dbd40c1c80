/*
 * Checks the compiled help file in the build's binary folder by unpacking it once into a temporary
 * folder and by running the tool named by CHMLS_EXECUTABLE on it. The list of pages comes from the
 * [FILES] section of the help project source, so every check follows whatever that project lists.
 * Pages are decoded as GB2312, and a page that does not decode reads as empty, which the page
 * checks treat as a failure. The data-driven slot requires each message fragment to appear in
 * messages.htm.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

// The compiled help file next to the executables: it must hold every page of its project, open
// at its welcome page, keep its links, contents and index pointing at pages it holds, and
// explain every message the program can show.
class HelpFileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void holdsEveryPageOfItsProject();
    void opensAtTheWelcomePage();
    void pagesAreReadableChineseWithTitles();
    void linksContentsAndIndexPointAtPagesItHolds();
    void explainsEveryMessage_data();
    void explainsEveryMessage();

private:
    static QString runChmls(const QStringList& arguments);
    QString page(const QString& name) const;
    QStringList projectFiles() const;

    QString m_helpFile;
    QTemporaryDir m_unpacked;
};

// Waits at most a minute and returns standard output decoded as Latin-1. A timeout or a crash
// gives an empty string, so callers that search the output fail their match instead of hanging.
QString HelpFileTest::runChmls(const QStringList& arguments) {
    QProcess chmls;
    chmls.start(QStringLiteral(CHMLS_EXECUTABLE), arguments);
    if (!chmls.waitForFinished(60000) || chmls.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromLatin1(chmls.readAllStandardOutput());
}

// A page of the unpacked help file, decoded from the code page it is written in.
QString HelpFileTest::page(const QString& name) const {
    QFile file(QDir(m_unpacked.path()).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // hasError is read after the whole file is decoded. Any byte sequence that is invalid in
    // GB2312 turns the result empty, so a page saved in another encoding is reported the same way
    // as a missing one.
    QStringDecoder gb2312("GB2312");
    const QString text = gb2312(file.readAll());
    return gb2312.hasError() ? QString() : text;
}

// The files the help project compiles, from its [FILES] section.
QStringList HelpFileTest::projectFiles() const {
    QFile project(QStringLiteral(STENCILRY_HELP_SOURCE_DIR "/Stencilry.hhp"));
    if (!project.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList files;
    bool inFiles = false;
    // A trimmed line starting with '[' opens a section, and inFiles is true only for "[FILES]".
    // Each later non-blank line up to the next header is taken as a file name: "[OPTIONS]", "x=1",
    // "[FILES]", "index.htm" gives just index.htm. An unreadable project gives an empty list.
    for (const QString& line : QString::fromUtf8(project.readAll()).split(QLatin1Char('\n'))) {
        const QString entry = line.trimmed();
        if (entry.startsWith(QLatin1Char('[')))
            inFiles = entry == QLatin1String("[FILES]");
        else if (inFiles && !entry.isEmpty())
            files << entry;
    }
    return files;
}

void HelpFileTest::initTestCase() {
    m_helpFile = QStringLiteral(STENCILRY_BIN_DIR "/Stencilry.chm");
    QVERIFY2(QFileInfo(m_helpFile).isFile(), qPrintable(m_helpFile + " was not built"));
    QVERIFY(m_unpacked.isValid());
    // Extraction happens once for the whole case, and every later slot reads from m_unpacked,
    // which lives as long as the test object. The presence of index.htm shows that the extraction
    // worked.
    runChmls({QStringLiteral("extractall"), m_helpFile, m_unpacked.path()});
    QVERIFY(QFileInfo::exists(QDir(m_unpacked.path()).filePath(QStringLiteral("index.htm"))));
}

void HelpFileTest::holdsEveryPageOfItsProject() {
    const QStringList project = projectFiles();
    // Requiring a minimum count stops an empty or unreadable project from letting the loop below
    // pass without checking anything.
    QVERIFY(project.size() >= 19);
    const QStringList listed = runChmls({QStringLiteral("-n"), QStringLiteral("list"), m_helpFile})
                                   .split(QLatin1Char('\n'));
    // The project's files plus the contents (.hhc) and index (.hhk) files are each looked up as
    // "/name", which must equal a whole line of the listing.
    for (const QString& file : project + QStringList{"Stencilry.hhc", "Stencilry.hhk"})
        QVERIFY2(listed.contains(QLatin1Char('/') + file), qPrintable(file));
}

void HelpFileTest::opensAtTheWelcomePage() {
    const QString system = runChmls({QStringLiteral("printsystem"), m_helpFile});
    // [^\n]* keeps each match on the line of its own field, so the default topic and the locale id
    // are read from their own lines.
    QVERIFY(
        system.contains(QRegularExpression(QStringLiteral("Default topic[^\\n]*:index\\.htm"))));
    QVERIFY(system.contains(QRegularExpression(QStringLiteral("LCID[^\\n]*: 2052"))));
    QVERIFY(page(QStringLiteral("index.htm")).contains(QStringLiteral("欢迎使用 Stencilry")));
}

void HelpFileTest::pagesAreReadableChineseWithTitles() {
    static const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
    for (const QString& file : projectFiles()) {
        if (!file.endsWith(QLatin1String(".htm")))
            continue;
        const QString text = page(file);
        QVERIFY2(!text.isEmpty(), qPrintable(file + " is missing or not GB2312"));
        QVERIFY2(text.contains(QLatin1String("charset=gb2312")), qPrintable(file));
        QVERIFY2(title.match(text).hasMatch(), qPrintable(file));
    }
}

void HelpFileTest::linksContentsAndIndexPointAtPagesItHolds() {
    // The capture excludes '#' and ':', so an anchor is cut off (href="a.htm#x" checks a.htm) and
    // a link with a scheme never matches; only relative file targets are checked. For .hhc and
    // .hhk files the Local param values are checked instead.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#:]+)(#[^\"]*)?\""));
    static const QRegularExpression local(
        QStringLiteral("<param name=\"Local\" value=\"([^\"]+)\">"));
    const QDir unpacked(m_unpacked.path());
    QStringList pagesInContents;
    for (const QString& file : projectFiles() + QStringList{"Stencilry.hhc", "Stencilry.hhk"}) {
        const QString text = page(file);
        const bool sitemap =
            file.endsWith(QLatin1String(".hhc")) || file.endsWith(QLatin1String(".hhk"));
        auto links = (sitemap ? local : href).globalMatch(text);
        while (links.hasNext()) {
            const QString target = links.next().captured(1);
            QVERIFY2(unpacked.exists(target), qPrintable(file + " -> " + target));
            // Only targets from the contents file are collected, so the last loop requires each
            // .htm page to be reachable from the contents, not merely from the index.
            if (file == QLatin1String("Stencilry.hhc"))
                pagesInContents << target;
        }
    }
    for (const QString& file : projectFiles())
        if (file.endsWith(QLatin1String(".htm")))
            QVERIFY2(pagesInContents.contains(file), qPrintable(file + " is not in the contents"));
}

void HelpFileTest::explainsEveryMessage_data() {
    QTest::addColumn<QString>("text");
    // Each entry is a fragment of a message text and is matched as a substring of the decoded
    // page, so a fragment may be part of a longer sentence there.
    const char* const messages[] = {
        "请先安装WPS Office或MS Office软件!",
        "程序已经运行!",
        "运行时错误：",
        "请联系作者！",
        "请选择文件夹：",
        "下未找到套打模板和套打数据!",
        "--请稍候……",
        "打印数据已生成",
        "宽度值无效！",
        "高度值无效！",
        "请检查设置的数据，且最多可自定义20个文本框！",
        "最多可自定义20个文本框！",
        "编号范围格式不正确！",
        "偏移数据格式不正确,请重新输入!",
        "未找到母版图片：",
        "无法打开图片：",
        "可能需要更换背景图片！",
        "默认配置文件：“",
        "”丢失！",
        "将 当前设计模板 插入到 已有模板 前吗？",
        "套打模板已生成，保存在“",
        "指定打印班级（格式：1,3,7-10）",
        "所指定的班级：附件(毕业证专用)中共有",
        "附件(毕业证专用)中没有毕业生记录，没有可打印的班级。",
        "班级的写法不对：",
        "未指定打印班级，本次打印已取消，没有写入任何文件。",
        // What a failed run says.
        "里没有名为“打印”的工作表，只有",
        "的“打印”工作表只有第一行的字段名，没有要套打的记录。",
        "设有密码，Stencilry 无法打开它。",
        "已损坏，或者不是电子表格文件。",
        "已损坏，或者不是文字处理文档。",
        "是办公软件已无法打开的旧格式。",
        "正在另一个程序中打开。",
        "中写入文件：没有写入权限。",
        "所在的磁盘已满。",
        "无法把套打文档保存到输出文件夹",
        "，它仍是本次运行之前的样子，没有生成套打文档。",
        "无法启动办公软件 LibreOffice。",
    };
    // The UTF-8 literal serves as the row name, and the same bytes decoded become the searched
    // text.
    for (const char* message : messages)
        QTest::newRow(message) << QString::fromUtf8(message);
}

void HelpFileTest::explainsEveryMessage() {
    QFETCH(QString, text);
    // messages.htm is read and decoded again for every row.
    QVERIFY(page(QStringLiteral("messages.htm")).contains(text));
}

QTEST_GUILESS_MAIN(HelpFileTest)
#include "tst_help_file.moc"
