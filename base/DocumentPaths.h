#pragma once

#include <QString>
#include <QStringList>

// The program folder and the two fixed documents in it.

// The folder of the program's executable, with the platform's separators.
QString AppFolder();

// Entry 0: the template document "套打模板.doc"; entry 1: the data workbook "套打数据.xls".
// Plain concatenations with the platform's separator; nothing is checked here.
QStringList DocumentPaths(const QString& appFolder);

inline constexpr int TemplateDocumentEntry = 0;
inline constexpr int DataWorkbookEntry = 1;
