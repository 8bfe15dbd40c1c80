#pragma once

#include "merge/MergeLayout.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class QXmlStreamWriter;

// What a one-page template holds besides its text boxes, for every merged page: its body
// (paragraphs, tables, pictures and shapes anchored in it), the objects anchored to the page,
// its header and footer, and its page background. Read from the template as flat OpenDocument
// text, it is written once into the merged document's page style: a header whose one tiny
// paragraph anchors the body, header and footer as frames at the places they have on the
// template page, and the page-anchored objects where they stand. A page style costs the office
// nothing per page, so the merge stays as fast as without it.
//
// Each of those frames takes the whole height its part has on the template page (the body its
// text area, the header and footer theirs), not a minimum that relies on the frame growing to
// its content: a frame in a header that keeps a small height (as a word processor may keep it
// from a saved file) cuts its words down to a thin line.
//
// The template's styles come along: its common styles as they are, its automatic styles
// renamed with a prefix so that they meet none of the merged document's own.
namespace merge {

struct MergeTemplateGeometry {
    MergePageFrame page; // the template's page and margins (twips)
    QString pageStyle;   // the page style of the template's first page
    int headerTop = 0;   // where the header's text starts
    int bodyTop = 0;     // where the body's text starts
    int bodyBottom = 0;  // where the body's text area ends (above the footer); 0: unknown
    int footerTop = 0;   // where the footer's text starts
    // The names of the text frames that are the template's boxes (a drawn shape's text comes
    // back from a .doc as a frame too, without a name).
    QSet<QString> boxNames;
};

class MergeTemplateContent {
public:
    // The height of the page style's header (twips), taken from the top margin: more than its
    // one tiny paragraph needs, so that the header keeps this height through a .doc.
    static constexpr int AnchorHeight = 60;
    static constexpr int AnchorLineHeight = 20;
    static constexpr const char* StylePrefix = "t-";

    MergeTemplateContent() = default;
    MergeTemplateContent(const QByteArray& flatOdf, const MergeTemplateGeometry& geometry);

    // True when there is anything to write.
    bool isEmpty() const { return m_empty; }

    // The pieces, written into the matching parts of the merged document.
    void writeFontFaces(QXmlStreamWriter& xml, const QSet<QString>& taken) const;
    void writeCommonStyles(QXmlStreamWriter& xml) const;
    bool hasCommonStyle(const QString& name) const { return m_commonStyles.contains(name); }
    void writeAutomaticStyles(QXmlStreamWriter& xml) const;
    // The page background's attributes and elements, inside style:page-layout-properties.
    void writePageBackground(QXmlStreamWriter& xml) const;
    void writeBackgroundElements(QXmlStreamWriter& xml) const;
    // Whether the page style needs the header that anchors the content.
    bool needsHeader() const { return !m_empty && (m_hasBody || m_hasHeaderOrFooter); }
    // The header of the master page: the anchor paragraph (style "SH") and everything anchored
    // to it, the frames in graphic style "FT". The body's notes leave their numbers (text
    // style "FN") where they stood, and their text follows the body.
    void writeHeader(QXmlStreamWriter& xml) const;
    // The graphic style "FT" and the text style "FN".
    static void writeFrameStyle(QXmlStreamWriter& xml);
    // Namespaces the template's content uses.
    QList<std::pair<QString, QString>> namespaces() const { return m_namespaces; }

private:
    struct Marks;
    class Copy;

    QByteArray m_flatOdf;
    MergeTemplateGeometry m_geometry;
    bool m_empty = true;
    bool m_hasBody = false;
    bool m_hasHeaderOrFooter = false;
    bool m_hasBackground = false;
    bool m_hasNotes = false; // footnotes or endnotes in the body
    std::shared_ptr<Marks> m_marks;
    QString m_masterPage;
    QString m_pageLayout;
    QSet<QString> m_automaticStyles;
    QSet<QString> m_pageRelativeStyles; // graphic styles of the objects anchored to the page
    QSet<QString> m_commonStyles;
    QList<std::pair<QString, QString>> m_namespaces; // prefix, uri
};

} // namespace merge
