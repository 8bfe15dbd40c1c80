/*
 * Reads the running office process's memory and CPU time from its /proc files. When no office
 * runs, procFile gives an empty path, the files fail to open, and the fields stay zero.
 */
#include "OfficeUsage.h"

#include "office/libreoffice/LibreOfficeHost.h"

#include <QFile>
#include <QString>

namespace {

QString procFile(const char* name) {
    const auto office = office::runningOffice();
    if (!office)
        return {};
    return QStringLiteral("/proc/%1/%2").arg(office->processId).arg(QLatin1String(name));
}

} // namespace

OfficeUsage officeUsage() {
    OfficeUsage usage;
    QFile status(procFile("status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                usage.residentMb = line.mid(6).trimmed().split(' ').first().toLong() / 1024;
            if (line.startsWith("VmHWM:"))
                usage.peakResidentMb = line.mid(6).trimmed().split(' ').first().toLong() / 1024;
        }
    }
    QFile stat(procFile("stat"));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        // Splitting starts after the last ')', because the command name inside the parentheses may
        // hold spaces. fields[11] and fields[12] are then the user and system CPU ticks, counted
        // in hundredths of a second.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            usage.cpuSeconds = (fields[11].toLong() + fields[12].toLong()) / 100.0;
    }
    return usage;
}

bool resetOfficePeak() {
    // Writing 5 to clear_refs resets VmHWM to the present VmRSS (Linux 4.0 and later).
    QFile clearRefs(procFile("clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}
