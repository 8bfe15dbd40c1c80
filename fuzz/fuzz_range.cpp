// The range parser: any text and box count give distinct ascending picked among the boxes in use.
#include "base/SharedRegex.h"
#include "design/NoScope.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // The first byte chooses the box-count text, the rest is the range typed.
    const QString count = QString::number(data[0] % 24);
    const QString range =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    SharedRegex regex;
    const QList<int> picked = NoScope(regex, range, count);
    const int inUse = boxesInUse(count);
    for (qsizetype i = 0; i < picked.size(); ++i) {
        if (picked[i] < 0 || picked[i] >= inUse)
            std::abort();
        if (i > 0 && picked[i] <= picked[i - 1])
            std::abort();
    }
    return 0;
}
