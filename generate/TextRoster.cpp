/*
 * Reads a delimited-text roster into field names and records, or else into one refusal message
 * naming the file and, where it can, the line. read opens the file and enforces the size cap.
 * parse decodes the bytes by byte-order mark, or by trying UTF-8 and then GB18030, and takes the
 * separator from the header row. It then splits rows with CSV quoting and checks the header and
 * each record row. Decoded and Row carry a decoding outcome, and a parsed row with the line it
 * began on, between these steps.
 */
#include "generate/TextRoster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <array>

namespace {

// Only one side is meaningful: text when decoding succeeded, otherwise badLine, counted from 1,
// for the refusal.
struct Decoded {
    std::optional<QString> text;
    int badLine = 0; // the first line that is not text in the encoding
};

// Counts the line feeds before offset, so an offset on the first line gives 1, and one just after
// the second line feed gives 3.
int lineOfOffset(const QByteArray& bytes, qsizetype offset) {
    return int(bytes.left(offset).count('\n')) + 1;
}

// UTF-8 or GB18030: a NUL byte counts as invalid, so a UTF-16 file without its mark is not
// read as text full of NULs.
Decoded decodeBytes(const QByteArray& bytes, const char* encoding) {
    Decoded result;
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) {
        result.badLine = lineOfOffset(bytes, nul);
        return result;
    }
    QStringDecoder whole(encoding, QStringConverter::Flag::ConvertInitialBom);
    QString text = whole.decode(bytes);
    // The whole decode is tried first; the per-line pass runs only after an error, and only to
    // find which line to report.
    if (!whole.hasError()) {
        result.text = std::move(text);
        return result;
    }
    // Neither encoding has a multi-byte sequence holding a line feed: line by line finds it.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringDecoder line(encoding, QStringConverter::Flag::ConvertInitialBom);
        const QString decodedLine = line.decode(lines[i]); // decodes only when taken
        if (line.hasError()) {
            result.badLine = int(i) + 1;
            return result;
        }
    }
    // When no single line fails on its own, the last line is reported.
    result.badLine = int(lines.size());
    return result;
}

// Decodes UTF-16 by hand, two bytes per code unit in the order littleEndian gives, so a bad unit
// can be pinned to its line; the little-endian bytes 0x4E 0x59 make the unit 0x594E.
Decoded decodeUtf16(const QByteArray& bytes, bool littleEndian) {
    Decoded result;
    QString text;
    text.reserve(bytes.size() / 2);
    int line = 1;
    const auto unitAt = [&](qsizetype i) {
        const auto low = std::uint8_t(bytes[i]);
        const auto high = std::uint8_t(bytes[i + 1]);
        return char16_t(littleEndian ? (high << 8 | low) : (low << 8 | high));
    };
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = unitAt(i);
        // A high surrogate must be followed by a low one in the next two bytes; i + 3 >= size
        // means there is no whole next unit. A good pair is appended and stepped over together.
        if (QChar::isHighSurrogate(unit)) {
            if (i + 3 >= bytes.size() || !QChar::isLowSurrogate(unitAt(i + 2))) {
                result.badLine = line;
                return result;
            }
            text.append(QChar(unit));
            text.append(QChar(unitAt(i + 2)));
            i += 2;
            continue;
        }
        // A low surrogate reached here has no high surrogate before it, so the text is refused on
        // the current line.
        if (QChar::isLowSurrogate(unit)) {
            result.badLine = line;
            return result;
        }
        // Lines are counted by line feeds, in the same way as lineOfOffset.
        if (unit == u'\n')
            ++line;
        text.append(QChar(unit));
    }
    // An odd byte count leaves a half unit that the loop never read; the file is refused on the
    // line reached.
    if (bytes.size() % 2 != 0) {
        result.badLine = line;
        return result;
    }
    result.text = std::move(text);
    return result;
}

QString fileLabel(const QString& fileName) {
    return QStringLiteral("数据文件“") + QDir::toNativeSeparators(fileName) + QStringLiteral("”");
}

