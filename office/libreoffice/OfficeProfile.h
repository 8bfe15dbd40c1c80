#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace office::lo {

// The private user profile of our soffice. Profiles are kept warm between runs under
// ~/.cache/stencilry/lo-profile-<n>; each is locked (flock) by the one Stencilry process that
// uses it, so two Stencilry processes never share a running profile. The lock is inherited by
// the office process, so it is held until both have ended. When no cache profile can be
// locked, a temporary profile is used and removed afterwards.
class OfficeProfile {
public:
    // programDirectory: the folder of the office binary, whose registry data names its version.
    explicit OfficeProfile(const QString& programDirectory);
    ~OfficeProfile();
    OfficeProfile(const OfficeProfile&) = delete;
    OfficeProfile& operator=(const OfficeProfile&) = delete;

    QString directory() const { return m_directory; }
    QString url() const; // file:/// URL for -env:UserInstallation
    QString tempDirectory() const;
    QString logFile() const;
    int lockDescriptor() const { return m_lockFd; }

    // The settings the office reads at start: last version (skips the first-start checks),
    // no document lock files, and the replacement table for the Windows Chinese font names.
    static QString registrySeed(const QString& officeVersion);
    // The x.y version of the installed office, read from its registry data.
    static QString installedOfficeVersion(const QString& programDirectory);

private:
    void seed(const QString& officeVersion);

    QString m_directory;
    int m_lockFd = -1;
    std::unique_ptr<QTemporaryDir> m_temporary;
};

} // namespace office::lo
