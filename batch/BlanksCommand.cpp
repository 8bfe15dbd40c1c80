/*
 * Prints the blanks that scan::findBlanks locates on the page found in a form picture. A page size
 * or picture that cannot be taken from the command line is bad usage; a picture that cannot be
 * loaded is a reported failure. After that the result is always exit 0.
 */
#include "batch/BlanksCommand.h"

#include "batch/ScanCommandLine.h"
#include "batch/ScannedPage.h"
#include "scan/BlankFinder.h"

#include <QCommandLineParser>
#include <QTextStream>

QList<QCommandLineOption> BlanksCommand::options() const {
    return {{QStringLiteral("page"), QStringLiteral("页面（母版）尺寸，宽x高，单位毫米"),
             QStringLiteral("WxH")}};
}

QString BlanksCommand::details() const {
    return QStringLiteral(
        "每行一个空白，以制表符分隔：rule（横线）或 cell（空格子），\n"
        "然后是页面上的左、上、宽、高（毫米，两位小数）；横线给出其墨迹的矩形，\n"
        "格子给出框线以内的部分。从上到下、从左到右排列。以 # 开头的行说明页面是怎样找到的。\n"
        "读出了图片即退出码 0（即使没有空白），否则 1。");
}

int BlanksCommand::run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) {
    const auto pageMm = scancommandline::pageSize(*this, parser, err);
    if (!pageMm)
        return ExitUsage;
    const auto picture = scancommandline::picture(*this, parser, err);
    if (!picture)
        return ExitUsage;
    const auto scanned = ScannedPage::load(*picture, *pageMm, out);
    if (!scanned)
        return ExitFailureReported;

    // The comment lines start with "#" so that a reader of the output can skip them and keep only
    // the blank lines.
    out << "# " << scanned->finding.description << Qt::endl;
    const std::vector<scan::Blank> blanks = scan::findBlanks(scanned->page, *pageMm);
    out << "# " << QStringLiteral("找到 %1 处空白").arg(blanks.size()) << Qt::endl;
    for (const scan::Blank& blank : blanks) {
        out << (blank.kind == scan::Blank::Kind::Rule ? "rule" : "cell");
        for (double value : {blank.mm.left(), blank.mm.top(), blank.mm.width(), blank.mm.height()})
            out << '\t' << QString::number(value, 'f', 2);
        out << Qt::endl;
    }
    return ExitDone;
}
