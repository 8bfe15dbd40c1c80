#pragma once

#include "base/Failure.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A design names its picture by file name alone, found in the folder of its settings file. These
// put a picture there without ever writing over a different file of the same name.

// `wanted` when no file of that name is in `folder`, else the first free name of the form
// "name(2).ext", "name(3).ext", ...
QString freeFileName(const QString& folder, const QString& wanted);

struct PictureCopy {
    QString name; // the picture's name in the folder
    std::optional<Failure> failure;
};

// Copies the picture file `source` into `folder` under its own name, or under a free name when a
// different file has that one; a file there with the same bytes is the copy already (and a
// source already in `folder` is left as it is). Written through the safe writer.
PictureCopy copyPictureInto(const QString& source, const QString& folder);

// Writes `bytes` into `folder` under `wanted`, or under a free name when that is taken.
PictureCopy writePictureInto(const QString& folder, const QString& wanted, const QByteArray& bytes);
