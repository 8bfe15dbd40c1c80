#include "merge/BoxPictures.h"

#include "base/OfficeUnits.h"
#include "codes/CodeDrawing.h"
#include "codes/CodeEncoder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace merge {
namespace {

constexpr double TwipsPerInch = 1440;
constexpr double MillimetresPerInch = 25.4;

// Photo extensions in the order one is preferred when a name has several.
const char* const PhotoExtensions[] = {"jpg", "jpeg", "png", "bmp"};

int extensionRank(const QString& suffix) {
    const QString lower = suffix.toLower();
    for (int i = 0; i < 4; ++i)
        if (lower == QLatin1String(PhotoExtensions[i]))
            return i;
    return -1;
}

// A value names a file only by its base name: no folders, nothing hidden.
bool plainName(const QString& value) {
    return !value.isEmpty() && !value.contains(u'/') && !value.contains(u'\\') &&
           !value.startsWith(u'.') && !value.contains(QChar(0));
}

QSize pixelsAt(const QSizeF& twips, int dpi) {
    return QSize(std::max(1, int(std::lround(twips.width() / TwipsPerInch * dpi))),
                 std::max(1, int(std::lround(twips.height() / TwipsPerInch * dpi))));
}

QSizeF usable(const MergeBox& box) {
    return BoxPictures::area(box);
}

} // namespace

QSizeF BoxPictures::area(const MergeBox& box) {
    return QSizeF(std::max(1, box.rect.width - 2 * EdgeTwips),
                  std::max(1, box.rect.height - 2 * EdgeTwips));
}

BoxPictures::BoxPictures(QString photoFolder) : m_folder(std::move(photoFolder)) {}

QSizeF BoxPictures::fitted(const QSizeF& picture, const QSizeF& box) {
    if (picture.isEmpty() || box.isEmpty())
        return QSizeF();
    const double scale = std::min(box.width() / picture.width(), box.height() / picture.height());
    return QSizeF(picture.width() * scale, picture.height() * scale);
}

QString BoxPictures::photoFile(const QString& folder, const QString& value) {
    if (!plainName(value) || folder.isEmpty())
        return {};
    QString best;
    int bestRank = 99;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList({value + QStringLiteral(".*")}, QDir::Files)) {
        if (info.completeBaseName() != value)
            continue;
        const int rank = extensionRank(info.suffix());
        if (rank >= 0 && rank < bestRank) {
            bestRank = rank;
            best = info.filePath();
        }
    }
    return best;
}

QString BoxPictures::lookUp(const QString& value) {
    if (!m_indexed) {
        // One listing of the folder serves every record.
        m_indexed = true;
        QHash<QString, int> ranks;
        if (!m_folder.isEmpty())
            for (const QFileInfo& info : QDir(m_folder).entryInfoList(QDir::Files)) {
                const int rank = extensionRank(info.suffix());
                const QString base = info.completeBaseName();
                if (rank < 0 || base.isEmpty())
                    continue;
                if (!ranks.contains(base) || rank < ranks.value(base)) {
                    ranks.insert(base, rank);
                    m_photos.insert(base, info.filePath());
                }
            }
    }
    return plainName(value) ? m_photos.value(value) : QString();
}

void BoxPictures::problem(int box, int record, const QString& value, const QString& text) {
    m_problems.append(PictureProblem{box, record, value, text});
}

BoxPicture BoxPictures::picture(const MergeBox& box, int boxIndex, int record,
                                const QString& value) {
    switch (box.kind) {
    case BoxKind::Photo:
        return photo(box, boxIndex, record, value);
    case BoxKind::QrCode:
    case BoxKind::Barcode:
        return code(box, boxIndex, record, value);
    case BoxKind::Text:
        break;
    }
    return {};
}

BoxPicture BoxPictures::photo(const MergeBox& box, int boxIndex, int record, const QString& value) {
    const QString path = lookUp(value);
    if (path.isEmpty()) {
        problem(boxIndex, record, value,
                QStringLiteral("照片文件夹中没有 %1 的照片（.jpg/.png/.bmp）").arg(value));
        return {};
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!reader.canRead() || stored.isEmpty()) {
        problem(boxIndex, record, value,
                QStringLiteral("照片 %1 无法读取").arg(QFileInfo(path).fileName()));
        return {};
    }
    // The photo as it is seen, turned by its EXIF orientation.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSizeF seen = turned ? QSizeF(stored.height(), stored.width()) : QSizeF(stored);
    const QSizeF size = fitted(seen, usable(box));
    const QSize target = pixelsAt(size, PhotoDpi);
    // Decoded straight to print resolution (a JPEG decoder skips most of the work); a photo
    // smaller than that is used as it is.
    if (target.width() < seen.width() && target.height() < seen.height())
        reader.setScaledSize(turned ? target.transposed() : target);
    QImage image = reader.read();
    if (image.isNull()) {
        problem(boxIndex, record, value,
                QStringLiteral("照片 %1 无法读取").arg(QFileInfo(path).fileName()));
        return {};
    }
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    const int dotsPerMetre = int(std::lround(PhotoDpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    BoxPicture picture;
    QBuffer buffer(&picture.data);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPEG", PhotoQuality);
    picture.mimeType = QStringLiteral("image/jpeg");
    picture.size = size;
    return picture;
}

BoxPicture BoxPictures::code(const MergeBox& box, int boxIndex, int record, const QString& value) {
    const codes::CodeType type =
        box.kind == BoxKind::QrCode ? codes::CodeType::QrCode : codes::CodeType::Code128;
    const auto encoded = codes::CodeEncoder::encode(type, value);
    const QString name =
        type == codes::CodeType::QrCode ? QStringLiteral("二维码") : QStringLiteral("条形码");
    if (const QString* refusal = std::get_if<QString>(&encoded)) {
        problem(boxIndex, record, value, QStringLiteral("%1未印出：%2").arg(name, *refusal));
        return {};
    }
    const codes::CodeSymbol& symbol = std::get<codes::CodeSymbol>(encoded);
    const QSizeF boxMm = usable(box) / TwipsPerInch * MillimetresPerInch;
    if (!codes::CodeDrawing::fits(symbol, boxMm)) {
        problem(boxIndex, record, value,
                QStringLiteral("%1未印出：内容太多，框内印出的%1太密，无法扫描").arg(name));
        return {};
    }
    // The code with its quiet zone; a QR code a square, a barcode the box's width and height.
    QSizeF area = boxMm;
    if (type == codes::CodeType::QrCode) {
        const double side = codes::CodeDrawing::moduleWidth(symbol, boxMm) *
                            (symbol.columns + 2.0 * symbol.quietZone());
        area = QSizeF(side, side);
    }
    BoxPicture picture;
    picture.data = codes::CodeDrawing::png(codes::CodeDrawing::image(symbol, area, CodeDpi));
    picture.mimeType = QStringLiteral("image/png");
    picture.size = area / MillimetresPerInch * TwipsPerInch;
    return picture;
}

} // namespace merge
