/*
 * Creates, lists and edits text boxes in a Writer document through its draw page. add builds a
 * page-anchored TextFrame, cuts it to the page, inserts it at the start of the body, and types the
 * box's text with paragraph and font formatting. list walks the draw page's text frames and
 * text-bearing shapes in index order and reads each one's page, position, size and content.
 * convertToMergeField replaces a box's whole text with a database field bound to the document's
 * current data-source settings. moveToNextPage shifts every page-bound object by one page. Boxes
 * are addressed by their position among textBoxObjects, so an index from list matches
 * convertToMergeField only while the draw page is unchanged between the calls.
 */
#include "office/libreoffice/WriterTextFrames.h"

#include "base/Failure.h"
#include "base/OfficeUnits.h"
#include "merge/PageCut.h"
#include "office/libreoffice/BoxKindProperty.h"
#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/UnoProperty.h"
#include "office/libreoffice/UnoStrings.h"
#include "office/libreoffice/WriterAlignment.h"
#include "office/libreoffice/WriterFontFormat.h"
#include "office/libreoffice/WriterParts.h"

#include <QStringList>

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/drawing/FillStyle.hpp>
#include <com/sun/star/drawing/TextVerticalAdjust.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/style/LineSpacing.hpp>
#include <com/sun/star/style/LineSpacingMode.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/table/BorderLine2.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/HoriOrientation.hpp>
#include <com/sun/star/text/RelOrientation.hpp>
#include <com/sun/star/text/SizeType.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/VertOrientation.hpp>
#include <com/sun/star/text/WrapTextMode.hpp>
#include <com/sun/star/text/WritingMode2.hpp>
#include <com/sun/star/text/XDependentTextField.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextField.hpp>
#include <com/sun/star/text/XTextFrame.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>

#include <vector>

namespace office::lo {

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// Maps an alignment to the point of a line that stays fixed when a box is cut to the page: a
// centred line keeps its centre and a right-aligned line keeps its end. Left and justified fall
// through to Start.
merge::TextAnchor anchorOf(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Centre:
        return merge::TextAnchor::Centre;
    case TextAlignment::Right:
        return merge::TextAnchor::End;
    case TextAlignment::Left:
    case TextAlignment::Justified:
        break;
    }
    return merge::TextAnchor::Start;
}

// The objects of the draw page that hold text: text frames and drawing shapes with text.
std::vector<Reference<beans::XPropertySet>>
textBoxObjects(const Reference<lang::XComponent>& document) {
    std::vector<Reference<beans::XPropertySet>> boxes;
    Reference<container::XIndexAccess> page = drawPageOf(document);
    const sal_Int32 count = page->getCount();
    for (sal_Int32 i = 0; i < count; ++i) {
        Reference<uno::XInterface> shape(page->getByIndex(i), UNO_QUERY);
        // A text frame always counts. A drawing shape counts only if it offers XText and supports
        // the drawing Text service, so shapes without text are left out.
        const bool frame = Reference<text::XTextFrame>(shape, UNO_QUERY).is();
        const bool textShape = !frame && Reference<text::XText>(shape, UNO_QUERY).is() &&
                               supportsService(shape, "com.sun.star.drawing.Text");
        if (frame || textShape)
            boxes.push_back(Reference<beans::XPropertySet>(shape, UNO_QUERY_THROW));
    }
    return boxes;
}

Reference<text::XText> boxText(const Reference<beans::XPropertySet>& box) {
    // A frame keeps its text in a separate XText object, while a drawing shape is its own XText.
    if (Reference<text::XTextFrame> frame{box, UNO_QUERY}; frame.is())
        return frame->getText();
    return Reference<text::XText>(box, UNO_QUERY_THROW);
}

Reference<beans::XPropertySet> boxAt(const Reference<lang::XComponent>& document, int index) {
    const auto boxes = textBoxObjects(document);
    // Indexes count only text-bearing objects, so index 0 is the first text box in draw-page
    // order, not the first draw-page object. A negative index or one past the end raises
    // SubscriptOutOfRange.
    if (index < 0 || size_t(index) >= boxes.size())
        throw Failure::of(FailureNumber::SubscriptOutOfRange);
    return boxes[size_t(index)];
}

