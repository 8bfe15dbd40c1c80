/*
 * Drives the office through the steps merge tests share. It writes a data workbook with one sheet
 * and builds a flat template from fixed XML plus a test's parts. It turns that template into a
 * Word file, sets the certificate page, exports PDFs and merges records. mergedRecords builds on
 * exportedPdf. Each function that opens or makes a document closes it with Close(false) before
 * returning.
 */
#include "MergeFixtures.h"

#include "TestFiles.h"
#include "generate/MergeStage.h"

#include <QDir>

namespace MergeFixtures {

QString printWorkbook(office::SpreadsheetApp& spreadsheet, const QString& folder,
                      const office::CellBlock& rows) {
    auto workbook = spreadsheet.WorkbooksAdd();
    // The sheet name must match the table `打印$` that mergedRecords queries. Values start at row 1,
    // column 1, so the first row of `rows` is the header row.
    workbook->AddWorksheet(QStringLiteral("打印"))->SetValues(1, 1, rows);
    const QString path = QDir(folder).filePath(QStringLiteral("套打数据.xls"));
    // A fixed file name, so every call in one folder targets the same path.
    workbook->SaveAs(path);
    workbook->Close(false);
    return path;
}

QByteArray flatTemplateOdt(const FlatTemplate& parts) {
    // The parts are pasted in verbatim between fixed pieces, with no escaping or checking, so each
    // part must be valid XML for its place. The fixed layout pm1 matches certificatePage: 10 mm
    // margins are the 28.35 points set there.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:styles><style:style style:name="Frame" style:family="graphic"/>
)" + parts.styles +
           R"(</office:styles>
<office:automatic-styles>
<style:style style:name="P1" style:family="paragraph"><style:text-properties fo:font-size="14pt"
 style:font-size-asian="14pt"/></style:style>
<style:style style:name="fr1" style:family="graphic" style:parent-style-name="Frame">
<style:graphic-properties fo:border="none" fo:padding="0pt" style:wrap="run-through"
 style:run-through="foreground" style:vertical-pos="from-top" style:vertical-rel="page"
 style:horizontal-pos="from-left" style:horizontal-rel="page" draw:fill="none"/></style:style>
)" + parts.automaticStyles +
           R"(<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="235mm"
 fo:page-height="164mm" style:print-orientation="landscape" fo:margin-top="10mm"
 fo:margin-bottom="10mm" fo:margin-left="10mm" fo:margin-right="10mm"/>
)" + parts.pageLayoutStyles +
           R"(</style:page-layout>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1">
)" + parts.standardPage +
           R"(</style:master-page>
)" + parts.masterPages +
           R"(</office:master-styles>
<office:body><office:text>
)" + parts.body +
           R"(</office:text></office:body></office:document>
)";
}

QString savedAsWord(office::WordProcessorApp& word, const QString& folder, const QString& name,
                    const QByteArray& flatOdt) {
    const QString flat = QDir(folder).filePath(name + QStringLiteral(".fodt"));
    // When the flat file cannot be written, nothing is opened and the empty path tells the caller.
    if (!writeTestFile(flat, flatOdt))
        return {};
    const QString doc = QDir(folder).filePath(name + QStringLiteral(".doc"));
    // The office opens the flat text, and SaveAs writes it under the .doc path. The .fodt stays
    // beside it.
    auto document = word.DocumentsOpen(flat);
    document->SaveAs(doc);
    document->Close(false);
    return doc;
}

office::DocumentPageSetup certificatePage(office::WordProcessorApp& word) {
    office::DocumentPageSetup setup;
    setup.landscape = true;
    // 23.5 cm is 23.5 / 2.54 × 72 ≈ 666.1 points, and 16.4 cm is about 464.9 points.
    setup.pageWidth = word.CentimetersToPoints(23.5);
    setup.pageHeight = word.CentimetersToPoints(16.4);
    // 1 cm is 72 / 2.54 ≈ 28.346 points, given as a fixed number rather than through
    // CentimetersToPoints.
    setup.topMargin = setup.bottomMargin = setup.leftMargin = setup.rightMargin = 28.35;
    return setup;
}

QString exportedPdf(office::WordProcessorApp& word, const QString& documentPath, int* pageCount) {
    auto document = word.DocumentsOpen(documentPath);
    // The suffix is appended, not swapped: a.doc exports to a.doc.pdf.
    const QString pdf = documentPath + QStringLiteral(".pdf");
    document->ExportPdf(pdf);
    // The count is read while the document is still open.
    if (pageCount)
        *pageCount = document->PageCount();
    document->Close(false);
    return pdf;
}

MergedRecords mergedRecords(office::WordProcessorApp& word, const QString& workbook,
                            const QString& templatePath, const MergeRun& run) {
    // A new document is made from the template, and nothing here saves to templatePath itself.
    auto mainDocument = word.DocumentsAdd(templatePath);
    // The placeholders named in run.fieldNames become merge fields before the merge runs, so
    // Execute has fields to fill.
    ConvertPlaceholders(*mainDocument, run.fieldNames);
    office::MailMerge& merge = mainDocument->Merge();
    // `打印$` names the sheet that printWorkbook wrote.
    merge.OpenDataSource(workbook, QStringLiteral("SELECT * FROM `打印$`"));
    merge.SetShrinkToFit(run.shrinkToFit);
    merge.SetPhotoFolder(run.photoFolder);
    // With MergeRun's defaults of 1 and 1, a single record is merged.
    auto document = merge.Execute(run.firstRecord, run.lastRecord);
    MergedRecords merged;
    // The reports and the page count come from the merged document before it is saved. So
    // pageCount is not the saved Word file's count.
    merged.overflows = merge.Overflows();
    merged.pictureProblems = merge.PictureProblems();
    merged.glyphProblems = merge.GlyphProblems();
    merged.templateContentLeftOut = merge.TemplateContentLeftOut();
    merged.pageCount = document->PageCount();
    // This PDF is exported before SaveAs, so it shows the document straight from the merge, apart
    // from the PDF of the saved Word file.
    if (run.exportBeforeSaving) {
        merged.pdfBeforeSaving = templatePath + QStringLiteral(".merged.pdf");
        document->ExportPdf(merged.pdfBeforeSaving);
    }
    merged.wordFile = templatePath + QStringLiteral(".merged.doc");
    document->SaveAs(merged.wordFile);
    document->Close(false);
    // Both documents are closed before exportedPdf reopens the saved Word file, so merged.pdf
    // shows what was saved.
    mainDocument->Close(false);
    merged.pdf = exportedPdf(word, merged.wordFile);
    return merged;
}

} // namespace MergeFixtures
