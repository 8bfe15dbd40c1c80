/*
 * Reads a Writer document into a merge::MergeTemplate. The first page's style gives the
 * orientation, the page frame in twips and the header, body and footer bands. Each text frame on
 * the draw page becomes a MergeBox holding its paragraphs, the format of each paragraph's first
 * character, its page and, when its only paragraph is a lone database field, that field's name.
 * Box kinds from BoxKindProperty are matched against each frame's raw position, size and text.
 * Last, a flat ODF copy of the document becomes the content repeated on merged pages for a
 * one-page template; for longer templates only whether that content is non-empty is kept.
 */
#include "office/libreoffice/MergeTemplateReader.h"

#include "base/OfficeUnits.h"
#include "base/PrivateTempFolder.h"
#include "office/libreoffice/BoxKindProperty.h"
#include "office/libreoffice/UnoProperty.h"
#include "office/libreoffice/UnoStrings.h"
#include "office/libreoffice/WriterAlignment.h"
#include "office/libreoffice/WriterFontFormat.h"
#include "office/libreoffice/WriterPageStyle.h"
#include "office/libreoffice/WriterParts.h"

#include <QFile>
#include <QTemporaryDir>

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontUnderline.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/LineSpacing.hpp>
#include <com/sun/star/text/WritingMode2.hpp>
#include <com/sun/star/text/XDependentTextField.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextField.hpp>
#include <com/sun/star/text/XTextFrame.hpp>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace office::lo {
namespace {

// The template page (from 0) a frame stands on.
int framePage(const Reference<lang::XComponent>& document,
              const Reference<beans::XPropertySet>& frame) {
    // Clamps to 1 before subtracting, so anchorPageOf's 3 gives page 2, and 1, 0 or a negative
    // value all give page 0.
    return std::max(1, anchorPageOf(document, frame)) - 1;
}

// Paragraph-level values (alignment, line spacing, indents) come from the paragraph, and font
// values come from characters, which readFrame passes as a cursor over a single character.
merge::MergeTextFormat readFormat(const Reference<beans::XPropertySet>& paragraph,
                                  const Reference<beans::XPropertySet>& characters) {
    merge::MergeTextFormat f;
    const WriterFontFormat font = WriterFontFormat::read(characters);
    f.fontName = toQString(font.name);
    f.fontNameAsian = toQString(font.nameAsian);
    f.fontNameComplex = toQString(font.nameComplex);
    f.fontSize = font.height;
    f.fontSizeAsian = font.heightAsian;
    f.fontSizeComplex = font.heightComplex;
    // Any weight above normal, such as semibold, counts as bold.
    f.bold = get<float>(characters, "CharWeight") > awt::FontWeight::NORMAL;
    f.italic = get<awt::FontSlant>(characters, "CharPosture") != awt::FontSlant_NONE;
    f.underline = get<sal_Int16>(characters, "CharUnderline") != awt::FontUnderline::NONE;
    f.color = get<sal_Int32>(characters, "CharColor");
    // Every negative colour collapses to -1, so consumers test one value instead of any negative
    // number.
    if (f.color < 0)
        f.color = -1;
    f.alignment = alignmentOfParagraphAdjust(get<sal_Int16>(paragraph, "ParaAdjust"));
    const auto spacing = get<style::LineSpacing>(paragraph, "ParaLineSpacing");
    f.lineSpacingMode = spacing.Mode;
    f.lineSpacingHeight = spacing.Height;
    f.indentStart = toTwips(get<sal_Int32>(paragraph, "ParaLeftMargin"));
    f.indentEnd = toTwips(get<sal_Int32>(paragraph, "ParaRightMargin"));
    return f;
}

// The field name when the paragraph is one database field and nothing else.
QString databaseFieldOnly(const Reference<container::XEnumerationAccess>& paragraph) {
    // Walks the paragraph's text portions and counts database fields and any other visible content
    // separately.
    Reference<container::XEnumeration> portions = paragraph->createEnumeration();
    QString name;
    int fields = 0;
    bool otherText = false;
    while (portions->hasMoreElements()) {
        Reference<beans::XPropertySet> portion(portions->nextElement(), UNO_QUERY);
        if (!portion.is())
            continue;
        const rtl::OUString type = get<rtl::OUString>(portion, "TextPortionType");
        if (type == "TextField") {
            Reference<text::XDependentTextField> field(portion->getPropertyValue("TextField"),
                                                       UNO_QUERY);
            // Only database fields count as fields; any other field type, such as a page number,
            // counts as other text.
            if (field.is() && supportsService(field, "com.sun.star.text.TextField.Database")) {
                ++fields;
                name = toQString(get<rtl::OUString>(field->getTextFieldMaster(), "DataColumnName"));
                // Skips the otherText flag below, so the field itself never disqualifies the
                // paragraph.
                continue;
            }
            otherText = true;
        } else if (type == "Text") {
            // Empty text portions do not count. Portions of other types, such as bookmarks, are
            // ignored entirely.
            if (!Reference<text::XTextRange>(portion, UNO_QUERY_THROW)->getString().isEmpty())
                otherText = true;
        }
    }
    // "Dear «Name»" has a non-empty text portion, and «First»«Last» has two fields; both give an
    // empty string.
    return fields == 1 && !otherText ? name : QString();
}

merge::MergeBox readFrame(const Reference<lang::XComponent>& document,
                          const Reference<beans::XPropertySet>& frame) {
    merge::MergeBox box;
    box.page = framePage(document, frame);
    box.rect = merge::MergeRect{toTwips(get<sal_Int32>(frame, "HoriOrientPosition")),
                                toTwips(get<sal_Int32>(frame, "VertOrientPosition")),
                                toTwips(get<sal_Int32>(frame, "Width")),
                                toTwips(get<sal_Int32>(frame, "Height"))};
    // Only top-to-bottom, right-to-left text is treated as vertical; every other writing mode
    // counts as horizontal.
    box.vertical = get<sal_Int16>(frame, "WritingMode") == text::WritingMode2::TB_RL;

    Reference<text::XText> text = Reference<text::XTextFrame>(frame, UNO_QUERY_THROW)->getText();
    Reference<container::XEnumeration> paragraphs =
        Reference<container::XEnumerationAccess>(text, UNO_QUERY_THROW)->createEnumeration();
    int fieldParagraphs = 0;
    while (paragraphs->hasMoreElements()) {
        Reference<beans::XPropertySet> paragraph(paragraphs->nextElement(), UNO_QUERY);
        // Skips enumerated elements that are not paragraphs, such as tables.
        if (!paragraph.is() || !supportsService(paragraph, "com.sun.star.text.Paragraph"))
            continue;
        merge::MergeParagraph out;
        Reference<text::XTextRange> range(paragraph, UNO_QUERY_THROW);
        out.text = toQString(range->getString());
        // The format of the paragraph's first character, as the box shows it.
        Reference<text::XTextCursor> cursor = text->createTextCursorByRange(range->getStart());
        // Selects the first character. An empty paragraph gets a zero-width cursor at its start,
        // which still carries the formatting that typed text would take.
        cursor->goRight(out.text.isEmpty() ? 0 : 1, true);
        out.format = readFormat(paragraph, Reference<beans::XPropertySet>(cursor, UNO_QUERY_THROW));
        const QString field =
            databaseFieldOnly(Reference<container::XEnumerationAccess>(paragraph, UNO_QUERY_THROW));
        if (!field.isEmpty()) {
            // Keeps the last field found; the check after the loop decides whether it stands.
            box.fieldName = field;
            ++fieldParagraphs;
        }
        box.paragraphs.append(out);
    }
    // A box is a field box only with exactly one paragraph that is field-only. Two field-only
    // paragraphs give fieldParagraphs 2, and a field paragraph plus a blank one gives size 2; both
    // clear the name.
    if (fieldParagraphs != 1 || box.paragraphs.size() != 1)
        box.fieldName.clear();
    // A frame with no paragraphs still gets one default paragraph, so every box has at least one.
    if (box.paragraphs.isEmpty())
        box.paragraphs.append(merge::MergeParagraph{});
    return box;
}

// The document as flat OpenDocument text, stored as a copy (the document itself is unchanged).
QByteArray flatOdf(const Reference<lang::XComponent>& document) {
    // The QTemporaryDir is removed when the function returns, so the exported file exists only
    // while it is read back.
    QTemporaryDir folder(PrivateTempFolder::path() + QStringLiteral("/XXXXXX"));
    // An empty private folder path would turn the pattern into "/XXXXXX" at the filesystem root,
    // so it yields no content instead.
    if (PrivateTempFolder::path().isEmpty() || !folder.isValid())
        return {};
    const QString path = folder.filePath(QStringLiteral("template.fodt"));
    uno::Sequence<beans::PropertyValue> args(1);
    args[0] = property("FilterName", Any(rtl::OUString("OpenDocument Text Flat XML")));
    Reference<frame::XStorable>(document, UNO_QUERY_THROW)->storeToURL(fileUrl(path), args);
    QFile file(path);
    // An unreadable export gives an empty array, the same as a failed folder.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

merge::MergeTemplate MergeTemplateReader::read(const Reference<lang::XComponent>& document) {
    merge::MergeTemplate result;
    // All page geometry comes from the first page's style, even in a template of several pages.
    const WriterPageStyle pageStyle = WriterPageStyle::ofFirstPage(document);
    result.landscape = pageStyle.isLandscape();
    result.page = pageStyle.frameInTwips();
    // At least 1, so pageCount - 1 used in the clamp below is never negative.
    result.pageCount = std::max(1, pageCountOf(document));
    // What else the page holds comes onto every merged page; a template of several pages keeps
    // only its boxes, and says so when it holds more.
    merge::MergeTemplateGeometry geometry;
    QSet<QString> boxNames;
    geometry.page = result.page;
    geometry.pageStyle = pageStyle.name();
    geometry.headerTop = result.page.topMargin;
    // For example, a top margin of 1440 and a header of 360 (both as twips) give a bodyTop of
    // 1800.
    geometry.bodyTop = result.page.topMargin + toTwips(pageStyle.headerHeight());
    geometry.bodyBottom =
        result.page.height - result.page.bottomMargin - toTwips(pageStyle.footerHeight());
    // Without a footer, footerTop keeps its default. With page height 16838, bottom margin 1440,
    // footer 600 and spacing 200 (all as twips), footerTop is 14998, which is 200 below
    // bodyBottom.
    if (pageStyle.footerHeight() > 0)
        geometry.footerTop = result.page.height - result.page.bottomMargin -
                             toTwips(pageStyle.footerHeight()) +
                             toTwips(pageStyle.footerBodyDistance());

    // With no kinds stored, no matching is done and every box keeps its default kind.
    const QList<merge::BoxKindEntry> kinds = BoxKindProperty::read(document);
    const Reference<container::XIndexAccess> shapes = drawPageOf(document);
    const sal_Int32 count = shapes->getCount();
    for (sal_Int32 i = 0; i < count; ++i) {
        Reference<beans::XPropertySet> shape(shapes->getByIndex(i), UNO_QUERY);
        // Only text frames become boxes; other shapes are skipped and their names are not
        // collected.
        if (!shape.is() || !supportsService(shape, "com.sun.star.text.TextFrame"))
            continue;
        merge::MergeBox box = readFrame(document, shape);
        if (!kinds.isEmpty()) {
            QStringList lines;
            for (const merge::MergeParagraph& paragraph : box.paragraphs)
                lines << paragraph.text;
            // This rect is in the frame's own property units, not the twips of box.rect, and it is
            // matched with the lines joined by newlines.
            const merge::MergeRect placed{get<sal_Int32>(shape, "HoriOrientPosition"),
                                          get<sal_Int32>(shape, "VertOrientPosition"),
                                          get<sal_Int32>(shape, "Width"),
                                          get<sal_Int32>(shape, "Height")};
            box.kind = merge::BoxKindList::kindOf(kinds, placed, lines.join(u'\n'));
        }
        // Example: a frame anchored on page 5 of a template counted as 3 pages ends up on page 2.
        box.page = std::min(box.page, result.pageCount - 1);
        result.boxes.append(box);
        const Reference<container::XNamed> named(shape, UNO_QUERY);
        // Unnamed shapes add no entry to boxNames.
        if (named.is())
            boxNames.insert(toQString(named->getName()));
    }
    geometry.boxNames = boxNames;
    // Both branches build the content the same way, so contentLeftOut is true only if the
    // single-page path would have produced something.
    if (result.pageCount == 1)
        result.content = merge::MergeTemplateContent(flatOdf(document), geometry);
    else
        result.contentLeftOut = !merge::MergeTemplateContent(flatOdf(document), geometry).isEmpty();
    return result;
}

} // namespace office::lo
