/*
 * Copies a template's flat ODF content, other than the text boxes the merge places itself, into
 * the merged document. The constructor reads the XML once, numbers every start element in document
 * order, marks by number the boxes, the page-anchored pictures and shapes and the body
 * declarations to leave out, and records which master page, layout, styles and content the
 * template has. Each write method then builds a Copy, which rereads the same bytes with the same
 * numbering so the marks line up, and copies one part: font faces, common or automatic styles, the
 * page background, or the body, notes, header and footer as page-anchored frames.
 */
#include "merge/MergeTemplateContent.h"

#include "base/OfficeUnits.h"
#include "merge/PageAnchoredFrame.h"

#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace merge {
namespace {

// The least height of a frame that carries template content (twips).
constexpr int MinimumFrameHeight = 20;

// Elements and attributes are matched by namespace URI and local name, so whichever prefixes the
// document declares for these vocabularies make no difference.
const QString Office = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString Style = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString Text = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString Table = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString Draw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString Fo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");

// Attributes whose values name styles.
bool namesStyle(QStringView localName) {
    // endsWith covers every attribute ending in style-name, such as text:style-name and
    // draw:text-style-name; class-names may hold several names separated by spaces, which
    // writeAttributes renames one by one.
    return localName.endsWith(u"style-name") || localName == u"page-layout-name" ||
           localName == u"master-page-name" || localName == u"class-names";
}

bool isBackgroundAttribute(const QXmlStreamAttribute& a) {
    const QStringView name = a.name();
    // Matches fo:background-color and the draw attributes beginning with fill, opacity, gradient
    // or hatch, such as draw:fill-color; these are what writePageBackground carries over.
    return (a.namespaceUri() == Fo && name == u"background-color") ||
           (a.namespaceUri() == Draw &&
            (name.startsWith(u"fill") || name.startsWith(u"opacity") ||
             name.startsWith(u"gradient") || name.startsWith(u"hatch")));
}

bool is(const QXmlStreamReader& r, const QString& ns, const char* name) {
    return r.namespaceUri() == ns && r.name() == QLatin1String(name);
}

QString attribute(const QXmlStreamReader& r, const QString& ns, const char* name) {
    return r.attributes().value(ns, QLatin1String(name)).toString();
}

// Indexes (a table of contents and the like): their entries print as the template shows them,
// as plain paragraphs; the office would not keep an index where the merge carries the body.
bool isIndex(const QXmlStreamReader& r) {
    static const QSet<QString> indexes{
        QStringLiteral("table-of-content"),   QStringLiteral("alphabetical-index"),
        QStringLiteral("illustration-index"), QStringLiteral("table-index"),
        QStringLiteral("object-index"),       QStringLiteral("user-index"),
        QStringLiteral("bibliography"),       QStringLiteral("index-body"),
        QStringLiteral("index-title")};
    return r.namespaceUri() == Text && indexes.contains(r.name().toString());
}

// How an index is made (its source and templates): nothing that prints.
bool isIndexSource(const QXmlStreamReader& r) {
    // Matches any text element whose name ends in -source, such as table-of-content-source, and
    // skip() passes over everything inside it.
    return r.namespaceUri() == Text && r.name().endsWith(u"-source");
}

// Fields that show what the template's own document knows (its author, title, variables,
// references, counts) and would show something else, or nothing, in the merged document: they
// print the text the template shows. The page number, the page count and the date stay fields.
bool isFrozenField(const QXmlStreamReader& r) {
    static const QSet<QString> fields{QStringLiteral("author-name"),
                                      QStringLiteral("author-initials"),
                                      QStringLiteral("chapter"),
                                      QStringLiteral("file-name"),
                                      QStringLiteral("template-name"),
                                      QStringLiteral("variable-set"),
                                      QStringLiteral("variable-get"),
                                      QStringLiteral("variable-input"),
                                      QStringLiteral("user-field-get"),
                                      QStringLiteral("user-field-input"),
                                      QStringLiteral("sequence"),
                                      QStringLiteral("expression"),
                                      QStringLiteral("text-input"),
                                      QStringLiteral("initial-creator"),
                                      QStringLiteral("creation-date"),
                                      QStringLiteral("creation-time"),
                                      QStringLiteral("description"),
                                      QStringLiteral("user-defined"),
                                      QStringLiteral("print-time"),
                                      QStringLiteral("print-date"),
                                      QStringLiteral("printed-by"),
                                      QStringLiteral("title"),
                                      QStringLiteral("subject"),
                                      QStringLiteral("keywords"),
                                      QStringLiteral("editing-cycles"),
                                      QStringLiteral("editing-duration"),
                                      QStringLiteral("modification-time"),
                                      QStringLiteral("modification-date"),
                                      QStringLiteral("creator"),
                                      QStringLiteral("paragraph-count"),
                                      QStringLiteral("word-count"),
                                      QStringLiteral("character-count"),
                                      QStringLiteral("table-count"),
                                      QStringLiteral("image-count"),
                                      QStringLiteral("object-count"),
                                      QStringLiteral("page-variable-get"),
                                      QStringLiteral("page-variable-set"),
                                      QStringLiteral("table-formula"),
                                      QStringLiteral("database-display"),
                                      QStringLiteral("database-next"),
                                      QStringLiteral("database-row-select"),
                                      QStringLiteral("database-row-number"),
                                      QStringLiteral("database-name"),
                                      QStringLiteral("conditional-text"),
                                      QStringLiteral("hidden-text"),
                                      QStringLiteral("reference-ref"),
                                      QStringLiteral("bookmark-ref"),
                                      QStringLiteral("note-ref"),
                                      QStringLiteral("sequence-ref"),
                                      QStringLiteral("dde-connection"),
                                      QStringLiteral("measure"),
                                      QStringLiteral("drop-down"),
                                      QStringLiteral("placeholder"),
                                      QStringLiteral("script"),
                                      QStringLiteral("execute-macro"),
                                      QStringLiteral("page-continuation"),
                                      QStringLiteral("sender-firstname"),
                                      QStringLiteral("sender-lastname"),
                                      QStringLiteral("sender-initials"),
                                      QStringLiteral("sender-title"),
                                      QStringLiteral("sender-position"),
                                      QStringLiteral("sender-email"),
                                      QStringLiteral("sender-phone-private"),
                                      QStringLiteral("sender-fax"),
                                      QStringLiteral("sender-company"),
                                      QStringLiteral("sender-phone-work"),
                                      QStringLiteral("sender-street"),
                                      QStringLiteral("sender-city"),
                                      QStringLiteral("sender-postal-code"),
                                      QStringLiteral("sender-country"),
                                      QStringLiteral("sender-state-or-province")};
    return r.namespaceUri() == Text && fields.contains(r.name().toString());
}

// The text style of a note's number where the note stood.
const QString NoteCitationStyle = QStringLiteral("FN");

} // namespace

