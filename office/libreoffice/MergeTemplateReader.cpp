#include "office/libreoffice/MergeTemplateReader.h"

#include "base/OfficeUnits.h"
#include "base/PrivateTempFolder.h"
#include "office/libreoffice/UnoProperty.h"
#include "office/libreoffice/UnoStrings.h"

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
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/LineSpacing.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/WritingMode2.hpp>
#include <com/sun/star/text/XDependentTextField.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextField.hpp>
#include <com/sun/star/text/XTextFrame.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace office::lo {
namespace {

Reference<beans::XPropertySet> firstPageStyle(const Reference<lang::XComponent>& document,
                                              rtl::OUString& name) {
    Reference<text::XTextDocument> textDocument(document, UNO_QUERY_THROW);
    Reference<container::XEnumerationAccess> paragraphs(textDocument->getText(), UNO_QUERY_THROW);
    Reference<beans::XPropertySet> first(paragraphs->createEnumeration()->nextElement(),
                                         UNO_QUERY_THROW);
    name = get<rtl::OUString>(first, "PageStyleName");
    Reference<style::XStyleFamiliesSupplier> supplier(document, UNO_QUERY_THROW);
    Reference<container::XNameAccess> pageStyles(
        supplier->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
    return Reference<beans::XPropertySet>(pageStyles->getByName(name), UNO_QUERY_THROW);
}

Reference<text::XTextViewCursor> viewCursor(const Reference<lang::XComponent>& document) {
    Reference<frame::XModel> model(document, UNO_QUERY);
    if (!model.is())
        return {};
    Reference<text::XTextViewCursorSupplier> supplier(model->getCurrentController(), UNO_QUERY);
    return supplier.is() ? supplier->getViewCursor() : Reference<text::XTextViewCursor>();
}

int pageCount(const Reference<lang::XComponent>& document) {
    Reference<text::XPageCursor> cursor(viewCursor(document), UNO_QUERY);
    if (!cursor.is())
        return 1;
    cursor->jumpToLastPage();
    return std::max<int>(1, cursor->getPage());
}

int framePage(const Reference<lang::XComponent>& document,
              const Reference<beans::XPropertySet>& frame) {
    if (get<text::TextContentAnchorType>(frame, "AnchorType") ==
        text::TextContentAnchorType_AT_PAGE)
        return std::max<int>(1, get<sal_Int16>(frame, "AnchorPageNo")) - 1;
    Reference<text::XTextContent> content(frame, UNO_QUERY);
    Reference<text::XTextViewCursor> cursor = viewCursor(document);
    if (!content.is() || !cursor.is())
        return 0;
    cursor->gotoRange(content->getAnchor(), false);
    return std::max<int>(1, Reference<text::XPageCursor>(cursor, UNO_QUERY_THROW)->getPage()) - 1;
}

MergeTextFormat readFormat(const Reference<beans::XPropertySet>& paragraph,
                           const Reference<beans::XPropertySet>& characters) {
    MergeTextFormat f;
    f.fontName = toQString(get<rtl::OUString>(characters, "CharFontName"));
    f.fontNameAsian = toQString(get<rtl::OUString>(characters, "CharFontNameAsian"));
    f.fontNameComplex = toQString(get<rtl::OUString>(characters, "CharFontNameComplex"));
    f.fontSize = get<float>(characters, "CharHeight");
    f.fontSizeAsian = get<float>(characters, "CharHeightAsian");
    f.fontSizeComplex = get<float>(characters, "CharHeightComplex");
    f.bold = get<float>(characters, "CharWeight") > awt::FontWeight::NORMAL;
    f.italic = get<awt::FontSlant>(characters, "CharPosture") != awt::FontSlant_NONE;
    f.underline = get<sal_Int16>(characters, "CharUnderline") != awt::FontUnderline::NONE;
    f.color = get<sal_Int32>(characters, "CharColor");
    if (f.color < 0)
        f.color = -1;
    f.alignment = get<sal_Int16>(paragraph, "ParaAdjust");
    const auto spacing = get<style::LineSpacing>(paragraph, "ParaLineSpacing");
    f.lineSpacingMode = spacing.Mode;
    f.lineSpacingHeight = spacing.Height;
    f.indentStart = toTwips(get<sal_Int32>(paragraph, "ParaLeftMargin"));
    f.indentEnd = toTwips(get<sal_Int32>(paragraph, "ParaRightMargin"));
    return f;
}

// The field name when the paragraph is one database field and nothing else.
QString databaseFieldOnly(const Reference<container::XEnumerationAccess>& paragraph) {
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
            if (field.is() && supportsService(field, "com.sun.star.text.TextField.Database")) {
                ++fields;
                name = toQString(get<rtl::OUString>(field->getTextFieldMaster(), "DataColumnName"));
                continue;
            }
            otherText = true;
        } else if (type == "Text") {
            if (!Reference<text::XTextRange>(portion, UNO_QUERY_THROW)->getString().isEmpty())
                otherText = true;
        }
    }
    return fields == 1 && !otherText ? name : QString();
}