// text holds the box's paragraphs joined by CR. isField is true only for a box whose whole content
// is one database field.
struct BoxContent {
    QString text;
    bool isField = false;
};

// The text of a box, paragraphs separated by CR; whether it is one merge field and nothing else.
BoxContent readBoxContent(const Reference<text::XText>& boxTextObject) {
    BoxContent content;
    QStringList paragraphs;
    int fields = 0;
    bool otherText = false;
    Reference<container::XEnumerationAccess> access(boxTextObject, UNO_QUERY_THROW);
    Reference<container::XEnumeration> paragraphEnum = access->createEnumeration();
    while (paragraphEnum->hasMoreElements()) {
        Reference<container::XEnumerationAccess> paragraph(paragraphEnum->nextElement(), UNO_QUERY);
        if (!paragraph.is())
            continue; // a table inside a box
        QString line;
        Reference<container::XEnumeration> portions = paragraph->createEnumeration();
        while (portions->hasMoreElements()) {
            Reference<text::XTextRange> portion(portions->nextElement(), UNO_QUERY_THROW);
            Reference<beans::XPropertySet> portionProps(portion, UNO_QUERY_THROW);
            const auto type = toQString(get<rtl::OUString>(portionProps, "TextPortionType"));
            const QString portionText = toQString(portion->getString());
            // A database field counts toward fields, and any other kind of field counts as other
            // text. In both cases the field's shown string is still appended to the line.
            if (type == QLatin1String("TextField")) {
                Reference<uno::XInterface> field(portionProps->getPropertyValue("TextField"),
                                                 UNO_QUERY);
                if (supportsService(field, "com.sun.star.text.TextField.Database"))
                    ++fields;
                else
                    otherText = true;
            } else if (!portionText.isEmpty()) {
                // Portions with an empty string leave otherText unchanged, so they do not stop a
                // box from reading as a field.
                otherText = true;
            }
            line += portionText;
        }
        paragraphs << line;
    }
    content.text = paragraphs.join(QLatin1Char('\r'));
    // Worked case: one paragraph holding one database-field portion gives fields 1, otherText
    // false and one paragraph, so isField is true. The same field followed by an empty second
    // paragraph fails the size test, and two fields fail the count.
    content.isField = fields == 1 && !otherText && paragraphs.size() == 1;
    return content;
}

// Single line spacing (or the fixed line height given, in points), the alignment, no indents
// and no spacing; the line height does not snap to a document grid. (Writer has no automatic
// right indent, so there is nothing to switch off.)
void applyParagraphFormat(const Reference<beans::XPropertySet>& target, TextAlignment alignment,
                          double fixedLineHeight = 0) {
    style::LineSpacing spacing;
    // PROP with Height 100 means 100 percent proportional spacing. A positive fixedLineHeight
    // switches the mode to FIX, with the height converted from points to 1/100 mm and narrowed to
    // sal_Int16.
    spacing.Mode = style::LineSpacingMode::PROP;
    spacing.Height = 100;
    if (fixedLineHeight > 0) {
        spacing.Mode = style::LineSpacingMode::FIX;
        spacing.Height = sal_Int16(toHundredthsMm(fixedLineHeight));
    }
    set(target, "ParaLineSpacing", Any(spacing));
    set(target, "ParaAdjust", Any(sal_Int16(paragraphAdjustOf(alignment))));
    set(target, "ParaLeftMargin", Any(sal_Int32(0)));
    set(target, "ParaRightMargin", Any(sal_Int32(0)));
    set(target, "ParaFirstLineIndent", Any(sal_Int32(0)));
    set(target, "ParaTopMargin", Any(sal_Int32(0)));
    set(target, "ParaBottomMargin", Any(sal_Int32(0)));
    setIfPresent(target, "SnapToGrid", Any(false));
}

