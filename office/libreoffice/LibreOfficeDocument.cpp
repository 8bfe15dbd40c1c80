#include "office/libreoffice/LibreOfficeDocument.h"
#include "base/OfficeUnits.h"

#include "base/OfficeError.h"
#include "merge/PageCut.h"
#include "office/libreoffice/LibreOfficeMailMerge.h"
#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/UnoStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/drawing/FillStyle.hpp>
#include <com/sun/star/drawing/TextVerticalAdjust.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/BreakType.hpp>
#include <com/sun/star/style/LineSpacing.hpp>
#include <com/sun/star/style/LineSpacingMode.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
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
#include <com/sun/star/text/XRelativeTextContentInsert.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextColumns.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextField.hpp>
#include <com/sun/star/text/XTextFrame.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace office::lo {

namespace uno = css::uno;
namespace beans = css::beans;
namespace container = css::container;
namespace drawing = css::drawing;
namespace frame = css::frame;
namespace lang = css::lang;
namespace style = css::style;
namespace table = css::table;
namespace text = css::text;
namespace util = css::util;

using uno::Any;
using uno::Reference;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

namespace {

void set(const Reference<beans::XPropertySet>& object, const char* name, const Any& value) {
    object->setPropertyValue(rtl::OUString::createFromAscii(name), value);
}

template <class T> T get(const Reference<beans::XPropertySet>& object, const char* name) {
    T value{};
    object->getPropertyValue(rtl::OUString::createFromAscii(name)) >>= value;
    return value;
}

// Sets a property the object may not have (they differ between office versions).
void setIfPresent(const Reference<beans::XPropertySet>& object, const char* name,
                  const Any& value) {
    const rtl::OUString property = rtl::OUString::createFromAscii(name);
    if (object->getPropertySetInfo()->hasPropertyByName(property))
        object->setPropertyValue(property, value);
}

Reference<text::XTextRange> asRange(const Reference<text::XTextCursor>& cursor) {
    return Reference<text::XTextRange>(cursor.get());
}

// Writer's shapes and frames are reached through its one draw page.
Reference<container::XIndexAccess> drawPageOf(const Reference<lang::XComponent>& document) {
    Reference<drawing::XDrawPageSupplier> supplier(document, UNO_QUERY_THROW);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return Reference<container::XIndexAccess>(supplier->getDrawPage(), UNO_QUERY_THROW);
#pragma GCC diagnostic pop
}

bool supportsService(const Reference<uno::XInterface>& object, const char* service) {
    Reference<lang::XServiceInfo> info(object, UNO_QUERY);
    return info.is() && info->supportsService(rtl::OUString::createFromAscii(service));
}

Reference<uno::XInterface> createDocumentInstance(const Reference<lang::XComponent>& document,
                                                  const char* service) {
    Reference<lang::XMultiServiceFactory> factory(document, UNO_QUERY_THROW);
    return factory->createInstance(rtl::OUString::createFromAscii(service));
}

Reference<text::XText> bodyText(const Reference<lang::XComponent>& document) {
    Reference<text::XTextDocument> textDocument(document, UNO_QUERY_THROW);
    return textDocument->getText();
}

// The page style in force on the first page.
Reference<beans::XPropertySet> firstPageStyle(const Reference<lang::XComponent>& document) {
    Reference<text::XText> body = bodyText(document);
    Reference<text::XTextCursor> cursor = body->createTextCursor();
    cursor->gotoStart(false);
    const auto name = get<rtl::OUString>(Reference<beans::XPropertySet>(cursor, UNO_QUERY_THROW),
                                         "PageStyleName");
    Reference<style::XStyleFamiliesSupplier> supplier(document, UNO_QUERY_THROW);
    Reference<container::XNameAccess> pageStyles(
        supplier->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
    return Reference<beans::XPropertySet>(pageStyles->getByName(name), UNO_QUERY_THROW);
}

TextAnchor anchorOf(ParagraphAlignment alignment) {
    switch (alignment) {
    case ParagraphAlignment::Center:
        return TextAnchor::Centre;
    case ParagraphAlignment::Right:
        return TextAnchor::End;
    default:
        return TextAnchor::Start;
    }
}

Reference<text::XTextViewCursor> viewCursor(const Reference<lang::XComponent>& document) {
    Reference<frame::XModel> model(document, UNO_QUERY_THROW);
    Reference<text::XTextViewCursorSupplier> supplier(model->getCurrentController(),
                                                      UNO_QUERY_THROW);
    return supplier->getViewCursor();
}

// The objects of the draw page that hold text: text frames and drawing shapes with text.
std::vector<Reference<beans::XPropertySet>>
textBoxObjects(const Reference<lang::XComponent>& document) {
    std::vector<Reference<beans::XPropertySet>> boxes;
    Reference<container::XIndexAccess> page = drawPageOf(document);
    const sal_Int32 count = page->getCount();
    for (sal_Int32 i = 0; i < count; ++i) {
        Reference<uno::XInterface> shape(page->getByIndex(i), UNO_QUERY);
        const bool frame = Reference<text::XTextFrame>(shape, UNO_QUERY).is();
        const bool textShape = !frame && Reference<text::XText>(shape, UNO_QUERY).is() &&
                               supportsService(shape, "com.sun.star.drawing.Text");
        if (frame || textShape)
            boxes.push_back(Reference<beans::XPropertySet>(shape, UNO_QUERY_THROW));
    }
    return boxes;
}

Reference<text::XText> boxText(const Reference<beans::XPropertySet>& box) {
    if (Reference<text::XTextFrame> frame{box, UNO_QUERY}; frame.is())
        return frame->getText();
    return Reference<text::XText>(box, UNO_QUERY_THROW);
}

Reference<beans::XPropertySet> boxAt(const Reference<lang::XComponent>& document, int index) {
    const auto boxes = textBoxObjects(document);
    if (index < 0 || size_t(index) >= boxes.size())
        throw OfficeError(FailureNumber::SubscriptOutOfRange,
                          failureDescription(FailureNumber::SubscriptOutOfRange));
    return boxes[size_t(index)];
}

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
            if (type == QLatin1String("TextField")) {
                Reference<uno::XInterface> field(portionProps->getPropertyValue("TextField"),
                                                 UNO_QUERY);
                if (supportsService(field, "com.sun.star.text.TextField.Database"))
                    ++fields;
                else
                    otherText = true;
            } else if (!portionText.isEmpty()) {
                otherText = true;
            }
            line += portionText;
        }
        paragraphs << line;
    }
    content.text = paragraphs.join(QLatin1Char('\r'));
    content.isField = fields == 1 && !otherText && paragraphs.size() == 1;
    return content;
}

