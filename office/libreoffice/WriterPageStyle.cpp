#include "office/libreoffice/WriterPageStyle.h"

#include "base/OfficeUnits.h"
#include "office/libreoffice/UnoProperty.h"
#include "office/libreoffice/WriterParts.h"

#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XTextColumns.hpp>
#include <com/sun/star/text/XTextCursor.hpp>

#include <algorithm>

namespace office::lo {

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

WriterPageStyle WriterPageStyle::ofFirstPage(const Reference<lang::XComponent>& document) {
    Reference<text::XText> body = bodyText(document);
    Reference<text::XTextCursor> cursor = body->createTextCursor();
    cursor->gotoStart(false);
    const auto name = get<rtl::OUString>(Reference<beans::XPropertySet>(cursor, UNO_QUERY_THROW),
                                         "PageStyleName");
    Reference<style::XStyleFamiliesSupplier> supplier(document, UNO_QUERY_THROW);
    Reference<container::XNameAccess> pageStyles(
        supplier->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
    return WriterPageStyle(
        Reference<beans::XPropertySet>(pageStyles->getByName(name), UNO_QUERY_THROW));
}

DocumentPageSetup WriterPageStyle::setup() const {
    DocumentPageSetup setup;
    setup.landscape = get<bool>(m_style, "IsLandscape");
    setup.pageWidth = toPoints(get<sal_Int32>(m_style, "Width"));
    setup.pageHeight = toPoints(get<sal_Int32>(m_style, "Height"));
    setup.topMargin = toPoints(get<sal_Int32>(m_style, "TopMargin"));
    setup.bottomMargin = toPoints(get<sal_Int32>(m_style, "BottomMargin"));
    setup.leftMargin = toPoints(get<sal_Int32>(m_style, "LeftMargin"));
    setup.rightMargin = toPoints(get<sal_Int32>(m_style, "RightMargin"));
    Reference<text::XTextColumns> columns(m_style->getPropertyValue("TextColumns"), UNO_QUERY);
    setup.textColumns = columns.is() ? std::max<sal_Int16>(1, columns->getColumnCount()) : 1;
    return setup;
}

void WriterPageStyle::apply(const DocumentPageSetup& setup) {
    // The flag first: the sizes that follow are the page's, whatever the flag.
    set(m_style, "IsLandscape", Any(setup.landscape));
    set(m_style, "Width", Any(toHundredthsMm(setup.pageWidth)));
    set(m_style, "Height", Any(toHundredthsMm(setup.pageHeight)));
    set(m_style, "TopMargin", Any(toHundredthsMm(setup.topMargin)));
    set(m_style, "BottomMargin", Any(toHundredthsMm(setup.bottomMargin)));
    set(m_style, "LeftMargin", Any(toHundredthsMm(setup.leftMargin)));
    set(m_style, "RightMargin", Any(toHundredthsMm(setup.rightMargin)));
    Reference<text::XTextColumns> columns(m_style->getPropertyValue("TextColumns"),
                                          UNO_QUERY_THROW);
    columns->setColumnCount(sal_Int16(std::max(1, setup.textColumns)));
    m_style->setPropertyValue("TextColumns", Any(columns));
}

void WriterPageStyle::clearHeaderFooter() {
    set(m_style, "HeaderIsOn", Any(false));
    set(m_style, "FooterIsOn", Any(false));
}

std::int32_t WriterPageStyle::width() const {
    return get<sal_Int32>(m_style, "Width");
}

std::int32_t WriterPageStyle::height() const {
    return get<sal_Int32>(m_style, "Height");
}

} // namespace office::lo
