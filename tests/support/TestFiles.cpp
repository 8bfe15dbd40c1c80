/*
 * Writes and reads whole fixture files, treating a short or failed write as false.
 */
#include "TestFiles.h"

#include <QFile>

bool writeTestFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        !file.flush())
        return false;
    // Closing may still fail, so the error is checked after it.
    file.close();
    return file.error() == QFileDevice::NoError;
}

QByteArray readTestFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
