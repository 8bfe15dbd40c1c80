#pragma once

#include "office/Spreadsheet.h"

#include <QDateTime>
#include <QString>

#include <functional>

// A graduation run rewrites the print sheet from the roster. A clerk who keeps records of her own
// there would lose them: before the sheet is first rewritten, the workbook is copied beside
// itself, and the class prompt says so.
namespace graduation {

// Makes the copy of the workbook and returns its path; throws Failure when it cannot.
using WorkbookBackUp = std::function<QString()>;

// The print sheet's records (its rows after the header row, empty rows left out) that a
// graduation run did not write: those no roster row holds as they stand. Both blocks start with
// their header row; a print sheet whose header is not the roster's holds only such records.
int recordsNotFromRoster(const office::CellBlock& printRows, const office::CellBlock& rosterRows);

// Beside the workbook, a name no file has yet: 套打数据-备份-20261214-1030.xls, then
// 套打数据-备份-20261214-1030-2.xls and so on.
QString backupPathFor(const QString& workbookPath, const QDateTime& when);

// Copies the workbook file as it lies on disk to backupPathFor() through the safe writer;
// returns the copy's path (platform separators). Throws Failure when the file cannot be read or
// the copy cannot be written.
QString backUpWorkbook(const QString& workbookPath, const QDateTime& when);

// What the class prompt adds: what the run will rewrite, and the copy when one was made.
QString rewriteNotice();
QString backupNotice(int records, const QString& backupPath);
// Why the run stops when the copy could not be made; nothing has been written.
QString backupFailedText(int records, const QString& reason);

} // namespace graduation
