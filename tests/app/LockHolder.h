#pragma once

#include <QProcess>
#include <QString>
#include <QTest>

// Another process holding (or having held) the single-instance lock at `path`.
class LockHolder {
public:
    LockHolder(const QString& path, const QString& mode) {
        m_process.start(QStringLiteral(LOCK_HOLDER), {path, mode});
    }
    ~LockHolder() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }

    // The holder's first line: "held" (and for crash-with-child the child's id), or "refused".
    QString firstLine() {
        if (!m_process.canReadLine())
            m_process.waitForReadyRead(10000);
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    bool waitUntilGone() { return m_process.waitForFinished(10000); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }

private:
    QProcess m_process;
};