// Each set holds start-element ordinals from the constructor's reading; Copy compares its own
// ordinal against them to leave those elements out.
struct MergeTemplateContent::Marks {
    QSet<int> boxes;        // the text frames the merge places itself
    QSet<int> pageAnchored; // the other objects anchored to the page
    QSet<int> skipped;      // declarations and forms of the body, which go nowhere
};

// The flat document read again, its start elements numbered in document order as the first
// reading numbered them, and copied piece by piece into the merged document.
class MergeTemplateContent::Copy {
public:
    // Each Copy opens its own reader on the stored bytes, so every write method starts at the
    // document's beginning with ordinal 0.
    Copy(const MergeTemplateContent& content, QXmlStreamWriter& xml)
        : m_content(content), m_reader(content.m_flatOdf), m_xml(xml) {}

    // Moves to the next start element; false at the end. Tracks the path of open elements.
    bool nextStart() {
        // Every method that reads past a start element increments m_ordinal, including skip,
        // textOfElement and noteParts, which keeps the count equal to the constructor's. End tags
        // reaching this loop close elements that nextStart entered but nothing copied or skipped,
        // such as the root, so their path entries are popped here.
        while (!m_reader.atEnd()) {
            const auto token = m_reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++m_ordinal;
                m_path.append(m_reader.name().toString());
                return true;
            }
            if (token == QXmlStreamReader::EndElement)
                m_path.removeLast();
        }
        return false;
    }
    // Passes over the rest of the current element, numbering what is in it.
    void skip() {
        // depth starts at 1 for the current element, so the loop stops right after its matching
        // end; that end never reaches nextStart, so the element's path entry is popped here.
        for (int depth = 1; depth > 0 && !m_reader.atEnd();) {
            const auto token = m_reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++m_ordinal;
                ++depth;
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
            }
        }
        m_path.removeLast();
    }
    const QXmlStreamReader& r() const { return m_reader; }
    int ordinal() const { return m_ordinal; }
    // The element's place: "document/automatic-styles/style".
    const QStringList& path() const { return m_path; }

    // Copies the current element with everything in it; leaves out the boxes and what goes
    // elsewhere, and renames the template's automatic styles. The body goes into a frame, where
    // the office keeps no notes, indexes or fields of the document's own: a note leaves its
    // number where it stood (its text follows the body, see copyNotes), an index its entries,
    // such a field the text it shows.
    void copy(bool pageAnchored = false) {
        // A note prints only its number here; noteParts reads the whole note, body included, and
        // copyNote writes the body after the document's body.
        if (is(m_reader, Text, "note")) {
            writeCitation(noteParts().citation);
            return;
        }
        if (isIndexSource(m_reader)) {
            skip();
            return;
        }
        // The index element itself is dropped and its children written in its place, so its
        // entries stay as ordinary paragraphs.
        if (isIndex(m_reader)) {
            copyChildren(false);
            m_path.removeLast();
            return;
        }
        // textOfElement consumes the field up to its end, so only the text it shows reaches the
        // output.
        if (isFrozenField(m_reader)) {
            m_xml.writeCharacters(textOfElement());
            m_path.removeLast();
            return;
        }
        m_xml.writeStartElement(m_reader.namespaceUri().toString(), m_reader.name().toString());
        writeAttributes(pageAnchored);
        // A pending citation goes in front of the first paragraph or heading of a note's body and
        // is then cleared, so later paragraphs of the same note get none.
        if (!m_citation.isEmpty() && (is(m_reader, Text, "p") || is(m_reader, Text, "h"))) {
            writeCitation(m_citation);
            m_citation.clear();
        }
        // Only a style:style named in m_pageRelativeStyles hands pageRelative down, so only the
        // graphic styles of lifted objects get positions measured from the page.
        copyChildren(is(m_reader, Style, "style") &&
                     m_content.m_pageRelativeStyles.contains(attribute(m_reader, Style, "name")));
        m_xml.writeEndElement();
        m_path.removeLast();
    }

    // At a note of class `noteClass` ("footnote" or "endnote"): its text, the note's number
    // in front, as paragraphs. Any other element is passed over.
    void copyNote(const QString& noteClass) {
        // Notes of the other class, and anything that isn't a note, are read through with skip so
        // the ordinals still advance.
        if (!is(m_reader, Text, "note") || attribute(m_reader, Text, "note-class") != noteClass) {
            skip();
            return;
        }
        noteParts(true);
    }

