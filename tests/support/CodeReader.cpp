/*
 * Runs the ZXingReader command-line tool on an image saved as a temporary PNG and parses its text
 * output into ReadCode records. Each "Text:" line opens a new code, and the "Format:" and
 * "Position:" lines that follow fill it in. The region overload reads a cropped copy and shifts
 * each centre back into the whole image's pixels.
 */
#include "CodeReader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Averages every "NxM" pair in the text, e.g. "10x20 30x20 30x40 10x40" gives (20, 30); with no
// pair the centre is (0, 0).
QPointF centreOf(const QString& position) {
    static const QRegularExpression point(QStringLiteral("(-?\\d+)x(-?\\d+)"));
    QPointF sum;
    int count = 0;
    for (const QRegularExpressionMatch& m : point.globalMatch(position)) {
        sum += QPointF(m.captured(1).toDouble(), m.captured(2).toDouble());
        ++count;
    }
    return count > 0 ? sum / count : QPointF();
}

} // namespace

QList<ReadCode> readCodes(const QImage& image) {
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString path = dir.filePath(QStringLiteral("codes.png"));
    if (!image.save(path, "PNG"))
        return {};
    QProcess reader;
    reader.start(QStringLiteral("ZXingReader"), {path});
    // Waits up to 60 seconds; a reader that hangs or never starts yields an empty list.
    if (!reader.waitForFinished(60000))
        return {};
    const QString out = QString::fromUtf8(reader.readAllStandardOutput());
    QList<ReadCode> codes;
    ReadCode current;
    bool open = false;
    for (const QString& rawLine : out.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QStringLiteral("Text:"))) {
            // A new Text line closes the code before it, so Format and Position lines belong to
            // the most recent Text.
            if (open)
                codes << current;
            current = ReadCode{};
            open = true;
            QString text = line.mid(5).trimmed();
            if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
                text = text.mid(1, text.size() - 2);
            current.text = text;
        } else if (line.startsWith(QStringLiteral("Format:"))) {
            current.format = line.mid(7).trimmed();
        } else if (line.startsWith(QStringLiteral("Position:"))) {
            current.centre = centreOf(line.mid(9));
        }
    }
    // The last code has no following Text line to close it.
    if (open)
        codes << current;
    return codes;
}

QList<ReadCode> readCodes(const QImage& image, const QRect& region) {
    QList<ReadCode> codes = readCodes(image.copy(region));
    for (ReadCode& code : codes)
        code.centre += region.topLeft();
    return codes;
}
