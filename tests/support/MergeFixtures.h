#pragma once

#include "office/Spreadsheet.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace office {
class WordProcessorApp;
} // namespace office

// The steps the merge tests take with the real office to get a template, a data workbook and the
// pages to measure.
namespace MergeFixtures {

// The data workbook "套打数据.xls" in `folder`, its sheet 打印 holding `rows` (field names
// first); its path.
QString printWorkbook(office::SpreadsheetApp& spreadsheet, const QString& folder,
                      const office::CellBlock& rows);

// The flat document written to `name`.fodt in `folder` and saved by the office as the Word
// 97-2003 file `name`.doc, as a clerk's template would be; its path, empty when the flat file
// could not be written.
QString savedAsWord(office::WordProcessorApp& word, const QString& folder, const QString& name,
                    const QByteArray& flatOdt);

// The document exported by the office to PDF beside it (its path + ".pdf"); the PDF's path. With
// pageCount, the document's page count as the office reports it.
QString exportedPdf(office::WordProcessorApp& word, const QString& documentPath,
                    int* pageCount = nullptr);

} // namespace MergeFixtures
