#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// A small disk of its own for one test: a tmpfs mounted on a fresh folder, for the faults an
// ordinary folder cannot show (a full disk, a read-only file system). Mounting needs root; where
// it is refused, mount() returns nothing and the test says why it skipped.
class ScratchDisk {
public:
    static std::unique_ptr<ScratchDisk> mount(qint64 bytes, QString* whyNot = nullptr);
    ~ScratchDisk(); // unmounts and removes the folder
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;

    QString path() const { return m_path; }
    // Takes every free byte with a filler file.
    void fill();
    // Makes the whole disk read-only (remount); false when refused.
    bool makeReadOnly();

private:
    explicit ScratchDisk(QString path) : m_path(std::move(path)) {}
    QString m_path;
};

// A folder that the process cannot write to: a read-only scratch disk when mounting works,
// otherwise permissions (which bind only a process without root's override). Empty path when
// neither can be had.
class ReadOnlyFolder {
public:
    // Copies the given files into the folder before it is made read-only.
    explicit ReadOnlyFolder(const QStringList& filesToCopy = {});
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    QString path() const { return m_path; }
    QString whyNot() const { return m_whyNot; }

private:
    std::unique_ptr<ScratchDisk> m_disk;
    QString m_plainFolder;
    QString m_path;
    QString m_whyNot;
};
