#pragma once

#include "office/WordProcessor.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a merge could not print as the template means it, said once after the run's completion
// message: placeholders that name no column of the print sheet (printed as they stand), and
// values wider than their boxes (the first ListedOverflows of them, then how many more).
struct MergeReport {
    static constexpr int ListedOverflows = 20;

    QStringList unknownPlaceholders; // the names, each once, in the order met
    QList<office::MergeOverflow> overflows;
    // Photos and codes left out (their boxes empty), the first ListedOverflows of them listed.
    QList<office::PictureProblem> pictureProblems;
    // Values holding characters their fonts cannot show, the first ListedOverflows listed.
    QList<office::GlyphProblem> glyphProblems;
    bool templateContentLeftOut = false; // a template of several pages: only its boxes merged
    // Not part of the message: the documents saved (file names, in batch order) and the pages
    // each record fills (the template's pages).
    QStringList documentsSaved;
    int pagesPerRecord = 1;

    bool isEmpty() const {
        return unknownPlaceholders.isEmpty() && overflows.isEmpty() && pictureProblems.isEmpty() &&
               glyphProblems.isEmpty() && !templateContentLeftOut;
    }
    // The message; empty when there is nothing to say.
    QString text() const;
};

// The names between 《 and 》 in the boxes' texts that are not among fieldNames, each once.
QStringList unknownPlaceholders(const QList<office::TextBoxInfo>& boxes,
                                const QStringList& fieldNames);
