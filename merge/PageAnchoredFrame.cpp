/*
 * Writes the graphic style and the frame elements that place a text frame by its offsets from the
 * page's corner. The style positions the frame from the left and from the top, relative to the
 * page. So a frame opened by start with such a style stands at its svg:x and svg:y on the page,
 * whatever paragraph anchors it. Each start must be followed, after the frame's text, by one end.
 */
#include "merge/PageAnchoredFrame.h"

#include "base/OfficeUnits.h"

#include <QXmlStreamWriter>

namespace merge {

void PageAnchoredFrame::writeStyle(QXmlStreamWriter& xml, const Style& style) {
    xml.writeStartElement(QStringLiteral("style:style"));
    xml.writeAttribute(QStringLiteral("style:name"), style.name);
    xml.writeAttribute(QStringLiteral("style:family"), QStringLiteral("graphic"));
    // Properties not set here come from the common "Frame" graphic style.
    xml.writeAttribute(QStringLiteral("style:parent-style-name"), QStringLiteral("Frame"));
    xml.writeStartElement(QStringLiteral("style:graphic-properties"));
    xml.writeAttribute(QStringLiteral("fo:border"), QStringLiteral("none"));
    xml.writeAttribute(QStringLiteral("fo:padding"), QStringLiteral("0pt"));
    // Without withoutMargins, the margins are left to the parent "Frame" style.
    if (style.withoutMargins)
        for (const char* side :
             {"fo:margin-left", "fo:margin-right", "fo:margin-top", "fo:margin-bottom"})
            xml.writeAttribute(QLatin1String(side), QStringLiteral("0pt"));
    xml.writeAttribute(QStringLiteral("style:wrap"), QStringLiteral("run-through"));
    // Run-through "background" puts the frame behind the page's text, and "foreground" puts it in
    // front.
    xml.writeAttribute(QStringLiteral("style:run-through"), style.layer == Layer::Background
                                                                ? QStringLiteral("background")
                                                                : QStringLiteral("foreground"));
    xml.writeAttribute(QStringLiteral("style:vertical-pos"), QStringLiteral("from-top"));
    xml.writeAttribute(QStringLiteral("style:vertical-rel"), QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("style:horizontal-pos"), QStringLiteral("from-left"));
    xml.writeAttribute(QStringLiteral("style:horizontal-rel"), QStringLiteral("page"));
    xml.writeAttribute(QStringLiteral("draw:fill"), QStringLiteral("none"));
    if (style.vertical)
        xml.writeAttribute(QStringLiteral("style:writing-mode"), QStringLiteral("tb-rl"));
    xml.writeEndElement();
    xml.writeEndElement();
}

void PageAnchoredFrame::start(QXmlStreamWriter& xml, const QString& styleName, const QString& name,
                              int left, int top, int width, std::optional<int> height, int zIndex) {
    xml.writeStartElement(QStringLiteral("draw:frame"));
    xml.writeAttribute(QStringLiteral("draw:style-name"), styleName);
    xml.writeAttribute(QStringLiteral("draw:name"), name);
    // The paragraph anchor only ties the frame to where it is written. The page-relative positions
    // of its style decide where it stands.
    xml.writeAttribute(QStringLiteral("text:anchor-type"), QStringLiteral("paragraph"));
    xml.writeAttribute(QStringLiteral("svg:x"), odfPoints(left));
    xml.writeAttribute(QStringLiteral("svg:y"), odfPoints(top));
    xml.writeAttribute(QStringLiteral("svg:width"), odfPoints(width));
    if (height)
        xml.writeAttribute(QStringLiteral("svg:height"), odfPoints(*height));
    // A frame with a higher z-index is drawn over those with lower ones.
    xml.writeAttribute(QStringLiteral("draw:z-index"), QString::number(zIndex));
    xml.writeStartElement(QStringLiteral("draw:text-box"));
}

void PageAnchoredFrame::end(QXmlStreamWriter& xml) {
    // Closes draw:text-box, then draw:frame, the two elements start opened.
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace merge