// Applies to every paragraph of a text, so that the paragraph marks carry the format too.
template <class Apply>
void forEachParagraph(const Reference<text::XText>& textObject, Apply&& apply) {
    Reference<container::XEnumerationAccess> access(textObject, UNO_QUERY_THROW);
    Reference<container::XEnumeration> paragraphs = access->createEnumeration();
    while (paragraphs->hasMoreElements()) {
        Reference<beans::XPropertySet> paragraph(paragraphs->nextElement(), UNO_QUERY);
        // Only elements that support the Paragraph service reach apply; tables and elements
        // without a property set are skipped.
        if (paragraph.is() && supportsService(paragraph, "com.sun.star.text.Paragraph"))
            apply(paragraph);
    }
}

Reference<beans::XPropertySet> wholeText(const Reference<text::XText>& textObject) {
    // The cursor spans the text from start to end, so properties set on it format every character
    // at once.
    Reference<text::XTextCursor> cursor = textObject->createTextCursor();
    cursor->gotoStart(false);
    cursor->gotoEnd(true);
    return Reference<beans::XPropertySet>(cursor, UNO_QUERY_THROW);
}

// Reads one property from a newly created DocumentSettings object. When number is given, the value
// is extracted into *number and an empty string is returned; otherwise the value is extracted as a
// string. A failed extraction leaves the target unchanged, so *number keeps its prior value and
// the returned string stays empty.
rtl::OUString documentSetting(const Reference<lang::XComponent>& document, const char* name,
                              sal_Int32* number = nullptr) {
    Reference<beans::XPropertySet> settings(
        createDocumentInstance(document, "com.sun.star.text.DocumentSettings"), UNO_QUERY_THROW);
    const Any value = settings->getPropertyValue(rtl::OUString::createFromAscii(name));
    if (number) {
        value >>= *number;
        return {};
    }
    rtl::OUString textValue;
    value >>= textValue;
    return textValue;
}

} // namespace

WriterTextFrames::WriterTextFrames(Reference<lang::XComponent> document)
    : m_document(std::move(document)) {}

