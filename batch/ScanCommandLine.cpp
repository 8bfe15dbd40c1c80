/*
 * Command-line checks shared by the picture commands. Each helper prints a usage error with the
 * command's synopsis on err and signals failure, and the caller returns ExitUsage.
 */
#include "batch/ScanCommandLine.h"

#include "batch/BatchCommand.h"
#include "batch/ScannedPage.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

namespace scancommandline {

int usage(const BatchCommand& command, const QString& message, QTextStream& err) {
    err << message << Qt::endl
        << "用法：stencilry-batch " << command.name() << ' ' << command.synopsis() << Qt::endl;
    return ExitUsage;
}

std::optional<QSizeF> pageSize(const BatchCommand& command, const QCommandLineParser& parser,
                               QTextStream& err) {
    // An absent --page is reported as missing. A given but unreadable one is reported below, with
    // its text in the message.
    if (!parser.isSet(QStringLiteral("page"))) {
        usage(command, QStringLiteral("缺少选项 --page"), err);
        return std::nullopt;
    }
    const auto size = ScannedPage::parsePageSize(parser.value(QStringLiteral("page")));
    // usage's return value is dropped here. The caller sees only nullopt and returns ExitUsage
    // itself.
    if (!size)
        usage(command,
              QStringLiteral("页面尺寸无效：%1（应为“宽x高”，单位毫米，如 235x164）")
                  .arg(parser.value(QStringLiteral("page"))),
              err);
    return size;
}

std::optional<QString> picture(const BatchCommand& command, const QCommandLineParser& parser,
                               QTextStream& err) {
    const QStringList files = parser.positionalArguments();
    // Exactly one non-empty positional argument is accepted. None gives the missing-picture
    // message. Two or more, or a single empty one, gives the only-one message.
    if (files.size() != 1 || files.first().isEmpty()) {
        usage(command,
              files.isEmpty() ? QStringLiteral("缺少图片文件")
                              : QStringLiteral("只能给出一个图片文件"),
              err);
        return std::nullopt;
    }
    return files.first();
}

bool sameFile(const QString& a, const QString& b) {
    const QFileInfo first(a), second(b);
    // canonicalFilePath resolves links but is empty for files that do not exist, so it is compared
    // only when both exist. Otherwise the absolute paths are compared as text.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

} // namespace scancommandline
