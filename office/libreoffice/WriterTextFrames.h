#pragma once

#include "office/WordProcessor.h"

#include <QList>
#include <QString>

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Reference.hxx>

namespace office::lo {

// The text boxes of a Writer document.
//
// Text boxes are page-anchored text frames (com.sun.star.text.TextFrame): AnchorType AT_PAGE on
// AnchorPageNo, HoriOrient/VertOrient NONE relative to the page frame, fixed size, no border, no
// fill, zero border distances, wrap THROUGH (in front of the text), WritingMode2 TB_RL for
// vertical text. Their paragraphs carry the box's font as Western, Asian and complex font name
// and height. Writer keeps frames inside the page, so a box that reaches past a page edge is cut
// to the page around its text's anchor (the start, centre or end of the line, by alignment;
// the right edge of vertical text), which keeps its text where the word processor prints it;
// such a box reads back with its cut geometry. A .doc reloads them anchored to characters with
// page-relative positions; list() reads both kinds, and drawing shapes that hold text as well,
// in draw-page order.
//
// Merge fields. convertToMergeField puts one com.sun.star.text.TextField.Database in place of
// the box's whole text, with the box's font. Its com.sun.star.text.fieldmaster.Database has
//   DataColumnName  = the field name,
//   DataBaseName    = the document setting CurrentDatabaseDataSource,
//   DataTableName   = the document setting CurrentDatabaseCommand,
//   DataCommandType = the document setting CurrentDatabaseCommandType,
// the settings read from com.sun.star.text.DocumentSettings at the time of the call. The mail
// merge's OpenDataSource sets those three settings, so fields converted after it are bound to
// its data source; fields converted before it have an empty DataBaseName and are rebound by the
// merge. list() reports such a box with isField true and the field's shown text.
class WriterTextFrames {
public:
    explicit WriterTextFrames(css::uno::Reference<css::lang::XComponent> document);

    // A new frame on the first page, cut to a page of this size (1/100 mm). The box's lines get
    // the fixed height `lineHeight` (points; 0 keeps single spacing).
    void add(const TextBoxDefinition& box, std::int32_t pageWidth, std::int32_t pageHeight,
             double lineHeight = 0);
    QList<TextBoxInfo> list() const;
    void convertToMergeField(int index, const QString& fieldName);
    // Boxes bound to a page number move on by one page.
    void moveToNextPage();

private:
    css::uno::Reference<css::lang::XComponent> m_document;
};

} // namespace office::lo
