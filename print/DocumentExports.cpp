#include "print/DocumentExports.h"

#include "base/OfficeInternals.h"
#include "base/PendingFailure.h"
#include "base/PrivateTempFolder.h"
#include "office/OfficeHost.h"
#include "print/PdfPages.h"

#include <QFileInfo>

DocumentExports::DocumentExports(office::OfficeHost& office, const QStringList& documents,
                                 const std::function<void(const QString&)>& progress)
    : m_folder(PrivateTempFolder::path() + QStringLiteral("/XXXXXX")) {
    std::unique_ptr<office::WordProcessorApp> word;
    PendingFailure failure;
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
            const QString pdf =
                m_folder.filePath(QStringLiteral("%1.pdf").arg(m_entries.size() + 1));
            std::shared_ptr<office::Document> document;
            const bool exported = failure.step([&] {
                if (!word)
                    word = office.CreateWordProcessorApp();
                document = word->DocumentsOpen(path);
                document->ExportPdf(pdf);
            });
            if (document)
                failure.step([&] { document->Close(false); });
            if (exported)
                entry.pdf = pdf;
            else
                entry.failure = failureForClerk(QStringLiteral("导出失败："), failure.number(),
                                                failure.description());
        }
        if (!entry.pdf.isEmpty()) {
            QString error;
            entry.pages = PdfPages::pageCount(entry.pdf, error);
            if (entry.pages == 0) {
                entry.failure = error;
                entry.pdf.clear();
            }
        }
        m_entries.append(entry);
    }
    if (word)
        failure.step([&] { word->Quit(); });
}