// The page a box stands on.
int boxPage(const Reference<lang::XComponent>& document,
            const Reference<beans::XPropertySet>& box) {
    const auto anchorType = get<text::TextContentAnchorType>(box, "AnchorType");
    if (anchorType == text::TextContentAnchorType_AT_PAGE)
        return get<sal_Int16>(box, "AnchorPageNo");
    Reference<text::XTextContent> content(box, UNO_QUERY);
    if (!content.is())
        return 1;
    Reference<text::XTextRange> anchor = content->getAnchor();
    Reference<text::XTextViewCursor> cursor = viewCursor(document);
    cursor->gotoRange(anchor, false);
    return Reference<text::XPageCursor>(cursor, UNO_QUERY_THROW)->getPage();
}

// The character properties a box's text takes from its font.
struct FontFormat {
    rtl::OUString name;
    rtl::OUString nameAsian;
    rtl::OUString nameComplex;
    float height = 12;
    float heightAsian = 12;
    float heightComplex = 12;
};

FontFormat fontFormat(const QString& fontName, double size) {
    const rtl::OUString name = toOUString(fontName);
    return {name, name, name, float(size), float(size), float(size)};
}

FontFormat readFontFormat(const Reference<beans::XPropertySet>& at) {
    FontFormat format;
    format.name = get<rtl::OUString>(at, "CharFontName");
    format.nameAsian = get<rtl::OUString>(at, "CharFontNameAsian");
    format.nameComplex = get<rtl::OUString>(at, "CharFontNameComplex");
    format.height = get<float>(at, "CharHeight");
    format.heightAsian = get<float>(at, "CharHeightAsian");
    format.heightComplex = get<float>(at, "CharHeightComplex");
    return format;
}

void applyFontFormat(const Reference<beans::XPropertySet>& target, const FontFormat& format) {
    set(target, "CharFontName", Any(format.name));
    set(target, "CharFontNameAsian", Any(format.nameAsian));
    set(target, "CharFontNameComplex", Any(format.nameComplex));
    set(target, "CharHeight", Any(format.height));
    set(target, "CharHeightAsian", Any(format.heightAsian));
    set(target, "CharHeightComplex", Any(format.heightComplex));
}

