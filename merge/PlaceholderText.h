#pragma once

#include "merge/MergeRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace merge {

// A box's text as fixed words and 《field》 placeholders, such as 「证书编号：《编号》」 or
// 「《姓名》（《班级》）」. A placeholder whose name is a column of the records is filled with the
// record's value; any other stays as it is written.
class PlaceholderText {
public:
    PlaceholderText() = default;
    PlaceholderText(const QString& text, const QStringList& fieldNames);

    // Whether the text names at least one known field.
    bool hasFields() const { return m_fields > 0; }
    // The text with the record's values in place of its known placeholders.
    QString filled(const MergeRecords& records, int record) const;

private:
    struct Piece {
        QString text;   // fixed words, or the placeholder as written
        int field = -1; // the column it names; -1 for fixed words
    };
    QList<Piece> m_pieces;
    int m_fields = 0;
};

} // namespace merge
