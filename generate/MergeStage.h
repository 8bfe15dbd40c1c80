#pragma once

#include "generate/MergeReport.h"
#include "generate/RunProgress.h"
#include "generate/WorkbookHandover.h"

#include <QString>

#include <functional>

class PendingFailure;
namespace office {
class Document;
class WordProcessorApp;
struct SheetRecords;
} // namespace office

// "《name》": the text of a box that becomes a merge field.
QString placeholderText(const QString& fieldName);

// The data-source query that names the whole print sheet.
inline const QString PrintSheetQuery = QStringLiteral("SELECT * FROM `打印$`");

// Turns every box whose whole text is one placeholder of a known field into that merge field.
void ConvertPlaceholders(office::Document& mainDocument, const QStringList& fieldNames);

// The word-processor stage of a generation run: merges the print sheet's records into the
// output documents. Every failing step is recorded in `failure` and the next one is taken.
// `progress` hears of every step, with the records merged and documents written so far
// (may be empty). With `shrinkToFit`, values too wide for their boxes are set smaller. Photo
// boxes take their photos from `photoFolder`. With `records`, the merge reads those records
// (named by `workbookPath`) instead of the workbook's print sheet. Returns what could not be
// printed as meant.
MergeReport MergeToDocuments(const WorkbookHandover& handover, office::WordProcessorApp* word,
                             const QString& templatePath, const QString& workbookPath,
                             const QString& outputFolder, PendingFailure& failure,
                             const std::function<void(const RunProgress&)>& progress = {},
                             bool shrinkToFit = false, const QString& photoFolder = QString(),
                             const office::SheetRecords* records = nullptr);
