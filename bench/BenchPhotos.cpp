#include "BenchPhotos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace BenchPhotos {

namespace {

constexpr int GrainSize = 509; // a prime, so that the grain does not line up with JPEG blocks

// Grain shared by all photos, each reading it from its own offset: generating it per pixel per
// photo would cost more than encoding.
const std::vector<qint8>& grain() {
    static const std::vector<qint8> values = [] {
        std::vector<qint8> v(GrainSize * GrainSize);
        QRandomGenerator random(20240601);
        for (qint8& value : v)
            value = qint8(int(random.bounded(64)) - 32);
        return v;
    }();
    return values;
}

// Photo `index`: a portrait-sized picture with a coloured gradient and grain whose strength
// varies with the index, so that the files spread over 1 to 4 MB.
QImage photo(int index) {
    const int width = 2400 + (index * 37) % 601;
    const int height = width * 4 / 3;
    const int strength = 5 + (index * 13) % 7; // out of 32
    const int red = 90 + (index * 53) % 120, green = 80 + (index * 29) % 120,
              blue = 70 + (index * 71) % 120;
    const int offset = index * 7919;
    QImage image(width, height, QImage::Format_RGB32);
    const std::vector<qint8>& g = grain();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const int shade = 40 * y / height;
        const qint8* row = g.data() + ((y + offset) % GrainSize) * GrainSize;
        for (int x = 0; x < width; ++x) {
            const int n = row[(x + offset) % GrainSize] * strength / 32;
            line[x] =
                qRgb(std::clamp(red + shade + n, 0, 255), std::clamp(green + shade + n, 0, 255),
                     std::clamp(blue - shade + n, 0, 255));
        }
    }
    return image;
}

} // namespace

int ensure(const QString& folder, const QStringList& names, QTextStream& log) {
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make the photo folder");
    QList<int> missing;
    for (int i = 0; i < names.size(); ++i)
        if (!QFileInfo::exists(QDir(folder).filePath(names[i] + QStringLiteral(".jpg"))))
            missing << i;
    if (missing.isEmpty())
        return 0;
    log << "Writing " << missing.size() << " photos into " << folder << " ..." << Qt::endl;
    std::atomic<int> next = 0;
    std::atomic<bool> failed = false;
    std::mutex logged;
    auto work = [&] {
        for (int k = next++; k < missing.size() && !failed; k = next++) {
            const int i = missing[k];
            const QString path = QDir(folder).filePath(names[i] + QStringLiteral(".jpg"));
            // Written under a temporary name, so that a stopped run leaves no half photo.
            const QString partial = path + QStringLiteral(".part");
            QImageWriter writer(partial, "jpeg");
            writer.setQuality(92);
            if (!writer.write(photo(i)) || !QFile::rename(partial, path)) {
                failed = true;
                break;
            }
            if ((k + 1) % 100 == 0) {
                const std::lock_guard lock(logged);
                log << "  " << k + 1 << " of " << missing.size() << Qt::endl;
            }
        }
    };
    std::thread helper(work);
    work();
    helper.join();
    if (failed)
        throw std::runtime_error("cannot write a photo");
    return int(missing.size());
}

} // namespace BenchPhotos
