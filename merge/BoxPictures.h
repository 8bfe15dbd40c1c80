#pragma once

#include "merge/MergeTemplate.h"
#include "merge/PhotoCache.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSizeF>
#include <QString>

namespace merge {

// What a photo or code box prints for one record: a picture, scaled to print resolution, and
// its size on the page (twips), fitted whole into the box, proportions kept.
struct BoxPicture {
    QByteArray data; // JPEG for a photo; empty, with no path either: the box stays empty
    QString mimeType;
    QSizeF size;
    // A code: its dark modules as one filled path (svg:d) over `pathBox` units, drawn at `size`.
    QString path;
    QSize pathBox;

    bool isEmpty() const { return data.isEmpty() && path.isEmpty(); }
};

// A photo or code that could not be printed for a record.
struct PictureProblem {
    int box = 0;    // index into the template's boxes
    int record = 0; // from 1
    QString value;  // what the box held for the record
    QString text;   // what went wrong, in the clerk's words
    bool operator==(const PictureProblem&) const = default;
};

// A picture to make: box `box`'s for record `record`, whose value for the box is `value`.
struct PictureJob {
    int box = 0;
    int record = 0;
    QString value;
};

// Makes the pictures of photo and code boxes. Photos are looked up by name in the photo folder:
// the value followed by .jpg, .jpeg, .png or .bmp in any case; EXIF orientation is honoured and
// the photo is scaled to PhotoDpi of the size it prints at. Codes are drawn as vectors.
class BoxPictures {
public:
    static constexpr int PhotoDpi = 300;
    static constexpr int PhotoQuality = 90;
    // Kept free at each edge of the box, so that the picture's line never outgrows the box.
    static constexpr int EdgeTwips = 10;

    // Photos scaled before are taken from the cache folder, if there is one, and the photos
    // scaled now are kept there (see PhotoCache).
    explicit BoxPictures(QString photoFolder = QString(), QString cacheFolder = QString());

    // The box's picture for the value; an empty picture, with the reason added to problems(),
    // when there is none.
    BoxPicture picture(const MergeBox& box, int boxIndex, int record, const QString& value);
    // Makes the pictures of the jobs beforehand, on every core, each distinct value of a box
    // once; picture() then hands them out (and adds their problems) as it is asked for them.
    void prepare(const QList<MergeBox>& boxes, const QList<PictureJob>& jobs);
    const QList<PictureProblem>& problems() const { return m_problems; }

    // The part of a box a picture may take (twips): the box less EdgeTwips at each edge.
    static QSizeF area(const MergeBox& box);
    // The largest size of a picture's proportions that fits the box.
    static QSizeF fitted(const QSizeF& picture, const QSizeF& box);
    // The photo file the value names in the folder; empty when there is none.
    static QString photoFile(const QString& folder, const QString& value);

private:
    // A picture made, or why there is none.
    struct Made {
        BoxPicture picture;
        QString problem;
    };

    Made make(const MergeBox& box, const QString& value) const;
    Made photo(const MergeBox& box, const QString& value) const;
    static Made code(const MergeBox& box, const QString& value);
    void index();
    QString lookUp(const QString& value) const;

    QString m_folder;
    PhotoCache m_cache;
    bool m_indexed = false;
    QHash<QString, QString> m_photos; // base name -> file name
    QList<PictureProblem> m_problems;
    QHash<QPair<int, int>, Made> m_prepared; // (box, record) -> its picture
};

} // namespace merge