style::ParagraphAdjust paragraphAdjust(ParagraphAlignment alignment) {
    switch (alignment) {
    case ParagraphAlignment::Center:
        return style::ParagraphAdjust_CENTER;
    case ParagraphAlignment::Right:
        return style::ParagraphAdjust_RIGHT;
    default:
        return style::ParagraphAdjust_LEFT;
    }
}

// Single line spacing, the alignment, no indents and no spacing; the line height does not snap
// to a document grid. (Writer has no automatic right indent, so there is nothing to switch off.)
void applyParagraphFormat(const Reference<beans::XPropertySet>& target,
                          ParagraphAlignment alignment) {
    style::LineSpacing single;
    single.Mode = style::LineSpacingMode::PROP;
    single.Height = 100;
    set(target, "ParaLineSpacing", Any(single));
    set(target, "ParaAdjust", Any(sal_Int16(paragraphAdjust(alignment))));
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
        if (paragraph.is() && supportsService(paragraph, "com.sun.star.text.Paragraph"))
            apply(paragraph);
    }
}

Reference<beans::XPropertySet> wholeText(const Reference<text::XText>& textObject) {
    Reference<text::XTextCursor> cursor = textObject->createTextCursor();
    cursor->gotoStart(false);
    cursor->gotoEnd(true);
    return Reference<beans::XPropertySet>(cursor, UNO_QUERY_THROW);
}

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

// The merge of this document, handing every document it makes to the owner's sink.
class ReportingMailMerge : public MailMerge {
public:
    ReportingMailMerge(std::unique_ptr<MailMerge> merge,
                       const LibreOfficeDocument::NewDocumentSink& sink)
        : m_merge(std::move(merge)), m_sink(sink) {}

    void OpenDataSource(const QString& workbookPath, const QString& sqlStatement) override {
        m_merge->OpenDataSource(workbookPath, sqlStatement);
    }
    std::shared_ptr<Document> Execute(int firstRecord, int lastRecord) override {
        std::shared_ptr<Document> result = m_merge->Execute(firstRecord, lastRecord);
        if (result && m_sink)
            m_sink(result);
        return result;
    }

private:
    std::unique_ptr<MailMerge> m_merge;
    const LibreOfficeDocument::NewDocumentSink& m_sink;
};

} // namespace

LibreOfficeDocument::LibreOfficeDocument(std::shared_ptr<LibreOfficeSession> session,
                                         Reference<lang::XComponent> component)
    : m_session(std::move(session)), m_component(std::move(component)) {
    guarded(FailureNumber::CommandFailed, [&] {
        Reference<frame::XModel> model(m_component, UNO_QUERY_THROW);
        const rtl::OUString url = model->getURL();
        if (url.isEmpty())
            return;
        m_path = QDir::toNativeSeparators(localPath(url));
        const uno::Sequence<beans::PropertyValue> args = model->getArgs();
        for (const beans::PropertyValue& arg : args)
            if (arg.Name == "FilterName")
                m_filter = toQString(arg.Value.get<rtl::OUString>());
        if (m_filter.isEmpty())
            m_filter = filterForPath(m_path);
    });
}

LibreOfficeDocument::~LibreOfficeDocument() = default;

QString LibreOfficeDocument::filterForPath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("docx"))
        return QStringLiteral("MS Word 2007 XML");
    if (suffix == QLatin1String("odt"))
        return QStringLiteral("writer8");
    if (suffix == QLatin1String("rtf"))
        return QStringLiteral("Rich Text Format");
    return QStringLiteral("MS Word 97");
}

Reference<lang::XComponent> LibreOfficeDocument::live() const {
    if (!m_component.is())
        throw OfficeError(FailureNumber::CommandFailed, QStringLiteral("文档已关闭"));
    return m_component;
}

QString LibreOfficeDocument::FullName() const {
    if (!m_path.isEmpty())
        return m_path;
    return guarded(FailureNumber::CommandFailed, [&] {
        Reference<frame::XTitle> title(live(), UNO_QUERY);
        return title.is() ? toQString(title->getTitle()) : QString();
    });
}

void LibreOfficeDocument::storeTo(const QString& path, const QString& filterName) {
    m_session->store(live(), path, filterName);
    guarded(FailureNumber::CannotSave, [&] {
        Reference<util::XModifiable> modifiable(m_component, UNO_QUERY);
        if (modifiable.is())
            modifiable->setModified(false);
    });
}

