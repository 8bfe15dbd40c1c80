/*
 * Converts between QString and rtl::OUString by copying UTF-16 units, and between local paths and
 * file URLs through QUrl.
 */
#include "office/libreoffice/UnoStrings.h"

#include <QFileInfo>
#include <QUrl>

namespace office::lo {

rtl::OUString toOUString(const QString& text) {
    // The pointer casts depend on both character types being 16 bits, which is checked at compile
    // time.
    static_assert(sizeof(QChar) == sizeof(sal_Unicode));
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()),
                         static_cast<sal_Int32>(text.size()));
}

QString toQString(const rtl::OUString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getStr()), text.getLength());
}

rtl::OUString fileUrl(const QString& pathOrUrl) {
    if (pathOrUrl.startsWith(QLatin1String("file:")) ||
        pathOrUrl.startsWith(QLatin1String("private:")) ||
        pathOrUrl.startsWith(QLatin1String("vnd.sun.star.")))
        return toOUString(pathOrUrl);
    // A relative path resolves against the working folder. FullyEncoded percent-encodes non-ASCII
    // as UTF-8, so the result is pure ASCII and fromLatin1 loses nothing.
    const QString absolute = QFileInfo(pathOrUrl).absoluteFilePath();
    return toOUString(
        QString::fromLatin1(QUrl::fromLocalFile(absolute).toEncoded(QUrl::FullyEncoded)));
}

QString localPath(const rtl::OUString& url) {
    // Percent-escapes are decoded back as UTF-8; a text that is not a file URL gives an empty
    // path.
    return QUrl::fromEncoded(toQString(url).toUtf8()).toLocalFile();
}

} // namespace office::lo
