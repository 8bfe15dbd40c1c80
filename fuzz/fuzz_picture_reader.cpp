// The picture reader: any bytes are read or refused in words, within the size it allows.
#include "scan/PictureReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const scan::PictureRead read = scan::PictureReader::decode(bytes);
    if (read.ok() && !read.refusal.isEmpty())
        std::abort();
    if (!read.ok() && read.refusal.isEmpty())
        std::abort();
    if (read.ok() &&
        qint64(read.image.width()) * read.image.height() > scan::PictureReader::MaxPixels)
        std::abort();
    if (const auto dpi = scan::PictureReader::recordedResolution(bytes);
        dpi && (*dpi < 10 || *dpi > 10000))
        std::abort();
    return 0;
}
