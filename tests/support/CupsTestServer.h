#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A CUPS server of the test's own, on a socket in a temporary folder, with one cups-pdf queue
// whose PDFs land in a folder of the test's. Needs root (the cups-pdf backend runs as root) and
// the Debian packages cups and printer-driver-cups-pdf; start() says why when it cannot run.
class CupsTestServer {
public:
    CupsTestServer();
    ~CupsTestServer();

    // Starts the server and adds the queue. An empty text when it runs, otherwise the reason.
    QString start();

    // The environment that points CUPS clients at this server (and keeps per-user settings in
    // a folder of the test's).
    QProcessEnvironment environment() const;
    QString queue() const { return m_queue; }
    QString socket() const;
    // Runs a CUPS tool (lpadmin, cupsreject…) against the server; true when it succeeded.
    bool tool(const QString& program, const QStringList& arguments) const;

    // Removes the PDFs printed so far.
    void clearPrinted() const;
    // Waits for the PDF of the next finished job and returns its path; empty after a timeout.
    QString waitForPrinted(int timeoutMs = 90000) const;

private:
    QString m_queue;
    QTemporaryDir m_folder;
    QString m_queueConfig; // /etc/cups/cups-pdf-<queue>.conf, removed at the end
    std::unique_ptr<QProcess> m_daemon;
};
