#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// One run of stencilry-batch as the tests see it: its exit status and what it wrote.
struct BatchRun {
    int exitCode = -1; // -1: it crashed or did not end in time
    QString output;
    QString errors;

    QStringList lines() const { return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

// Runs the built stencilry-batch with the arguments in the environment, waiting at most
// timeoutMs for it to end.
BatchRun runBatch(const QStringList& arguments,
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                  int timeoutMs = 600000);