MergeBox readFrame(const Reference<lang::XComponent>& document,
                   const Reference<beans::XPropertySet>& frame) {
    MergeBox box;
    box.page = framePage(document, frame);
    box.rect = MergeRect{toTwips(get<sal_Int32>(frame, "HoriOrientPosition")),
                         toTwips(get<sal_Int32>(frame, "VertOrientPosition")),
                         toTwips(get<sal_Int32>(frame, "Width")),
                         toTwips(get<sal_Int32>(frame, "Height"))};
    box.vertical = get<sal_Int16>(frame, "WritingMode") == text::WritingMode2::TB_RL;

    Reference<text::XText> text = Reference<text::XTextFrame>(frame, UNO_QUERY_THROW)->getText();
    Reference<container::XEnumeration> paragraphs =
        Reference<container::XEnumerationAccess>(text, UNO_QUERY_THROW)->createEnumeration();
    int fieldParagraphs = 0;
    while (paragraphs->hasMoreElements()) {
        Reference<beans::XPropertySet> paragraph(paragraphs->nextElement(), UNO_QUERY);
        if (!paragraph.is() || !supportsService(paragraph, "com.sun.star.text.Paragraph"))
            continue;
        MergeParagraph out;
        Reference<text::XTextRange> range(paragraph, UNO_QUERY_THROW);
        out.text = toQString(range->getString());
        // The format of the paragraph's first character, as the box shows it.
        Reference<text::XTextCursor> cursor = text->createTextCursorByRange(range->getStart());
        cursor->goRight(out.text.isEmpty() ? 0 : 1, true);
        out.format = readFormat(paragraph, Reference<beans::XPropertySet>(cursor, UNO_QUERY_THROW));
        const QString field =
            databaseFieldOnly(Reference<container::XEnumerationAccess>(paragraph, UNO_QUERY_THROW));
        if (!field.isEmpty()) {
            box.fieldName = field;
            ++fieldParagraphs;
        }
        box.paragraphs.append(out);
    }
    if (fieldParagraphs != 1 || box.paragraphs.size() != 1)
        box.fieldName.clear();
    if (box.paragraphs.isEmpty())
        box.paragraphs.append(MergeParagraph{});
    return box;
}

// The document as flat OpenDocument text, stored as a copy (the document itself is unchanged).
QByteArray flatOdf(const Reference<lang::XComponent>& document) {
    QTemporaryDir folder(PrivateTempFolder::path() + QStringLiteral("/XXXXXX"));
    if (PrivateTempFolder::path().isEmpty() || !folder.isValid())
        return {};
    const QString path = folder.filePath(QStringLiteral("template.fodt"));
    uno::Sequence<beans::PropertyValue> args(1);
    args[0] = property("FilterName", Any(rtl::OUString("OpenDocument Text Flat XML")));
    Reference<frame::XStorable>(document, UNO_QUERY_THROW)->storeToURL(fileUrl(path), args);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

MergeTemplate MergeTemplateReader::read(const Reference<lang::XComponent>& document) {
    MergeTemplate result;
    rtl::OUString pageStyleName;
    const Reference<beans::XPropertySet> pageStyle = firstPageStyle(document, pageStyleName);
    result.landscape = get<bool>(pageStyle, "IsLandscape");
    result.page.width = toTwips(get<sal_Int32>(pageStyle, "Width"));
    result.page.height = toTwips(get<sal_Int32>(pageStyle, "Height"));
    result.page.topMargin = toTwips(get<sal_Int32>(pageStyle, "TopMargin"));
    result.page.bottomMargin = toTwips(get<sal_Int32>(pageStyle, "BottomMargin"));
    result.page.leftMargin = toTwips(get<sal_Int32>(pageStyle, "LeftMargin"));
    result.page.rightMargin = toTwips(get<sal_Int32>(pageStyle, "RightMargin"));
    result.pageCount = pageCount(document);
    // What else the page holds comes onto every merged page; a template of several pages keeps
    // only its boxes, and says so when it holds more.
    MergeTemplateGeometry geometry;
    QSet<QString> boxNames;
    geometry.page = result.page;
    geometry.pageStyle = toQString(pageStyleName);
    geometry.headerTop = result.page.topMargin;
    geometry.bodyTop = result.page.topMargin;
    if (get<bool>(pageStyle, "HeaderIsOn"))
        geometry.bodyTop += toTwips(get<sal_Int32>(pageStyle, "HeaderHeight"));
    if (get<bool>(pageStyle, "FooterIsOn"))
        geometry.footerTop = result.page.height - result.page.bottomMargin -
                             toTwips(get<sal_Int32>(pageStyle, "FooterHeight")) +
                             toTwips(get<sal_Int32>(pageStyle, "FooterBodyDistance"));

    Reference<drawing::XDrawPageSupplier> supplier(document, UNO_QUERY_THROW);
    // Deprecated, but Writer's one draw page has no other way in (no XDrawPagesSupplier).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Reference<container::XIndexAccess> shapes(supplier->getDrawPage(), UNO_QUERY_THROW);
#pragma GCC diagnostic pop
    const sal_Int32 count = shapes->getCount();
    for (sal_Int32 i = 0; i < count; ++i) {
        Reference<beans::XPropertySet> shape(shapes->getByIndex(i), UNO_QUERY);
        if (!shape.is() || !supportsService(shape, "com.sun.star.text.TextFrame"))
            continue;
        MergeBox box = readFrame(document, shape);
        box.page = std::min(box.page, result.pageCount - 1);
        result.boxes.append(box);
        const Reference<container::XNamed> named(shape, UNO_QUERY);
        if (named.is())
            boxNames.insert(toQString(named->getName()));
    }
    geometry.boxNames = boxNames;
    if (result.pageCount == 1)
        result.content = MergeTemplateContent(flatOdf(document), geometry);
    else
        result.contentLeftOut = !MergeTemplateContent(flatOdf(document), geometry).isEmpty();
    return result;
}

} // namespace office::lo
