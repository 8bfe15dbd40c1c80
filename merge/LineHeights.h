#pragma once

#include <QStringView>

#include <optional>

// The fixed line heights that make the office set a box's lines where a word processor puts
// them, whatever the face's own line height. They are worked out from the face's metrics and
// given in ems.
//
// The office puts the baseline of a line with a fixed height at four fifths of that height
// (measured), and keeps the glyphs whole when the face's own ascent is taller.
namespace merge::LineHeights {

inline constexpr double FixedLineAscent = 0.8;

// A Windows face that designs name, as a single-spaced Word line sets it, and the free face
// that stands in for it here. All in ems above the baseline:
// - lineAscent: the line's top (the face's Windows ascent, where Word puts the line top);
// - emAscent: the top of the face's ideographic em box (its OS/2 typographic ascender);
// - standInEmAscent: the top of the stand-in face's em box (its OS/2 typographic ascender).
// The sources of the Windows figures are listed in docs/ARCHITECTURE.md ("Where text stands").
struct NamedFace {
    const char16_t* name;
    double lineAscent;
    double emAscent;
    double standInEmAscent;
};

// The Chinese faces of the GB 2312 era fill their line with the em box: 0.859 em above the
// baseline, 0.141 em below.
inline constexpr double GbFaceAscent = 0.859;
// Noto CJK and LXGW WenKai: 880/1000; AR PL UKai: 900/1024.
inline constexpr double NotoEmAscent = 0.88;
inline constexpr double UKaiEmAscent = 900.0 / 1024;

inline constexpr NamedFace NamedFaces[] = {
    {u"宋体", GbFaceAscent, GbFaceAscent, NotoEmAscent},
    {u"黑体", GbFaceAscent, GbFaceAscent, NotoEmAscent},
    {u"楷体", GbFaceAscent, GbFaceAscent, UKaiEmAscent},
    {u"楷体_GB2312", GbFaceAscent, GbFaceAscent, UKaiEmAscent},
    {u"隶书", GbFaceAscent, GbFaceAscent, UKaiEmAscent},
    {u"华文行楷", GbFaceAscent, GbFaceAscent, NotoEmAscent},
    {u"方正魏碑简体", GbFaceAscent, GbFaceAscent, UKaiEmAscent},
    // Microsoft YaHei: 2167/2048 Windows ascent (a 1.32 em line), em box 0.88 em up.
    {u"微软雅黑", 2167.0 / 2048, 0.88, NotoEmAscent},
    // Times New Roman and Liberation Serif (made to its metrics): ascent 1825/2048, typographic
    // ascender 1420/2048.
    {u"Times New Roman", 1825.0 / 2048, 1420.0 / 2048, 1420.0 / 2048},
};

inline std::optional<NamedFace> namedFace(QStringView name) {
    for (const NamedFace& face : NamedFaces)
        if (name == QStringView(face.name))
            return face;
    return std::nullopt;
}

// A horizontal line. For a face a design names, the stand-in's em box stands where the named
// face's em box lies in a single-spaced Word line: the baseline lies
// lineAscent - emAscent + standInEmAscent below the line's top. For any other face, the face's
// own line (ascent over descent) scaled to one em: the baseline stands
// ascent / (ascent + descent) em below the line's top, as in a face whose lines are one em tall.
inline double horizontalEms(QStringView name, double ascent, double descent) {
    if (const std::optional<NamedFace> face = namedFace(name))
        return (face->lineAscent - face->emAscent + face->standInEmAscent) / FixedLineAscent;
    const double line = ascent + descent;
    return line > 0 ? ascent / line / FixedLineAscent : 1.0;
}

// A vertical line is as wide as its line height, its ascent on the outer (right) side, and the
// office centres an upright glyph between the face's ascent and descent. The glyph stands half
// an em inside the line's outer edge, as in an em-wide column, when
// 0.8 h - (ascent - descent) / 2 = 1/2.
constexpr double verticalEms(double ascent, double descent) {
    return (0.5 + (ascent - descent) / 2) / FixedLineAscent;
}

} // namespace merge::LineHeights
