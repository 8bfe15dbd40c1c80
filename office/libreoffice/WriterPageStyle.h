#pragma once

#include "merge/MergeLayout.h"
#include "office/WordProcessor.h"

#include <QString>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Reference.hxx>

#include <cstdint>
#include <utility>

namespace office::lo {

// The page style in force on a Writer document's first page: its size, margins and columns in
// points, and its header and footer.
class WriterPageStyle {
public:
    // The style the first page's text names. Where that text names none (a first paragraph
    // that is hidden or not laid out, as Word files can bring), the style its first paragraph
    // or table sets, else the default page style.
    static WriterPageStyle ofFirstPage(const css::uno::Reference<css::lang::XComponent>& document);

    QString name() const { return m_name; }
    bool isLandscape() const;
    // The page and its margins in twips.
    merge::MergePageFrame frameInTwips() const;
    // The header's and footer's heights (with their spacing to the body) and the footer's
    // spacing, in 1/100 mm; 0 when the page has none.
    std::int32_t headerHeight() const;
    std::int32_t footerHeight() const;
    std::int32_t footerBodyDistance() const;

    DocumentPageSetup setup() const;
    void apply(const DocumentPageSetup& setup);
    void clearHeaderFooter();

    // The page's size in 1/100 mm.
    std::int32_t width() const;
    std::int32_t height() const;

private:
    WriterPageStyle(css::uno::Reference<css::beans::XPropertySet> style, QString name)
        : m_style(std::move(style)), m_name(std::move(name)) {}

    css::uno::Reference<css::beans::XPropertySet> m_style;
    QString m_name;
};

} // namespace office::lo