private:
    struct NoteParts {
        QString citation;
    };

    // Reads a note to its end: its number, and with `copyBody` its text, copied with the number
    // in front of its first paragraph.
    NoteParts noteParts(bool copyBody = false) {
        NoteParts parts;
        for (;;) {
            const auto token = m_reader.readNext();
            // The loop ends at the note's own end tag, because each child's end is consumed by
            // textOfElement, copyChildren or skip; the note's path entry is popped after the loop.
            if (token == QXmlStreamReader::EndElement || m_reader.atEnd())
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            ++m_ordinal;
            m_path.append(m_reader.name().toString());
            if (is(m_reader, Text, "note-citation")) {
                parts.citation = textOfElement();
                m_path.removeLast();
            } else if (copyBody && is(m_reader, Text, "note-body")) {
                // copy() picks m_citation up at the body's first text:p or text:h. Example: a
                // footnote numbered 3 with two paragraphs writes a 3 in the citation style before
                // the first paragraph's text only.
                m_citation = parts.citation;
                copyChildren(false);
                m_citation.clear();
                m_path.removeLast();
            } else {
                skip();
            }
        }
        m_path.removeLast();
        return parts;
    }

    void writeCitation(const QString& citation) {
        m_xml.writeStartElement(Text, QStringLiteral("span"));
        m_xml.writeAttribute(Text, QStringLiteral("style-name"), NoteCitationStyle);
        m_xml.writeCharacters(citation);
        m_xml.writeEndElement();
    }

    // The text an element shows, read to its end.
    QString textOfElement() {
        QString text;
        // Collects character data at any depth; text:s stands for c spaces, at least one, so a
        // missing or zero c still gives one space, while tab and line-break become a tab and a
        // newline.
        for (int depth = 1; depth > 0 && !m_reader.atEnd();) {
            const auto token = m_reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++m_ordinal;
                ++depth;
                if (is(m_reader, Text, "s"))
                    text += QString(std::max(1, attribute(m_reader, Text, "c").toInt()), u' ');
                else if (is(m_reader, Text, "tab"))
                    text += u'\t';
                else if (is(m_reader, Text, "line-break"))
                    text += u'\n';
            } else if (token == QXmlStreamReader::EndElement) {
                --depth;
            } else if (token == QXmlStreamReader::Characters) {
                text += m_reader.text();
            }
        }
        return text;
    }

    // Copies what the current element holds, up to its end.
    void copyChildren(bool pageRelative) {
        // Characters are written as they come, so text and spans keep their order; marked elements
        // are skipped by ordinal at any depth, not only at the top level.
        const Marks& marks = *m_content.m_marks;
        for (;;) {
            const auto token = m_reader.readNext();
            if (token == QXmlStreamReader::EndElement || m_reader.atEnd())
                break;
            if (token == QXmlStreamReader::Characters) {
                m_xml.writeCharacters(m_reader.text().toString());
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            ++m_ordinal;
            m_path.append(m_reader.name().toString());
            if (marks.boxes.contains(m_ordinal) || marks.pageAnchored.contains(m_ordinal) ||
                marks.skipped.contains(m_ordinal)) {
                skip();
                continue;
            }
            // A graphic-properties inside a page-relative style makes writeAttributes write
            // page-based positions for that one copy; the flag is reset after each child.
            if (pageRelative && is(m_reader, Style, "graphic-properties"))
                m_measuredFromPage = true;
            copy();
            m_measuredFromPage = false;
        }
    }

    void writeAttributes(bool pageAnchored) {
        const QSet<QString>& automatic = m_content.m_automaticStyles;
        for (const QXmlStreamAttribute& a : m_reader.attributes()) {
            QString value = a.value().toString();
            const bool styleName =
                namesStyle(a.name()) || (a.namespaceUri() == Style && a.name() == u"name");
            if (styleName) {
                // Each name in the value gets StylePrefix if it is one of the template's automatic
                // styles; other names stay as they are. Example: class-names "P1 Body" with only
                // P1 automatic becomes StylePrefix followed by P1, then Body.
                QStringList names = value.split(u' ', Qt::SkipEmptyParts);
                for (QString& name : names)
                    if (automatic.contains(name))
                        name.prepend(QLatin1String(StylePrefix));
                value = names.join(u' ');
            }
            // A lifted object is anchored to the paragraph writeHeader opens, while its style,
            // rewritten below, keeps measuring its position from the page.
            if (pageAnchored && a.namespaceUri() == Text && a.name() == u"anchor-type")
                value = QStringLiteral("paragraph");
            // The template's own rel values are dropped here and page values written after the
            // loop, so each attribute appears only once.
            if (m_measuredFromPage && a.namespaceUri() == Style &&
                (a.name() == u"vertical-rel" || a.name() == u"horizontal-rel"))
                continue;
            // Attributes without a namespace keep their qualified name.
            if (a.namespaceUri().isEmpty())
                m_xml.writeAttribute(a.qualifiedName().toString(), value);
            else
                m_xml.writeAttribute(a.namespaceUri().toString(), a.name().toString(), value);
        }
        if (m_measuredFromPage) {
            m_xml.writeAttribute(Style, QStringLiteral("vertical-rel"), QStringLiteral("page"));
            m_xml.writeAttribute(Style, QStringLiteral("horizontal-rel"), QStringLiteral("page"));
        }
    }

    const MergeTemplateContent& m_content;
    QXmlStreamReader m_reader;
    QXmlStreamWriter& m_xml;
    // Count of start elements read so far, equal to the constructor's ordinal for the same
    // element.
    int m_ordinal = 0;
    QStringList m_path;
    bool m_measuredFromPage = false;
    QString m_citation; // a note's number, for the first paragraph of its text
};

