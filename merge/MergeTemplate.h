#pragma once

#include "design/BoxKind.h"
#include "design/TextAlignment.h"
#include "merge/MergeLayout.h"
#include "merge/MergeTemplateContent.h"

#include <QList>
#include <QString>

// What the merge takes from its main document: the page and every text box with its place,
// text and formats. Lengths are in twips, font sizes in points.
namespace merge {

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
    int color = -1; // 0xRRGGBB, -1 for automatic
    TextAlignment alignment = TextAlignment::Left;
    int lineSpacingMode = 0;     // css::style::LineSpacingMode
    int lineSpacingHeight = 100; // per cent for PROP, 1/100 mm otherwise
    // Paragraph indents at the start and end of the lines (twips; negative where a box cut to
    // the page gives its lines back their length).
    int indentStart = 0;
    int indentEnd = 0;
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
    // A photo or code box prints a picture of its value instead of its text.
    BoxKind kind = BoxKind::Text;
};

struct MergeTemplate {
    MergePageFrame page;
    bool landscape = false;
    int pageCount = 1;
    QList<MergeBox> boxes;
    MergeTemplateContent content; // everything else on a one-page template's page
    // A template of several pages that holds more than its boxes (body text, tables, pictures,
    // shapes, header or footer, background): only its boxes are merged.
    bool contentLeftOut = false;
};

} // namespace merge