void LibreOfficeDocument::SaveAs(const QString& path) {
    const QString target = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString filterName = filterForPath(target);
    storeTo(target, filterName);
    m_path = target;
    m_filter = filterName;
}

void LibreOfficeDocument::Close(bool saveChanges) {
    if (!m_component.is())
        return;
    if (saveChanges) {
        const bool modified = guarded(FailureNumber::CommandFailed, [&] {
            Reference<util::XModifiable> modifiable(m_component, UNO_QUERY);
            return !modifiable.is() || modifiable->isModified();
        });
        if (modified) {
            if (m_path.isEmpty())
                throw OfficeError(FailureNumber::CannotSave,
                                  QStringLiteral("新文档尚未指定文件名，无法保存。"));
            storeTo(m_path, m_filter);
        }
    }
    // The merge must let go of the document before it closes.
    m_merge.reset();
    m_newDocumentSink = nullptr;
    Reference<lang::XComponent> component = m_component;
    m_component.clear();
    guarded(FailureNumber::CommandFailed, [&] {
        Reference<util::XCloseable> closeable(component, UNO_QUERY);
        if (closeable.is())
            closeable->close(true);
        else
            component->dispose();
    });
}

void LibreOfficeDocument::ExportPdf(const QString& path) {
    m_session->store(live(), path, QStringLiteral("writer_pdf_Export"));
}

DocumentPageSetup LibreOfficeDocument::PageSetup() {
    return guarded(FailureNumber::CommandFailed, [&] {
        Reference<beans::XPropertySet> pageStyle = firstPageStyle(live());
        DocumentPageSetup setup;
        setup.landscape = get<bool>(pageStyle, "IsLandscape");
        setup.pageWidth = toPoints(get<sal_Int32>(pageStyle, "Width"));
        setup.pageHeight = toPoints(get<sal_Int32>(pageStyle, "Height"));
        setup.topMargin = toPoints(get<sal_Int32>(pageStyle, "TopMargin"));
        setup.bottomMargin = toPoints(get<sal_Int32>(pageStyle, "BottomMargin"));
        setup.leftMargin = toPoints(get<sal_Int32>(pageStyle, "LeftMargin"));
        setup.rightMargin = toPoints(get<sal_Int32>(pageStyle, "RightMargin"));
        Reference<text::XTextColumns> columns(pageStyle->getPropertyValue("TextColumns"),
                                              UNO_QUERY);
        setup.textColumns = columns.is() ? std::max<sal_Int16>(1, columns->getColumnCount()) : 1;
        return setup;
    });
}

void LibreOfficeDocument::ApplyPageSetup(const DocumentPageSetup& setup) {
    guarded(FailureNumber::CommandFailed, [&] {
        Reference<beans::XPropertySet> pageStyle = firstPageStyle(live());
        // The flag first: the sizes that follow are the page's, whatever the flag.
        set(pageStyle, "IsLandscape", Any(setup.landscape));
        set(pageStyle, "Width", Any(toHundredthsMm(setup.pageWidth)));
        set(pageStyle, "Height", Any(toHundredthsMm(setup.pageHeight)));
        set(pageStyle, "TopMargin", Any(toHundredthsMm(setup.topMargin)));
        set(pageStyle, "BottomMargin", Any(toHundredthsMm(setup.bottomMargin)));
        set(pageStyle, "LeftMargin", Any(toHundredthsMm(setup.leftMargin)));
        set(pageStyle, "RightMargin", Any(toHundredthsMm(setup.rightMargin)));
        Reference<text::XTextColumns> columns(pageStyle->getPropertyValue("TextColumns"),
                                              UNO_QUERY_THROW);
        columns->setColumnCount(sal_Int16(std::max(1, setup.textColumns)));
        pageStyle->setPropertyValue("TextColumns", Any(columns));
    });
}

int LibreOfficeDocument::PageCount() {
    return guarded(FailureNumber::CommandFailed, [&] {
        Reference<text::XPageCursor> cursor(viewCursor(live()), UNO_QUERY_THROW);
        cursor->jumpToLastPage();
        return int(cursor->getPage());
    });
}