MergeTemplateContent::MergeTemplateContent(const QByteArray& flatOdf,
                                           const MergeTemplateGeometry& geometry)
    : m_flatOdf(flatOdf), m_geometry(geometry), m_marks(std::make_shared<Marks>()) {
    QXmlStreamReader r(flatOdf);
    int ordinal = 0;
    QStringList path;
    // While passOver is set, start elements are still numbered and added to the path but otherwise
    // ignored until the element at that depth ends.
    int passOver = -1; // the depth of an element whose content does not count
    // frameDepth is set while a body draw:frame waits for its first child, which decides whether
    // the frame is a merge box.
    int frameDepth = -1;
    int frameOrdinal = 0;
    QString frameAnchor;
    QString frameStyle;
    QString frameName;
    QString master, layout;
    QString firstMaster;
    QHash<QString, QString> layoutOfMaster;
    QSet<QString> mastersWithContent;
    QSet<QString> layoutsWithBackground;
    bool bodyContent = false;
    // path[0] is the root element, so depth 4 is a direct child of office:text.
    auto inBody = [&] { return path.size() >= 3 && path[1] == u"body" && path[2] == u"text"; };
    auto inHeaderOrFooter = [&] {
        return path.size() >= 4 && path[1] == u"master-styles" &&
               (path[3].startsWith(u"header") || path[3].startsWith(u"footer"));
    };
    // Pictures and shapes of the body go into the anchor paragraph, measured from the page as
    // the template places them (a .doc brings them back anchored to characters with positions
    // on the page); only those in the line of text stay where they are.
    auto lift = [&](int ordinal, const QString& anchor, const QString& style) {
        bodyContent = true;
        // Objects anchored as characters stay in the line of text and are copied with their
        // paragraph.
        if (anchor == u"as-char")
            return;
        m_marks->pageAnchored.insert(ordinal);
        // The object's graphic style is remembered so Copy rewrites its positions relative to the
        // page.
        m_pageRelativeStyles.insert(style);
    };
    auto decideFrame = [&](bool textBox) {
        if (textBox)
            m_marks->boxes.insert(frameOrdinal);
        else
            lift(frameOrdinal, frameAnchor, frameStyle);
        // After the decision the rest of the frame is passed over: a box is placed by the merge,
        // any other frame is copied whole.
        passOver = frameDepth;
        frameDepth = -1;
    };
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++ordinal;
            path.append(r.name().toString());
            const int depth = int(path.size());
            // Inside a passed-over element only numbering and path tracking happen, which keeps
            // ordinals in step with Copy.
            if (passOver >= 0)
                continue;
            // A frame is a box only when its first child is draw:text-box and, if boxNames lists
            // any names, the frame's draw:name is among them; any other first child lifts the
            // frame as a page-anchored object.
            if (frameDepth >= 0 && depth == frameDepth + 1)
                decideFrame(is(r, Draw, "text-box") &&
                            (geometry.boxNames.isEmpty() || geometry.boxNames.contains(frameName)));
            // decideFrame has just set passOver, so the first child itself goes uninspected.
            if (passOver >= 0)
                continue;
            // The root's namespace declarations are kept in m_namespaces.
            if (depth == 1) {
                for (const QXmlStreamNamespaceDeclaration& d : r.namespaceDeclarations())
                    m_namespaces.append({d.prefix().toString(), d.namespaceUri().toString()});
            } else if (depth == 3 && path[1] == u"automatic-styles") {
                const QString name = attribute(r, Style, "name");
                if (!name.isEmpty())
                    m_automaticStyles.insert(name);
                // The latest page layout's name is what the following properties and background
                // image are recorded against.
                if (is(r, Style, "page-layout"))
                    layout = name;
            } else if (depth == 3 && path[1] == u"styles") {
                const QString name = attribute(r, Style, "name");
                if (!name.isEmpty())
                    m_commonStyles.insert(name);
            } else if (depth == 4 && path[1] == u"automatic-styles" &&
                       is(r, Style, "page-layout-properties")) {
                // White paper is no background: a .doc brings it back as a white fill.
                const QXmlStreamAttributes a = r.attributes();
                const QStringView fill = a.value(Draw, QStringLiteral("fill"));
                const QStringView colour = a.value(Fo, QStringLiteral("background-color"));
                const bool white = a.value(Draw, QStringLiteral("fill-color")) == u"#ffffff";
                // Example: draw:fill solid with fill-color #ffffff, or a transparent background
                // colour, is no background; a bitmap fill or a #e0e0e0 background colour is.
                if ((fill == u"solid" && !white) || fill == u"bitmap" || fill == u"gradient" ||
                    fill == u"hatch" ||
                    (!colour.isEmpty() && colour != u"transparent" && colour != u"#ffffff"))
                    layoutsWithBackground.insert(layout);
            } else if (depth == 5 && path[1] == u"automatic-styles" &&
                       is(r, Style, "background-image") && !r.attributes().isEmpty()) {
                layoutsWithBackground.insert(layout);
            } else if (depth == 3 && path[1] == u"master-styles" && is(r, Style, "master-page")) {
                master = attribute(r, Style, "name");
                layoutOfMaster.insert(master, attribute(r, Style, "page-layout-name"));
                if (firstMaster.isEmpty())
                    firstMaster = master;
                // The first master whose name or display name equals geometry.pageStyle is taken;
                // later ones with the same name don't replace it.
                if (m_masterPage.isEmpty() &&
                    (master == geometry.pageStyle ||
                     attribute(r, Style, "display-name") == geometry.pageStyle))
                    m_masterPage = master;
            } else if (inHeaderOrFooter() && depth >= 5 &&
                       (r.namespaceUri() == Draw || r.namespaceUri() == Table)) {
                // Drawings and tables in a header or footer count as content; plain text there
                // counts through the Characters branch below.
                mastersWithContent.insert(master);
            } else if (inBody() && depth == 4 &&
                       (is(r, Text, "sequence-decls") || r.namespaceUri() == Office ||
                        is(r, Text, "variable-decls") || is(r, Text, "user-field-decls"))) {
                // Declarations and office-namespace children of the body are marked so every copy
                // leaves them out, and their content is passed over.
                m_marks->skipped.insert(ordinal);
                passOver = depth;
            } else if (inBody() && is(r, Text, "note")) {
                // Notes are not passed over, so the text inside them also makes the body count as
                // content.
                m_hasNotes = true;
            } else if (inBody() && is(r, Draw, "frame")) {
                frameDepth = depth;
                frameOrdinal = ordinal;
                frameAnchor = attribute(r, Text, "anchor-type");
                frameName = attribute(r, Draw, "name");
                frameStyle = attribute(r, Draw, "style-name");
            } else if (inBody() && depth >= 4 && is(r, Table, "table")) {
                // Tables make the body non-empty and are copied whole, so frames and shapes inside
                // them are neither boxes nor lifted.
                bodyContent = true;
                passOver = depth;
            } else if (inBody() && depth >= 4 && r.namespaceUri() == Draw) {
                // Other drawing objects in the body are lifted like frames that are no boxes,
                // their content passed over.
                lift(ordinal, attribute(r, Text, "anchor-type"), attribute(r, Draw, "style-name"));
                passOver = depth;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const int depth = int(path.size());
            // A frame that ends before any child is lifted, and passOver is cleared at once since
            // the frame is closing.
            if (frameDepth == depth) {
                decideFrame(false); // a frame with nothing in it
                passOver = -1;
            }
            if (passOver == depth)
                passOver = -1;
            path.removeLast();
        } else if (token == QXmlStreamReader::Characters && !r.isWhitespace() && passOver < 0) {
            if (inBody())
                bodyContent = true;
            else if (inHeaderOrFooter())
                mastersWithContent.insert(master);
        }
    }
    // Without a match, a master named "Standard" is used if present, else the first master page in
    // the document.
    if (m_masterPage.isEmpty())
        m_masterPage = layoutOfMaster.contains(QStringLiteral("Standard"))
                           ? QStringLiteral("Standard")
                           : firstMaster;
    m_pageLayout = layoutOfMaster.value(m_masterPage);
    m_hasBody = bodyContent;
    m_hasHeaderOrFooter = mastersWithContent.contains(m_masterPage);
    m_hasBackground = layoutsWithBackground.contains(m_pageLayout);
    // A parse error makes the content empty, so the write methods that copy from the document
    // return at once instead of copying from a half-read document.
    m_empty = r.hasError() || !(m_hasBody || m_hasHeaderOrFooter || m_hasBackground);
}

