#pragma once

#include "merge/MergeTemplate.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Reference.hxx>

namespace office::lo {

// Reads the page and the text frames of an open Writer document (the merge's main document).
// A frame whose whole text is one com.sun.star.text.TextField.Database is a converted box; its
// field name is the master's DataColumnName.
class MergeTemplateReader {
public:
    static merge::MergeTemplate read(const css::uno::Reference<css::lang::XComponent>& document);
};

} // namespace office::lo
