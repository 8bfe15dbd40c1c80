/*
 * Finds the page style that governs a Writer document's first page and reads or writes its size,
 * margins, orientation, columns and header/footer switches through that style's property set.
 * ofFirstPage resolves a style name in three steps: the name at the very start of the body text,
 * then the first paragraph or table that names one, then "Standard". It wraps the style it finds
 * in the PageStyles family. Every other method reads or sets properties on that one held style.
 * setup and apply convert between the style's 1/100 mm values and the points of DocumentPageSetup,
 * so a setup that is read and applied back passes through both conversions.
 */
#include "office/libreoffice/WriterPageStyle.h"

#include "base/OfficeUnits.h"
#include "office/libreoffice/UnoProperty.h"
#include "office/libreoffice/UnoStrings.h"
#include "office/libreoffice/WriterParts.h"

#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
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

namespace {

// The page style named by the first body paragraph or table that names one.
rtl::OUString styleOfFirstContent(const Reference<text::XText>& body) {
    // Enumerates the body's top-level contents in order. UNO_QUERY_THROW makes a body without
    // enumeration access raise instead of yielding an empty name.
    Reference<container::XEnumerationAccess> access(body, UNO_QUERY_THROW);
    Reference<container::XEnumeration> contents = access->createEnumeration();
    while (contents->hasMoreElements()) {
        // UNO_QUERY leaves content empty for an element without a property set, and such an
        // element is skipped without ending the search.
        Reference<beans::XPropertySet> content(contents->nextElement(), UNO_QUERY);
        if (!content.is())
            continue;
        Reference<beans::XPropertySetInfo> info = content->getPropertySetInfo();
        // PageStyleName is tried before PageDescName on each element. An element whose values are
        // absent or empty does not stop the search; the next element is tried.
        for (const char* property : {"PageStyleName", "PageDescName"}) {
            const rtl::OUString name = rtl::OUString::createFromAscii(property);
            rtl::OUString value;
            if (info.is() && info->hasPropertyByName(name) &&
                (content->getPropertyValue(name) >>= value) && !value.isEmpty())
                return value;
        }
    }
    // An empty name tells ofFirstPage to fall back to "Standard".
    return {};
}

} // namespace

WriterPageStyle WriterPageStyle::ofFirstPage(const Reference<lang::XComponent>& document) {
    Reference<text::XText> body = bodyText(document);
    Reference<text::XTextCursor> cursor = body->createTextCursor();
    // A collapsed cursor at the start of the body reports the PageStyleName of the first text
    // position.
    cursor->gotoStart(false);
    auto name = get<rtl::OUString>(Reference<beans::XPropertySet>(cursor, UNO_QUERY_THROW),
                                   "PageStyleName");
    Reference<style::XStyleFamiliesSupplier> supplier(document, UNO_QUERY_THROW);
    Reference<container::XNameAccess> pageStyles(
        supplier->getStyleFamilies()->getByName("PageStyles"), UNO_QUERY_THROW);
    // A name that is empty, or that is not in the PageStyles family, sends the lookup on to the
    // body's contents. The next test repeats the same check on that result.
    if (name.isEmpty() || !pageStyles->hasByName(name))
        name = styleOfFirstContent(body);
    if (name.isEmpty() || !pageStyles->hasByName(name))
        name = "Standard";
    return WriterPageStyle(
        Reference<beans::XPropertySet>(pageStyles->getByName(name), UNO_QUERY_THROW),
        toQString(name));
}

bool WriterPageStyle::isLandscape() const {
    return get<bool>(m_style, "IsLandscape");
}

merge::MergePageFrame WriterPageStyle::frameInTwips() const {
    merge::MergePageFrame page;
    // Each value is the style's 1/100 mm figure converted by toTwips, so a 21000-wide style gives
    // the twips for 210 mm.
    page.width = toTwips(get<sal_Int32>(m_style, "Width"));
    page.height = toTwips(get<sal_Int32>(m_style, "Height"));
    page.topMargin = toTwips(get<sal_Int32>(m_style, "TopMargin"));
    page.bottomMargin = toTwips(get<sal_Int32>(m_style, "BottomMargin"));
    page.leftMargin = toTwips(get<sal_Int32>(m_style, "LeftMargin"));
    page.rightMargin = toTwips(get<sal_Int32>(m_style, "RightMargin"));
    return page;
}

std::int32_t WriterPageStyle::headerHeight() const {
    // HeaderHeight is read only while the header is on, so a switched-off header that still stores
    // a height counts as 0.
    return get<bool>(m_style, "HeaderIsOn") ? get<sal_Int32>(m_style, "HeaderHeight") : 0;
}

std::int32_t WriterPageStyle::footerHeight() const {
    return get<bool>(m_style, "FooterIsOn") ? get<sal_Int32>(m_style, "FooterHeight") : 0;
}

std::int32_t WriterPageStyle::footerBodyDistance() const {
    // The distance depends on FooterIsOn, so it is 0 whenever the footer is off.
    return get<bool>(m_style, "FooterIsOn") ? get<sal_Int32>(m_style, "FooterBodyDistance") : 0;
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
    // UNO_QUERY rather than THROW: a style whose TextColumns holds no column object reads as one
    // column, and std::max turns a reported 0 into 1.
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
    // The count is set on the fetched columns object, and that object is then written back with
    // setPropertyValue so the style receives the change. std::max turns a requested 0 or negative
    // count into 1 before the narrowing to sal_Int16.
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
    // This is the raw 1/100 mm value, unlike the points that setup returns.
    return get<sal_Int32>(m_style, "Width");
}

std::int32_t WriterPageStyle::height() const {
    return get<sal_Int32>(m_style, "Height");
}

} // namespace office::lo