// Font faces whose style:name is in taken are left out, so names the caller already declares are
// not declared twice.
void MergeTemplateContent::writeFontFaces(QXmlStreamWriter& xml, const QSet<QString>& taken) const {
    if (m_empty)
        return;
    Copy copy(*this, xml);
    while (copy.nextStart())
        if (copy.path().size() == 3 && copy.path()[1] == u"font-face-decls") {
            if (taken.contains(attribute(copy.r(), Style, "name")))
                copy.skip();
            else
                copy.copy();
        }
}

// Names in these styles that belong to automatic styles get StylePrefix through writeAttributes;
// the rest keep their names.
void MergeTemplateContent::writeCommonStyles(QXmlStreamWriter& xml) const {
    if (m_empty)
        return;
    Copy copy(*this, xml);
    while (copy.nextStart())
        if (copy.path().size() == 3 && copy.path()[1] == u"styles")
            copy.copy();
}

// Page layouts are not copied; the other automatic styles get StylePrefix names, matching the
// references Copy rewrites elsewhere.
void MergeTemplateContent::writeAutomaticStyles(QXmlStreamWriter& xml) const {
    if (m_empty)
        return;
    Copy copy(*this, xml);
    while (copy.nextStart())
        if (copy.path().size() == 3 && copy.path()[1] == u"automatic-styles") {
            if (is(copy.r(), Style, "page-layout"))
                copy.skip();
            else
                copy.copy();
        }
}