void WriterTextFrames::add(const TextBoxDefinition& box, std::int32_t pageWidth,
                           std::int32_t pageHeight, double lineHeight) {
    const Reference<lang::XComponent>& document = m_document;
    Reference<text::XTextContent> frameContent(
        createDocumentInstance(document, "com.sun.star.text.TextFrame"), UNO_QUERY_THROW);
    Reference<beans::XPropertySet> frame(frameContent, UNO_QUERY_THROW);

    // All geometry is converted to 1/100 mm before cutting, so it shares its unit with pageWidth
    // and pageHeight.
    sal_Int32 left = toHundredthsMm(box.left);
    sal_Int32 top = toHundredthsMm(box.top);
    sal_Int32 width = toHundredthsMm(box.width);
    sal_Int32 height = toHundredthsMm(box.height);
    const bool vertical = box.orientation == TextOrientation::Vertical;
    // Horizontal lines start at the top; vertical columns start at the right edge and the
    // alignment runs down the column.
    merge::cutToPage(left, width, pageWidth,
                     vertical ? merge::TextAnchor::End : anchorOf(box.alignment));
    // For vertical text the alignment drives the vertical cut, because alignment runs down the
    // column. Horizontal text is cut from Start so that its top line stays put.
    merge::cutToPage(top, height, pageHeight,
                     vertical ? anchorOf(box.alignment) : merge::TextAnchor::Start);

    set(frame, "AnchorType", Any(text::TextContentAnchorType_AT_PAGE));
    set(frame, "AnchorPageNo", Any(sal_Int16(1)));
    set(frame, "HoriOrient", Any(text::HoriOrientation::NONE));
    set(frame, "HoriOrientRelation", Any(text::RelOrientation::PAGE_FRAME));
    set(frame, "HoriOrientPosition", Any(left));
    set(frame, "VertOrient", Any(text::VertOrientation::NONE));
    set(frame, "VertOrientRelation", Any(text::RelOrientation::PAGE_FRAME));
    set(frame, "VertOrientPosition", Any(top));
    set(frame, "SizeType", Any(text::SizeType::FIX));
    setIfPresent(frame, "WidthType", Any(text::SizeType::FIX));
    set(frame, "Width", Any(width));
    set(frame, "Height", Any(height));

    // A default-constructed BorderLine2 has zero widths, so every side is set to draw no line.
    const table::BorderLine2 noLine;
    for (const char* side : {"LeftBorder", "RightBorder", "TopBorder", "BottomBorder"})
        set(frame, side, Any(noLine));
    // Both the border distances and the frame's outer margins are zeroed, so the frame adds no
    // padding around its text.
    for (const char* distance :
         {"LeftBorderDistance", "RightBorderDistance", "TopBorderDistance", "BottomBorderDistance",
          "LeftMargin", "RightMargin", "TopMargin", "BottomMargin"})
        set(frame, distance, Any(sal_Int32(0)));
    setIfPresent(frame, "FillStyle", Any(drawing::FillStyle_NONE));
    set(frame, "BackTransparent", Any(true));
    set(frame, "Surround", Any(text::WrapTextMode_THROUGH));
    set(frame, "Opaque", Any(true));
    setIfPresent(frame, "TextVerticalAdjust", Any(drawing::TextVerticalAdjust_TOP));
    set(frame, "WritingMode",
        Any(vertical ? text::WritingMode2::TB_RL : text::WritingMode2::LR_TB));

    Reference<text::XText> body = bodyText(document);
    // The frame is inserted at the body's start. Because it is anchored AT_PAGE on page 1, where
    // it stands comes from the orientation properties set above, not from this insertion point.
    body->insertTextContent(body->getStart(), frameContent, false);
    // Only kinds other than Text are recorded through BoxKindProperty, with the cut rectangle in
    // 1/100 mm and the box's own text.
    if (box.kind != BoxKind::Text)
        BoxKindProperty::add(
            document,
            merge::BoxKindEntry{box.kind, merge::MergeRect{left, top, width, height}, box.text});

    Reference<text::XText> frameText =
        Reference<text::XTextFrame>(frame, UNO_QUERY_THROW)->getText();
    const WriterFontFormat font = WriterFontFormat::of(box.fontName, box.fontSize);
    Reference<text::XTextCursor> cursor = frameText->createTextCursor();
    Reference<beans::XPropertySet> cursorProps(cursor, UNO_QUERY_THROW);
    // Formatting the cursor of the still-empty frame lets the typed text inherit it. The same
    // format is applied again after typing, to the whole text and to each paragraph, so that every
    // paragraph mark carries it as well.
    applyParagraphFormat(cursorProps, box.alignment, lineHeight);
    font.apply(cursorProps);

    // Line breaks in a box's text start new paragraphs, as typing them would.
    QString typed = box.text;
    // CRLF is replaced before lone LF, so "a\r\nb" becomes "a\rb" and splits into two lines, not
    // into two lines with an empty one between.
    typed.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    typed.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QStringList lines = typed.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A paragraph break goes before every line except the first. For example, "a\r\rb" gives
        // three lines and two breaks, and the empty middle line becomes a paragraph with no string
        // inserted.
        if (i > 0)
            frameText->insertControlCharacter(asRange(cursor),
                                              text::ControlCharacter::PARAGRAPH_BREAK, false);
        if (!lines[i].isEmpty())
            frameText->insertString(asRange(cursor), toOUString(lines[i]), false);
    }

    const Reference<beans::XPropertySet> all = wholeText(frameText);
    applyParagraphFormat(all, box.alignment, lineHeight);
    font.apply(all);
    forEachParagraph(
        frameText, [&](const Reference<beans::XPropertySet>& paragraph) { font.apply(paragraph); });
}

