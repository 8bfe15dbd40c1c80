#pragma once

#include <QString>
#include <QStringList>

// The program folder and the two fixed documents in it.

// The program folder, with the platform's separators: the folder of the program's executable,
// or the user's data folder for an installed copy (see ProgramFolder).
QString AppFolder();

// The data workbook in the program folder: "套打数据.xls"; when there is none, "套打数据.xlsx" or
// else "套打数据.ods" if one of them is there; "套打数据.xls" again when none of the three is.
QString DataWorkbookPath(const QString& appFolder);

// Entry 0: the template document "套打模板.doc"; entry 1: the data workbook (DataWorkbookPath).
// Paths with the platform's separator; only the workbook's format is looked up here.
QStringList DocumentPaths(const QString& appFolder);

inline constexpr int TemplateDocumentEntry = 0;
inline constexpr int DataWorkbookEntry = 1;
