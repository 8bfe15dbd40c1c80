#pragma once

#include "generate/RecordChoice.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <optional>

class QCommandLineParser;

// The arguments of `stencilry-batch create`:
//   --out DIR [--app-folder DIR] [--data FILE] [--pdf] [--shrink-to-fit] [--print PRINTER]
//   [--photos DIR] [--graduation --classes TEXT] [--find TEXT] [--records LIST]
// --pdf, --shrink-to-fit and --graduation are switches; the others take one value each. --classes
// belongs to
// --graduation: either both are given or neither.
struct CreateOptions {
    QString outputFolder;
    QString appFolder; // empty: the program folder
    QString dataFile;  // empty: the data workbook found in the program folder
    bool pdf = false;
    bool shrinkToFit = false; // values too wide for their boxes are set smaller
    QString printer;          // empty: nothing is printed
    QString photoFolder;      // empty: "照片" beside the data workbook
    bool graduation = false;
    QString classes;
    RecordChoice records; // --find and --records: a reprint of some records

    static QString synopsis();
    static QList<QCommandLineOption> options();
    // nullopt, with `error` set, for no --out, --graduation and --classes not given together,
    // or a --records list that names no record numbers.
    static std::optional<CreateOptions> from(const QCommandLineParser& parser, QString& error);
};
