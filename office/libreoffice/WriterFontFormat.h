#pragma once

#include <QString>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/uno/Reference.hxx>

namespace office::lo {

// The font of a run of Writer text: the face and size for Western, Asian and complex script.
// Chinese glyphs take theirs from the Asian pair, so all three are read and written together.
struct WriterFontFormat {
    rtl::OUString name;
    rtl::OUString nameAsian;
    rtl::OUString nameComplex;
    float height = 12;
    float heightAsian = 12;
    float heightComplex = 12;

    // One face and size for every script.
    static WriterFontFormat of(const QString& fontName, double size);
    // The font of the text or character properties `at`.
    static WriterFontFormat read(const css::uno::Reference<css::beans::XPropertySet>& at);
    void apply(const css::uno::Reference<css::beans::XPropertySet>& target) const;
};

} // namespace office::lo
