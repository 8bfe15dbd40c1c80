#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

// The printers of the CUPS server (the one CUPS_SERVER or the client configuration names) and
// the jobs sent to them. Printer names are only ever handed to CUPS's own calls, never to a
// shell, and only names CUPS listed are used.
namespace CupsPrinters {

// The names of the printers and classes CUPS offers, the default one first; empty when there are
// none or the server does not answer.
QStringList names();

struct Submission {
    int jobId = 0;   // 0 when the job was refused
    QString failure; // CUPS's reason when refused
};

// How many copies of which pages; empty pageRanges: every page.
struct JobOptions {
    int copies = 1;
    QString pageRanges; // CUPS's form, e.g. "1-3,5"
};

// Sends one PDF at 100 %: the page size given in points, no fitting to the page, no scaling.
// `printer` must be one of names().
Submission sendPdf(const QString& printer, const QString& pdfPath, const QString& title,
                   const QSizeF& pagePoints, const JobOptions& job = {});

} // namespace CupsPrinters
