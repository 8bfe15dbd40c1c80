/*
 * Measures text widths and line heights with the office's own font engine. face() builds and
 * caches one Face per name, bold and italic combination: it creates a font on a screen-compatible
 * device from the session's toolkit and records ascent and descent in ems at a fixed measuring
 * height. width() splits the text into Asian and Western characters with isAsian. For each face it
 * fetches advances only for characters not yet cached, in one getStringWidthArray call, then sums
 * the cached advances scaled by that script's size. The line-height methods pass a Face's em
 * metrics to merge::LineHeights.
 */
#include "office/libreoffice/OfficeTextMeasure.h"

#include "merge/LineHeights.h"
#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/UnoStrings.h"

#include <QSet>

#include <com/sun/star/awt/FontDescriptor.hpp>
#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/SimpleFontMetric.hpp>
#include <com/sun/star/awt/XDevice.hpp>
#include <com/sun/star/awt/XFont.hpp>
#include <com/sun/star/awt/XToolkit.hpp>

using namespace css;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace office::lo {
namespace {
// Faces are measured at this height (device units) and the advances scaled to the size.
constexpr int MeasuringHeight = 2000;
} // namespace

struct OfficeTextMeasure::Face {
    Reference<awt::XFont> font;
    double ascent = 0; // in ems
    double descent = 0;
    QHash<char32_t, double> advance; // in ems
};

OfficeTextMeasure::OfficeTextMeasure(std::shared_ptr<LibreOfficeSession> session)
    : m_session(std::move(session)) {}

OfficeTextMeasure::~OfficeTextMeasure() = default;

bool OfficeTextMeasure::isAsian(char32_t c) {
    // Each range is inclusive. For example, U+4E2D lies in 0x2E80–0x9FFF and counts as Asian,
    // while 'A' (0x41) does not.
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

OfficeTextMeasure::Face& OfficeTextMeasure::face(const QString& name, bool bold, bool italic) {
    // The separator keeps the name apart from the two flag characters, so bold upright Arial is
    // keyed as Arial, separator, 'b', '-'.
    const QString key = name + u'\x1f' + QChar(bold ? u'b' : u'-') + QChar(italic ? u'i' : u'-');
    auto found = m_faces.find(key);
    if (found != m_faces.end())
        return **found;
    // Faces are held by shared_ptr, so the reference returned stays valid when m_faces grows and
    // rehashes.
    auto made = std::make_shared<Face>();
    Reference<awt::XToolkit> toolkit(
        m_session->createInstance(QStringLiteral("com.sun.star.awt.Toolkit")), UNO_QUERY_THROW);
    // The device serves only to obtain the font; every uncached face gets a new toolkit instance
    // and device.
    Reference<awt::XDevice> device = toolkit->createScreenCompatibleDevice(16, 16);
    awt::FontDescriptor descriptor;
    descriptor.Name = toOUString(name);
    descriptor.Height = MeasuringHeight;
    descriptor.Weight = bold ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL;
    descriptor.Slant = italic ? awt::FontSlant_ITALIC : awt::FontSlant_NONE;
    made->font = device->getFont(descriptor);
    const awt::SimpleFontMetric metric = made->font->getFontMetric();
    // Metrics arrive in device units at MeasuringHeight, so dividing gives ems: an ascent of 1800
    // becomes 0.9 em.
    made->ascent = double(metric.Ascent) / MeasuringHeight;
    made->descent = double(metric.Descent) / MeasuringHeight;
    return **m_faces.insert(key, made);
}

double OfficeTextMeasure::verticalLineHeight(const QString& name, double size) {
    // Only the regular face is measured, so bold or italic never changes the line height here.
    const Face& measured = face(name, false, false);
    return merge::LineHeights::verticalEms(measured.ascent, measured.descent) * size;
}

double OfficeTextMeasure::horizontalLineHeight(const QString& name, double size) {
    const Face& measured = face(name, false, false);
    return merge::LineHeights::horizontalEms(name, measured.ascent, measured.descent) * size;
}

double OfficeTextMeasure::width(const merge::MergeTextFormat& f, const QString& text) {
    double twips = 0;
    // There are two passes: Western characters in fontName at fontSize, then Asian ones in
    // fontNameAsian at fontSizeAsian. isAsian puts each character in exactly one pass.
    for (bool asian : {false, true}) {
        Face& measured = face(asian ? f.fontNameAsian : f.fontName, f.bold, f.italic);
        QList<char32_t> missing;
        QSet<char32_t> seen;
        const QList<uint> codes = text.toUcs4();
        for (uint code : codes) {
            const char32_t c = code;
            // Collects each uncached character of this pass once, in order of first appearance;
            // seen stops the second 'a' of "aa" from being listed twice.
            if (isAsian(c) == asian && !measured.advance.contains(c) && !seen.contains(c)) {
                seen.insert(c);
                missing.append(c);
            }
        }
        if (!missing.isEmpty()) {
            // One call for every new character: their advances as the office sets them apart.
            QString joined;
            for (char32_t c : missing)
                joined += QString::fromUcs4(&c, 1);
            uno::Sequence<sal_Int32> positions;
            // positions receives cumulative end positions, one per UTF-16 unit, so each advance is
            // the difference between consecutive ends.
            measured.font->getStringWidthArray(toOUString(joined), positions);
            int index = 0;
            sal_Int32 previous = 0;
            for (char32_t c : missing) {
                // A character above 0xFFFF takes two UTF-16 units, so its end is read at its
                // second unit. For missing 'a' then U+20000, index becomes 1 and 3, reading
                // positions[0] and positions[2]. If the array is too short, the end repeats
                // previous and the advance is 0.
                const int units = c > 0xFFFF ? 2 : 1;
                index += units;
                const sal_Int32 end =
                    index - 1 < positions.getLength() ? positions[index - 1] : previous;
                measured.advance.insert(c, double(end - previous) / MeasuringHeight);
                previous = end;
            }
        }
        const double size = asian ? f.fontSizeAsian : f.fontSize;
        for (uint code : codes)
            if (isAsian(char32_t(code)) == asian)
                twips += measured.advance.value(char32_t(code)) * size * 20;
    }
    return twips;
}

} // namespace office::lo
