/*
 * Converts printer offsets between numbers and the "x,y" text, and loads the offset stored for a
 * printer. number() gives the shortest text with up to two decimals. parse() accepts only the
 * regular form within ±50 mm. stored() falls back to a zero offset.
 */
#include "print/PrinterOffset.h"

#include "design/SettingsStore.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Trailing zeros and then a bare point are chopped only while a point remains. 1.50 gives "1.5",
// 2.00 gives "2", and 10.00 stops at "10". Values such as -0.001 round to "-0.00", which becomes
// "-0" and is shown as "0".
QString number(double value) {
    QString text = QString::number(value, 'f', 2);
    while (text.contains(QLatin1Char('.')) &&
           (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

} // namespace

QString PrinterOffset::text() const {
    return number(x) + QLatin1Char(',') + number(y);
}

QString PrinterOffset::description() const {
    // A negative number of millimetres reads as the other way.
    return QStringLiteral("%1 %2 毫米，%3 %4 毫米")
        .arg(x < 0 ? QStringLiteral("向左") : QStringLiteral("向右"), number(std::abs(x)),
             y < 0 ? QStringLiteral("向上") : QStringLiteral("向下"), number(std::abs(y)));
}

std::optional<PrinterOffset> PrinterOffset::parse(const QString& text) {
    // At most two integer digits pass the pattern, so "100,0" fails here. "50.5,0" matches but is
    // refused by the range check below. "+1.5，-2" is accepted.
    static const QRegularExpression pattern(QStringLiteral(
        "^\\s*([+-]?\\d{1,2}(?:\\.\\d{1,2})?)\\s*[,，]\\s*([+-]?\\d{1,2}(?:\\.\\d{1,2})?)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const PrinterOffset offset{match.captured(1).toDouble(), match.captured(2).toDouble()};
    if (std::abs(offset.x) > 50 || std::abs(offset.y) > 50)
        return std::nullopt;
    return offset;
}

PrinterOffset PrinterOffset::stored(const QString& printer) {
    // A missing setting or a text that parse() refuses both give the zero offset.
    return parse(SettingsStore().printerOffset(printer)).value_or(PrinterOffset{});
}
