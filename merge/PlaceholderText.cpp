/*
 * Splits a text once into runs of fixed words and known placeholders, so filling a record only
 * joins the pieces.
 */
#include "merge/PlaceholderText.h"

#include <QRegularExpression>

namespace merge {

PlaceholderText::PlaceholderText(const QString& text, const QStringList& fieldNames) {
    static const QRegularExpression placeholder(QStringLiteral("《([^《》]*)》"));
    qsizetype done = 0;
    // Adds text[done, end) as fixed words, joined onto a preceding fixed piece. With fields
    // ["name"], "《name》 (《x》)" gives a field piece for column 0, then one fixed piece " (《x》)".
    auto fixed = [&](qsizetype end) {
        if (end <= done)
            return;
        if (!m_pieces.isEmpty() && m_pieces.last().field < 0)
            m_pieces.last().text += text.mid(done, end - done);
        else
            m_pieces.append(Piece{text.mid(done, end - done), -1});
    };
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text)) {
        const QString name = match.captured(1);
        // An empty or unknown name counts as no field.
        const int field = name.isEmpty() ? -1 : int(fieldNames.indexOf(name));
        if (field < 0)
            continue; // stays in the fixed words around it
        fixed(match.capturedStart());
        m_pieces.append(Piece{match.captured(), field});
        ++m_fields;
        done = match.capturedEnd();
    }
    fixed(text.size());
}

QString PlaceholderText::filled(const MergeRecords& records, int record) const {
    QString result;
    for (const Piece& piece : m_pieces)
        result += piece.field < 0 ? piece.text : records.value(record, piece.field);
    return result;
}

} // namespace merge
