/*
 * Queries the CUPS server over IPP for one printer's state and turns the answer into warnings for
 * the clerk. of() sends a single Get-Printer-Attributes request. It fills the fields from the
 * reply and leaves them at their defaults, with answered false, when there is no reply or an error
 * status. hasMediaFor() compares a page size in millimetres with the sizes named in
 * media-supported. warnings() builds its lines in a fixed order: no answer, stopped, not
 * accepting, reasons, paper, then the queue's own message.
 */
#include "print/PrinterStatus.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cups/cups.h>
#include <optional>

namespace {

constexpr double MillimetresPerInch = 25.4;
// Allows for rounding in media names, so a 210.3 mm page still fits a 210 mm sheet.
constexpr double SizeSlack = 0.5; // millimetres

// The size a PWG self-describing media name ends in ("…_210x297mm", "…_8.5x11in").
std::optional<QSizeF> mediaSize(const QString& name) {
    // "iso_a4_210x297mm" gives 210 × 297 mm, and "na_letter_8.5x11in" gives 215.9 × 279.4 mm. A
    // name without such an ending gives nullopt.
    static const QRegularExpression size(
        QStringLiteral("_(\\d+(?:\\.\\d+)?)x(\\d+(?:\\.\\d+)?)(mm|in)$"));
    const QRegularExpressionMatch match = size.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    const double unit = match.captured(3) == QLatin1String("in") ? MillimetresPerInch : 1;
    return QSizeF(match.captured(1).toDouble() * unit, match.captured(2).toDouble() * unit);
}

bool takes(const QSizeF& sheet, const QSizeF& page) {
    // The sheet must be at least as large as the page in both directions, give or take the slack.
    // Turning is left to the callers, which try both orientations.
    return sheet.width() + SizeSlack >= page.width() && sheet.height() + SizeSlack >= page.height();
}

// The words for the printer-state-reasons a clerk can act on.
QString reasonText(const QString& reason) {
    static const QList<QPair<QString, QString>> known = {
        {QStringLiteral("media-empty"), QStringLiteral("缺纸")},
        {QStringLiteral("media-needed"), QStringLiteral("需要装纸")},
        {QStringLiteral("media-jam"), QStringLiteral("卡纸")},
        {QStringLiteral("toner-empty"), QStringLiteral("墨粉用完")},
        {QStringLiteral("marker-supply-empty"), QStringLiteral("墨水用完")},
        {QStringLiteral("door-open"), QStringLiteral("机盖打开")},
        {QStringLiteral("cover-open"), QStringLiteral("机盖打开")},
        {QStringLiteral("offline"), QStringLiteral("脱机")},
        {QStringLiteral("shutdown"), QStringLiteral("已关机")},
        {QStringLiteral("connecting-to-device"), QStringLiteral("正在连接打印机")},
    };
    // Matching is by prefix, so "media-empty-error" and "media-empty-warning" read the same. The
    // first entry in list order wins, and an unknown reason gives an empty string that callers
    // drop.
    for (const auto& [name, text] : known)
        if (reason.startsWith(name))
            return text;
    return QString();
}

} // namespace

PrinterStatus PrinterStatus::of(const QString& printer) {
    PrinterStatus status;
    const QByteArray uri = QStringLiteral("ipp://localhost/printers/%1").arg(printer).toUtf8();
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    static const char* const wanted[] = {"printer-state", "printer-state-reasons",
                                         "printer-state-message", "printer-is-accepting-jobs",
                                         "media-supported"};
    // Asks only for the five attributes read below.
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    // cupsDoRequest frees the request itself, whether or not a reply comes back.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    // With no reply, answered stays false and the other fields keep their defaults.
    if (!response)
        return status;
    // Status codes up to OK_CONFLICTING are the successful variants. A larger code keeps answered
    // false, but the reply is still deleted below.
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
        status.answered = true;
        if (ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM)) {
            const int value = ippGetInteger(state, 0);
            // Any state other than stopped or processing, idle included, reads as Idle.
            status.state = value == IPP_PSTATE_STOPPED      ? State::Stopped
                           : value == IPP_PSTATE_PROCESSING ? State::Processing
                                                            : State::Idle;
        }
        if (ipp_attribute_t* reasons =
                ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD))
            for (int i = 0; i < ippGetCount(reasons); ++i) {
                const QString reason = QString::fromUtf8(ippGetString(reasons, i, nullptr));
                if (reason != QLatin1String("none"))
                    status.reasons.append(reason);
            }
        if (ipp_attribute_t* message =
                ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            status.message = QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed();
        if (ipp_attribute_t* accepting =
                ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            status.acceptingJobs = ippGetBoolean(accepting, 0) != 0;
        // IPP_TAG_ZERO matches the attribute whatever its value tag.
        if (ipp_attribute_t* media = ippFindAttribute(response, "media-supported", IPP_TAG_ZERO))
            for (int i = 0; i < ippGetCount(media); ++i)
                status.mediaSupported.append(QString::fromUtf8(ippGetString(media, i, nullptr)));
    }
    ippDelete(response);
    return status;
}

