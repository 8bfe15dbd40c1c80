/*
 * Runs the main window's Generate without a window, then optionally exports PDFs and prints.
 * Options, the class selection, the printer name and the data file are checked before the office
 * is started. A GenerationRequest is built from them and GenerationRun is run, with its progress
 * and failure text sent to the error stream. Documents written during the run are found by
 * comparing the output folder with a snapshot taken beforehand, and those are exported or printed.
 * The exit code gathers every failure along the way.
 */
#include "batch/CreateCommand.h"

#include "base/DocumentPaths.h"
#include "base/Failure.h"
#include "base/OfficeInternals.h"
#include "base/PendingFailure.h"
#include "batch/ConsoleDialogs.h"
#include "batch/CreateOptions.h"
#include "batch/HeadlessRunWindow.h"
#include "generate/ClassSelection.h"
#include "generate/FixedClassPrompt.h"
#include "generate/GenerationRun.h"
#include "generate/GraduationPreparation.h"
#include "generate/MergeBatch.h"
#include "generate/NumeralTable.h"
#include "generate/RunFailure.h"
#include "generate/TextRoster.h"
#include "generate/WrittenDocuments.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"
#include "print/DocumentPrinter.h"
#include "print/PdfExport.h"
#include "print/PrinterOffset.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTextStream>

#include <cstdio>

namespace {

// completeBaseName drops only the last suffix, so "a.b.doc" becomes "a.b.pdf" in the same folder.
QString pdfPathBeside(const QString& documentPath) {
    const QFileInfo document(documentPath);
    return QDir::toNativeSeparators(
        document.dir().filePath(document.completeBaseName() + QStringLiteral(".pdf")));
}

// Opens each document in the word processor and exports it as PDF. Returns false when any of
// them could not be exported; each failure is printed.
bool exportPdfs(office::OfficeHost& office, const QStringList& documents, Dialogs& dialogs,
                QTextStream& err) {
    // The exporter is not started when there is nothing to export.
    if (documents.isEmpty())
        return true;
    PdfExport exporter(office);
    // A failed start ends the export of every document; a failed single export is printed and the
    // loop goes on with the rest.
    if (const std::optional<Failure> failure = exporter.start()) {
        err << failure->description() << Qt::endl;
        dialogs.message(QStringLiteral("未能导出PDF：") +
                        clerkFailureText(failure->number(), failure->description()));
        return false;
    }
    bool allExported = true;
    for (const QString& path : documents) {
        const QString pdf = pdfPathBeside(path);
        err << QStringLiteral("导出 ") << pdf << Qt::endl;
        if (const std::optional<Failure> failure = exporter.exportPdf(path, pdf)) {
            allExported = false;
            err << failure->description() << Qt::endl;
            dialogs.message(QStringLiteral("未能导出PDF：") + pdf + QStringLiteral("\n") +
                            clerkFailureText(failure->number(), failure->description()));
        }
    }
    return allExported;
}

} // namespace

QString CreateCommand::synopsis() const {
    return CreateOptions::synopsis();
}

QString CreateCommand::summary() const {
    return QStringLiteral("合并数据工作簿的记录，生成套打文档（同主窗口的“生成”）");
}

QList<QCommandLineOption> CreateCommand::options() const {
    return CreateOptions::options();
}

