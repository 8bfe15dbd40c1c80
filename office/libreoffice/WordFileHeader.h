#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace office::lo {

// What the start of a binary Word file says about it: the file-format number of its File
// Information Block (Word 6.0: 101, Word 95: 104, Word 97 and later: 193) and whether it is
// encrypted (opened only with a password). Read from the "WordDocument" stream of the compound
// file, without the office.
struct WordFileHeader {
    std::uint16_t formatNumber = 0;
    bool encrypted = false;

    enum class Version { Word6, Word95, Word97 };
    Version version() const;

    // nullopt when the file is no compound file holding a Word document stream.
    static std::optional<WordFileHeader> read(const QString& path);
    static std::optional<WordFileHeader> parse(const QByteArray& compoundFile);
};

} // namespace office::lo