QList<TextBoxInfo> WriterTextFrames::list() const {
    const Reference<lang::XComponent>& document = m_document;
    QList<TextBoxInfo> boxes;
    for (const Reference<beans::XPropertySet>& object : textBoxObjects(document)) {
        TextBoxInfo info;
        info.page = anchorPageOf(document, object);
        info.left = toPoints(get<sal_Int32>(object, "HoriOrientPosition"));
        info.top = toPoints(get<sal_Int32>(object, "VertOrientPosition"));
        // Only objects offering XShape report a size; for any other object, width and height stay
        // at TextBoxInfo's defaults.
        if (Reference<drawing::XShape> shape{object, UNO_QUERY}; shape.is()) {
            const css::awt::Size size = shape->getSize();
            info.width = toPoints(size.Width);
            info.height = toPoints(size.Height);
        }
        const BoxContent content = readBoxContent(boxText(object));
        info.text = content.text;
        info.isField = content.isField;
        boxes.append(info);
    }
    return boxes;
}

void WriterTextFrames::convertToMergeField(int index, const QString& fieldName) {
    const Reference<lang::XComponent>& document = m_document;
    Reference<text::XText> textObject = boxText(boxAt(document, index));

    Reference<text::XTextCursor> first = textObject->createTextCursor();
    first->gotoStart(false);
    // The font is read from a selection of the first character, so the field takes on the look of
    // the box's first character.
    first->goRight(1, true);
    const WriterFontFormat font =
        WriterFontFormat::read(Reference<beans::XPropertySet>(first, UNO_QUERY_THROW));

    // commandType starts at 0 and stays 0 if the setting does not extract as an integer.
    sal_Int32 commandType = 0;
    const rtl::OUString dataSource = documentSetting(document, "CurrentDatabaseDataSource");
    const rtl::OUString command = documentSetting(document, "CurrentDatabaseCommand");
    documentSetting(document, "CurrentDatabaseCommandType", &commandType);

    Reference<beans::XPropertySet> master(
        createDocumentInstance(document, "com.sun.star.text.fieldmaster.Database"),
        UNO_QUERY_THROW);
    set(master, "DataBaseName", Any(dataSource));
    set(master, "DataTableName", Any(command));
    set(master, "DataCommandType", Any(commandType));
    set(master, "DataColumnName", Any(toOUString(fieldName)));

    Reference<text::XDependentTextField> field(
        createDocumentInstance(document, "com.sun.star.text.TextField.Database"), UNO_QUERY_THROW);
    // The field is bound to its master before it is inserted into the text.
    field->attachTextFieldMaster(master);

    Reference<text::XTextCursor> all = textObject->createTextCursor();
    all->gotoStart(false);
    all->gotoEnd(true);
    // With absorb set to true, the field replaces everything the cursor spans, so several
    // paragraphs collapse into the one that holds the field.
    textObject->insertTextContent(asRange(all), Reference<text::XTextContent>(field.get()), true);

    const Reference<beans::XPropertySet> whole = wholeText(textObject);
    // The first character's font is applied to the whole text and to each paragraph, so both the
    // field and the paragraph mark carry it.
    font.apply(whole);
    forEachParagraph(textObject, [&](const Reference<beans::XPropertySet>& paragraph) {
        font.apply(paragraph);
    });
}

void WriterTextFrames::moveToNextPage() {
    Reference<container::XIndexAccess> drawPage = drawPageOf(m_document);
    // Every draw-page object is visited, not only text boxes, so any page-anchored frame or shape
    // moves on. Objects anchored to text are left where they are. The incremented page number is
    // narrowed to sal_Int16.
    for (sal_Int32 i = 0, n = drawPage->getCount(); i < n; ++i) {
        Reference<beans::XPropertySet> shape(drawPage->getByIndex(i), UNO_QUERY);
        if (shape.is() && get<text::TextContentAnchorType>(shape, "AnchorType") ==
                              text::TextContentAnchorType_AT_PAGE)
            set(shape, "AnchorPageNo", Any(sal_Int16(get<sal_Int16>(shape, "AnchorPageNo") + 1)));
    }
}

} // namespace office::lo
