/*
 * Turns spreadsheet CSV into records: parseCsv splits the decoded text into rows of fields,
 * fromCsv drops trailing blank rows and takes the first row as field names, and value reads cells
 * by 1-based record and 0-based field. fromRows fills the same two members from rows already
 * split. Rows keep their own lengths, so a short row reads as empty for the fields it lacks.
 */
#include "merge/MergeRecords.h"

namespace merge {
namespace {

// A quote opens quoting only as a field's first character, and inside quotes a doubled quote gives
// one quote. Example: a,"b""c" followed by CR LF gives the row [a, b"c].
QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    // The closing quote only ends quoting; text after it, up to the next comma,
                    // still joins the same field.
                    quoted = false;
                }
            } else {
                field.append(c);
            }
            continue;
        }
        if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            row.append(field);
            field.clear();
            fieldStarted = false;
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one line end, so it yields no empty row between records.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field.append(c);
            fieldStarted = true;
        }
    }
    // Text without a final line break still gives its last row: "a," alone gives [a, ""]; text
    // ending in a line break adds nothing here.
    if (fieldStarted || !row.isEmpty()) {
        row.append(field);
        rows.append(row);
    }
    return rows;
}

bool isBlank(const QStringList& row) {
    for (const QString& value : row)
        if (!value.isEmpty())
            return false;
    return true;
}

} // namespace

MergeRecords MergeRecords::fromCsv(const QByteArray& csv) {
    QByteArray bytes = csv;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<QStringList> rows = parseCsv(QString::fromUtf8(bytes));
    while (!rows.isEmpty() && isBlank(rows.last()))
        rows.removeLast();
    MergeRecords records;
    if (rows.isEmpty())
        return records;
    // Trailing empty names are trimmed, so Name,City,, gives [Name, City]; the data rows are not
    // trimmed to match.
    records.m_fieldNames = rows.takeFirst();
    while (!records.m_fieldNames.isEmpty() && records.m_fieldNames.last().isEmpty())
        records.m_fieldNames.removeLast();
    records.m_rows = std::move(rows);
    return records;
}

MergeRecords MergeRecords::fromRows(QStringList fieldNames, QList<QStringList> rows) {
    MergeRecords records;
    records.m_fieldNames = std::move(fieldNames);
    records.m_rows = std::move(rows);
    return records;
}

QString MergeRecords::value(int record, int field) const {
    // An out-of-range record or a negative field returns an empty string; record 1 reads
    // m_rows[0].
    if (record < 1 || record > count() || field < 0)
        return {};
    const QStringList& row = m_rows[record - 1];
    return field < row.size() ? row[field] : QString();
}

int MergeRecords::fieldIndex(const QString& name) const {
    // Case-sensitive match; with duplicate names the first column wins.
    return int(m_fieldNames.indexOf(name));
}

} // namespace merge
