#pragma once

#include "merge/BoxKindList.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Reference.hxx>

namespace office::lo {

// The template's list of box kinds (merge::BoxKindList) as a user-defined document property.
class BoxKindProperty {
public:
    static QList<merge::BoxKindEntry> read(const css::uno::Reference<css::lang::XComponent>& doc);
    // Adds one box to the document's list.
    static void add(const css::uno::Reference<css::lang::XComponent>& document,
                    const merge::BoxKindEntry& entry);
};

} // namespace office::lo
