// Text rosters: any bytes read to a roster whose every record is as wide as its field names and
// starts with a value, or to a refusal that says why.
#include "generate/TextRoster.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TextRosterRead read = TextRosterReader::parse(bytes, QStringLiteral("fuzz.csv"));
    if (!read.roster) {
        if (read.refusal.isEmpty())
            std::abort();
        return 0;
    }
    if (read.roster->fieldNames.isEmpty() || read.roster->records.isEmpty())
        std::abort();
    for (const QStringList& record : read.roster->records)
        if (record.size() != read.roster->fieldNames.size() || record.first().isEmpty())
            std::abort();
    return 0;
}
