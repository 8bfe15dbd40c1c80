#pragma once

#include "office/WordProcessor.h"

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
    static WriterPageStyle ofFirstPage(const css::uno::Reference<css::lang::XComponent>& document);

    DocumentPageSetup setup() const;
    void apply(const DocumentPageSetup& setup);
    void clearHeaderFooter();

    // The page's size in 1/100 mm.
    std::int32_t width() const;
    std::int32_t height() const;

private:
    explicit WriterPageStyle(css::uno::Reference<css::beans::XPropertySet> style)
        : m_style(std::move(style)) {}

    css::uno::Reference<css::beans::XPropertySet> m_style;
};

} // namespace office::lo
