/*
 * Runs a private cupsd as a child process, with its configuration, spool, cache, logs and PDF
 * output all inside a temporary folder, listening on a Unix socket there, and adds one cups-pdf
 * queue named after the test process. start() must succeed first: environment(), tool(),
 * clearPrinted() and waitForPrinted() rely on the socket and folders it prepares. The queue's
 * cups-pdf settings file is written under /etc/cups, outside the temporary folder, so the
 * destructor deletes it as well as stopping the daemon.
 */
#include "CupsTestServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <unistd.h>

namespace {

const QString Daemon = QStringLiteral("/usr/sbin/cupsd");
const QString Backend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString Driver = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd");

bool writeFile(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.flush();
}

} // namespace

// The process id in the queue name keeps queues and their /etc/cups settings files apart when
// several test processes run at once.
CupsTestServer::CupsTestServer()
    : m_queue(QStringLiteral("StencilryTest%1").arg(QCoreApplication::applicationPid())) {}

CupsTestServer::~CupsTestServer() {
    // Asks the daemon to stop, kills it after 10 seconds, then waits again so the killed process
    // is reaped.
    if (m_daemon) {
        m_daemon->terminate();
        if (!m_daemon->waitForFinished(10000))
            m_daemon->kill();
        m_daemon->waitForFinished(5000);
    }
    // Set only once start() has got as far as choosing the settings file, so an early failure
    // leaves /etc/cups untouched.
    if (!m_queueConfig.isEmpty())
        QFile::remove(m_queueConfig);
}

QString CupsTestServer::socket() const {
    return m_folder.filePath(QStringLiteral("run/cups.sock"));
}

// Checks run before anything is written, so a missing package or lack of root returns a reason
// without side effects.
QString CupsTestServer::start() {
    if (::geteuid() != 0)
        return QStringLiteral("a CUPS server with the cups-pdf printer needs root");
    for (const QString& needed : {Daemon, Backend, Driver})
        if (!QFileInfo::exists(needed))
            return needed +
                   QStringLiteral(" is missing (Debian packages cups, printer-driver-cups-pdf)");
    if (!QFileInfo(QStringLiteral("/etc/cups")).isWritable())
        return QStringLiteral("/etc/cups is not writable for the cups-pdf queue's settings");
    if (!m_folder.isValid())
        return QStringLiteral("no temporary folder");

    // The daemon drops to the user lp for filters: the folders must be open to it.
    const QDir root(m_folder.path());
    // 0755 on the root, so the lp user can walk into the folders below.
    QFile(root.path())
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                        QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                        QFileDevice::ExeOther);
    for (const QString& sub :
         {QStringLiteral("conf"), QStringLiteral("spool"), QStringLiteral("cache"),
          QStringLiteral("run"), QStringLiteral("log"), QStringLiteral("pdf"),
          QStringLiteral("config")}) {
        root.mkpath(sub);
        // Each subfolder copies the root's 0755.
        QFile(root.filePath(sub)).setPermissions(QFile(root.path()).permissions());
    }
    // The spool is also writable by group and others (0777), since jobs and temporary files go
    // there while filters run as lp.
    QFile(root.filePath(QStringLiteral("spool")))
        .setPermissions(QFile(root.path()).permissions() | QFileDevice::WriteGroup |
                        QFileDevice::WriteOther);
    // cupsd.conf listens only on the socket path and allows all requests; cups-files.conf moves
    // every server path into the folder and runs filters as lp.
    const bool configured =
        writeFile(root.filePath(QStringLiteral("conf/cupsd.conf")),
                  QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                      .arg(socket())) &&
        writeFile(root.filePath(QStringLiteral("conf/cups-files.conf")),
                  QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                 "StateDir %1/run\nTempDir %1/spool\nAccessLog %1/log/access_log\n"
                                 "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                                 "SystemGroup root\nUser lp\nGroup lp\n")
                      .arg(root.path()));
    if (!configured)
        return QStringLiteral("cannot write the server's configuration");

    m_queueConfig = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(m_queue);
    // cups-pdf writes both named and anonymous jobs into the pdf folder; umask 0000 leaves the
    // PDFs readable by the test.
    if (!writeFile(m_queueConfig,
                   QStringLiteral("Out %1\nAnonDirName %1\nLabel 0\nUserUMask 0000\n")
                       .arg(root.filePath(QStringLiteral("pdf")))))
        return QStringLiteral("cannot write ") + m_queueConfig;

    m_daemon = std::make_unique<QProcess>();
    m_daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -f keeps cupsd in the foreground so QProcess owns it and can stop it; -c and -s name the two
    // files written above.
    m_daemon->start(Daemon, {QStringLiteral("-f"), QStringLiteral("-c"),
                             root.filePath(QStringLiteral("conf/cupsd.conf")), QStringLiteral("-s"),
                             root.filePath(QStringLiteral("conf/cups-files.conf"))});
    if (!m_daemon->waitForStarted(10000))
        return QStringLiteral("cupsd did not start");
    // Polls every 100 ms for up to 20 seconds, stopping early if the daemon exits before its
    // socket appears.
    const QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(socket()) && !deadline.hasExpired() &&
           m_daemon->state() == QProcess::Running)
        QThread::msleep(100);
    if (!QFileInfo::exists(socket()))
        return QStringLiteral("cupsd did not open its socket");

    // -E enables the queue and lets it accept jobs; the device URI routes jobs to the cups-pdf
    // backend under the queue's own name.
    if (!tool(QStringLiteral("lpadmin"),
              {QStringLiteral("-p"), m_queue, QStringLiteral("-E"), QStringLiteral("-v"),
               QStringLiteral("cups-pdf:/") + m_queue, QStringLiteral("-P"), Driver}))
        return QStringLiteral("lpadmin could not add the cups-pdf queue");
    return QString();
}

QProcessEnvironment CupsTestServer::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), socket());
    // Per-user CUPS settings go into the test's folder rather than the real home.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       m_folder.filePath(QStringLiteral("config")));
    return environment;
}

bool CupsTestServer::tool(const QString& program, const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(environment());
    // "-h socket" goes first, so every tool addresses this server and not the system one.
    process.start(program, QStringList{QStringLiteral("-h"), socket()} + arguments);
    // True only for a normal exit with code 0 within 30 seconds.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void CupsTestServer::clearPrinted() const {
    QDir printed(m_folder.filePath(QStringLiteral("pdf")));
    for (const QString& name : printed.entryList(QDir::Files))
        printed.remove(name);
}

// Polls every 500 ms and only the first listed PDF is watched; it counts as done once its size is
// nonzero, equals the previous poll's size and its last 16 bytes hold "%%EOF". E.g. sizes 4096,
// 8192, 8192 return the path on the third poll.
QString CupsTestServer::waitForPrinted(int timeoutMs) const {
    const QDir printed(m_folder.filePath(QStringLiteral("pdf")));
    const QDeadlineTimer deadline(timeoutMs);
    qint64 lastSize = -1;
    while (!deadline.hasExpired()) {
        const QFileInfoList files = printed.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
        if (!files.isEmpty()) {
            // cups-pdf writes the file in place: it is done when its size stays put and it ends
            // like a PDF.
            const QFileInfo file = files.first();
            if (file.size() > 0 && file.size() == lastSize) {
                QFile pdf(file.filePath());
                if (pdf.open(QIODevice::ReadOnly) && pdf.size() > 16 && pdf.seek(pdf.size() - 16) &&
                    pdf.readAll().contains("%%EOF"))
                    return file.filePath();
            }
            lastSize = file.size();
        }
        QThread::msleep(500);
    }
    return QString();
}
