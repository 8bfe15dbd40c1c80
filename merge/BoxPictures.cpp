/*
 * Makes the pictures that photo and code boxes print for each record, and records why a box gets
 * none. A photo is found by base name in the photo folder, decoded with its EXIF turn, shrunk to
 * PhotoDpi at the size it fits the box, flattened onto white and stored as JPEG, with the shared
 * PhotoCache consulted first. A code is encoded, checked for density and kept as an SVG path.
 * prepare() makes every distinct (box, value) once across threads and parks the results per (box,
 * record); picture() then takes each one out, or makes it on the spot when none was prepared, and
 * logs its problem.
 */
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
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace merge {
namespace {

// Twips are twentieths of a point, 1440 to the inch; these two constants turn box sizes into
// pixels and millimetres.
constexpr double TwipsPerInch = 1440;
constexpr double MillimetresPerInch = 25.4;

// The reader's quality from which it scales smoothly, not by dropping pixels, after decoding.
constexpr int SmoothScaling = 75;

// Photo extensions in the order one is preferred when a name has several.
const char* const PhotoExtensions[] = {"jpg", "jpeg", "png", "bmp"};

// The extension's place in PhotoExtensions, compared case-insensitively, or -1 for any other
// suffix; a lower rank wins. The bound 4 is the array's length.
int extensionRank(const QString& suffix) {
    const QString lower = suffix.toLower();
    for (int i = 0; i < 4; ++i)
        if (lower == QLatin1String(PhotoExtensions[i]))
            return i;
    return -1;
}

// A value names a file only by its base name: no folders, nothing hidden.
bool plainName(const QString& value) {
    // Rejects empty values, path separators, a leading dot (so ".", ".." and hidden names) and
    // NUL, so a record's value cannot name a file outside the photo folder.
    return !value.isEmpty() && !value.contains(u'/') && !value.contains(u'\\') &&
           !value.startsWith(u'.') && !value.contains(QChar(0));
}

// Rounds to whole pixels and never below 1 on either side: 1440 × 720 twips at 300 dpi gives 300 ×
// 150 pixels.
QSize pixelsAt(const QSizeF& twips, int dpi) {
    return QSize(std::max(1, int(std::lround(twips.width() / TwipsPerInch * dpi))),
                 std::max(1, int(std::lround(twips.height() / TwipsPerInch * dpi))));
}

QSizeF usable(const MergeBox& box) {
    return BoxPictures::area(box);
}

} // namespace

QSizeF BoxPictures::area(const MergeBox& box) {
    // A 2000 × 1000 twip box gives 1980 × 980. Each side is kept at least 1 twip, so a box
    // narrower than the two edges still yields a non-empty area.
    return QSizeF(std::max(1, box.rect.width - 2 * EdgeTwips),
                  std::max(1, box.rect.height - 2 * EdgeTwips));
}

BoxPictures::BoxPictures(QString photoFolder, QString cacheFolder)
    : m_folder(std::move(photoFolder)), m_cache(std::move(cacheFolder)) {}

// Returns an empty size when either size is empty, which also keeps the division below from
// dividing by zero.
QSizeF BoxPictures::fitted(const QSizeF& picture, const QSizeF& box) {
    if (picture.isEmpty() || box.isEmpty())
        return QSizeF();
    // The smaller ratio makes the limiting side touch the box: a 4000 × 3000 picture in 1980 × 980
    // scales by min(0.495, 0.327) = 0.327, giving 1307 × 980.
    const double scale = std::min(box.width() / picture.width(), box.height() / picture.height());
    return QSizeF(picture.width() * scale, picture.height() * scale);
}

// Lists the folder on each call, unlike index(). The pattern value + ".*" also matches "a.b.jpg"
// for "a", so completeBaseName must equal the value exactly. bestRank starts above every rank, so
// the first known extension always wins, and a better one replaces it.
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

// Sets m_indexed before listing, so an empty or missing folder is not listed again. The local
// ranks hash remembers the best extension seen per base name, so m_photos holds only the preferred
// file; a name such as ".jpg" has an empty base name and is skipped.
void BoxPictures::index() {
    // One listing of the folder serves every record.
    if (m_indexed)
        return;
    m_indexed = true;
    QHash<QString, int> ranks;
    if (!m_folder.isEmpty())
        for (const QFileInfo& info : QDir(m_folder).entryInfoList(QDir::Files)) {
            const int rank = extensionRank(info.suffix());
            const QString base = info.completeBaseName();
            if (rank < 0 || base.isEmpty())
                continue;
            // The base name is new, or this extension ranks ahead of the one kept so far.
            if (!ranks.contains(base) || rank < ranks.value(base)) {
                ranks.insert(base, rank);
                m_photos.insert(base, info.filePath());
            }
        }
}

// Passes the value through plainName, so a value with a separator finds nothing; an unknown name
// also gives an empty path.
QString BoxPictures::lookUp(const QString& value) const {
    return plainName(value) ? m_photos.value(value) : QString();
}

// A prepared picture is moved out and erased, so each (box, record) is handed out once; asking
// again makes it anew. A problem is logged each time picture() reports one, so problems() follows
// the order in which pictures are asked for.
BoxPicture BoxPictures::picture(const MergeBox& box, int boxIndex, int record,
                                const QString& value) {
    Made made;
    if (const auto it = m_prepared.find(qMakePair(boxIndex, record)); it != m_prepared.end()) {
        made = std::move(it.value());
        m_prepared.erase(it);
    } else {
        index();
        made = make(box, value);
    }
    if (!made.problem.isEmpty())
        m_problems.append(PictureProblem{boxIndex, record, value, made.problem});
    return made.picture;
}

// index() runs before any worker starts, so the threads only read m_photos. firstOf maps (box,
// value) to a slot, distinct holds each slot's first job, and madeBy points every job at its slot.
// For example, jobs (0,1,"A"), (0,2,"A") and (0,3,"B") give distinct [0, 2] and madeBy [0, 0, 1].
void BoxPictures::prepare(const QList<MergeBox>& boxes, const QList<PictureJob>& jobs) {
    index();
    // Each distinct value of a box is made once.
    QHash<QPair<int, QString>, qsizetype> firstOf;
    QList<qsizetype> distinct;
    QList<qsizetype> madeBy(jobs.size());
    for (qsizetype j = 0; j < jobs.size(); ++j) {
        const auto key = qMakePair(jobs[j].box, jobs[j].value);
        auto it = firstOf.constFind(key);
        if (it == firstOf.cend()) {
            it = firstOf.insert(key, distinct.size());
            distinct.append(j);
        }
        madeBy[j] = it.value();
    }
    QList<Made> made(distinct.size());
    // Each thread claims the next slot by incrementing the atomic counter, so every slot is made
    // by exactly one thread and made[k] needs no lock.
    std::atomic<qsizetype> next = 0;
    auto work = [&] {
        for (qsizetype k = next++; k < distinct.size(); k = next++) {
            const PictureJob& job = jobs[distinct[k]];
            made[k] = make(boxes[job.box], job.value);
        }
    };
    // The calling thread works too, so min(threads, distinct) − 1 helpers start; with nothing to
    // make, none start and work() returns at once.
    const int threads = std::max(1, QThread::idealThreadCount());
    std::vector<std::thread> helpers;
    for (int t = 1; t < std::min<qsizetype>(threads, distinct.size()); ++t)
        helpers.emplace_back(work);
    work();
    // All helpers are joined before made is read.
    for (std::thread& helper : helpers)
        helper.join();
    // Every job, duplicates included, gets its own copy of its slot's result; a repeated (box,
    // record) replaces the earlier entry.
    for (qsizetype j = 0; j < jobs.size(); ++j)
        m_prepared.insert(qMakePair(jobs[j].box, jobs[j].record), made[madeBy[j]]);
    m_cache.trim(PhotoCache::Budget);
}

// Text boxes give an empty picture and no problem.
BoxPictures::Made BoxPictures::make(const MergeBox& box, const QString& value) const {
    switch (box.kind) {
    case BoxKind::Photo:
        return photo(box, value);
    case BoxKind::QrCode:
    case BoxKind::Barcode:
        return code(box, value);
    case BoxKind::Text:
        break;
    }
    return {};
}

BoxPictures::Made BoxPictures::photo(const MergeBox& box, const QString& value) const {
    const QString path = lookUp(value);
    // No file by that name: no picture, and a problem naming the value.
    if (path.isEmpty())
        return {{}, QStringLiteral("照片文件夹中没有 %1 的照片（.jpg/.png/.bmp）").arg(value)};
    const QString unreadable = QStringLiteral("照片 %1 无法读取").arg(QFileInfo(path).fileName());
    QImageReader reader(path);
    // With auto-transform on, read() applies the EXIF orientation, while size() still reports the
    // stored, unturned size.
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!reader.canRead() || stored.isEmpty())
        return {{}, unreadable};
    // The photo as it is seen, turned by its EXIF orientation.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSizeF seen = turned ? QSizeF(stored.height(), stored.width()) : QSizeF(stored);
    const QSizeF size = fitted(seen, usable(box));
    const QSize target = pixelsAt(size, PhotoDpi);
    const QFileInfo file(path);
    // The cache is keyed by the file and the target pixel size, so a hit skips decoding entirely.
    if (const std::optional<QByteArray> kept = m_cache.find(file, target))
        return {{*kept, QStringLiteral("image/jpeg"), size, {}, {}}, {}};
    // Decoded straight to print resolution: a JPEG decoder works at the smallest of its
    // scales (1/2, 1/4, 1/8) that is still larger and the reader smooths that down to the
    // target. A photo smaller than that is used as it is.
    if (target.width() < seen.width() && target.height() < seen.height()) {
        // setScaledSize applies to the stored image, before the turn, so a turned photo's 300 ×
        // 400 target is asked for as 400 × 300.
        reader.setScaledSize(turned ? target.transposed() : target);
        reader.setQuality(SmoothScaling);
    }
    QImage image = reader.read();
    if (image.isNull())
        return {{}, unreadable};
    // JPEG holds no alpha, so transparent parts are painted onto white first.
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
        image = flat;
    }
    // 300 dpi ÷ 0.0254 m = 11811.02, rounded to 11811 dots per metre.
    const int dotsPerMetre = int(std::lround(PhotoDpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    Made made;
    QBuffer buffer(&made.picture.data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", PhotoQuality);
    made.picture.mimeType = QStringLiteral("image/jpeg");
    made.picture.size = size;
    // Stored under the same key that find() looked up.
    m_cache.store(file, target, made.picture.data);
    return made;
}

// A QrCode box encodes as a QR code; any other kind reaching here encodes as Code 128.
BoxPictures::Made BoxPictures::code(const MergeBox& box, const QString& value) {
    const codes::CodeType type =
        box.kind == BoxKind::QrCode ? codes::CodeType::QrCode : codes::CodeType::Code128;
    const auto encoded = codes::CodeEncoder::encode(type, value);
    const QString name =
        type == codes::CodeType::QrCode ? QStringLiteral("二维码") : QStringLiteral("条形码");
    // The encoder returns either a refusal text, reported with the code's name, or a symbol.
    if (const QString* refusal = std::get_if<QString>(&encoded))
        return {{}, QStringLiteral("%1未印出：%2").arg(name, *refusal)};
    const codes::CodeSymbol& symbol = std::get<codes::CodeSymbol>(encoded);
    // For example, 1980 twips ÷ 1440 × 25.4 = 34.925 mm.
    const QSizeF boxMm = usable(box) / TwipsPerInch * MillimetresPerInch;
    if (!codes::CodeDrawing::fits(symbol, boxMm))
        return {{}, QStringLiteral("%1未印出：内容太多，框内印出的%1太密，无法扫描").arg(name)};
    // The code drawn as vectors, its quiet zone left white around it in the box: a QR code as
    // large a square as fits, a barcode across the box.
    Made made;
    // data stays empty while path is set, so isEmpty() is false and the writer draws the picture
    // as a path.
    made.picture.path = codes::CodeDrawing::svgPath(symbol);
    made.picture.pathBox = codes::CodeDrawing::svgPathSize(symbol);
    // The symbol's drawn area in millimetres, converted back to twips.
    made.picture.size =
        codes::CodeDrawing::symbolArea(symbol, boxMm).size() / MillimetresPerInch * TwipsPerInch;
    return made;
}

} // namespace merge
