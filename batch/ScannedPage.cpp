/*
 * Loads a picture of the blank form and turns it into the page image the scan commands work on. It
 * also parses the "WxH" page size text.
 */
#include "batch/ScannedPage.h"

#include "scan/PictureReader.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextStream>

std::optional<ScannedPage> ScannedPage::load(const QString& picturePath, QSizeF pageMm,
                                             QTextStream& out) {
    const scan::PictureRead read = scan::PictureReader::read(picturePath);
    // A refused read is reported with the picture's path and the reader's refusal text, and
    // nothing is returned.
    if (!read.ok()) {
        out << QDir::toNativeSeparators(picturePath) << QStringLiteral("：") << read.refusal
            << Qt::endl;
        return std::nullopt;
    }
    ScannedPage scanned;
    scanned.finding = scan::findPage(read.image, pageMm, read.dotsPerInch);
    // Only a page found from paper edges or a scanner corner is straightened, at the resolution
    // pageDotsPerInch derives. For WholePicture and NotFound, the image is used as read.
    switch (scanned.finding.source) {
    case scan::PageSource::PaperEdges:
    case scan::PageSource::ScannerCorner:
        scanned.page = scan::straightenPage(read.image, scanned.finding, pageMm,
                                            scan::pageDotsPerInch(scanned.finding, pageMm));
        break;
    case scan::PageSource::WholePicture:
    case scan::PageSource::NotFound:
        scanned.page = read.image;
        break;
    }
    return scanned;
}

std::optional<QSizeF> ScannedPage::parsePageSize(const QString& text) {
    // Each side is one to four digits with an optional fraction, joined by x, X or ×, and the
    // whole text is trimmed first. For example, "235x164" gives 235 by 164 mm.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,4}(?:\\.\\d+)?)[xX×](\\d{1,4}(?:\\.\\d+)?)$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QSizeF size(match.captured(1).toDouble(), match.captured(2).toDouble());
    // Each side must lie from 10 to 2000 mm inclusive. "5x164" matches the pattern but is refused
    // here.
    if (size.width() < 10 || size.height() < 10 || size.width() > 2000 || size.height() > 2000)
        return std::nullopt;
    return size;
}
