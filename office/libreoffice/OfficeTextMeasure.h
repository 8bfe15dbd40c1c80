#pragma once

#include "merge/MergeTemplate.h"

#include <QHash>
#include <QString>

#include <memory>

namespace office::lo {

class LibreOfficeSession;

// Text widths as the office lays text out: each character's advance in the face the office
// gives it (the Asian face for Chinese characters, the Western one for the rest), taken from
// the office's own font engine, so that its font replacements and glyph fallback count too.
// The advances of a face are asked for once per set of new characters.
class OfficeTextMeasure {
public:
    explicit OfficeTextMeasure(std::shared_ptr<LibreOfficeSession> session);
    ~OfficeTextMeasure();

    // Width of `text` on one line in format `f`, in twips.
    double width(const merge::MergeTextFormat& f, const QString& text);

    // The fixed line height, in points, that stands an upright glyph of a vertical line in
    // face `name` at `size` points in an em-wide cell flush with the line's outer edge.
    double verticalLineHeight(const QString& name, double size);
    // The fixed line height, in points, that puts the baseline of a horizontal line in face
    // `name` at `size` points where a single-spaced Word line of the named face puts it.
    double horizontalLineHeight(const QString& name, double size);
    // The line height of a box's lines in either direction.
    double lineHeight(const QString& name, double size, bool vertical) {
        return vertical ? verticalLineHeight(name, size) : horizontalLineHeight(name, size);
    }

    // Characters set in the Asian face.
    static bool isAsian(char32_t c);

private:
    struct Face;
    Face& face(const QString& name, bool bold, bool italic);

    std::shared_ptr<LibreOfficeSession> m_session;
    QHash<QString, std::shared_ptr<Face>> m_faces;
};

} // namespace office::lo
