#include "base/RuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

void provideRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const uid_t uid = ::geteuid();
    const passwd* user = ::getpwuid(uid);
    const QString name =
        user ? QString::fromLocal8Bit(user->pw_name) : QString::number(qulonglong(uid));
    const QString folder = QDir::tempPath() + QStringLiteral("/runtime-") + name;
    const QByteArray path = QFile::encodeName(folder);
    // Qt makes the folder (0700) the first time something asks for it, and checks that it is the
    // user's own; one that is there already is named only if it is.
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0 &&
        (!S_ISDIR(info.st_mode) || info.st_uid != uid || (info.st_mode & 0777) != 0700))
        return;
    qputenv("XDG_RUNTIME_DIR", path);
}
