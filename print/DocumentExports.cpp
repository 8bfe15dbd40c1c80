/*
 * Turns a list of documents into PDFs with page counts, one Entry per input path in input order.
 * Files ending in .pdf are used where they are. Other files are exported by one shared PdfExport
 * into this object's temporary folder. Every PDF obtained is then opened to count its pages, and a
 * PDF with no readable page becomes a failure instead.
 */
#include "print/DocumentExports.h"

#include "base/OfficeInternals.h"
#include "base/PrivateTempFolder.h"
#include "print/PdfExport.h"
#include "print/PdfPages.h"

#include <QFileInfo>

DocumentExports::DocumentExports(office::OfficeHost& office, const QStringList& documents,
                                 const std::function<void(const QString&)>& progress)
    : m_folder(PrivateTempFolder::path() + QStringLiteral("/XXXXXX")) {
    PdfExport exporter(office);
    for (const QString& path : documents) {
        Entry entry;
        entry.document = path;
        const QFileInfo info(path);
        if (progress)
            progress(info.fileName());
        if (!info.isFile()) {
            entry.failure = QStringLiteral("找不到文件");
        } else if (info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
            entry.pdf = path;
        } else if (!m_folder.isValid()) {
            entry.failure = QStringLiteral("无法建立临时文件夹");
        } else {
            // The file name comes from the number of entries so far, so the third document becomes
            // "3.pdf". Two documents with the same file name still get different PDFs.
            const QString pdf =
                m_folder.filePath(QStringLiteral("%1.pdf").arg(m_entries.size() + 1));
            if (const std::optional<Failure> failure = exporter.exportPdf(path, pdf))
                entry.failure = failureForClerk(QStringLiteral("导出失败："), failure->number(),
                                                failure->description());
            else
                entry.pdf = pdf;
        }
        if (!entry.pdf.isEmpty()) {
            QString error;
            entry.pages = PdfPages::pageCount(entry.pdf, error);
            // A PDF that cannot be read or has no pages keeps only its failure. Clearing pdf
            // leaves callers one test: an empty pdf means skip the entry.
            if (entry.pages == 0) {
                entry.failure = error;
                entry.pdf.clear();
            }
        }
        m_entries.append(entry);
    }
}
