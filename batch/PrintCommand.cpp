/*
 * Carries out the print command. It checks option combinations, checks the printer with
 * DocumentPrinter, optionally stores a new offset for that printer, and then either prints the
 * given files or builds the design's line-up test sheet as a PDF in a private temporary folder and
 * sends it. The offset is looked up only after any new one has been saved. Every sending path ends
 * through `finished`, which turns the send result and any waiting jobs into an exit code.
 */
#include "batch/PrintCommand.h"

#include "base/DocumentPaths.h"
#include "base/PrivateTempFolder.h"
#include "batch/DesignerSettings.h"
#include "design/SettingsFile.h"
#include "design/SettingsStore.h"
#include "design/TemplateDesign.h"
#include "office/libreoffice/LibreOfficeHost.h"
#include "print/DocumentPrinter.h"
#include "print/PrinterOffset.h"
#include "print/TestSheet.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Prints the message and the command's synopsis on err, and returns ExitUsage so callers can
// return it directly.
int usage(QTextStream& err, const QString& message, const BatchCommand& command) {
    err << message << Qt::endl
        << "用法：stencilry-batch " << command.name() << ' ' << command.synopsis() << Qt::endl;
    return ExitUsage;
}

} // namespace

QString PrintCommand::details() const {
    return QStringLiteral(
        "FILE 为 .doc（经 LibreOffice 导出为 PDF 后打印）或 .pdf。每份文档按其页面大小、"
        "一份、不缩放（fit-to-page=false、print-scaling=none）送出。\n"
        "对位：先用 --test-sheet 在白纸上打印测试页，对着空白证书透光比对，量出打印偏了多少，"
        "再用 --printer-offset 右,下（毫米，可为负）记下；此后送往这台打印机的作业都按它移动。\n"
        "打印机已暂停时，作业在它的队列中等待：命令给出警告，退出码为 3。");
}

QList<QCommandLineOption> PrintCommand::options() const {
    return {
        {QStringLiteral("printer"), QStringLiteral("CUPS 打印机的名称（lpstat -e 列出的）"),
         QStringLiteral("PRINTER")},
        {QStringLiteral("printer-offset"),
         QStringLiteral("记下这台打印机的偏移：向右 X、向下 Y 毫米，如 1.5,-0.5"),
         QStringLiteral("X,Y")},
        {QStringLiteral("test-sheet"), QStringLiteral("打印设计的对位测试页")},
        {QStringLiteral("settings"),
         QStringLiteral("测试页所用的设置文件（默认：设计窗口当前的设置文件）"),
         QStringLiteral("FILE")},
        {QStringLiteral("app-folder"), QStringLiteral("代替程序文件夹的文件夹"),
         QStringLiteral("DIR")},
    };
}

int PrintCommand::run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) {
    const QString printer = parser.value(QStringLiteral("printer"));
    const QStringList files = parser.positionalArguments();
    const bool testSheet = parser.isSet(QStringLiteral("test-sheet"));
    const bool setsOffset = parser.isSet(QStringLiteral("printer-offset"));
    // All command-line checks come before the printer lookup and the creation of the office host,
    // so a bad command line reaches neither.
    if (printer.isEmpty())
        return usage(err, QStringLiteral("须用 --printer PRINTER 指定打印机"), *this);
    if (testSheet && !files.isEmpty())
        return usage(err, QStringLiteral("--test-sheet 不与要打印的文件同用"), *this);
    if (parser.isSet(QStringLiteral("settings")) && !testSheet)
        return usage(err, QStringLiteral("--settings 只用于 --test-sheet"), *this);
    // --printer-offset alone passes. With no files and no --test-sheet, the run still reaches
    // documents.print with an empty list.
    if (!testSheet && files.isEmpty() && !setsOffset)
        return usage(err, QStringLiteral("须给出要打印的文件、--test-sheet 或 --printer-offset"),
                     *this);
    std::optional<PrinterOffset> newOffset;
    if (setsOffset) {
        // The offset is parsed before the printer is checked, so a malformed X,Y is a usage error
        // even for an unknown printer.
        newOffset = PrinterOffset::parse(parser.value(QStringLiteral("printer-offset")));
        if (!newOffset)
            return usage(err, PrinterOffsetRefused, *this);
    }

    auto say = [&out](const QString& line) { out << line << Qt::endl; };
    // This check comes before the store is touched, so no offset is saved for a printer that
    // unknownPrinter names a message for.
    if (const std::optional<QString> unknown = DocumentPrinter::unknownPrinter(printer)) {
        say(*unknown);
        return ExitFailureReported;
    }

    SettingsStore store;
    if (newOffset) {
        store.setPrinterOffset(printer, newOffset->text());
        say(QStringLiteral("打印机“%1”的偏移已设为 %2 毫米（向右,向下）")
                .arg(printer, newOffset->text()));
    }
    // Looked up after setPrinterOffset, so a new offset is in place before this job's offset is
    // read.
    const PrinterOffset offset = PrinterOffset::stored(printer);

    const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
    DocumentPrinter documents(*office, say);
    // Sent to a stopped printer, the jobs wait in its queue: a warning, not success.
    const auto finished = [&documents](bool sent) {
        return !sent                     ? ExitFailureReported
               : documents.jobsWaiting() ? ExitPrinterStopped
                                         : ExitDone;
    };
    if (!testSheet)
        return finished(documents.print(files, printer, offset));

    // --app-folder is made absolute and given native separators. Without it, AppFolder() is used.
    const QString appFolder =
        parser.isSet(QStringLiteral("app-folder"))
            ? QDir::toNativeSeparators(
                  QDir(parser.value(QStringLiteral("app-folder"))).absolutePath())
            : AppFolder();
    // An explicit --settings is made absolute. Otherwise designerSettings picks the file the
    // designer would open.
    const QString settings =
        parser.isSet(QStringLiteral("settings"))
            ? QFileInfo(parser.value(QStringLiteral("settings"))).absoluteFilePath()
            : designerSettings(appFolder).filePath();
    TemplateDesign design = TemplateDesign::initial();
    // Existence is checked before reading, so a missing file is reported with its path.
    if (!QFileInfo(settings).isFile()) {
        say(QStringLiteral("找不到设置文件：") + QDir::toNativeSeparators(settings));
        return ExitFailureReported;
    }
    const SettingsLoad load = SettingsFile::read(settings, design);
    if (load.failure) {
        say(load.failure->text());
        return ExitFailureReported;
    }
    // The folder, and the sheet inside it, are removed when `folder` goes out of scope, which is
    // after sendPdf has returned.
    QTemporaryDir folder(PrivateTempFolder::path() + QStringLiteral("/XXXXXX"));
    const QString sheet = folder.filePath(QStringLiteral("test-sheet.pdf"));
    QString error;
    // isValid is tested first, so no sheet is written into a folder that could not be made.
    if (!folder.isValid() || !TestSheet::write(design, sheet, error)) {
        say(QStringLiteral("未能生成对位测试页：") + error);
        return ExitFailureReported;
    }
    return finished(documents.sendPdf(sheet, QStringLiteral("对位测试页"), printer, offset));
}
