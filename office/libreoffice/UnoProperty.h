#pragma once

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/uno/Any.hxx>
#include <com/sun/star/uno/Reference.hxx>

// Reading and writing the office's objects by property name, the way every call into the
// office's object model here does it.
namespace office::lo {

// One named argument of a load, store or dispatch call.
inline css::beans::PropertyValue property(const char* name, const css::uno::Any& value) {
    css::beans::PropertyValue p;
    p.Name = rtl::OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

// The property's value; a value-initialised T when it does not hold a T.
template <class T>
T get(const css::uno::Reference<css::beans::XPropertySet>& object, const char* name) {
    T value{};
    object->getPropertyValue(rtl::OUString::createFromAscii(name)) >>= value;
    return value;
}

// Sets a property; value is an Any or anything an Any holds.
template <class T>
void set(const css::uno::Reference<css::beans::XPropertySet>& object, const char* name,
         const T& value) {
    object->setPropertyValue(rtl::OUString::createFromAscii(name), css::uno::Any(value));
}

// Sets a property the object may not have (they differ between office versions).
template <class T>
void setIfPresent(const css::uno::Reference<css::beans::XPropertySet>& object, const char* name,
                  const T& value) {
    const rtl::OUString property = rtl::OUString::createFromAscii(name);
    if (object->getPropertySetInfo()->hasPropertyByName(property))
        object->setPropertyValue(property, css::uno::Any(value));
}

inline bool supportsService(const css::uno::Reference<css::uno::XInterface>& object,
                            const char* service) {
    css::uno::Reference<css::lang::XServiceInfo> info(object, css::uno::UNO_QUERY);
    return info.is() && info->supportsService(rtl::OUString::createFromAscii(service));
}

} // namespace office::lo