// Writes only attributes, onto whatever element the caller has open, taken from the first
// page-layout-properties of m_pageLayout; a plain reader is enough because no ordinals are needed.
void MergeTemplateContent::writePageBackground(QXmlStreamWriter& xml) const {
    if (m_empty || !m_hasBackground)
        return;
    QXmlStreamReader r(m_flatOdf);
    bool inLayout = false;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (is(r, Style, "page-layout"))
            inLayout = attribute(r, Style, "name") == m_pageLayout;
        else if (inLayout && is(r, Style, "page-layout-properties")) {
            for (const QXmlStreamAttribute& a : r.attributes())
                if (isBackgroundAttribute(a))
                    xml.writeAttribute(a.namespaceUri().toString(), a.name().toString(),
                                       a.value().toString());
            return;
        }
    }
}

// Path length 5 picks a background-image directly inside page-layout-properties; inLayout switches
// off at the next page layout with another name.
void MergeTemplateContent::writeBackgroundElements(QXmlStreamWriter& xml) const {
    if (m_empty || !m_hasBackground)
        return;
    Copy copy(*this, xml);
    bool inLayout = false;
    while (copy.nextStart()) {
        if (is(copy.r(), Style, "page-layout"))
            inLayout = attribute(copy.r(), Style, "name") == m_pageLayout;
        else if (inLayout && copy.path().size() == 5 && is(copy.r(), Style, "background-image"))
            copy.copy();
    }
}

