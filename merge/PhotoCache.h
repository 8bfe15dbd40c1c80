#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

class QFileInfo;

namespace merge {

// Photos already scaled for their boxes, kept between runs in the user's cache folder, so that
// a roster merged again does not decode its photos again. An entry is named after the photo
// file (its path, size and time of change) and the size it was scaled to, so a changed photo
// or box is made anew; an entry that does not read back whole counts as missing. The folder is
// the user's alone (mode 0700): the photos are of people.
class PhotoCache {
public:
    // Without a folder nothing is kept.
    explicit PhotoCache(QString folder = QString());

    // <the user's cache folder>/stencilry/photos.
    static QString defaultFolder();

    bool isEnabled() const { return !m_folder.isEmpty(); }
    // The photo's picture scaled to `pixels`, as stored before.
    std::optional<QByteArray> find(const QFileInfo& photo, const QSize& pixels) const;
    // Keeps the photo's picture scaled to `pixels`: written under a name of its own, renamed
    // when whole. Failing to keep it costs only the time next run.
    void store(const QFileInfo& photo, const QSize& pixels, const QByteArray& picture) const;
    // Removes the entries used longest ago while the folder holds more than `bytes`.
    void trim(qint64 bytes) const;

    // What the folder may hold after a merge.
    static constexpr qint64 Budget = 256ll * 1024 * 1024;

private:
    QString entryPath(const QFileInfo& photo, const QSize& pixels) const;

    QString m_folder;
};

} // namespace merge
