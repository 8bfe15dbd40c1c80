#pragma once

#include <QString>

#include <rtl/ustring.hxx>

// Conversions between Qt and UNO strings. Both are UTF-16, so nothing is lost.
namespace office::lo {

rtl::OUString toOUString(const QString& text);
QString toQString(const rtl::OUString& text);
// file:/// URL of a local path (absolute or relative to the working folder); non-ASCII names
// are percent-encoded as UTF-8, as the office expects. A text that is already a URL
// ("file:", "private:", "vnd.sun.star.") is returned unchanged.
rtl::OUString fileUrl(const QString& pathOrUrl);
// The local path of a file:/// URL.
QString localPath(const rtl::OUString& url);

} // namespace office::lo
