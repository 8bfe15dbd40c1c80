#pragma once

#include "office/libreoffice/UnoProperty.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/uno/Reference.hxx>

// The parts of a Writer document that the word-processor code reaches.
namespace office::lo {

inline css::uno::Reference<css::text::XText>
bodyText(const css::uno::Reference<css::lang::XComponent>& document) {
    css::uno::Reference<css::text::XTextDocument> textDocument(document, css::uno::UNO_QUERY_THROW);
    return textDocument->getText();
}

// A text cursor as the range the text's insert calls take.
inline css::uno::Reference<css::text::XTextRange>
asRange(const css::uno::Reference<css::text::XTextCursor>& cursor) {
    return css::uno::Reference<css::text::XTextRange>(cursor.get());
}

// A new object of a service the document makes (text frames, fields, paragraphs, settings).
inline css::uno::Reference<css::uno::XInterface>
createDocumentInstance(const css::uno::Reference<css::lang::XComponent>& document,
                       const char* service) {
    css::uno::Reference<css::lang::XMultiServiceFactory> factory(document,
                                                                 css::uno::UNO_QUERY_THROW);
    return factory->createInstance(rtl::OUString::createFromAscii(service));
}

// Writer's shapes and frames are reached through its one draw page. XDrawPageSupplier is marked
// deprecated, but Writer offers no other way to its draw page (no XDrawPagesSupplier).
inline css::uno::Reference<css::container::XIndexAccess>
drawPageOf(const css::uno::Reference<css::lang::XComponent>& document) {
    css::uno::Reference<css::drawing::XDrawPageSupplier> supplier(document,
                                                                  css::uno::UNO_QUERY_THROW);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return css::uno::Reference<css::container::XIndexAccess>(supplier->getDrawPage(),
                                                             css::uno::UNO_QUERY_THROW);
#pragma GCC diagnostic pop
}

inline css::uno::Reference<css::text::XTextViewCursor>
viewCursor(const css::uno::Reference<css::lang::XComponent>& document) {
    css::uno::Reference<css::frame::XModel> model(document, css::uno::UNO_QUERY_THROW);
    css::uno::Reference<css::text::XTextViewCursorSupplier> supplier(model->getCurrentController(),
                                                                     css::uno::UNO_QUERY_THROW);
    return supplier->getViewCursor();
}

// The number of pages of the document. The view's PageCount lays the whole document out first;
// a view cursor alone reads the layout as far as the office's background formatting has got,
// which on a busy machine can be the first page of a document just opened.
inline int pageCountOf(const css::uno::Reference<css::lang::XComponent>& document) {
    css::uno::Reference<css::frame::XModel> model(document, css::uno::UNO_QUERY_THROW);
    css::uno::Reference<css::beans::XPropertySet> view(model->getCurrentController(),
                                                       css::uno::UNO_QUERY);
    sal_Int32 count = 0;
    if (view.is() && (view->getPropertyValue("PageCount") >>= count) && count > 0)
        return int(count);
    css::uno::Reference<css::text::XPageCursor> cursor(viewCursor(document),
                                                       css::uno::UNO_QUERY_THROW);
    cursor->jumpToLastPage();
    return int(cursor->getPage());
}

// The page (from 1) a frame or shape stands on: the page it is bound to, or the page of the
// text it is anchored in.
inline int anchorPageOf(const css::uno::Reference<css::lang::XComponent>& document,
                        const css::uno::Reference<css::beans::XPropertySet>& object) {
    if (get<css::text::TextContentAnchorType>(object, "AnchorType") ==
        css::text::TextContentAnchorType_AT_PAGE)
        return get<sal_Int16>(object, "AnchorPageNo");
    css::uno::Reference<css::text::XTextContent> content(object, css::uno::UNO_QUERY);
    if (!content.is())
        return 1;
    css::uno::Reference<css::text::XTextViewCursor> cursor = viewCursor(document);
    cursor->gotoRange(content->getAnchor(), false);
    return css::uno::Reference<css::text::XPageCursor>(cursor, css::uno::UNO_QUERY_THROW)
        ->getPage();
}

} // namespace office::lo
