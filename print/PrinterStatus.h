#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

// What the CUPS server says of one printer: whether it prints now, takes jobs, why, and which
// paper it has. Read with one Get-Printer-Attributes request (printer-state,
// printer-state-reasons, printer-state-message, printer-is-accepting-jobs, media-supported).
struct PrinterStatus {
    enum class State { Idle, Processing, Stopped };

    bool answered = false; // the server answered for this printer
    State state = State::Idle;
    QStringList reasons; // printer-state-reasons without "none", e.g. "paused", "media-empty-error"
    QString message;     // the queue's own words on its state, e.g. the reason given to cupsdisable
    bool acceptingJobs = true;
    QStringList mediaSupported; // PWG media names, e.g. "iso_a4_210x297mm", "custom_min_…"

    static PrinterStatus of(const QString& printer);

    // Whether a sheet of one of the media (or a custom size within the printer's range) takes a
    // page of this size, either way round, to half a millimetre. True when the printer names no
    // sizes.
    bool hasMediaFor(const QSizeF& pageMillimetres) const;

    // What stands in the way of printing a page of this size on the printer now, one line each
    // in the clerk's words, then the queue's own words on it; empty when nothing does. A stopped
    // queue is "已暂停" however it was stopped: one word for one state.
    QStringList warnings(const QString& printer, const QSizeF& pageMillimetres) const;
};

// The warning for a job that a stopped printer holds: it waits in the queue.
QString stoppedPrinterWarning(const QString& printer);