int CreateCommand::run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) {
    QString usageError;
    const std::optional<CreateOptions> options = CreateOptions::from(parser, usageError);
    if (!options) {
        err << usageError << Qt::endl
            << "用法：stencilry-batch " << name() << ' ' << synopsis() << Qt::endl;
        return ExitUsage;
    }

    ConsoleDialogs dialogs(out);
    // A selection that cannot name classes is refused before anything is opened.
    if (options->graduation && !graduation::ClassSelection::parse(options->classes)) {
        dialogs.message(graduation::invalidClassSelectionText(options->classes));
        return ExitFailureReported;
    }

    // A printer CUPS does not offer is refused before anything is made.
    if (!options->printer.isEmpty()) {
        if (const std::optional<QString> unknown =
                DocumentPrinter::unknownPrinter(options->printer)) {
            dialogs.message(*unknown);
            return ExitFailureReported;
        }
    }

    const QString appFolder =
        options->appFolder.isEmpty()
            ? AppFolder()
            : QDir::toNativeSeparators(QDir(options->appFolder).absolutePath());
    const QStringList paths = DocumentPaths(appFolder);
    GenerationRequest request;
    request.appFolder = appFolder;
    request.templatePath = paths[TemplateDocumentEntry];
    request.workbookPath = paths[DataWorkbookEntry];
    // Data files are told apart by suffix, case ignored (xls, xlsx, ods), or by TextRosterReader.
    // A wrong kind is bad usage (exit 2), while a missing file is a reported failure (exit 1).
    if (!options->dataFile.isEmpty()) {
        const QFileInfo data(options->dataFile);
        const QString suffix = data.suffix().toLower();
        if (suffix != QLatin1String("xls") && suffix != QLatin1String("xlsx") &&
            suffix != QLatin1String("ods") && !TextRosterReader::isTextRoster(options->dataFile)) {
            err << QStringLiteral("数据须为 .xls、.xlsx、.ods 工作簿或 .csv、.txt 名单：")
                << options->dataFile << Qt::endl;
            return ExitUsage;
        }
        request.workbookPath = QDir::toNativeSeparators(data.absoluteFilePath());
        if (!isOrdinaryFile(request.workbookPath)) {
            dialogs.message(QStringLiteral("未找到数据工作簿：") + request.workbookPath);
            return ExitFailureReported;
        }
    }
    request.outputFolder = QDir::toNativeSeparators(QDir(options->outputFolder).absolutePath());
    request.graduationMode = options->graduation;
    request.shrinkToFit = options->shrinkToFit;
    request.records = options->records;
    if (!options->photoFolder.isEmpty())
        request.photoFolder =
            QDir::toNativeSeparators(QFileInfo(options->photoFolder).absoluteFilePath());
    // A folder that cannot be made is left to the run: its save failure is reported.
    QDir().mkpath(request.outputFolder);

    const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
    // The office is started only for a run that will get past its file check.
    std::unique_ptr<office::SpreadsheetApp> spreadsheet;
    // A text roster is read without the spreadsheet.
    if (isOrdinaryFile(request.templatePath) && isOrdinaryFile(request.workbookPath) &&
        !TextRosterReader::isTextRoster(request.workbookPath)) {
        try {
            spreadsheet = office->CreateSpreadsheetApp();
        } catch (const Failure& failure) {
            // Here the run never started, so RunFailure is filled only to print the same text a
            // failed run would give.
            RunFailure noOffice;
            noOffice.cause = RunFailureCause::OfficeCannotStart;
            noOffice.number = failure.number();
            noOffice.description = failure.description();
            err << QStringLiteral("运行失败：") + failure.text() << Qt::endl;
            err << noOffice.text() << Qt::endl;
            return ExitFailureReported;
        }
    }

    GenerationRun generation(dialogs, *office, spreadsheet.get());
    generation.setProgress([&err](const QString& line) { err << line << Qt::endl; });
    // A failed run says its one message on the error stream, after the office's own words.
    generation.setLog([&err](const QString& text) { err << text << Qt::endl; });
    generation.setFailureReport([&err](const QString& text) {
        QString lines = text;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        err << lines << Qt::endl;
    });
    // A long office call says every ten seconds that the run still waits on it.
    office::setOfficeWaitReport([](int seconds) {
        std::fprintf(
            stderr, "%s\n",
            QStringLiteral("……仍在等待办公软件（%1 秒）").arg(seconds).toLocal8Bit().constData());
        std::fflush(stderr);
    });
    // Its destructor clears the wait report on every return from here on, so the callback is not
    // left installed after this run.
    const struct StopWaitReport {
        ~StopWaitReport() { office::setOfficeWaitReport(nullptr); }
    } stopWaitReport;

    const graduation::NumeralTable numerals;
    graduation::FixedClassPrompt prompt(options->classes);
    if (options->graduation) {
        // The current year is passed to the graduation stage together with the class selection
        // given on the command line.
        const int year = QDate::currentDate().year();
        generation.setGraduationPreparation(
            graduationStage(prompt, numerals, year, request.workbookPath));
    }

    // Taken before the run, so writtenDocuments can tell the documents this run wrote from the
    // ones already there.
    const DocumentTimes before = documentTimes(request.outputFolder);
    HeadlessRunWindow window;
    const bool pastFileCheck = generation.run(request, window);

    // The run counts as failed when it stopped at its file check or recorded a failure.
    int exitCode = ExitDone;
    if (!pastFileCheck || !generation.failure().isEmpty())
        exitCode = ExitFailureReported;
    if (pastFileCheck && options->pdf) {
        const QStringList written =
            writtenDocuments(generation.handover(), request.outputFolder, before);
        if (!exportPdfs(*office, written, dialogs, err))
            exitCode = ExitFailureReported;
    }
    if (pastFileCheck && !options->printer.isEmpty()) {
        const QStringList written =
            writtenDocuments(generation.handover(), request.outputFolder, before);
        const PrinterOffset offset = PrinterOffset::stored(options->printer);
        DocumentPrinter printer(*office,
                                [&dialogs](const QString& line) { dialogs.message(line); });
        if (!printer.print(written, options->printer, offset))
            exitCode = ExitFailureReported;
        else if (printer.jobsWaiting() && exitCode == ExitDone)
            exitCode = ExitPrinterStopped;
    }
    // A refusal gives 1 whatever happened before it.
    if (generation.refusal())
        exitCode = ExitFailureReported;

    // The spreadsheet is quit only if it was started. The exit code is already settled, so nothing
    // the quit does changes it.
    if (spreadsheet) {
        PendingFailure ignored;
        ignored.step([&] { spreadsheet->Quit(); });
    }
    return exitCode;
}
