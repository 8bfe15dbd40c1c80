/*
 * Keeps the template's box-kind list as one user-defined string property of the document. read
 * parses that property's text with merge::BoxKindList. add reads the current list, appends one
 * entry, and writes the whole formatted list back, creating the property the first time.
 */
#include "office/libreoffice/BoxKindProperty.h"

#include "office/libreoffice/UnoStrings.h"

#include <com/sun/star/beans/PropertyAttribute.hpp>
#include <com/sun/star/beans/XPropertyContainer.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace office::lo {
namespace {

// Returns an empty reference when the component offers no document properties, so that read can
// treat such a document as one with no list.
Reference<beans::XPropertyContainer> userProperties(const Reference<lang::XComponent>& document) {
    Reference<document::XDocumentPropertiesSupplier> supplier(document, UNO_QUERY);
    if (!supplier.is())
        return {};
    Reference<document::XDocumentProperties> properties = supplier->getDocumentProperties();
    return properties.is() ? properties->getUserDefinedProperties()
                           : Reference<beans::XPropertyContainer>();
}

} // namespace

// A document with no user-defined properties, or without the property, reads as an empty list. If
// the property holds no string, `value` stays empty before it is parsed.
QList<merge::BoxKindEntry> BoxKindProperty::read(const Reference<lang::XComponent>& document) {
    const Reference<beans::XPropertySet> set(userProperties(document), UNO_QUERY);
    const rtl::OUString name = rtl::OUString::createFromAscii(merge::BoxKindList::PropertyName);
    if (!set.is() || !set->getPropertySetInfo()->hasPropertyByName(name))
        return {};
    rtl::OUString value;
    set->getPropertyValue(name) >>= value;
    return merge::BoxKindList::parse(toQString(value));
}

void BoxKindProperty::add(const Reference<lang::XComponent>& document,
                          const merge::BoxKindEntry& entry) {
    const Reference<beans::XPropertyContainer> container = userProperties(document);
    // Unlike read, add throws when the document has no user-defined properties, since there is
    // nowhere to keep the list.
    const Reference<beans::XPropertySet> set(container, UNO_QUERY_THROW);
    const rtl::OUString name = rtl::OUString::createFromAscii(merge::BoxKindList::PropertyName);
    // The entry is appended as given, so adding the same box twice lists it twice.
    QList<merge::BoxKindEntry> entries = read(document);
    entries.append(entry);
    const Any value(toOUString(merge::BoxKindList::format(entries)));
    // The first add creates the property as removable; each later add overwrites it with the whole
    // list.
    if (set->getPropertySetInfo()->hasPropertyByName(name))
        set->setPropertyValue(name, value);
    else
        container->addProperty(name, beans::PropertyAttribute::REMOVABLE, value);
}

} // namespace office::lo
