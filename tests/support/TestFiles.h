#pragma once

#include <QByteArray>
#include <QString>

// Writes a test's fixture file whole; false when any part of it could not be written.
bool writeTestFile(const QString& path, const QByteArray& contents);

// A file's whole contents; empty when it cannot be read.
QByteArray readTestFile(const QString& path);
