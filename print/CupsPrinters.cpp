/*
 * Lists the CUPS destinations and submits one PDF as a print job through the CUPS client library.
 * names() reads the destination array, keeps each base queue with the default first, then frees
 * the array. sendPdf() builds an option array that fixes the media to the page's own size and
 * turns off page fitting, scaling and n-up. It submits the file on the default connection, then
 * frees the options whatever the outcome.
 */
#include "print/CupsPrinters.h"

#include <algorithm>
#include <cups/cups.h>

namespace CupsPrinters {

QStringList names() {
    cups_dest_t* destinations = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinations);
    QStringList list;
    // A destination with an instance is a named variant of a queue; skipping those keeps each
    // queue's name once. When CUPS returns no destinations, count is 0 and the list stays empty.
    for (int i = 0; i < count; ++i)
        if (!destinations[i].instance) {
            if (destinations[i].is_default)
                list.prepend(QString::fromUtf8(destinations[i].name));
            else
                list.append(QString::fromUtf8(destinations[i].name));
        }
    cupsFreeDests(count, destinations);
    return list;
}

Submission sendPdf(const QString& printer, const QString& pdfPath, const QString& title,
                   const QSizeF& pagePoints, const JobOptions& job) {
    cups_option_t* options = nullptr;
    int count = 0;
    // The custom media name carries no unit suffix, so the numbers are points. An A4 page of
    // 595.28 × 841.89 points gives "Custom.595.28x841.89".
    const QByteArray media = QStringLiteral("Custom.%1x%2")
                                 .arg(pagePoints.width(), 0, 'f', 2)
                                 .arg(pagePoints.height(), 0, 'f', 2)
                                 .toLatin1();
    count = cupsAddOption("media", media.constData(), count, &options);
    // A copy count of 0 or below is sent as 1.
    const QByteArray copies = QByteArray::number(std::max(1, job.copies));
    count = cupsAddOption("copies", copies.constData(), count, &options);
    const QByteArray pages = job.pageRanges.toLatin1();
    // With no page range the option is left out, so every page prints.
    if (!pages.isEmpty())
        count = cupsAddOption("page-ranges", pages.constData(), count, &options);
    count = cupsAddOption("number-up", "1", count, &options);
    count = cupsAddOption("fit-to-page", "false", count, &options);
    count = cupsAddOption("print-scaling", "none", count, &options);

    Submission submission;
    submission.jobId = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(),
                                      pdfPath.toLocal8Bit().constData(), title.toUtf8().constData(),
                                      count, options);
    // cupsPrintFile2 returns 0 when the job is refused; cupsLastErrorString then holds the reason
    // for that request.
    if (submission.jobId == 0)
        submission.failure = QString::fromUtf8(cupsLastErrorString());
    cupsFreeOptions(count, options);
    return submission;
}

} // namespace CupsPrinters