void LibreOfficeDocument::AddTextbox(const TextBoxDefinition& box) {
    guarded(FailureNumber::CommandFailed, [&] {
        const Reference<lang::XComponent> document = live();
        Reference<text::XTextContent> frameContent(
            createDocumentInstance(document, "com.sun.star.text.TextFrame"), UNO_QUERY_THROW);
        Reference<beans::XPropertySet> frame(frameContent, UNO_QUERY_THROW);

        sal_Int32 left = toHundredthsMm(box.left);
        sal_Int32 top = toHundredthsMm(box.top);
        sal_Int32 width = toHundredthsMm(box.width);
        sal_Int32 height = toHundredthsMm(box.height);
        const Reference<beans::XPropertySet> pageStyle = firstPageStyle(document);
        const bool vertical = box.orientation == TextOrientation::Vertical;
        // Horizontal lines start at the top; vertical columns start at the right edge and the
        // alignment runs down the column.
        cutToPage(left, width, get<sal_Int32>(pageStyle, "Width"),
                  vertical ? TextAnchor::End : anchorOf(box.alignment));
        cutToPage(top, height, get<sal_Int32>(pageStyle, "Height"),
                  vertical ? anchorOf(box.alignment) : TextAnchor::Start);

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

        const table::BorderLine2 noLine;
        for (const char* side : {"LeftBorder", "RightBorder", "TopBorder", "BottomBorder"})
            set(frame, side, Any(noLine));
        for (const char* distance :
             {"LeftBorderDistance", "RightBorderDistance", "TopBorderDistance",
              "BottomBorderDistance", "LeftMargin", "RightMargin", "TopMargin", "BottomMargin"})
            set(frame, distance, Any(sal_Int32(0)));
        setIfPresent(frame, "FillStyle", Any(drawing::FillStyle_NONE));
        set(frame, "BackTransparent", Any(true));
        set(frame, "Surround", Any(text::WrapTextMode_THROUGH));
        set(frame, "Opaque", Any(true));
        setIfPresent(frame, "TextVerticalAdjust", Any(drawing::TextVerticalAdjust_TOP));
        set(frame, "WritingMode",
            Any(vertical ? text::WritingMode2::TB_RL : text::WritingMode2::LR_TB));

        Reference<text::XText> body = bodyText(document);
        body->insertTextContent(body->getStart(), frameContent, false);

        Reference<text::XText> frameText =
            Reference<text::XTextFrame>(frame, UNO_QUERY_THROW)->getText();
        const FontFormat font = fontFormat(box.fontName, box.fontSize);
        Reference<text::XTextCursor> cursor = frameText->createTextCursor();
        Reference<beans::XPropertySet> cursorProps(cursor, UNO_QUERY_THROW);
        applyParagraphFormat(cursorProps, box.alignment);
        applyFontFormat(cursorProps, font);

        // Line breaks in a box's text start new paragraphs, as typing them would.
        QString typed = box.text;
        typed.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        typed.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        const QStringList lines = typed.split(QLatin1Char('\r'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                frameText->insertControlCharacter(asRange(cursor),
                                                  text::ControlCharacter::PARAGRAPH_BREAK, false);
            if (!lines[i].isEmpty())
                frameText->insertString(asRange(cursor), toOUString(lines[i]), false);
        }

        const Reference<beans::XPropertySet> all = wholeText(frameText);
        applyParagraphFormat(all, box.alignment);
        applyFontFormat(all, font);
        forEachParagraph(frameText, [&](const Reference<beans::XPropertySet>& paragraph) {
            applyFontFormat(paragraph, font);
        });
    });
}

QList<TextBoxInfo> LibreOfficeDocument::TextBoxes() {
    return guarded(FailureNumber::CommandFailed, [&] {
        const Reference<lang::XComponent> document = live();
        QList<TextBoxInfo> boxes;
        for (const Reference<beans::XPropertySet>& object : textBoxObjects(document)) {
            TextBoxInfo info;
            info.page = boxPage(document, object);
            info.left = toPoints(get<sal_Int32>(object, "HoriOrientPosition"));
            info.top = toPoints(get<sal_Int32>(object, "VertOrientPosition"));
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
    });
}

void LibreOfficeDocument::InsertNewFirstPage() {
    guarded(FailureNumber::CommandFailed, [&] {
        const Reference<lang::XComponent> document = live();

        // Boxes bound to a page number move on with the content they stood over.
        Reference<container::XIndexAccess> drawPage = drawPageOf(document);
        for (sal_Int32 i = 0, n = drawPage->getCount(); i < n; ++i) {
            Reference<beans::XPropertySet> shape(drawPage->getByIndex(i), UNO_QUERY);
            if (shape.is() && get<text::TextContentAnchorType>(shape, "AnchorType") ==
                                  text::TextContentAnchorType_AT_PAGE)
                set(shape, "AnchorPageNo",
                    Any(sal_Int16(get<sal_Int16>(shape, "AnchorPageNo") + 1)));
        }

        Reference<text::XText> body = bodyText(document);
        Reference<container::XEnumerationAccess> access(body, UNO_QUERY_THROW);
        Reference<beans::XPropertySet> oldFirst(access->createEnumeration()->nextElement(),
                                                UNO_QUERY_THROW);
        const auto pageStyle = get<rtl::OUString>(oldFirst, "PageDescName");

        Reference<beans::XPropertySet> newFirst;
        if (supportsService(oldFirst, "com.sun.star.text.TextTable")) {
            Reference<text::XTextContent> paragraph(
                createDocumentInstance(document, "com.sun.star.text.Paragraph"), UNO_QUERY_THROW);
            Reference<text::XRelativeTextContentInsert> relative(body, UNO_QUERY_THROW);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            relative->insertTextContentBefore(
                paragraph, Reference<text::XTextContent>(oldFirst, UNO_QUERY_THROW));
#pragma GCC diagnostic pop
        } else {
            Reference<text::XTextCursor> cursor = body->createTextCursor();
            cursor->gotoStart(false);
            body->insertControlCharacter(asRange(cursor), text::ControlCharacter::PARAGRAPH_BREAK,
                                         false);
        }
        newFirst.set(access->createEnumeration()->nextElement(), UNO_QUERY_THROW);

        // The new page keeps the page style the document began with; the old content starts a
        // new page of that style, without a section of its own.
        set(newFirst, "BreakType", Any(style::BreakType_NONE));
        if (!pageStyle.isEmpty()) {
            set(newFirst, "PageDescName", Any(pageStyle));
            set(oldFirst, "PageDescName", Any(rtl::OUString()));
        }
        set(oldFirst, "BreakType", Any(style::BreakType_PAGE_BEFORE));
    });
}

void LibreOfficeDocument::ClearHeaderFooter() {
    guarded(FailureNumber::CommandFailed, [&] {
        Reference<beans::XPropertySet> pageStyle = firstPageStyle(live());
        set(pageStyle, "HeaderIsOn", Any(false));
        set(pageStyle, "FooterIsOn", Any(false));
    });
}

void LibreOfficeDocument::ConvertToMergeField(int index, const QString& fieldName) {
    guarded(FailureNumber::CommandFailed, [&] {
        const Reference<lang::XComponent> document = live();
        Reference<text::XText> textObject = boxText(boxAt(document, index));

        Reference<text::XTextCursor> first = textObject->createTextCursor();
        first->gotoStart(false);
        first->goRight(1, true);
        const FontFormat font =
            readFontFormat(Reference<beans::XPropertySet>(first, UNO_QUERY_THROW));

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
            createDocumentInstance(document, "com.sun.star.text.TextField.Database"),
            UNO_QUERY_THROW);
        field->attachTextFieldMaster(master);

        Reference<text::XTextCursor> all = textObject->createTextCursor();
        all->gotoStart(false);
        all->gotoEnd(true);
        textObject->insertTextContent(asRange(all), Reference<text::XTextContent>(field.get()),
                                      true);

        const Reference<beans::XPropertySet> whole = wholeText(textObject);
        applyFontFormat(whole, font);
        forEachParagraph(textObject, [&](const Reference<beans::XPropertySet>& paragraph) {
            applyFontFormat(paragraph, font);
        });
    });
}

void LibreOfficeDocument::GroupAllShapes() {
    live();
}

MailMerge& LibreOfficeDocument::Merge() {
    if (!m_merge) {
        std::unique_ptr<MailMerge> merge = guarded(FailureNumber::CommandFailed, [&] {
            return createLibreOfficeMailMerge(m_session, live());
        });
        if (!merge)
            throw OfficeError(FailureNumber::CommandFailed,
                              failureDescription(FailureNumber::CommandFailed));
        m_merge = std::make_unique<ReportingMailMerge>(std::move(merge), m_newDocumentSink);
    }
    return *m_merge;
}

} // namespace office::lo
