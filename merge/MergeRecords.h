#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace merge {

// The records of a data sheet as the spreadsheet shows them: field names from the first row,
// one record per following row, every value the cell's displayed text.
class MergeRecords {
public:
    // Reads comma-separated UTF-8 text with "-quoted fields (doubled quotes inside), as the
    // spreadsheet writes it. Rows after the last one holding any text are dropped.
    static MergeRecords fromCsv(const QByteArray& csv);
    // Records already read: `rows[k - 1]` holds record k.
    static MergeRecords fromRows(QStringList fieldNames, QList<QStringList> rows);

    const QStringList& fieldNames() const { return m_fieldNames; }
    int count() const { return int(m_rows.size()); }
    // Record `record` (from 1), field `field` (its column); empty when the row is shorter.
    QString value(int record, int field) const;
    int fieldIndex(const QString& name) const; // -1 when unknown

private:
    QStringList m_fieldNames;
    QList<QStringList> m_rows;
};

} // namespace merge
