#pragma once

#include "office/Spreadsheet.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/uno/Reference.hxx>

#include <utility>

namespace office::lo {

// The page style of one Calc sheet, with its margins as the spreadsheet application counts
// them (see CalcPageStyle.cpp) and its paper size.
class CalcPageStyle {
public:
    // The sheet's page style. Before a change (forChange), a style that other sheets share is
    // replaced by a copy of its own, since page setup belongs to one sheet.
    static CalcPageStyle
    ofSheet(const css::uno::Reference<css::sheet::XSpreadsheetDocument>& document,
            const css::uno::Reference<css::sheet::XSpreadsheet>& sheet, bool forChange);

    void apply(const WorksheetPageSetup& setup);
    void setPaperSizeA4();
    WorksheetPageSetup setup() const;

private:
    explicit CalcPageStyle(css::uno::Reference<css::beans::XPropertySet> style)
        : m_style(std::move(style)) {}

    css::uno::Reference<css::beans::XPropertySet> m_style;
};

} // namespace office::lo
