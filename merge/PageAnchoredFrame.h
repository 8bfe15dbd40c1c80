#pragma once

#include <QString>

#include <optional>

class QXmlStreamWriter;

namespace merge {

// A text frame that stands where its offsets from the page's top-left corner put it, whatever
// paragraph anchors it: how the merged pages float boxes a table cannot hold, and how the
// template's own content is carried onto every page. Lengths are in twips.
class PageAnchoredFrame {
public:
    enum class Layer { Foreground, Background };

    struct Style {
        QString name;
        Layer layer = Layer::Foreground;
        bool vertical = false;       // text runs top to bottom, lines right to left
        bool withoutMargins = false; // spacing around the frame set to nothing as well
    };

    // The graphic style: no border, padding or fill, text running through, placed from the page.
    static void writeStyle(QXmlStreamWriter& xml, const Style& style);

    // Opens a frame of `styleName` with its text box; `end` closes both. Without a height the
    // text box sets its own least height.
    static void start(QXmlStreamWriter& xml, const QString& styleName, const QString& name,
                      int left, int top, int width, std::optional<int> height, int zIndex);
    static void end(QXmlStreamWriter& xml);
};

} // namespace merge
