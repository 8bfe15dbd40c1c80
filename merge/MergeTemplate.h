#pragma once

#include "merge/MergeLayout.h"

#include <QList>
#include <QString>

// What the merge takes from its main document: the page and every text box with its place,
// text and formats. Lengths are in twips, font sizes in points.
namespace office::lo {

struct MergeTextFormat {
    QString fontName; // Western
    QString fontNameAsian;
    QString fontNameComplex;
    double fontSize = 12;
    double fontSizeAsian = 12;
    double fontSizeComplex = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int color = -1;              // 0xRRGGBB, -1 for automatic
    int alignment = 0;           // css::style::ParagraphAdjust: 0 left, 1 right, 2 block, 3 centre
    int lineSpacingMode = 0;     // css::style::LineSpacingMode
    int lineSpacingHeight = 100; // per cent for PROP, 1/100 mm otherwise
};

struct MergeParagraph {
    QString text;
    MergeTextFormat format;
};

struct MergeBox {
    int page = 0; // template page, from 0
    MergeRect rect;
    bool vertical = false;
    QList<MergeParagraph> paragraphs;
    QString fieldName; // the merge field that is the box's whole text; empty for fixed text
};

struct MergeTemplate {
    MergePageFrame page;
    bool landscape = false;
    int pageCount = 1;
    QList<MergeBox> boxes;
};

} // namespace office::lo
