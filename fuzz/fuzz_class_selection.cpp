// The class selection: what parses names only existing classes, each with a two-digit code.
#include "generate/ClassSelection.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    // The class count runs from 0 to 119. With 0, any pick fails the range check, so the parser
    // must yield no picks at all.
    const int classCount = data[0] % 120;
    const QString typed =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::optional<graduation::ClassSelection> selection =
        graduation::ClassSelection::parse(typed);
    if (!selection)
        return 0;
    // Each pick must name a class from 1 to classCount and carry a code of exactly two characters.
    for (const graduation::ClassPick& pick : selection->picks(classCount)) {
        if (pick.classNumber < 1 || pick.classNumber > classCount)
            std::abort();
        if (pick.code.size() != 2)
            std::abort();
    }
    return 0;
}
