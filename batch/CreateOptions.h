#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The arguments of `stencilry-batch create`:
//   --out DIR [--app-folder DIR] [--pdf] [--shrink-to-fit] [--graduation --classes TEXT]
// --pdf, --shrink-to-fit and --graduation are switches; the others take one value each. --classes belongs to
// --graduation: either both are given or neither.
struct CreateOptions {
    QString outputFolder;
    QString appFolder; // empty: the folder of the executable
    bool pdf = false;
    bool shrinkToFit = false; // values too wide for their boxes are set smaller
    bool graduation = false;
    QString classes;

    static QString synopsis();
    // nullopt, with `error` set, for an unknown option, a missing value, an option given twice,
    // a stray argument, no --out, or --graduation and --classes not given together.
    static std::optional<CreateOptions> parse(const QStringList& arguments, QString& error);
};