// Declares the text style that writeCitation refers to, raised as superscript, and the frame style
// FT that writeHeader's frames use, on the background layer.
void MergeTemplateContent::writeFrameStyle(QXmlStreamWriter& xml) {
    xml.writeStartElement(QStringLiteral("style:style"));
    xml.writeAttribute(QStringLiteral("style:name"), NoteCitationStyle);
    xml.writeAttribute(QStringLiteral("style:family"), QStringLiteral("text"));
    xml.writeStartElement(QStringLiteral("style:text-properties"));
    xml.writeAttribute(QStringLiteral("style:text-position"), QStringLiteral("super 58%"));
    xml.writeEndElement();
    xml.writeEndElement();

    PageAnchoredFrame::writeStyle(
        xml, {QStringLiteral("FT"), PageAnchoredFrame::Layer::Background, false, true});
}

void MergeTemplateContent::writeHeader(QXmlStreamWriter& xml) const {
    // A background alone writes nothing here; writePageBackground and writeBackgroundElements
    // carry it.
    if (m_empty || (!m_hasBody && !m_hasHeaderOrFooter))
        return;
    const MergePageFrame& page = m_geometry.page;
    // Each frame spans the text area between the side margins and starts at the left margin.
    const int width = page.width - page.leftMargin - page.rightMargin;
    int z = 0;
    // Each frame gets the next z value in the order written; its minimum height is bottom minus
    // top, never below MinimumFrameHeight, so top 1440 and bottom 1450 give 20 twips.
    auto startFrame = [&](const QString& name, int top, int bottom) {
        PageAnchoredFrame::start(xml, QStringLiteral("FT"), name, page.leftMargin, top, width,
                                 std::nullopt, z++);
        xml.writeAttribute(QStringLiteral("fo:min-height"),
                           odfPoints(std::max(MinimumFrameHeight, bottom - top)));
    };
    const int pageBottom = page.height - page.bottomMargin;
    // When the geometry gives no body bottom below its top, the body frame reaches down to the
    // bottom margin.
    const int bodyBottom =
        m_geometry.bodyBottom > m_geometry.bodyTop ? m_geometry.bodyBottom : pageBottom;

    // One paragraph holds everything: the lifted objects, which copy(true) anchors to it, then the
    // body, header and footer frames.
    xml.writeStartElement(QStringLiteral("text:p"));
    xml.writeAttribute(QStringLiteral("text:style-name"), QStringLiteral("SH"));
    // The page's own objects, where they stand on it.
    {
        Copy copy(*this, xml);
        // Only the marked page-anchored objects are copied, wherever they stand, each anchored to
        // this paragraph with page-relative positions.
        while (copy.nextStart())
            if (m_marks->pageAnchored.contains(copy.ordinal()))
                copy.copy(true);
    }
    if (m_hasBody) {
        startFrame(QStringLiteral("TemplateBody"), m_geometry.bodyTop, bodyBottom);
        Copy copy(*this, xml);
        while (copy.nextStart()) {
            const QStringList& path = copy.path();
            // Only direct children of office:text are copied; skipping the marked ones also reads
            // past their content.
            if (path.size() != 4 || path[1] != u"body" || path[2] != u"text")
                continue;
            if (m_marks->boxes.contains(copy.ordinal()) ||
                m_marks->pageAnchored.contains(copy.ordinal()) ||
                m_marks->skipped.contains(copy.ordinal()))
                copy.skip();
            else
                copy.copy();
        }
        // The notes' text after the body: the footnotes, then the endnotes.
        if (m_hasNotes)
            for (const QString& noteClass :
                 {QStringLiteral("footnote"), QStringLiteral("endnote")}) {
                // Each note class gets its own pass over the document, so all footnotes come
                // before all endnotes, each in document order.
                Copy notes(*this, xml);
                while (notes.nextStart())
                    if (notes.path().size() >= 4 && notes.path()[1] == u"body" &&
                        is(notes.r(), Text, "note"))
                        notes.copyNote(noteClass);
            }
        PageAnchoredFrame::end(xml);
    }
    if (m_hasHeaderOrFooter) {
        for (const char* part : {"header", "footer"}) {
            const bool header = part[0] == 'h';
            Copy copy(*this, xml);
            bool inMaster = false;
            bool started = false;
            while (copy.nextStart()) {
                const QStringList& path = copy.path();
                // inMaster follows each master-page start, so only the chosen master's header and
                // footer children are copied.
                if (path.size() == 3 && is(copy.r(), Style, "master-page"))
                    inMaster = attribute(copy.r(), Style, "name") == m_masterPage;
                if (!inMaster || path.size() != 5 || path[3] != QLatin1String(part))
                    continue;
                // A frame opens only at the part's first child element, so a master without this
                // part leaves no empty frame; the header runs from headerTop to bodyTop, the
                // footer from footerTop to the bottom margin.
                if (!started) {
                    if (header)
                        startFrame(QStringLiteral("TemplateHeader"), m_geometry.headerTop,
                                   m_geometry.bodyTop);
                    else
                        startFrame(QStringLiteral("TemplateFooter"), m_geometry.footerTop,
                                   pageBottom);
                    started = true;
                }
                copy.copy();
            }
            if (started)
                PageAnchoredFrame::end(xml);
        }
    }
    // Closes the paragraph opened at the start.
    xml.writeEndElement();
}

} // namespace merge
