#include "office/libreoffice/CalcPageStyle.h"

#include "base/OfficeUnits.h"
#include "office/libreoffice/UnoProperty.h"
#include "office/libreoffice/UnoStrings.h"

#include <com/sun/star/beans/PropertyAttribute.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>

#include <tuple>

namespace office::lo {

using namespace css;

CalcPageStyle CalcPageStyle::ofSheet(const uno::Reference<sheet::XSpreadsheetDocument>& document,
                                     const uno::Reference<sheet::XSpreadsheet>& sheet,
                                     bool forChange) {
    uno::Reference<beans::XPropertySet> sheetProperties(sheet, uno::UNO_QUERY_THROW);
    const auto styleName = get<rtl::OUString>(sheetProperties, "PageStyle");
    uno::Reference<style::XStyleFamiliesSupplier> families(document, uno::UNO_QUERY_THROW);
    uno::Reference<container::XNameContainer> pageStyles(
        families->getStyleFamilies()->getByName("PageStyles"), uno::UNO_QUERY_THROW);
    uno::Reference<beans::XPropertySet> style(pageStyles->getByName(styleName),
                                              uno::UNO_QUERY_THROW);
    if (!forChange)
        return CalcPageStyle(style);

    uno::Reference<container::XIndexAccess> sheets(document->getSheets(), uno::UNO_QUERY_THROW);
    int users = 0;
    for (sal_Int32 i = 0, n = sheets->getCount(); i < n; ++i) {
        if (get<rtl::OUString>(
                uno::Reference<beans::XPropertySet>(sheets->getByIndex(i), uno::UNO_QUERY_THROW),
                "PageStyle") == styleName)
            ++users;
    }
    if (users <= 1)
        return CalcPageStyle(style);

    const QString sheetName =
        toQString(uno::Reference<container::XNamed>(sheet, uno::UNO_QUERY_THROW)->getName());
    QString ownName = QStringLiteral("PageStyle_") + sheetName;
    for (int n = 2; pageStyles->hasByName(toOUString(ownName)); ++n)
        ownName = QStringLiteral("PageStyle_%1_%2").arg(sheetName).arg(n);
    uno::Reference<beans::XPropertySet> own(
        uno::Reference<lang::XMultiServiceFactory>(document, uno::UNO_QUERY_THROW)
            ->createInstance("com.sun.star.style.PageStyle"),
        uno::UNO_QUERY_THROW);
    pageStyles->insertByName(toOUString(ownName), uno::Any(own));
    for (const beans::Property& p : style->getPropertySetInfo()->getProperties()) {
        if (p.Attributes & beans::PropertyAttribute::READONLY)
            continue;
        try {
            own->setPropertyValue(p.Name, style->getPropertyValue(p.Name));
        } catch (const uno::Exception&) {
            // Properties that cannot be copied one by one keep the style's defaults.
        }
    }
    set(sheetProperties, "PageStyle", toOUString(ownName));
    return CalcPageStyle(own);
}

// Margins as the spreadsheet application counts them: the top and bottom margins run from the
// paper's edge to the body, the header and footer margins from the edge to the header and
// footer. In the office a header or footer sits inside its margin: with it on, the office's
// margin is the header (footer) margin and the header's (footer's) height the rest. A header
// of fixed height (which we set) is exported to .xls exactly that way. The .xls import gives
// back a header of automatic height, whose text height the API does not show; it is taken as
// one line of the default 10-point header text.
namespace {

struct Edge {
    const char* margin;
    const char* isOn;
    const char* height;
    const char* bodyDistance;
    const char* isDynamic;
};
constexpr Edge kTop{"TopMargin", "HeaderIsOn", "HeaderHeight", "HeaderBodyDistance",
                    "HeaderIsDynamicHeight"};
constexpr Edge kBottom{"BottomMargin", "FooterIsOn", "FooterHeight", "FooterBodyDistance",
                       "FooterIsDynamicHeight"};
constexpr sal_Int32 kDefaultHeaderTextHeight = 423; // 12 points: a line of 10-point text

constexpr sal_Int32 kSmallestHeaderHeight = 1; // 1/100 mm: a header the office still takes

// A header (footer) margin at or beyond the body margin leaves the office no room for the
// header inside the margin: a margin that is set is then pulled in to half the body margin, a
// margin that is kept stays where it is and the body margin moves just past it.
void applyEdge(const uno::Reference<beans::XPropertySet>& style, const Edge& edge,
               sal_Int32 bodyMargin, sal_Int32 edgeMargin, bool keepEdge) {
    if (!get<bool>(style, edge.isOn)) {
        set(style, edge.margin, bodyMargin);
        return;
    }
    if (edgeMargin >= bodyMargin) {
        if (keepEdge)
            bodyMargin = edgeMargin + kSmallestHeaderHeight;
        else
            edgeMargin = bodyMargin / 2;
    }
    const sal_Int32 height = bodyMargin - edgeMargin;
    set(style, edge.isDynamic, false);
    if (get<sal_Int32>(style, edge.bodyDistance) >= height)
        set(style, edge.bodyDistance, height / 2);
    set(style, edge.margin, edgeMargin);
    set(style, edge.height, height);
}

// The body margin and the header (footer) margin of one edge, in points.
std::pair<double, double> readEdge(const uno::Reference<beans::XPropertySet>& style,
                                   const Edge& edge) {
    const sal_Int32 margin = get<sal_Int32>(style, edge.margin);
    if (!get<bool>(style, edge.isOn))
        return {toPoints(margin), 0.0};
    const sal_Int32 height =
        get<bool>(style, edge.isDynamic)
            ? kDefaultHeaderTextHeight + get<sal_Int32>(style, edge.bodyDistance)
            : get<sal_Int32>(style, edge.height);
    return {toPoints(margin + height), toPoints(margin)};
}

} // namespace

void CalcPageStyle::apply(const WorksheetPageSetup& setup) {
    set(m_style, "LeftMargin", toHundredthsMm(setup.leftMargin));
    set(m_style, "RightMargin", toHundredthsMm(setup.rightMargin));
    applyEdge(m_style, kTop, toHundredthsMm(setup.topMargin), toHundredthsMm(setup.headerMargin),
              false);
    // The footer margin is not part of the setup: it keeps what the sheet holds.
    applyEdge(m_style, kBottom, toHundredthsMm(setup.bottomMargin),
              get<sal_Int32>(m_style, kBottom.margin), true);
    set(m_style, "CenterHorizontally", setup.centerHorizontally);
}

void CalcPageStyle::setPaperSizeA4() {
    const bool landscape = get<bool>(m_style, "IsLandscape");
    set(m_style, "Width", sal_Int32(landscape ? 29700 : 21000));
    set(m_style, "Height", sal_Int32(landscape ? 21000 : 29700));
}

WorksheetPageSetup CalcPageStyle::setup() const {
    WorksheetPageSetup setup;
    setup.leftMargin = toPoints(get<sal_Int32>(m_style, "LeftMargin"));
    setup.rightMargin = toPoints(get<sal_Int32>(m_style, "RightMargin"));
    std::tie(setup.topMargin, setup.headerMargin) = readEdge(m_style, kTop);
    std::tie(setup.bottomMargin, setup.footerMargin) = readEdge(m_style, kBottom);
    setup.centerHorizontally = get<bool>(m_style, "CenterHorizontally");
    return setup;
}

} // namespace office::lo
