/*
 * Moves a font's six Writer character properties as one group: a name and a height for each of
 * Western, Asian and complex script, read and written through the property helpers.
 */
#include "office/libreoffice/WriterFontFormat.h"

#include "office/libreoffice/UnoProperty.h"
#include "office/libreoffice/UnoStrings.h"

namespace office::lo {

using css::uno::Any;
using css::uno::Reference;

WriterFontFormat WriterFontFormat::of(const QString& fontName, double size) {
    const rtl::OUString face = toOUString(fontName);
    // The initialiser follows member order: the three names, then the three heights.
    return {face, face, face, float(size), float(size), float(size)};
}

WriterFontFormat WriterFontFormat::read(const Reference<css::beans::XPropertySet>& at) {
    WriterFontFormat format;
    // A property that holds no value of the expected type reads as an empty name or a height of 0,
    // not the 12-point default.
    format.name = get<rtl::OUString>(at, "CharFontName");
    format.nameAsian = get<rtl::OUString>(at, "CharFontNameAsian");
    format.nameComplex = get<rtl::OUString>(at, "CharFontNameComplex");
    format.height = get<float>(at, "CharHeight");
    format.heightAsian = get<float>(at, "CharHeightAsian");
    format.heightComplex = get<float>(at, "CharHeightComplex");
    return format;
}

// Unlike setIfPresent, each of the six properties is set unconditionally, so the target must have
// all of them.
void WriterFontFormat::apply(const Reference<css::beans::XPropertySet>& target) const {
    set(target, "CharFontName", Any(name));
    set(target, "CharFontNameAsian", Any(nameAsian));
    set(target, "CharFontNameComplex", Any(nameComplex));
    set(target, "CharHeight", Any(height));
    set(target, "CharHeightAsian", Any(heightAsian));
    set(target, "CharHeightComplex", Any(heightComplex));
}

} // namespace office::lo
