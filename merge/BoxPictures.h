#pragma once

#include "merge/MergeTemplate.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>

namespace merge {

// What a photo or code box prints for one record: a picture, scaled to print resolution, and
// its size on the page (twips), fitted whole into the box, proportions kept.
struct BoxPicture {
    QByteArray data; // JPEG for a photo, 1-bit PNG for a code; empty: the box stays empty
    QString mimeType;
    QSizeF size;
};

// A photo or code that could not be printed for a record.
struct PictureProblem {
    int box = 0;    // index into the template's boxes
    int record = 0; // from 1
    QString value;  // what the box held for the record
    QString text;   // what went wrong, in the clerk's words
    bool operator==(const PictureProblem&) const = default;
};

// Makes the pictures of photo and code boxes. Photos are looked up by name in the photo folder:
// the value followed by .jpg, .jpeg, .png or .bmp in any case; EXIF orientation is honoured and
// the photo is scaled to PhotoDpi of the size it prints at. Codes are drawn at CodeDpi.
class BoxPictures {
public:
    static constexpr int PhotoDpi = 300;
    static constexpr int CodeDpi = 600;
    static constexpr int PhotoQuality = 90;
    // Kept free at each edge of the box, so that the picture's line never outgrows the box.
    static constexpr int EdgeTwips = 10;

    explicit BoxPictures(QString photoFolder = QString());

    // The box's picture for the value; an empty picture, with the reason added to problems(),
    // when there is none.
    BoxPicture picture(const MergeBox& box, int boxIndex, int record, const QString& value);
    const QList<PictureProblem>& problems() const { return m_problems; }

    // The part of a box a picture may take (twips): the box less EdgeTwips at each edge.
    static QSizeF area(const MergeBox& box);
    // The largest size of a picture's proportions that fits the box.
    static QSizeF fitted(const QSizeF& picture, const QSizeF& box);
    // The photo file the value names in the folder; empty when there is none.
    static QString photoFile(const QString& folder, const QString& value);

private:
    BoxPicture photo(const MergeBox& box, int boxIndex, int record, const QString& value);
    BoxPicture code(const MergeBox& box, int boxIndex, int record, const QString& value);
    void problem(int box, int record, const QString& value, const QString& text);
    QString lookUp(const QString& value);

    QString m_folder;
    bool m_indexed = false;
    QHash<QString, QString> m_photos; // base name -> file name
    QList<PictureProblem> m_problems;
};

} // namespace merge
