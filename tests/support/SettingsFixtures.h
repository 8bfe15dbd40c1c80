#pragma once

#include <QString>
#include <QStringList>

// Settings files as the designer and the Windows program write them, for tests that start from
// one: GB18030, CR LF after every line. False when the file could not be written whole.
bool writeSettingsFile(const QString& path, const QStringList& lines);

// A settings file's text as the program reads it; empty when the file cannot be read.
QString readSettingsFile(const QString& path);

// One box line of a settings file: the box at (left, top) twips, 1095 x 405, in 楷体_GB2312 at
// 14.25 pt, with its text and alignment.
QString settingsBoxLine(int left, int top, const QString& text, int alignment = 2);