// The separator the header row uses most, outside quotes; tabs before commas before semicolons.
QChar detectSeparator(const QString& text) {
    // Only the header row is scanned: the loop stops at the first line break outside quotes, and
    // separators inside quotes are not counted.
    std::array<int, 3> counts{};
    const std::array<QChar, 3> candidates{u'\t', u',', u';'};
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted)
            for (std::size_t k = 0; k < candidates.size(); ++k)
                if (c == candidates[k])
                    ++counts[k];
    }
    // Comma is the default when no candidate appears. A later candidate wins only with a strictly
    // higher count, and an earlier one wins ties. So two tabs and two commas give tab, while two
    // commas and two semicolons give comma.
    std::size_t best = 1;
    for (std::size_t k = 0; k < candidates.size(); ++k)
        if (counts[k] > counts[best] || (counts[k] == counts[best] && k < best && counts[k] > 0))
            best = k;
    return candidates[best];
}

struct Row {
    QStringList fields;
    int line = 1; // the line the row starts on
};

} // namespace

// Decided by the suffix alone, ignoring case, so Roster.CSV counts and the contents are not looked
// at.
bool TextRosterReader::isTextRoster(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("txt");
}

TextRosterRead TextRosterReader::read(const QString& path) {
    TextRosterRead result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.refusal = fileLabel(path) + QStringLiteral("无法打开：") + file.errorString();
        return result;
    }
    // The size is checked before reading, so an oversized file is refused without loading it.
    if (file.size() > MaximumBytes) {
        result.refusal =
            fileLabel(path) +
            QStringLiteral("太大（超过 %1 MB），不是一份名单。").arg(MaximumBytes / (1024 * 1024));
        return result;
    }
    // Reading one byte past the cap lets parse's own size check catch a file that grew after its
    // size was taken.
    const QByteArray bytes = file.read(MaximumBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.refusal = fileLabel(path) + QStringLiteral("读取失败：") + file.errorString();
        return result;
    }
    return parse(bytes, path);
}

