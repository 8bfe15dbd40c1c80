#pragma once

#include "office/Spreadsheet.h"
#include "office/WordProcessor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The steps the merge tests take with the real office to get a template, a data workbook and the
// pages to measure.
namespace MergeFixtures {

// The data workbook "套打数据.xls" in `folder`, its sheet 打印 holding `rows` (field names
// first); its path.
QString printWorkbook(office::SpreadsheetApp& spreadsheet, const QString& folder,
                      const office::CellBlock& rows);

// What a test's flat template adds to the frame every merge test's template shares: the
// namespaces, the paragraph style P1 (14 points), the graphic style fr1 (a frame without border
// or padding placed from the page's top-left corner, text running through it), the landscape
// page layout pm1 of 235 x 164 mm with 10 mm margins and the master page "Standard" on it.
struct FlatTemplate {
    QByteArray body;             // what office:text holds
    QByteArray styles;           // common styles besides the graphic style "Frame"
    QByteArray automaticStyles;  // automatic styles besides P1 and fr1
    QByteArray pageLayoutStyles; // pm1's header and footer styles
    QByteArray standardPage;     // what the master page "Standard" holds (its header, say)
    QByteArray masterPages;      // master pages besides "Standard"
};

// The whole flat OpenDocument text (.fodt) that `parts` make.
QByteArray flatTemplateOdt(const FlatTemplate& parts);

// The flat document written to `name`.fodt in `folder` and saved by the office as the Word
// 97-2003 file `name`.doc, as a clerk's template would be; its path, empty when the flat file
// could not be written.
QString savedAsWord(office::WordProcessorApp& word, const QString& folder, const QString& name,
                    const QByteArray& flatOdt);

// The landscape page of 23.5 x 16.4 cm with 1 cm (28.35 point) margins that the merge tests lay
// their templates' boxes out on.
office::DocumentPageSetup certificatePage(office::WordProcessorApp& word);

// The document exported by the office to PDF beside it (its path + ".pdf"); the PDF's path. With
// pageCount, the document's page count as the office reports it.
QString exportedPdf(office::WordProcessorApp& word, const QString& documentPath,
                    int* pageCount = nullptr);

// How a test merges a template: the placeholders that become merge fields and the records.
struct MergeRun {
    QStringList fieldNames;
    int firstRecord = 1;
    int lastRecord = 1;
    bool shrinkToFit = false;
    // Whether the merged document is also exported to PDF as it comes from the merge, before
    // it is saved as Word.
    bool exportBeforeSaving = false;
    QString photoFolder = {}; // where photo boxes find their photos
};

// What a merge left: the merged document's page count before it is saved, what the merge
// reported, and the files.
struct MergedRecords {
    int pageCount = 0;
    QList<office::MergeOverflow> overflows;
    QList<office::PictureProblem> pictureProblems;
    QList<office::GlyphProblem> glyphProblems;
    bool templateContentLeftOut = false;
    // The merged document saved as Word 97-2003: the template's path + ".merged.doc".
    QString wordFile;
    // That Word file exported by the office: wordFile + ".pdf".
    QString pdf;
    // With exportBeforeSaving, the merged document's own export: the template's path +
    // ".merged.pdf".
    QString pdfBeforeSaving;
};

// The template at `templatePath` opened as a new document, its placeholders converted, the
// records of the sheet 打印 of `workbook` merged into it; the merged document saved as Word and
// exported to PDF.
MergedRecords mergedRecords(office::WordProcessorApp& word, const QString& workbook,
                            const QString& templatePath, const MergeRun& run);

} // namespace MergeFixtures
