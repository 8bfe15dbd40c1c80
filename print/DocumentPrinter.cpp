/*
 * Sends files to a named CUPS printer as PDFs and reports each outcome as one line through the say
 * callback. print() walks the files: PDFs go straight to sendPdf(), while other files are first
 * exported to a PDF in a private temporary folder. sendPdf() optionally writes a shifted copy,
 * reads the first page's size and submits the job through CupsPrinters. It records the job number
 * and checks whether the queue is stopped. m_jobs and m_stoppedPrinters grow over the object's
 * life and are never cleared.
 */
#include "print/DocumentPrinter.h"

#include "base/OfficeInternals.h"
#include "base/PrivateTempFolder.h"
#include "print/CupsPrinters.h"
#include "print/PdfExport.h"
#include "print/PdfPages.h"
#include "print/PrinterStatus.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

DocumentPrinter::DocumentPrinter(office::OfficeHost& office,
                                 std::function<void(const QString&)> say)
    : m_office(office), m_say(std::move(say)) {}

// Asks CUPS afresh on every call. The message names every printer CUPS lists, joined with "、", or
// says there are none.
std::optional<QString> DocumentPrinter::unknownPrinter(const QString& printer) {
    const QStringList printers = CupsPrinters::names();
    if (printers.contains(printer))
        return std::nullopt;
    return QStringLiteral("找不到打印机“%1”。").arg(printer) +
           (printers.isEmpty()
                ? QStringLiteral("CUPS 中没有可用的打印机。")
                : QStringLiteral("可用的打印机：") + printers.join(QStringLiteral("、")));
}

bool DocumentPrinter::sendPdf(const QString& pdf, const QString& title, const QString& printer,
                              const PrinterOffset& offset,
                              const CupsPrinters::JobOptions& options) {
    QString error;
    // The moved pages hold the records: only in our private folder.
    QTemporaryDir folder(PrivateTempFolder::path() + QStringLiteral("/XXXXXX"));
    // The folder lives until this function returns, so moved.pdf stays on disk through the
    // submission. It is deleted when the function returns.
    QString sent = pdf;
    // A zero offset sends the given file unchanged, and no copy is written.
    if (!offset.isZero()) {
        sent = folder.filePath(QStringLiteral("moved.pdf"));
        // The folder is only needed for the shifted copy, so its validity is checked only here.
        if (!folder.isValid() || !PdfPages::writeShifted(pdf, sent, offset.x, offset.y, error)) {
            m_say(QStringLiteral("未能按打印机偏移移动“%1”：%2").arg(title, error));
            return false;
        }
    }
    // The size is read from the file actually sent. Shifting keeps page sizes, so this is also the
    // source's size. An unreadable file gives an empty size, which doubles as the readability
    // check.
    const QSizeF page = PdfPages::firstPageSize(sent, error);
    if (page.isEmpty()) {
        m_say(QStringLiteral("“%1”不是可打印的 PDF：%2").arg(title, error));
        return false;
    }
    // The first page's size is used as the media for the whole job.
    const CupsPrinters::Submission job = CupsPrinters::sendPdf(printer, sent, title, page, options);
    if (job.jobId == 0) {
        m_say(QStringLiteral("打印机“%1”未接受“%2”：%3").arg(printer, title, job.failure));
        return false;
    }
    m_say(QStringLiteral("已送往打印机“%1”：%2（作业 %3）").arg(printer, title).arg(job.jobId));
    m_jobs.append(job.jobId);
    // A stopped queue takes the job and holds it: the clerk must hear that nothing prints yet.
    if (!m_stoppedPrinters.contains(printer) &&
        PrinterStatus::of(printer).state == PrinterStatus::State::Stopped) {
        // The printer's status is queried only until it is first found stopped. After that it is
        // skipped, so the warning is said at most once per printer. A printer found running is
        // queried again on its next job.
        m_stoppedPrinters.append(printer);
        m_say(stoppedPrinterWarning(printer));
    }
    return true;
}

bool DocumentPrinter::print(const QStringList& files, const QString& printer,
                            const PrinterOffset& offset) {
    bool allSent = true;
    // Reports one file's failure and marks the whole call as failed. Processing continues with the
    // next file.
    const auto notPrinted = [&](const QString& path, const QString& reason) {
        m_say(QStringLiteral("未能打印“%1”：%2").arg(path, reason));
        allSent = false;
    };
    // The exports hold the clerk's records: they go where only this user can read them.
    QTemporaryDir exports(PrivateTempFolder::path() + QStringLiteral("/XXXXXX"));
    PdfExport exporter(m_office);
    for (const QString& file : files) {
        const QFileInfo info(file);
        // The absolute native path is used both in messages and for the office export.
        const QString path = QDir::toNativeSeparators(info.absoluteFilePath());
        if (!info.isFile()) {
            notPrinted(path, QStringLiteral("找不到文件"));
            continue;
        }
        if (info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
            // sendPdf is called before `&& allSent`, so an earlier failure cannot short-circuit
            // the send. Reversing the operands would skip every file after the first failure.
            allSent = sendPdf(path, info.fileName(), printer, offset) && allSent;
            continue;
        }
        if (!exports.isValid()) {
            notPrinted(path, QStringLiteral("无法建立临时文件夹"));
            continue;
        }
        // A document is printed through the PDF the office makes of it, page for page.
        const QString pdf = exports.filePath(QStringLiteral("%1.pdf").arg(files.indexOf(file)));
        // The first export starts the word processor; later files reuse it.
        if (const std::optional<Failure> failure = exporter.exportPdf(path, pdf)) {
            notPrinted(path, failureForClerk(QStringLiteral("导出失败："), failure->number(),
                                             failure->description()));
            continue;
        }
        allSent = sendPdf(pdf, info.fileName(), printer, offset) && allSent;
    }
    return allSent;
}