bool PrinterStatus::hasMediaFor(const QSizeF& page) const {
    std::optional<QSizeF> customMin;
    std::optional<QSizeF> customMax;
    bool anySize = false;
    for (const QString& name : mediaSupported) {
        const std::optional<QSizeF> size = mediaSize(name);
        if (!size)
            continue;
        anySize = true;
        // The custom_min_ and custom_max_ names bound a range of sizes rather than naming a sheet,
        // so they are set aside. Any fixed sheet that takes the page, either way round, answers
        // true at once. The range is used only when both bounds are present. With min 76 × 127 and
        // max 216 × 356, a 210 × 297 page fits because it is within both bounds.
        if (name.startsWith(QLatin1String("custom_min_")))
            customMin = size;
        else if (name.startsWith(QLatin1String("custom_max_")))
            customMax = size;
        else if (takes(*size, page) || takes(*size, page.transposed()))
            return true;
    }
    // A printer that takes custom sizes prints the page at its own size.
    if (customMin && customMax)
        for (const QSizeF& turned : {page, page.transposed()})
            if (takes(*customMax, turned) && takes(turned, *customMin))
                return true;
    // When no media name carries a size there is nothing to check against, so the answer is true.
    // Sizes that were named but do not fit give false.
    return !anySize;
}

QStringList PrinterStatus::warnings(const QString& printer, const QSizeF& page) const {
    QStringList lines;
    // Without an answer, nothing else is known, so this is the only line returned.
    if (!answered) {
        lines.append(QStringLiteral("CUPS 没有答复打印机“%1”的状态").arg(printer));
        return lines;
    }
    if (state == State::Stopped)
        lines.append(
            QStringLiteral("打印机“%1”已暂停：作业会在队列中等待，直到它重新启用").arg(printer));
    if (!acceptingJobs)
        lines.append(QStringLiteral("打印机“%1”不接受新的作业").arg(printer));
    // door-open and cover-open have the same words, so they appear once.
    QStringList problems;
    for (const QString& reason : reasons) {
        const QString text = reasonText(reason);
        if (!text.isEmpty() && !problems.contains(text))
            problems.append(text);
    }
    if (!problems.isEmpty())
        lines.append(
            QStringLiteral("打印机“%1”报告：%2").arg(printer, problems.join(QStringLiteral("、"))));
    // An empty page size skips the paper check. The size in the line is rounded to one decimal, so
    // 209.97 shows as 210.
    if (!page.isEmpty() && !hasMediaFor(page))
        lines.append(QStringLiteral("打印机“%1”没有放得下 %2×%3 毫米页面的纸张")
                         .arg(printer)
                         .arg(std::round(page.width() * 10) / 10)
                         .arg(std::round(page.height() * 10) / 10));
    // CUPS's stock words for a queue paused or rejecting without a reason given say nothing the
    // lines above do not.
    static const QStringList stock = {QStringLiteral("Paused"), QStringLiteral("Rejecting Jobs")};
    // The queue's message is added only beside another line. A printer with a message and no
    // problem gives an empty list.
    if (!lines.isEmpty() && !message.isEmpty() && !stock.contains(message, Qt::CaseInsensitive))
        lines.append(QStringLiteral("打印队列的说明：%1").arg(message));
    return lines;
}

// Said after a job is accepted by a queue found stopped.
QString stoppedPrinterWarning(const QString& printer) {
    return QStringLiteral("警告：打印机“%1”已暂停，作业在队列中等待，直到打印机重新启用")
        .arg(printer);
}
