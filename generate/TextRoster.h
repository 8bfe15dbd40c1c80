#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A roster kept as delimited text (.csv, .txt): field names in the first row, one record per
// following row whose first field is not empty. Every value is the text exactly as written.
struct TextRoster {
    QStringList fieldNames;
    QList<QStringList> records; // records[k - 1] holds record k, one value per field name
};

// What reading a text roster gave: the roster, or the refusal that names the file and the row.
struct TextRosterRead {
    std::optional<TextRoster> roster;
    QString refusal;
};

// Reads rosters as school systems, WPS and Excel export them: UTF-8 with or without a byte-order
// mark, GB18030 (GBK) without one, UTF-16 LE or BE with one; fields separated by commas,
// semicolons or tabs (whichever the header row uses most), quoted with " as CSV quotes them.
class TextRosterReader {
public:
    // Bigger files are refused: a roster is a school's pupils, not a database dump.
    static constexpr qint64 MaximumBytes = 32 * 1024 * 1024;

    // True for the file names read as text rosters (.csv, .txt).
    static bool isTextRoster(const QString& path);

    static TextRosterRead read(const QString& path);
    // `fileName` names the file in a refusal.
    static TextRosterRead parse(const QByteArray& bytes, const QString& fileName);
};
