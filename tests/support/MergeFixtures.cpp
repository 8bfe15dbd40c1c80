#include "MergeFixtures.h"

#include "TestFiles.h"
#include "office/WordProcessor.h"

#include <QDir>

namespace MergeFixtures {

QString printWorkbook(office::SpreadsheetApp& spreadsheet, const QString& folder,
                      const office::CellBlock& rows) {
    auto workbook = spreadsheet.WorkbooksAdd();
    workbook->AddWorksheet(QStringLiteral("打印"))->SetValues(1, 1, rows);
    const QString path = QDir(folder).filePath(QStringLiteral("套打数据.xls"));
    workbook->SaveAs(path);
    workbook->Close(false);
    return path;
}

QString savedAsWord(office::WordProcessorApp& word, const QString& folder, const QString& name,
                    const QByteArray& flatOdt) {
    const QString flat = QDir(folder).filePath(name + QStringLiteral(".fodt"));
    if (!writeTestFile(flat, flatOdt))
        return {};
    const QString doc = QDir(folder).filePath(name + QStringLiteral(".doc"));
    auto document = word.DocumentsOpen(flat);
    document->SaveAs(doc);
    document->Close(false);
    return doc;
}

QString exportedPdf(office::WordProcessorApp& word, const QString& documentPath, int* pageCount) {
    auto document = word.DocumentsOpen(documentPath);
    const QString pdf = documentPath + QStringLiteral(".pdf");
    document->ExportPdf(pdf);
    if (pageCount)
        *pageCount = document->PageCount();
    document->Close(false);
    return pdf;
}

} // namespace MergeFixtures