// parse can be called directly with bytes, so it repeats the size check that read makes.
TextRosterRead TextRosterReader::parse(const QByteArray& bytes, const QString& fileName) {
    TextRosterRead result;
    const QString label = fileLabel(fileName);
    if (bytes.size() > MaximumBytes) {
        result.refusal =
            label +
            QStringLiteral("太大（超过 %1 MB），不是一份名单。").arg(MaximumBytes / (1024 * 1024));
        return result;
    }

    Decoded decoded;
    QString encodingName;
    // A byte-order mark decides the encoding and is stripped. Without a mark, UTF-8 is tried and
    // then GB18030, so bytes valid in both are read as UTF-8.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        decoded = decodeBytes(bytes.mid(3), "UTF-8");
        encodingName = QStringLiteral("UTF-8");
    } else if (bytes.startsWith("\xFF\xFE")) {
        decoded = decodeUtf16(bytes.mid(2), true);
        encodingName = QStringLiteral("UTF-16");
    } else if (bytes.startsWith("\xFE\xFF")) {
        decoded = decodeUtf16(bytes.mid(2), false);
        encodingName = QStringLiteral("UTF-16");
    } else {
        decoded = decodeBytes(bytes, "UTF-8");
        if (!decoded.text) {
            decoded = decodeBytes(bytes, "GB18030");
            // encodingName names what the refusal says the line is not; it matters only if GB18030
            // also fails, and badLine then comes from the GB18030 attempt.
            encodingName = QStringLiteral("UTF-8，也不是 GBK/GB18030");
        }
    }
    if (!decoded.text) {
        result.refusal = QStringLiteral("无法确定") + label +
                         QStringLiteral("的编码：第%1行不是 %2 文字。请在表格软件中另存为"
                                        "“CSV UTF-8”或“Unicode 文本”后再选用。")
                             .arg(decoded.badLine)
                             .arg(encodingName);
        return result;
    }
    const QString& text = *decoded.text;

    // CSV as RFC 4180 writes it: a field that starts with " runs to the next lone ", holding
    // separators, line breaks and doubled quotes; a " anywhere else is an ordinary character.
    const QChar separator = detectSeparator(text);
    QList<Row> rows;
    Row row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    int line = 1;
    int quoteLine = 1;
    const qsizetype length = text.size();
    // One pass keeps the current row and field. line counts the line feeds seen, including those
    // inside quoted fields, so each new row records the line it starts on.
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, a doubled quote stands for one quote character. A single quote
                // ends the quoting but not the field, so in "ab"c the trailing c joins the same
                // field, giving abc.
                if (i + 1 < length && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        // Quoting starts only at a field's first character; quoteLine keeps where it began, for
        // the refusal if the quote never closes.
        if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
            continue;
        }
        if (c == separator) {
            row.fields.append(field);
            field.clear();
            fieldStarted = false;
            continue;
        }
        // CRLF counts as one break and a lone CR as a break of its own; either one ends both the
        // field and the row.
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < length && text[i + 1] == u'\n')
                ++i;
            row.fields.append(field);
            rows.append(row);
            field.clear();
            fieldStarted = false;
            ++line;
            row = Row{};
            row.line = line;
            continue;
        }
        field += c;
        fieldStarted = true;
    }
    if (quoted) {
        result.refusal =
            label + QStringLiteral("第%1行的引号（\"）没有结束：从这里到文件末尾成了一个值。")
                        .arg(quoteLine);
        return result;
    }
    // The last row is kept only if it holds something, so a file ending in a line break gets no
    // extra empty row.
    if (fieldStarted || !row.fields.isEmpty()) {
        row.fields.append(field);
        rows.append(row);
    }

    TextRoster roster;
    if (!rows.isEmpty())
        roster.fieldNames = rows.first().fields;
    // Empty names at the end of the header are dropped, so a header a,b,, gives two field names;
    // empty names between other names stay.
    while (!roster.fieldNames.isEmpty() && roster.fieldNames.last().isEmpty())
        roster.fieldNames.removeLast();
    if (roster.fieldNames.isEmpty()) {
        // When no field names are left, a file holding only whitespace is called empty; anything
        // else means the first row has no names.
        const bool blank = text.trimmed().isEmpty();
        result.refusal = label + (blank ? QStringLiteral("是空的：没有字段名，也没有记录。")
                                        : QStringLiteral("第1行没有字段名：第1行须是字段名"
                                                         "（如 姓名、学号），记录从第2行起。"));
        return result;
    }
    QSet<QString> seen;
    for (const QString& name : std::as_const(roster.fieldNames)) {
        // Empty names in the middle may repeat; only non-empty names must be unique.
        if (name.isEmpty())
            continue;
        if (seen.contains(name)) {
            result.refusal = label + QStringLiteral("第1行的字段名“%1”出现了不止一次："
                                                    "每个字段名只能用一次。")
                                         .arg(name);
            return result;
        }
        seen.insert(name);
    }

    const qsizetype width = roster.fieldNames.size();
    for (qsizetype r = 1; r < rows.size(); ++r) {
        QStringList fields = rows[r].fields;
        // Trailing empty values past the header width are dropped before the width check, so extra
        // trailing separators still read. A row with more non-empty values than names is refused
        // with the line it starts on.
        while (fields.size() > width && fields.last().isEmpty())
            fields.removeLast();
        if (fields.size() > width) {
            result.refusal = label + QStringLiteral("第%1行有 %2 个值，比第1行的 %3 个字段名多："
                                                    "请补上字段名，或删去多出的值。")
                                         .arg(rows[r].line)
                                         .arg(fields.size())
                                         .arg(width);
            return result;
        }
        // As the print sheet's column A: a row whose first field is empty is no record.
        if (fields.isEmpty() || fields.first().isEmpty())
            continue;
        // Short rows are padded with empty values, so with three field names the row x,y becomes
        // x, y and an empty third value.
        while (fields.size() < width)
            fields.append(QString());
        roster.records.append(fields);
    }
    // Rows whose first value is empty were skipped, so a file of such rows ends here with no
    // records.
    if (roster.records.isEmpty()) {
        result.refusal = label + QStringLiteral("只有第1行的字段名，没有记录：记录从第2行起，"
                                                "每行的第一个值不能为空。");
        return result;
    }
    result.roster = std::move(roster);
    return result;
}
