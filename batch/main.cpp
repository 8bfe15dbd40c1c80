/*
 * Runs one batch command chosen by the first argument. Help and version are handled only in that
 * first position. A named command gets its own parser, with its options plus -h/--help, and goes
 * through several usage checks before its run() is called. Before that, main sets up cleanup and
 * temporary folders, and it decides which kind of Qt application to build from the raw argv,
 * because that choice has to come before any application object exists. Usage lines, tool help and
 * command help all share the Tool name and the same synopsis text.
 */
#include "base/InterruptCleanup.h"
#include "base/PrivateTempFolder.h"
#include "base/RuntimeFolder.h"
#include "batch/BatchCommand.h"
#include "batch/CommandHelp.h"
#include "batch/CommandLineMessages.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QSet>
#include <QTextStream>

#include <cstring>

namespace {

// The program name that starts every usage and help line, and the first element handed to each
// command's parser.
const QString Tool = QStringLiteral("stencilry-batch");

QCommandLineOption helpOption(const QString& description) {
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, description);
}

QCommandLineOption versionOption() {
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                              QStringLiteral("显示版本并退出"));
}

// One line per command, in the order batchCommands() gives them, then the tool-level help/version
// line. Help writes this to out; usage errors write it to err.
void printUsage(QTextStream& stream, const std::vector<std::unique_ptr<BatchCommand>>& commands) {
    stream << "用法：" << Qt::endl;
    for (const auto& command : commands)
        stream << "  " << Tool << ' ' << command->name() << ' ' << command->synopsis() << Qt::endl;
    stream << "  " << Tool << " --help | --version" << Qt::endl;
}

void printToolHelp(QTextStream& out, const std::vector<std::unique_ptr<BatchCommand>>& commands) {
    printUsage(out, commands);
    out << Qt::endl
        << "不开窗口完成套打（Stencilry）的工作：按设置文件生成套打模板，\n"
           "合并数据生成套打文档，把文档送到打印机，\n"
           "在母版图片中找出页面和空白。\n"
           "每条命令打印窗口会显示的全部消息。"
        << Qt::endl
        << Qt::endl
        << "命令：" << Qt::endl;
    // The summaries are aligned on the longest command name plus two spaces. With names of 5 and
    // 10 characters, width is 10, so every name is padded to 12.
    qsizetype width = 0;
    for (const auto& command : commands)
        width = std::max(width, command->name().size());
    for (const auto& command : commands)
        out << "  " << command->name().leftJustified(width + 2) << command->summary() << Qt::endl;
    out << Qt::endl
        << "选项：" << Qt::endl
        << optionList({helpOption(QStringLiteral("显示帮助并退出")), versionOption()}) << Qt::endl
        << "各命令的选项见 " << Tool << " 命令 --help。" << Qt::endl
        << Qt::endl
        << "程序文件夹：套打模板.doc、套打数据.xls（或 .xlsx、.ods）和 options.txt\n"
           "所在的文件夹。可写时是程序所在的文件夹；\n"
           "程序装在只读的位置时（如 /usr/bin）是用户的数据文件夹\n"
           "~/.local/share/Stencilry，首次启动时放入示例文件。--app-folder 可另行指定。"
        << Qt::endl
        << Qt::endl
        << "退出码：0 完成，1 报告了失败，2 用法错误，3 "
           "作业已送出，但打印机已停止，作业在队列中等待"
           "（打印机重新启用后才打印）。"
        << Qt::endl;
}

// The command's own --help is listed before its options. Details are printed only when the command
// gives some.
void printCommandHelp(QTextStream& out, const BatchCommand& command) {
    out << "用法：" << Tool << ' ' << command.name() << ' ' << command.synopsis() << Qt::endl
        << Qt::endl
        << command.summary() << Qt::endl
        << Qt::endl
        << "选项：" << Qt::endl
        << optionList(
               QList<QCommandLineOption>{helpOption(QStringLiteral("显示本命令的帮助并退出"))} +
               command.options());
    if (!command.details().isEmpty())
        out << Qt::endl << command.details() << Qt::endl;
}

// Every usage error prints the message, the command's synopsis and a pointer to its --help, so the
// user sees the right form without asking.
int usageError(QTextStream& err, const QString& message, const BatchCommand& command) {
    err << message << Qt::endl
        << "用法：" << Tool << ' ' << command.name() << ' ' << command.synopsis() << Qt::endl
        << "详见 " << Tool << ' ' << command.name() << " --help" << Qt::endl;
    return ExitUsage;
}

