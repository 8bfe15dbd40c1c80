#pragma once

#include "generate/WorkbookHandover.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Some of a run's records, for a reprint: those holding a field equal to a text (spaces aside),
// and/or those
// with the given numbers (1 = the first record of the print sheet, after a graduation run's
// class selection). Empty: every record.
struct RecordChoice {
    QString find;
    QList<int> numbers; // ascending, each once

    bool isEmpty() const { return find.isEmpty() && numbers.isEmpty(); }

    // "2,4-7" (full-width commas too; a range may run downwards): the numbers, ascending, each
    // once; nullopt when the text names no numbers that way.
    static std::optional<QList<int>> parseNumbers(const QString& text);

    // The numbers (from 1) of the records chosen, ascending.
    QList<int> chosen(const QList<QStringList>& records) const;
};

// What the documents of a reprint are called: the run's names with this before ".doc", so that
// the documents of the whole run stay as they are.
inline const QString ReprintNameSuffix = QStringLiteral("(补打)");

// The handover that merges only the `chosen` record numbers of `all`: a graduation run keeps
// each class's document, with only its chosen records, and drops the classes with none.
WorkbookHandover chosenHandover(const WorkbookHandover& all, const QList<int>& chosen);
