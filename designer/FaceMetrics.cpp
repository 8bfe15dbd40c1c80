/*
 * Computes a font face's ascent, descent and optional vertical origin as fractions of an em, for
 * drawing box text as the office lays it out. `of` reads the face's raw tables at a large pixel
 * size and falls back to Qt's own metrics when the tables give nothing usable. Results are cached
 * per family, weight and style in a function-local hash.
 */
#include "designer/FaceMetrics.h"

#include <QByteArray>
#include <QFontMetricsF>
#include <QHash>
#include <QRawFont>

namespace {

// Reads a big-endian 16-bit value at `offset`. The caller must first check that both bytes lie in
// the table, as the size tests below do.
qint16 signedAt(const QByteArray& table, int offset) {
    return qint16((quint8(table[offset]) << 8) | quint8(table[offset + 1]));
}

quint16 unsignedAt(const QByteArray& table, int offset) {
    return quint16((quint8(table[offset]) << 8) | quint8(table[offset + 1]));
}

} // namespace

FaceMetrics FaceMetrics::of(const QFont& font) {
    // Read once per face: the boxes are drawn at every paint.
    static QHash<QString, FaceMetrics> known;
    // The point size is left out of the key because every result is in ems, so all sizes of one
    // face share one entry.
    const QString key = font.family() + QLatin1Char('|') + QString::number(font.weight()) +
                        QLatin1Char('|') + QString::number(int(font.style()));
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    // The face is measured at 2000 pixels and the Qt fallback is divided back by it, so
    // whole-pixel metrics still give fine ratios: an ascent of 1760 pixels gives 0.88 em.
    constexpr int Measuring = 2000;
    QFont large(font);
    large.setPixelSize(Measuring);
    FaceMetrics metrics;
    const QRawFont raw = QRawFont::fromFont(large);
    // An invalid raw font gives 0 here, which skips the tables and leaves the result to the
    // fallback below.
    const double unitsPerEm = raw.isValid() ? raw.unitsPerEm() : 0;
    if (unitsPerEm > 0) {
        // The hhea table's ascender and descender; the OS/2 table's Windows metrics when the
        // hhea table has none, and its typographic ones when the face asks for them.
        double ascent = 0, descent = 0;
        const QByteArray hhea = raw.fontTable("hhea");
        // The values are taken only when the ascender is not negative and the descender not
        // positive. The descent is stored as a positive size: 880 and -120 in a 1000-unit em give
        // 0.88 and 0.12.
        if (hhea.size() >= 8 && signedAt(hhea, 4) >= 0 && signedAt(hhea, 6) <= 0) {
            ascent = signedAt(hhea, 4);
            descent = -signedAt(hhea, 6);
        }
        const QByteArray os2 = raw.fontTable("OS/2");
        if (os2.size() >= 78) {
            const qint16 typoAscent = signedAt(os2, 68);
            const qint16 typoDescent = signedAt(os2, 70);
            if (ascent == 0 && descent == 0) {
                ascent = unsignedAt(os2, 74);
                descent = unsignedAt(os2, 76);
            }
            constexpr quint16 UseTypoMetrics = 1 << 7;
            // When its flag is set and the signs are sane, the typographic pair wins over both the
            // hhea and the Windows values.
            if ((unsignedAt(os2, 62) & UseTypoMetrics) && typoAscent >= 0 && typoDescent <= 0) {
                ascent = typoAscent;
                descent = -typoDescent;
            }
        }
        metrics.ascent = ascent / unitsPerEm;
        metrics.descent = descent / unitsPerEm;
        const QByteArray vorg = raw.fontTable("VORG");
        if (vorg.size() >= 8)
            metrics.verticalOrigin = signedAt(vorg, 4) / unitsPerEm;
    }
    // The fallback covers an invalid font, missing tables and all-zero values.
    if (metrics.ascent + metrics.descent <= 0) {
        const QFontMetricsF qt(large);
        metrics.ascent = qt.ascent() / Measuring;
        metrics.descent = qt.descent() / Measuring;
    }
    // Fallback results are cached as well, so a face is never read twice.
    known.insert(key, metrics);
    return metrics;
}