// An option given more than once, as the user wrote it; empty when there is none.
QString repeatedOption(const QCommandLineParser& parser) {
    // optionNames() keeps each name as often and in the order the user gave it, so the first name
    // seen twice is reported. For example, "--out a --out b" gives "--out". -h and --help count as
    // different names here.
    QSet<QString> seen;
    for (const QString& name : parser.optionNames()) {
        if (seen.contains(name))
            return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        seen.insert(name);
    }
    return QString();
}

int runCommand(BatchCommand& command, const QStringList& arguments, QTextStream& out,
               QTextStream& err) {
    QCommandLineParser parser;
    // Options after file names are still read as options, so "straighten PICTURE --out FILE"
    // works.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const QCommandLineOption help = helpOption(QStringLiteral("显示本命令的帮助并退出"));
    parser.addOption(help);
    parser.addOptions(command.options());
    // The parser skips its first element as the program name, so the real arguments start at the
    // second.
    if (!parser.parse(QStringList{Tool + QLatin1Char(' ') + command.name()} + arguments)) {
        // Unknown options are all reported in one line, with their dashes restored. Other
        // failures, such as an option missing its value, use the parser's own text.
        QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty())
            return usageError(err, parser.errorText(), command);
        for (QString& name : unknown)
            name.prepend(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"));
        return usageError(err, QStringLiteral("未知选项：") + unknown.join(QStringLiteral("、")),
                          command);
    }
    // Help is checked before the repeat and extra-argument checks, so --help always prints help,
    // even beside other mistakes.
    if (parser.isSet(help)) {
        printCommandHelp(out, command);
        return ExitDone;
    }
    if (const QString repeated = repeatedOption(parser); !repeated.isEmpty())
        return usageError(err, QStringLiteral("选项重复：") + repeated, command);
    // Commands that take no files reject any positional argument, and only the first one is named.
    if (!command.takesFiles() && !parser.positionalArguments().isEmpty())
        return usageError(
            err, QStringLiteral("多余的参数：") + parser.positionalArguments().first(), command);
    return command.run(parser, out, err);
}

} // namespace

int main(int argc, char* argv[]) {
    // Before any thread starts: an interrupted run ends its office and removes its temporary
    // files; those of a run that was killed are swept here.
    InterruptCleanup::install();
    PrivateTempFolder::sweepAbandoned();
    quietRuntimeFolderNotice();
    // No window is ever shown. Only print draws (the line-up sheet, which needs fonts): it gets
    // a GUI application on the offscreen platform, the other commands a plain one.
    std::unique_ptr<QCoreApplication> app;
    // argv[1] is read raw because the application type must be fixed before QCoreApplication
    // parses anything. Only "print" in first place gets a GUI application. A QT_QPA_PLATFORM
    // already set by the user is kept.
    if (argc > 1 && std::strcmp(argv[1], "print") == 0) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Stencilry"));
    // The translator is a local of main, so it stays installed for as long as the command runs. It
    // is installed before any parsing or output.
    CommandLineMessages messages;
    QCoreApplication::installTranslator(&messages);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const std::vector<std::unique_ptr<BatchCommand>> commands = batchCommands();
    // Drops the program path, leaving the command name first.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        err << "缺少命令。" << Qt::endl;
        printUsage(err, commands);
        return ExitUsage;
    }
    // The command name is taken off, so runCommand sees only that command's own arguments.
    const QString first = arguments.takeFirst();
    if (first == QLatin1String("-h") || first == QLatin1String("--help")) {
        printToolHelp(out, commands);
        return ExitDone;
    }
    if (first == QLatin1String("-v") || first == QLatin1String("--version")) {
        out << batchVersionText() << Qt::endl;
        return ExitDone;
    }
    // Names must match exactly. There are no prefixes and no case folding.
    for (const auto& command : commands)
        if (command->name() == first)
            return runCommand(*command, arguments, out, err);

    // A leading dash means the user probably meant an option rather than a command, so the message
    // says which.
    err << (first.startsWith(QLatin1Char('-')) ? QStringLiteral("未知选项：")
                                               : QStringLiteral("未知命令："))
        << first << Qt::endl;
    printUsage(err, commands);
    return ExitUsage;
}
