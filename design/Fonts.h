#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The fonts offered in the designer's font list, in list order.
QStringList DesignFontNames();
// The list entry the font box shows when the designer opens ("楷体").
inline constexpr int InitialFontIndex = 3;

// The Chinese font-size names (字号) of the size list, in list order, with their points.
struct FontSizeName {
    const char16_t* name;
    const char16_t* points;
};
inline constexpr std::array<FontSizeName, 8> FontSizeNames{{
    {u"二号", u"22"},
    {u"小二", u"18"},
    {u"三号", u"16"},
    {u"小三", u"15"},
    {u"四号", u"14"},
    {u"小四", u"12"},
    {u"五号", u"10.5"},
    {u"小五", u"9"},
}};
// The list entry the size box shows when the designer opens ("四号").
inline constexpr int InitialFontSizeIndex = 4;

// The names of FontSizeNames in list order, for filling the size list.
QStringList FontSizeNameList();

// The font sizes the word processor takes, in points.
inline constexpr double SmallestFontSize = 1;
inline constexpr double LargestFontSize = 1638;

// How a clerk names a size in points ("16" or "16.0"): its Chinese name where the size list has
// one ("三号"), otherwise the points with 磅 ("14.25磅").
QString fontSizeCaption(const QString& pointsText);

// The points of a size name, compared exactly (spaces and character width count); any other text,
// a plain number included, comes back unchanged.
QString NameToNum(const QString& text);
