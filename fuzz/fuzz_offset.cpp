// The offset check: an accepted offset always gives its x and y, each within -99..99.
#include "base/SharedRegex.h"
#include "design/OffsetCheck.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    SharedRegex regex;
    const OffsetCheck check = checkOffset(regex, typed);
    const std::optional<QPoint> parts = offsetMillimetres(check.normalised);
    if (check.valid != parts.has_value())
        std::abort();
    if (parts && (std::abs(parts->x()) > 99 || std::abs(parts->y()) > 99))
        std::abort();
    if (check.normalised.contains(QChar(0xFF0C)))
        std::abort();
    return 0;
}
