/*
 * Prepares the office's user profile. It takes the first of eight cache-folder slots whose lock
 * file it can lock exclusively, and falls back to a per-process temporary directory when none is
 * free. It then empties the profile's tmp folder and log and merges fixed registry settings
 * (office version, no document lock files, font substitution pairs) into
 * registrymodifications.xcu. The lock descriptor stays open for the object's life and is closed in
 * the destructor, which also clears the tmp folder again.
 */
#include "office/libreoffice/OfficeProfile.h"

#include "fonts/FontStandIns.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace office::lo {
namespace {

// At most eight concurrent runs get a cached profile; a ninth falls back to a temporary one.
constexpr int kCachedProfiles = 8;

QString propItem(const QString& path, const QString& name, const QString& value) {
    // Only the value is HTML-escaped, so characters like & and < stay valid XML; path and name go
    // in as given.
    return QStringLiteral("<item oor:path=\"%1\"><prop oor:name=\"%2\" "
                          "oor:op=\"fuse\"><value>%3</value></prop></item>")
        .arg(path, name, value.toHtmlEscaped());
}

// Returns a descriptor holding a non-blocking exclusive flock, or -1 when opening fails or another
// process holds the lock.
int lockProfile(const QString& lockPath) {
    const int fd =
        ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

OfficeProfile::OfficeProfile(const QString& programDirectory) {
    const QString cacheRoot =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cacheRoot.isEmpty() && QDir().mkpath(cacheRoot + QStringLiteral("/stencilry"))) {
        // Stops at the first free slot. If slots 0 and 1 are held by other runs, lo-profile-2 is
        // used.
        for (int n = 0; n < kCachedProfiles && m_lockFd < 0; ++n) {
            const QString dir = QStringLiteral("%1/stencilry/lo-profile-%2").arg(cacheRoot).arg(n);
            m_lockFd = lockProfile(dir + QStringLiteral(".lock"));
            if (m_lockFd >= 0)
                m_directory = dir;
        }
    }
    if (m_lockFd < 0) {
        // Named with our process id, so a copy left by a killed run is swept later.
        m_temporary = std::make_unique<QTemporaryDir>(
            QDir::tempPath() + QStringLiteral("/stencilry-lo-%1-XXXXXX").arg(qint64(::getpid())));
        m_directory = m_temporary->path();
    }
    QDir().mkpath(m_directory + QStringLiteral("/user"));
    // Left-overs of an office that was killed: nobody else uses this profile while we hold it.
    QDir(tempDirectory()).removeRecursively();
    QDir().mkpath(tempDirectory());
    // Starts every run with an empty log.
    QFile::remove(logFile());
    seed(installedOfficeVersion(programDirectory));
}

OfficeProfile::~OfficeProfile() {
    // The office's temporary files may hold copies of what it saved.
    QDir(tempDirectory()).removeRecursively();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString OfficeProfile::url() const {
    // A percent-encoded file URL, so spaces and non-ASCII characters in the path survive.
    return QString::fromLatin1(QUrl::fromLocalFile(m_directory).toEncoded(QUrl::FullyEncoded));
}

QString OfficeProfile::tempDirectory() const {
    return m_directory + QStringLiteral("/tmp");
}

QString OfficeProfile::logFile() const {
    return m_directory + QStringLiteral("/soffice.log");
}

QString OfficeProfile::installedOfficeVersion(const QString& programDirectory) {
    static const QRegularExpression versionProp(
        QStringLiteral("<prop oor:name=\"ooSetupVersion\">\\s*<value>(\\d+\\.\\d+)</value>"));
    for (const QString& folder : {programDirectory, QStringLiteral(LO_PROGRAM_DIR)}) {
        QFile xcd(folder + QStringLiteral("/../share/registry/main.xcd"));
        if (!xcd.open(QIODevice::ReadOnly))
            continue;
        const auto match = versionProp.match(QString::fromUtf8(xcd.readAll()));
        if (match.hasMatch())
            return match.captured(1);
    }
    return QStringLiteral("7.4");
}

QString OfficeProfile::registrySeed(const QString& officeVersion) {
    QStringList items;
    items << propItem(QStringLiteral("/org.openoffice.Setup/Product"),
                      QStringLiteral("ooSetupLastVersion"), officeVersion);
    items << propItem(QStringLiteral("/org.openoffice.Office.Common/Misc"),
                      QStringLiteral("UseDocumentOOoLockFile"), QStringLiteral("false"));
    items << propItem(QStringLiteral("/org.openoffice.Office.Common/Font/Substitution"),
                      QStringLiteral("Replacement"), QStringLiteral("true"));
    // The same faces as the system's fontconfig aliases, for an office that runs where those
    // are not installed (a build tree).
    int n = 0;
    // Each pair becomes its own node (stencilry0, stencilry1, ...), and the "replace" operation
    // rewrites the whole node on every seed.
    for (const FontStandIn& pair : FontStandIns) {
        items << QStringLiteral(
                     "<item oor:path=\"/org.openoffice.Office.Common/Font/Substitution/FontPairs\">"
                     "<node oor:name=\"stencilry%1\" oor:op=\"replace\">"
                     "<prop oor:name=\"Always\" oor:op=\"fuse\"><value>true</value></prop>"
                     "<prop oor:name=\"OnScreenOnly\" oor:op=\"fuse\"><value>false</value></prop>"
                     "<prop oor:name=\"ReplaceFont\" oor:op=\"fuse\"><value>%2</value></prop>"
                     "<prop oor:name=\"SubstituteFont\" oor:op=\"fuse\"><value>%3</value></prop>"
                     "</node></item>")
                     .arg(n++)
                     .arg(QString::fromUtf16(pair.name), QString::fromUtf16(pair.face));
    }
    // One item per line; seed splits on newlines and compares items line by line.
    return items.join(QLatin1Char('\n'));
}

// Writes our settings into the profile's registrymodifications.xcu, keeping whatever else the
// office has stored there, so a warm profile stays warm.
void OfficeProfile::seed(const QString& officeVersion) {
    const QString path = m_directory + QStringLiteral("/user/registrymodifications.xcu");
    QStringList lines;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    // If the file is missing, unreadable or has no closing tag on a line of its own, it is rebuilt
    // as an empty skeleton and any earlier content is dropped.
    const int itemsEnd = lines.indexOf(QStringLiteral("</oor:items>"));
    if (itemsEnd < 0) {
        lines = {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
                 QStringLiteral("<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                                "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                                "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"),
                 QStringLiteral("</oor:items>")};
    }
    bool changed = itemsEnd < 0;
    // The key is the item's path plus its prop or node name, so an item with the same key but
    // another value is replaced.
    static const QRegularExpression itemKey(
        QStringLiteral("^<item oor:path=\"[^\"]*\"><(prop|node) oor:name=\"[^\"]*\""));
    const QStringList seedItems = registrySeed(officeVersion).split(QLatin1Char('\n'));
    for (const QString& item : seedItems) {
        // An identical line already present is kept as is, so a warm profile is not rewritten.
        if (lines.contains(item))
            continue;
        const QString key = itemKey.match(item).captured(0);
        // For example, an old ooSetupLastVersion line for another version is removed before the
        // new one is inserted.
        lines.removeIf([&](const QString& line) { return line.startsWith(key); });
        // The closing tag is looked up again because the removals may have moved it.
        lines.insert(lines.indexOf(QStringLiteral("</oor:items>")), item);
        changed = true;
    }
    // Nothing is written when every seed item was already present.
    if (!changed)
        return;
    QFile out(path);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(lines.join(QLatin1Char('\n')).toUtf8());
}

} // namespace office::lo
