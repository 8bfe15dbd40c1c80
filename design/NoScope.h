#pragma once

#include <QList>
#include <QString>

class SharedRegex;

// The range typed into the designer's range field: items separated by ",", each a box number
// of one or two digits or two such numbers joined by "-" (in either order). Spaces are removed
// and full-width commas "，" read as "," first.
//
// Box number 0 names no box and is dropped, like a number above the box count (so 0-3 means
// boxes 1 to 3). An item with several "-" (2-5-8) is the span from its smallest to its largest
// number.

// The slots (box number - 1) the range names among the boxes in use, distinct and ascending
// ("2,5,8-10" gives 1, 4, 7, 8, 9). Empty when the range is malformed or names no box in use.
// boxCountText is the text of the box-count field at the time of the call.
QList<int> NoScope(SharedRegex& regex, const QString& rangeText, const QString& boxCountText);

// How many boxes a box-count text puts in use for the range: its leading whole number, 0 when
// it has none, at most 20.
int boxesInUse(const QString& boxCountText);

inline const QString RangeRefusedMessage = QStringLiteral("编号范围格式不正确！");

// RangeRefusedMessage and what the range field takes with the boxes in use:
// "编号范围格式不正确！范围应为 1 到 18 的编号，用“,”分隔，连续的编号用“-”连接，例如 2,5,8-15。"
QString rangeRefusal(const QString& boxCountText);
