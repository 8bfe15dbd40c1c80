/*
 * Writes a merge's records as an ODF text document: a single flat XML document from write(), or
 * from writePackage() a package whose styles.xml holds the styles and page and whose content.xml
 * holds the body. StyleWriter declares the font faces and writes the paragraph, text, picture,
 * cell, table and page styles. BodyWriter writes each record's pages, either as rows of running
 * tables or page by page with floating frames, and refers to the styles through the shared name
 * helpers below. All photos and codes are prepared before the body is written, and each is then
 * taken from BoxPictures as its box is reached. In a package, pictures become files under
 * Pictures/; in the flat document they are inlined as base64.
 */
#include "merge/MergeDocumentWriter.h"

#include "base/OfficeUnits.h"
#include "merge/BoxPictures.h"
#include "merge/OdfPackage.h"
#include "merge/PageAnchoredFrame.h"
#include "merge/PlaceholderText.h"

#include <QBuffer>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QXmlStreamWriter>

#include <algorithm>

namespace merge {
namespace {

// Written as the flat document's office:mimetype, and handed to the package as its type.
const QString TextMimeType = QStringLiteral("application/vnd.oasis.opendocument.text");

// The int overload takes twips, through odfPoints; the double overload takes a value already in
// points, to two decimals: 10.5 gives "10.50pt".
QString points(int twips) {
    return odfPoints(twips);
}
QString points(double value) {
    return QString::number(value, 'f', 2) + QStringLiteral("pt");
}

// The ODF logical values; Left, and anything else, become "start".
QString alignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Right:
        return QStringLiteral("end");
    case TextAlignment::Justified:
        return QStringLiteral("justify");
    case TextAlignment::Centre:
        return QStringLiteral("center");
    case TextAlignment::Left:
        break;
    }
    return QStringLiteral("start");
}

// The automatic styles' names, shared by the styles and the body that uses them.
QString paragraphStyle(int box, int paragraph) {
    // Box 3's first paragraph, for example, is "P3_0".
    return QStringLiteral("P%1_%2").arg(box).arg(paragraph);
}

// The scale is kept to thousandths: box 2 at 0.8537 gives "Z2_854". Two scales that round alike
// share a name, and writeShrunkTextStyles writes it only once, with the first of them.
QString shrunkStyle(int box, double scale) {
    return QStringLiteral("Z%1_%2").arg(box).arg(qRound(scale * 1000));
}

// One style per row height in twips, e.g. "R567".
QString rowStyle(int height) {
    return QStringLiteral("R%1").arg(height);
}

// A photo or code box's cell holds its picture in the middle, upright whatever the text does.
QString boxCellStyle(const MergeTableCell& cell, bool vertical, bool picture = false) {
    // A vertical text box gets CV whatever its padding. Otherwise the base is CM for pictures or
    // CB for text, with left and right padding appended when either is non-zero: "CB40_0".
    if (vertical && !picture)
        return QStringLiteral("CV");
    const QString base = picture ? QStringLiteral("CM") : QStringLiteral("CB");
    if (cell.paddingLeft == 0 && cell.paddingRight == 0)
        return base;
    return base + QStringLiteral("%1_%2").arg(cell.paddingLeft).arg(cell.paddingRight);
}

bool isPicture(const MergeBox& box) {
    return box.kind != BoxKind::Text;
}

// The rows of template page `p` in a running table, reaching down to the bottom of the text
// area, or to the spacer paragraph when the table ends there: a filler row, or in a compact
// layout the last row made taller.
QList<MergeTableRow> rowsOfPage(const MergeLayout& layout, int p, bool lastOfTable) {
    // The target is the text area's height less the spacer when this page ends its table. For
    // example, a 15000 twip text area with a 200 twip spacer, on a last page whose rows sum to
    // 14000, leaves a fill of 800.
    QList<MergeTableRow> rows = layout.pages[p].rows;
    const int target = layout.textAreaHeight() - (lastOfTable ? layout.spacerHeight : 0);
    int used = 0;
    for (const MergeTableRow& row : rows)
        used += row.height;
    const int fill = target - used;
    // A page without rows always gets a filler row. A fill of at least MinimumCell outside a
    // compact layout also becomes its own row; otherwise a positive fill lengthens the last row,
    // and a negative fill leaves the rows as they are.
    if (rows.isEmpty() || (fill >= MergeLayoutPlanner::MinimumCell && !layout.compact)) {
        MergeTableRow filler;
        filler.height = fill;
        // The filler row is a single gap cell spanning every column.
        filler.cells.append(MergeTableCell{MergeTableCell::Gap, int(layout.columnWidths.size())});
        rows.append(filler);
    } else if (fill > 0) {
        rows.last().height += fill;
    }
    return rows;
}

// The document's opening: its namespaces, ours and those the template's content uses. `root`
// is the flat document's office:document, or the package's office:document-content or
// office:document-styles.
void startDocument(QXmlStreamWriter& xml, const MergeTemplateContent& content,
                   const QString& root = QStringLiteral("office:document")) {
    xml.writeStartDocument();
    xml.writeStartElement(root);
    const std::pair<const char*, const char*> namespaces[] = {
        {"office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
        {"style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
        {"text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
        {"table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
        {"draw", "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"},
        {"fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
        {"svg", "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"},
        {"xlink", "http://www.w3.org/1999/xlink"},
    };
    // Prefixes are recorded so that a template namespace with a prefix already declared, or with
    // an empty prefix, is not declared again.
    QSet<QString> declared;
    for (const auto& [prefix, uri] : namespaces) {
        xml.writeNamespace(QLatin1String(uri), QLatin1String(prefix));
        declared.insert(QLatin1String(prefix));
    }
    for (const auto& [prefix, uri] : content.namespaces())
        if (!prefix.isEmpty() && !declared.contains(prefix)) {
            xml.writeNamespace(uri, prefix);
            declared.insert(prefix);
        }
    // Only the flat document's root carries the mimetype; a package keeps it outside the XML.
    xml.writeAttribute(QStringLiteral("office:version"), QStringLiteral("1.3"));
    if (root == QStringLiteral("office:document"))
        xml.writeAttribute(QStringLiteral("office:mimetype"), TextMimeType);
}

// Everything before the body: font faces, common and automatic styles, the page and its master.
class StyleWriter {
public:
    // Keeps references only. fit may be null, in which case nothing is shrunk.
    StyleWriter(QXmlStreamWriter& xml, const MergeTemplate& t, const MergeLayout& l,
                const MergeFit* fit)
        : m_xml(xml), m_template(t), m_layout(l), m_fit(fit) {}

    // All of it, as a flat document or a package's styles.xml holds it.
    void write() {
        // writeFontFaces must run first: it fills m_fontFaces, which writeParagraphStyle reads
        // through fontFace().
        writeFontFaces();
        writeCommonStyles();
        writeAutomaticStyles(true);
        writeMasterPage();
    }

    // What a package's content.xml holds besides the body: the faces and the automatic styles
    // the body uses.
    void writeForContent() {
        writeFontFaces();
        writeAutomaticStyles(false);
    }

private:
    // The page layout belongs to the styles only; content.xml's automatic styles leave it out.
    void writeAutomaticStyles(bool withPageLayout) {
        m_xml.writeStartElement(QStringLiteral("office:automatic-styles"));
        writeBoxStyles();
        writeSpacerStyles();
        writeCellStyles();
        writeFrameStyles();
        m_template.content.writeAutomaticStyles(m_xml);
        // The header's frame style and its SH anchor paragraph exist only when the template
        // content needs a header.
        if (m_template.content.needsHeader()) {
            MergeTemplateContent::writeFrameStyle(m_xml);
            writeTinyParagraphStyle(QStringLiteral("SH"), MergeTemplateContent::AnchorLineHeight,
                                    false);
        }
        writeTableStyles();
        if (withPageLayout)
            writePageLayout();
        m_xml.writeEndElement();
    }

    void startStyle(const QString& name, const QString& family) {
        m_xml.writeStartElement(QStringLiteral("style:style"));
        m_xml.writeAttribute(QStringLiteral("style:name"), name);
        m_xml.writeAttribute(QStringLiteral("style:family"), family);
    }

    // Empty for a family that was never collected; callers only ask for non-empty families, all of
    // which writeFontFaces collected.
    QString fontFace(const QString& family) { return m_fontFaces.value(family); }

    // Names are handed out as F0, F1 and so on, in the order families are first met across boxes
    // and paragraphs. Since QMap iterates by key, the declarations come out in alphabetical order
    // of family.
    void writeFontFaces() {
        for (const MergeBox& box : m_template.boxes)
            for (const MergeParagraph& paragraph : box.paragraphs)
                for (const QString& family :
                     {paragraph.format.fontName, paragraph.format.fontNameAsian,
                      paragraph.format.fontNameComplex})
                    if (!family.isEmpty() && !m_fontFaces.contains(family))
                        m_fontFaces.insert(family, QStringLiteral("F%1").arg(m_fontFaces.size()));
        m_xml.writeStartElement(QStringLiteral("office:font-face-decls"));
        for (auto it = m_fontFaces.cbegin(); it != m_fontFaces.cend(); ++it) {
            m_xml.writeStartElement(QStringLiteral("style:font-face"));
            m_xml.writeAttribute(QStringLiteral("style:name"), it.value());
            // Single quotes are removed before the family is quoted, so "Times New Roman" is
            // written as 'Times New Roman'.
            QString quoted = it.key();
            quoted.replace(u'\'', QString());
            m_xml.writeAttribute(QStringLiteral("svg:font-family"), u'\'' + quoted + u'\'');
            m_xml.writeEndElement();
        }
        // Iterating the QMap yields its values, so the template content is given the set of
        // F-names already taken.
        m_template.content.writeFontFaces(m_xml,
                                          QSet<QString>(m_fontFaces.cbegin(), m_fontFaces.cend()));
        m_xml.writeEndElement();
    }

    void writeCommonStyles() {
        m_xml.writeStartElement(QStringLiteral("office:styles"));
        m_template.content.writeCommonStyles(m_xml);
        // A plain "Frame" graphic style is written only when the template content has none of its
        // own.
        if (!m_template.content.hasCommonStyle(QStringLiteral("Frame"))) {
            startStyle(QStringLiteral("Frame"), QStringLiteral("graphic"));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    // A merged value keeps to its one line: its line runs on past the box, on the side away
    // from where its alignment holds it, instead of breaking onto the lines below. A box that
    // the template cut at the page's edge (the word processor keeps boxes on the page) runs on
    // past that edge the same way, whatever it holds, so its lines keep the length they had.
    void writeParagraphStyle(const QString& name, const MergeBox& box, const MergeTextFormat& f) {
        startStyle(name, QStringLiteral("paragraph"));
        m_xml.writeStartElement(QStringLiteral("style:paragraph-properties"));
        m_xml.writeAttribute(QStringLiteral("fo:text-align"), alignment(f.alignment));
        // The page's width plus its height is longer than any line on the page; an A4 page of
        // 11906 × 16838 twips gives 28744.
        const int runOn = m_template.page.width + m_template.page.height;
        // Only a field box is held to one line; a box of fixed text runs on only where it touches
        // the page's edge.
        const bool oneLine = !box.fieldName.isEmpty();
        const bool heldAtEnd = f.alignment == TextAlignment::Right;
        const bool centred = f.alignment == TextAlignment::Centre;
        constexpr int AtEdge = 2; // twips
        // A vertical box's lines run down the page, so its top, bottom and the page's height take
        // the place of left, right and width.
        const int start = box.vertical ? box.rect.top : box.rect.left;
        const int end = box.vertical ? box.rect.bottom() : box.rect.right();
        const int pageEnd = box.vertical ? m_template.page.height : m_template.page.width;
        // A right-aligned field runs on at the start only, a left-aligned one at the end only, and
        // a centred one at both; any box within AtEdge twips of the page's edge runs on at that
        // side too.
        const bool runOnAtStart = (oneLine && (heldAtEnd || centred)) || start <= AtEdge;
        const bool runOnAtEnd = (oneLine && !heldAtEnd) || end >= pageEnd - AtEdge;
        // A negative margin by runOn lets the line extend that far beyond the box on that side.
        m_xml.writeAttribute(QStringLiteral("fo:margin-left"),
                             points(f.indentStart - (runOnAtStart ? runOn : 0)));
        m_xml.writeAttribute(QStringLiteral("fo:margin-right"),
                             points(f.indentEnd - (runOnAtEnd ? runOn : 0)));
        for (const char* side : {"fo:margin-top", "fo:margin-bottom", "fo:text-indent"})
            m_xml.writeAttribute(QLatin1String(side), QStringLiteral("0pt"));
        // Mode 0 gives a percentage; modes 1 and 2 write a minimum height and a spacing between
        // lines; any other mode writes an exact height. Every mode but 0 converts its value with
        // office::toPoints.
        switch (f.lineSpacingMode) {
        case 0:
            m_xml.writeAttribute(QStringLiteral("fo:line-height"),
                                 QString::number(f.lineSpacingHeight) + u'%');
            break;
        case 1:
            m_xml.writeAttribute(QStringLiteral("style:line-height-at-least"),
                                 points(office::toPoints(f.lineSpacingHeight)));
            break;
        case 2:
            m_xml.writeAttribute(QStringLiteral("style:line-spacing"),
                                 points(office::toPoints(f.lineSpacingHeight)));
            break;
        default:
            m_xml.writeAttribute(QStringLiteral("fo:line-height"),
                                 points(office::toPoints(f.lineSpacingHeight)));
        }
        m_xml.writeAttribute(QStringLiteral("style:snap-to-layout-grid"), QStringLiteral("false"));
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("style:text-properties"));
        // Western, Asian and complex script each get a font (only when named), a size, and the
        // shared bold and italic settings.
        const std::tuple<const char*, const char*, const char*, const char*, QString, double>
            scripts[] = {
                {"style:font-name", "fo:font-size", "fo:font-weight", "fo:font-style", f.fontName,
                 f.fontSize},
                {"style:font-name-asian", "style:font-size-asian", "style:font-weight-asian",
                 "style:font-style-asian", f.fontNameAsian, f.fontSizeAsian},
                {"style:font-name-complex", "style:font-size-complex", "style:font-weight-complex",
                 "style:font-style-complex", f.fontNameComplex, f.fontSizeComplex},
            };
        for (const auto& [fontAttr, sizeAttr, weightAttr, styleAttr, family, size] : scripts) {
            if (!family.isEmpty())
                m_xml.writeAttribute(QLatin1String(fontAttr), fontFace(family));
            m_xml.writeAttribute(QLatin1String(sizeAttr), points(size));
            m_xml.writeAttribute(QLatin1String(weightAttr),
                                 f.bold ? QStringLiteral("bold") : QStringLiteral("normal"));
            m_xml.writeAttribute(QLatin1String(styleAttr),
                                 f.italic ? QStringLiteral("italic") : QStringLiteral("normal"));
        }
        if (f.underline) {
            m_xml.writeAttribute(QStringLiteral("style:text-underline-style"),
                                 QStringLiteral("solid"));
            m_xml.writeAttribute(QStringLiteral("style:text-underline-width"),
                                 QStringLiteral("auto"));
            m_xml.writeAttribute(QStringLiteral("style:text-underline-color"),
                                 QStringLiteral("font-color"));
        }
        // A negative colour writes nothing; others are six zero-padded hex digits, so 255 gives
        // "#0000ff".
        if (f.color >= 0)
            m_xml.writeAttribute(QStringLiteral("fo:color"),
                                 QStringLiteral("#%1").arg(f.color, 6, 16, QLatin1Char('0')));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // The sizes of values set smaller to fit their boxes.
    void writeShrunkTextStyles() {
        // With no fit, the body never asks for a shrunk style.
        if (!m_fit)
            return;
        QSet<QString> written;
        for (auto it = m_fit->scales.cbegin(); it != m_fit->scales.cend(); ++it) {
            // The box index is taken from the key's low 16 bits.
            const int box = int(it.key() & 0xffff);
            const QString name = shrunkStyle(box, it.value());
            if (written.contains(name))
                continue;
            written.insert(name);
            // The sizes are scaled from paragraph 0's format, the only style a field box's
            // paragraph uses.
            const MergeTextFormat& f = m_template.boxes[box].paragraphs.first().format;
            startStyle(name, QStringLiteral("text"));
            m_xml.writeStartElement(QStringLiteral("style:text-properties"));
            m_xml.writeAttribute(QStringLiteral("fo:font-size"), points(f.fontSize * it.value()));
            m_xml.writeAttribute(QStringLiteral("style:font-size-asian"),
                                 points(f.fontSizeAsian * it.value()));
            m_xml.writeAttribute(QStringLiteral("style:font-size-complex"),
                                 points(f.fontSizeComplex * it.value()));
            m_xml.writeEndElement();
            m_xml.writeEndElement();
        }
    }

    // Each box's paragraphs, and the values shrunk to fit.
    void writeBoxStyles() {
        // Every paragraph of every box, picture boxes included, gets a style named by
        // paragraphStyle().
        const QList<MergeBox>& boxes = m_template.boxes;
        for (int b = 0; b < boxes.size(); ++b)
            for (int p = 0; p < boxes[b].paragraphs.size(); ++p)
                writeParagraphStyle(paragraphStyle(b, p), boxes[b], boxes[b].paragraphs[p].format);
        writeShrunkTextStyles();
        writePictureStyles();
    }

    // The paragraph at the top of a photo or code box's cell, a line of the smallest text, and
    // the picture hung from it in the middle of the box; the floating boxes' pictures, placed
    // on the page.
    void writePictureStyles() {
        // PP: a centred paragraph of 1pt text at 100% line height, so it stays a thin line at the
        // top of the cell while its picture hangs below it.
        startStyle(QStringLiteral("PP"), QStringLiteral("paragraph"));
        m_xml.writeStartElement(QStringLiteral("style:paragraph-properties"));
        m_xml.writeAttribute(QStringLiteral("fo:text-align"), QStringLiteral("center"));
        for (const char* side : {"fo:margin-left", "fo:margin-right", "fo:margin-top",
                                 "fo:margin-bottom", "fo:text-indent"})
            m_xml.writeAttribute(QLatin1String(side), QStringLiteral("0pt"));
        m_xml.writeAttribute(QStringLiteral("fo:line-height"), QStringLiteral("100%"));
        m_xml.writeAttribute(QStringLiteral("style:snap-to-layout-grid"), QStringLiteral("false"));
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("style:text-properties"));
        for (const char* size :
             {"fo:font-size", "style:font-size-asian", "style:font-size-complex"})
            m_xml.writeAttribute(QLatin1String(size), QStringLiteral("1pt"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();

        // GP and GF are for photos, GC and GCF for codes; the F variants are placed on the page.
        writePictureFrameStyle(QStringLiteral("GP"), false, false);
        writePictureFrameStyle(QStringLiteral("GF"), true, false);
        writePictureFrameStyle(QStringLiteral("GC"), false, true);
        writePictureFrameStyle(QStringLiteral("GCF"), true, true);
    }

    // A picture's frame, or a code's shape filled black: hung from its paragraph in the middle
    // of the box's cell, or (floating) placed on the page.
    void writePictureFrameStyle(const QString& name, bool floating, bool filled) {
        startStyle(name, QStringLiteral("graphic"));
        m_xml.writeStartElement(QStringLiteral("style:graphic-properties"));
        m_xml.writeAttribute(QStringLiteral("fo:border"), QStringLiteral("none"));
        m_xml.writeAttribute(QStringLiteral("fo:padding"), QStringLiteral("0pt"));
        for (const char* side :
             {"fo:margin-left", "fo:margin-right", "fo:margin-top", "fo:margin-bottom"})
            m_xml.writeAttribute(QLatin1String(side), QStringLiteral("0pt"));
        // Pictures float in front of the text without pushing it aside. A hung picture is centred
        // across its paragraph and set down from its top by svg:y; a floating one is positioned
        // from the page's top-left by svg:x and svg:y.
        m_xml.writeAttribute(QStringLiteral("style:wrap"), QStringLiteral("run-through"));
        m_xml.writeAttribute(QStringLiteral("style:run-through"), QStringLiteral("foreground"));
        m_xml.writeAttribute(QStringLiteral("style:vertical-pos"), QStringLiteral("from-top"));
        const QString relativeTo = floating ? QStringLiteral("page") : QStringLiteral("paragraph");
        m_xml.writeAttribute(QStringLiteral("style:vertical-rel"), relativeTo);
        m_xml.writeAttribute(QStringLiteral("style:horizontal-pos"),
                             floating ? QStringLiteral("from-left") : QStringLiteral("center"));
        m_xml.writeAttribute(QStringLiteral("style:horizontal-rel"), relativeTo);
        if (!floating)
            m_xml.writeAttribute(QStringLiteral("style:flow-with-text"), QStringLiteral("true"));
        // A code is drawn as a path, so its dark modules come from a black fill with no outline.
        if (filled) {
            m_xml.writeAttribute(QStringLiteral("draw:fill"), QStringLiteral("solid"));
            m_xml.writeAttribute(QStringLiteral("draw:fill-color"), QStringLiteral("#000000"));
            m_xml.writeAttribute(QStringLiteral("draw:stroke"), QStringLiteral("none"));
            m_xml.writeAttribute(QStringLiteral("svg:fill-rule"), QStringLiteral("nonzero"));
        } else {
            m_xml.writeAttribute(QStringLiteral("draw:fill"), QStringLiteral("none"));
        }
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // A paragraph that holds nothing and takes `height` twips (0: the gap cells' own).
    void writeTinyParagraphStyle(const QString& name, int height, bool pageBreak) {
        startStyle(name, QStringLiteral("paragraph"));
        m_xml.writeStartElement(QStringLiteral("style:paragraph-properties"));
        for (const char* side : {"fo:margin-left", "fo:margin-right", "fo:margin-top",
                                 "fo:margin-bottom", "fo:text-indent"})
            m_xml.writeAttribute(QLatin1String(side), QStringLiteral("0pt"));
        // The line height is at least 10 twips, so the gap style G, asked for with 0, gets 10
        // twips.
        m_xml.writeAttribute(QStringLiteral("fo:line-height"), points(std::max(height, 10)));
        m_xml.writeAttribute(QStringLiteral("style:snap-to-layout-grid"), QStringLiteral("false"));
        if (pageBreak)
            m_xml.writeAttribute(QStringLiteral("fo:break-before"), QStringLiteral("page"));
        m_xml.writeEndElement();
        m_xml.writeStartElement(QStringLiteral("style:text-properties"));
        for (const char* size :
             {"fo:font-size", "style:font-size-asian", "style:font-size-complex"})
            m_xml.writeAttribute(QLatin1String(size), QStringLiteral("1pt"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    void writeSpacerStyles() {
        // S0 ends a running table; S1 is the same height with a page break before it, and starts
        // each page after the first when writing page by page; G fills gap cells.
        writeTinyParagraphStyle(QStringLiteral("S0"), m_layout.spacerHeight, false);
        writeTinyParagraphStyle(QStringLiteral("S1"), m_layout.spacerHeight, true);
        writeTinyParagraphStyle(QStringLiteral("G"), 0, false);
    }

    void writeCellStyle(const QString& name, bool vertical, int paddingLeft = 0,
                        int paddingRight = 0) {
        // Padding is written only when positive, content is top-aligned, and a vertical cell sets
        // tb-rl writing mode.
        startStyle(name, QStringLiteral("table-cell"));
        m_xml.writeStartElement(QStringLiteral("style:table-cell-properties"));
        m_xml.writeAttribute(QStringLiteral("fo:padding"), QStringLiteral("0pt"));
        if (paddingLeft > 0)
            m_xml.writeAttribute(QStringLiteral("fo:padding-left"), points(paddingLeft));
        if (paddingRight > 0)
            m_xml.writeAttribute(QStringLiteral("fo:padding-right"), points(paddingRight));
        m_xml.writeAttribute(QStringLiteral("fo:border"), QStringLiteral("none"));
        m_xml.writeAttribute(QStringLiteral("style:vertical-align"), QStringLiteral("top"));
        if (vertical)
            m_xml.writeAttribute(QStringLiteral("style:writing-mode"), QStringLiteral("tb-rl"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // Box cells (plain, vertical, and with the gaps they took in as padding) and gap cells.
    void writeCellStyles() {
        // The three base styles are always written; each padded variant found in the layout's box
        // cells is written once, tracked by padded.
        writeCellStyle(QStringLiteral("CB"), false);
        writeCellStyle(QStringLiteral("CV"), true);
        writeCellStyle(QStringLiteral("CM"), false);
        QSet<QString> padded;
        for (const MergeTemplatePage& page : m_layout.pages)
            for (const MergeTableRow& row : page.rows)
                for (const MergeTableCell& cell : row.cells) {
                    if (cell.kind != MergeTableCell::Box)
                        continue;
                    const bool picture = isPicture(m_template.boxes[cell.box]);
                    const QString name = boxCellStyle(cell, false, picture);
                    if (name == QStringLiteral("CB") || name == QStringLiteral("CM") ||
                        padded.contains(name))
                        continue;
                    padded.insert(name);
                    writeCellStyle(name, false, cell.paddingLeft, cell.paddingRight);
                }
        // CG: a gap cell with no padding and no border.
        startStyle(QStringLiteral("CG"), QStringLiteral("table-cell"));
        m_xml.writeStartElement(QStringLiteral("style:table-cell-properties"));
        m_xml.writeAttribute(QStringLiteral("fo:padding"), QStringLiteral("0pt"));
        m_xml.writeAttribute(QStringLiteral("fo:border"), QStringLiteral("none"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // The floating boxes' frames, in front of the text.
    void writeFrameStyles() {
        using Layer = PageAnchoredFrame::Layer;
        PageAnchoredFrame::writeStyle(m_xml,
                                      {QStringLiteral("FR"), Layer::Foreground, false, false});
        PageAnchoredFrame::writeStyle(m_xml,
                                      {QStringLiteral("FV"), Layer::Foreground, true, false});
    }

    // The table, its columns and every row height the tables use.
    void writeTableStyles() {
        // The table is as wide as the page between its side margins.
        const MergePageFrame& page = m_layout.page;
        startStyle(QStringLiteral("T"), QStringLiteral("table"));
        m_xml.writeStartElement(QStringLiteral("style:table-properties"));
        m_xml.writeAttribute(QStringLiteral("style:width"),
                             points(page.width - page.leftMargin - page.rightMargin));
        m_xml.writeAttribute(QStringLiteral("table:align"), QStringLiteral("left"));
        for (const char* side :
             {"fo:margin-left", "fo:margin-right", "fo:margin-top", "fo:margin-bottom"})
            m_xml.writeAttribute(QLatin1String(side), QStringLiteral("0pt"));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        for (int c = 0; c < m_layout.columnWidths.size(); ++c) {
            startStyle(QStringLiteral("C%1").arg(c), QStringLiteral("table-column"));
            m_xml.writeStartElement(QStringLiteral("style:table-column-properties"));
            m_xml.writeAttribute(QStringLiteral("style:column-width"),
                                 points(m_layout.columnWidths[c]));
            m_xml.writeEndElement();
            m_xml.writeEndElement();
        }
        // Page by page, rows keep their heights. In running tables any page may end a table, so
        // rowsOfPage is taken both ways. Sorting and de-duplicating writes each R style once:
        // heights 567, 800 and 567 give R567 and R800.
        QList<int> heights;
        for (int p = 0; p < m_layout.pages.size(); ++p) {
            if (m_layout.pageByPage) {
                for (const MergeTableRow& row : m_layout.pages[p].rows)
                    heights.append(row.height);
                continue;
            }
            for (bool lastOfTable : {false, true})
                for (const MergeTableRow& row : rowsOfPage(m_layout, p, lastOfTable))
                    heights.append(row.height);
        }
        std::sort(heights.begin(), heights.end());
        heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
        for (int height : heights) {
            startStyle(rowStyle(height), QStringLiteral("table-row"));
            m_xml.writeStartElement(QStringLiteral("style:table-row-properties"));
            m_xml.writeAttribute(QStringLiteral("style:row-height"), points(height));
            // keep-together prevents a row from being split across pages.
            m_xml.writeAttribute(QStringLiteral("fo:keep-together"), QStringLiteral("always"));
            m_xml.writeEndElement();
            m_xml.writeEndElement();
        }
    }

    void writePageLayout() {
        const MergePageFrame& page = m_layout.page;
        m_xml.writeStartElement(QStringLiteral("style:page-layout"));
        m_xml.writeAttribute(QStringLiteral("style:name"), QStringLiteral("PM"));
        m_xml.writeStartElement(QStringLiteral("style:page-layout-properties"));
        m_xml.writeAttribute(QStringLiteral("fo:page-width"), points(page.width));
        m_xml.writeAttribute(QStringLiteral("fo:page-height"), points(page.height));
        m_xml.writeAttribute(QStringLiteral("style:print-orientation"),
                             m_template.landscape ? QStringLiteral("landscape")
                                                  : QStringLiteral("portrait"));
        // The header that anchors the template's content takes its height from the top margin.
        const bool header = m_template.content.needsHeader();
        // When the header is present, the top margin shrinks by the header's height (never below
        // 0) and the header's min-height takes it back, so the body still starts where the
        // template's top margin says.
        const int anchor = header ? MergeTemplateContent::AnchorHeight : 0;
        m_xml.writeAttribute(QStringLiteral("fo:margin-top"),
                             points(std::max(0, page.topMargin - anchor)));
        m_xml.writeAttribute(QStringLiteral("fo:margin-bottom"), points(page.bottomMargin));
        m_xml.writeAttribute(QStringLiteral("fo:margin-left"), points(page.leftMargin));
        m_xml.writeAttribute(QStringLiteral("fo:margin-right"), points(page.rightMargin));
        m_template.content.writePageBackground(m_xml);
        m_template.content.writeBackgroundElements(m_xml);
        m_xml.writeEndElement();
        if (header) {
            m_xml.writeStartElement(QStringLiteral("style:header-style"));
            m_xml.writeStartElement(QStringLiteral("style:header-footer-properties"));
            m_xml.writeAttribute(QStringLiteral("fo:min-height"), points(anchor));
            for (const char* side : {"fo:margin-left", "fo:margin-right", "fo:margin-bottom"})
                m_xml.writeAttribute(QLatin1String(side), QStringLiteral("0pt"));
            m_xml.writeAttribute(QStringLiteral("style:dynamic-spacing"), QStringLiteral("false"));
            m_xml.writeEndElement();
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    // The single master page, Standard, uses the PM layout; its header holds the template
    // content's header when one is needed.
    void writeMasterPage() {
        m_xml.writeStartElement(QStringLiteral("office:master-styles"));
        m_xml.writeStartElement(QStringLiteral("style:master-page"));
        m_xml.writeAttribute(QStringLiteral("style:name"), QStringLiteral("Standard"));
        m_xml.writeAttribute(QStringLiteral("style:page-layout-name"), QStringLiteral("PM"));
        if (m_template.content.needsHeader()) {
            m_xml.writeStartElement(QStringLiteral("style:header"));
            m_template.content.writeHeader(m_xml);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    QXmlStreamWriter& m_xml;
    const MergeTemplate& m_template;
    const MergeLayout& m_layout;
    const MergeFit* m_fit;
    // Family name to F-name, filled by writeFontFaces.
    QMap<QString, QString> m_fontFaces;
};

// The body: for each record, its pages as rows of running tables, or page by page with the
// floating boxes' frames.
class BodyWriter {
public:
    BodyWriter(QXmlStreamWriter& xml, const MergeTemplate& t, const MergeLayout& l,
               const MergeRecords& r, const MergeFit* fit, BoxPictures& pictures,
               OdfPackage* package)
        : m_xml(xml), m_template(t), m_layout(l), m_records(r), m_fit(fit), m_pictures(pictures),
          m_package(package) {
        // Per box, this precomputes its field column (-1 when it has none), a placeholder text for
        // each paragraph, and the paragraphs joined with '\n' as one placeholder text.
        for (int b = 0; b < t.boxes.size(); ++b) {
            m_fieldColumn.append(
                t.boxes[b].fieldName.isEmpty() ? -1 : r.fieldIndex(t.boxes[b].fieldName));
            // Fixed words with placeholders in them, filled per record; a picture's value is the
            // box's whole text filled.
            QList<PlaceholderText> paragraphs;
            QStringList lines;
            for (const MergeParagraph& paragraph : t.boxes[b].paragraphs) {
                paragraphs.append(PlaceholderText(paragraph.text, r.fieldNames()));
                lines << paragraph.text;
            }
            m_placeholders.append(paragraphs);
            m_wholeText.append(PlaceholderText(lines.join(u'\n'), r.fieldNames()));
        }
    }

    // The photos and codes of the records, made before the pages are written (on every core).
    void preparePictures(int first, int last) {
        // One job per picture box per record in range, with the value that box shows. This must
        // run before write(), so that picture() finds the results prepared.
        QList<PictureJob> jobs;
        for (int record = first; record <= last; ++record)
            for (int b = 0; b < m_template.boxes.size(); ++b)
                if (isPicture(m_template.boxes[b]))
                    jobs.append(PictureJob{b, record, boxValue(b, record)});
        m_pictures.prepare(m_template.boxes, jobs);
    }

    void write(int first, int last) {
        m_xml.writeStartElement(QStringLiteral("office:body"));
        m_xml.writeStartElement(QStringLiteral("office:text"));
        // Page by page, every record's pages are written in turn; only the very first page comes
        // without a page break.
        if (m_layout.pageByPage) {
            bool firstPage = true;
            for (int record = first; record <= last; ++record)
                for (int p = 0; p < m_layout.pages.size(); ++p) {
                    writeSeparatePage(record, p, firstPage);
                    firstPage = false;
                }
        } else {
            writeRunningPages(first, last);
        }
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

private:
    // Text as ODF keeps it: runs of spaces, tabs and line breaks as elements.
    void writeText(const QString& text) {
        // pending collects ordinary characters until a space run, tab, line break or the end
        // flushes them as character data.
        QString pending;
        auto flush = [&] {
            if (!pending.isEmpty())
                m_xml.writeCharacters(pending);
            pending.clear();
        };
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text[i];
            if (c == u' ') {
                qsizetype j = i;
                while (j < n && text[j] == u' ')
                    ++j;
                // For example, "a   b": pending holds "a" and the next character is 'b', so one
                // space joins pending and count drops to 2, giving "a " then <text:s text:c="2"/>.
                // Leading spaces, and spaces before the end or a control character, all become
                // text:s.
                int count = int(j - i);
                // One space between two characters stays a plain space.
                if (!pending.isEmpty() && j < n && text[j].unicode() >= 0x20) {
                    pending.append(u' ');
                    --count;
                }
                flush();
                if (count > 0) {
                    m_xml.writeStartElement(QStringLiteral("text:s"));
                    if (count > 1)
                        m_xml.writeAttribute(QStringLiteral("text:c"), QString::number(count));
                    m_xml.writeEndElement();
                }
                i = j - 1;
                continue;
            }
            // A tab becomes text:tab; '\n', U+2028 and U+2029 become line breaks within the
            // paragraph, not new paragraphs.
            if (c == u'\t' || c == u'\n' || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator) {
                flush();
                m_xml.writeEmptyElement(c == u'\t' ? QStringLiteral("text:tab")
                                                   : QStringLiteral("text:line-break"));
                continue;
            }
            // Other control characters and U+FFFE and U+FFFF are dropped, because XML 1.0 cannot
            // hold them.
            if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                continue;
            pending.append(c);
        }
        flush();
    }

    // The value a box shows for a record: its field's value, or its text with placeholders
    // filled.
    QString boxValue(int box, int record) const {
        // A field box shows its column's value; any other box shows its whole text with
        // placeholders filled.
        if (m_fieldColumn[box] >= 0)
            return m_records.value(record, m_fieldColumn[box]);
        return m_wholeText[box].filled(m_records, record);
    }

    // The picture centred on its box: hung from the paragraph at the top of the box's cell
    // (the cell may reach below the box, so the cell's own centring would miss it), or placed
    // on the page when the box floats; in binary in the document, so that the document holds
    // all it prints.
    void writePicture(const BoxPicture& picture, const QString& name, const MergeRect& box,
                      bool floating) {
        // A code, which has a path, is written as a draw:path; a photo as a draw:frame holding a
        // draw:image.
        const bool code = !picture.path.isEmpty();
        m_xml.writeStartElement(code ? QStringLiteral("draw:path") : QStringLiteral("draw:frame"));
        m_xml.writeAttribute(QStringLiteral("draw:style-name"),
                             code ? (floating ? QStringLiteral("GCF") : QStringLiteral("GC"))
                                  : (floating ? QStringLiteral("GF") : QStringLiteral("GP")));
        m_xml.writeAttribute(QStringLiteral("draw:name"), name);
        // The size is rounded to whole twips before centring.
        const int width = qRound(picture.size.width());
        const int height = qRound(picture.size.height());
        m_xml.writeAttribute(QStringLiteral("text:anchor-type"), QStringLiteral("paragraph"));
        // A floating picture is centred on the page box: a box at left 1000 and 2000 wide, holding
        // a picture 1306 wide, gives x = 1000 + 694 / 2 = 1347. A hung picture only needs its drop
        // below the paragraph; its style centres it across.
        if (floating) {
            m_xml.writeAttribute(QStringLiteral("svg:x"),
                                 points(box.left + (box.width - width) / 2));
            m_xml.writeAttribute(QStringLiteral("svg:y"),
                                 points(box.top + (box.height - height) / 2));
        } else {
            m_xml.writeAttribute(QStringLiteral("svg:y"), points((box.height - height) / 2));
        }
        m_xml.writeAttribute(QStringLiteral("svg:width"), points(width));
        m_xml.writeAttribute(QStringLiteral("svg:height"), points(height));
        // The counter is shared with the text frames, so every drawn object gets the next z-index
        // in writing order.
        m_xml.writeAttribute(QStringLiteral("draw:z-index"), QString::number(m_zIndex++));
        if (code) {
            // Vectors: the office keeps a path as it is, where a picture at print resolution
            // would be decoded, checked and held in memory while the document is saved.
            m_xml.writeAttribute(QStringLiteral("svg:viewBox"), QStringLiteral("0 0 %1 %2")
                                                                    .arg(picture.pathBox.width())
                                                                    .arg(picture.pathBox.height()));
            m_xml.writeAttribute(QStringLiteral("svg:d"), picture.path);
            m_xml.writeEndElement();
            return;
        }
        m_xml.writeStartElement(QStringLiteral("draw:image"));
        m_xml.writeAttribute(QStringLiteral("draw:mime-type"), picture.mimeType);
        // In a package the image refers to its file; in the flat document the bytes are inlined as
        // base64.
        if (m_package) {
            m_xml.writeAttribute(QStringLiteral("xlink:href"), packagedPicture(picture));
            m_xml.writeAttribute(QStringLiteral("xlink:type"), QStringLiteral("simple"));
            m_xml.writeAttribute(QStringLiteral("xlink:show"), QStringLiteral("embed"));
            m_xml.writeAttribute(QStringLiteral("xlink:actuate"), QStringLiteral("onLoad"));
        } else {
            m_xml.writeStartElement(QStringLiteral("office:binary-data"));
            m_xml.writeCharacters(QString::fromLatin1(picture.data.toBase64()));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
        m_xml.writeEndElement();
    }

    // The picture's file in the package, added once however many boxes show it.
    QString packagedPicture(const BoxPicture& picture) {
        // Keyed by the bytes themselves, so a picture repeated across records is stored once.
        // Files are numbered from 1, with a png extension only for image/png and jpg otherwise.
        if (const auto it = m_packaged.constFind(picture.data); it != m_packaged.cend())
            return it.value();
        const QString path =
            QStringLiteral("Pictures/%1.%2")
                .arg(m_packaged.size() + 1)
                .arg(picture.mimeType == QStringLiteral("image/png") ? QStringLiteral("png")
                                                                     : QStringLiteral("jpg"));
        m_package->add(path, picture.data, picture.mimeType);
        m_packaged.insert(picture.data, path);
        return path;
    }

    void writeBoxParagraphs(int box, int record) {
        const MergeBox& b = m_template.boxes[box];
        // A picture box always gets its PP paragraph, even when there is no picture, so the cell
        // is never left empty. picture() logs the reason whenever a picture is missing.
        if (isPicture(b)) {
            m_xml.writeStartElement(QStringLiteral("text:p"));
            m_xml.writeAttribute(QStringLiteral("text:style-name"), QStringLiteral("PP"));
            const BoxPicture picture = m_pictures.picture(b, box, record, boxValue(box, record));
            if (!picture.isEmpty())
                writePicture(picture, QStringLiteral("I%1_%2").arg(record).arg(box), b.rect, false);
            m_xml.writeEndElement();
            return;
        }
        // A field box writes one paragraph in paragraph 0's style with the raw field value,
        // wrapped in a span in the shrunk size when the fit scale is not 1.
        if (!b.fieldName.isEmpty()) {
            m_xml.writeStartElement(QStringLiteral("text:p"));
            m_xml.writeAttribute(QStringLiteral("text:style-name"), paragraphStyle(box, 0));
            const double scale = m_fit ? m_fit->scale(box, record) : 1.0;
            if (scale != 1.0) {
                m_xml.writeStartElement(QStringLiteral("text:span"));
                m_xml.writeAttribute(QStringLiteral("text:style-name"), shrunkStyle(box, scale));
            }
            writeText(m_records.value(record, m_fieldColumn[box]));
            if (scale != 1.0)
                m_xml.writeEndElement();
            m_xml.writeEndElement();
            return;
        }
        // Any other box writes its template paragraphs, with placeholders filled where the
        // paragraph has any.
        for (int p = 0; p < b.paragraphs.size(); ++p) {
            m_xml.writeStartElement(QStringLiteral("text:p"));
            m_xml.writeAttribute(QStringLiteral("text:style-name"), paragraphStyle(box, p));
            const PlaceholderText& placeholders = m_placeholders[box][p];
            writeText(placeholders.hasFields() ? placeholders.filled(m_records, record)
                                               : b.paragraphs[p].text);
            m_xml.writeEndElement();
        }
    }

    void writeGapParagraph() {
        m_xml.writeStartElement(QStringLiteral("text:p"));
        m_xml.writeAttribute(QStringLiteral("text:style-name"), QStringLiteral("G"));
        m_xml.writeEndElement();
    }

    // Used both for a cell covered by a row span above (a Covered entry) and for the columns a
    // spanning cell takes beyond its first.
    void writeCovered(int count) {
        for (int i = 0; i < count; ++i)
            m_xml.writeEmptyElement(QStringLiteral("table:covered-table-cell"));
    }

    // Opens the table and declares its columns; the caller writes the rows and closes it.
    void startTable(const QString& name) {
        m_xml.writeStartElement(QStringLiteral("table:table"));
        m_xml.writeAttribute(QStringLiteral("table:name"), name);
        m_xml.writeAttribute(QStringLiteral("table:style-name"), QStringLiteral("T"));
        for (int c = 0; c < m_layout.columnWidths.size(); ++c) {
            m_xml.writeEmptyElement(QStringLiteral("table:table-column"));
            m_xml.writeAttribute(QStringLiteral("table:style-name"), QStringLiteral("C%1").arg(c));
        }
    }

    void writeRows(const QList<MergeTableRow>& rows, int record) {
        for (const MergeTableRow& row : rows) {
            m_xml.writeStartElement(QStringLiteral("table:table-row"));
            m_xml.writeAttribute(QStringLiteral("table:style-name"), rowStyle(row.height));
            for (const MergeTableCell& cell : row.cells) {
                if (cell.kind == MergeTableCell::Covered) {
                    writeCovered(cell.columnSpan);
                    continue;
                }
                m_xml.writeStartElement(QStringLiteral("table:table-cell"));
                if (cell.kind == MergeTableCell::Gap) {
                    m_xml.writeAttribute(QStringLiteral("table:style-name"), QStringLiteral("CG"));
                } else {
                    const MergeBox& box = m_template.boxes[cell.box];
                    m_xml.writeAttribute(QStringLiteral("table:style-name"),
                                         boxCellStyle(cell, box.vertical, isPicture(box)));
                    if (cell.rowSpan > 1)
                        m_xml.writeAttribute(QStringLiteral("table:number-rows-spanned"),
                                             QString::number(cell.rowSpan));
                }
                // A cell spanning n columns is followed by n − 1 covered cells, as ODF requires.
                if (cell.columnSpan > 1)
                    m_xml.writeAttribute(QStringLiteral("table:number-columns-spanned"),
                                         QString::number(cell.columnSpan));
                if (cell.kind == MergeTableCell::Gap)
                    writeGapParagraph();
                else
                    writeBoxParagraphs(cell.box, record);
                m_xml.writeEndElement();
                writeCovered(cell.columnSpan - 1);
            }
            m_xml.writeEndElement();
        }
    }

    // Opens the spacer paragraph without closing it: running tables close it at once, while
    // writeSeparatePage first puts the page's floating boxes inside it.
    void writeSpacer(bool pageBreak) {
        m_xml.writeStartElement(QStringLiteral("text:p"));
        m_xml.writeAttribute(QStringLiteral("text:style-name"),
                             pageBreak ? QStringLiteral("S1") : QStringLiteral("S0"));
    }

    // Pages as rows of running tables, PagesPerTable pages to a table.
    void writeRunningPages(int first, int last) {
        const int perRecord = int(m_layout.pages.size());
        const int total = (last - first + 1) * perRecord;
        for (int n = 0; n < total; ++n) {
            // n counts pages across all records: with 2 pages per record, n = 5 is the first
            // record + 2, page 1.
            const int record = first + n / perRecord;
            const int p = n % perRecord;
            if (n % MergeDocumentWriter::PagesPerTable == 0)
                startTable(QStringLiteral("M%1").arg(n / MergeDocumentWriter::PagesPerTable + 1));
            // A table ends after PagesPerTable pages or on the final page, and that page's rows
            // leave room for the spacer that follows.
            const bool lastOfTable =
                n % MergeDocumentWriter::PagesPerTable == MergeDocumentWriter::PagesPerTable - 1 ||
                n == total - 1;
            writeRows(rowsOfPage(m_layout, p, lastOfTable), record);
            if (lastOfTable) {
                // Closes the table, then the S0 spacer paragraph.
                m_xml.writeEndElement();
                writeSpacer(false);
                m_xml.writeEndElement();
            }
        }
    }

    // One page: the page-break paragraph holding the page's frames, then its table.
    void writeSeparatePage(int record, int p, bool firstPage) {
        const MergeTemplatePage& tp = m_layout.pages[p];
        // Every page after the first breaks the page before it; the floating boxes are anchored
        // inside this paragraph.
        writeSpacer(!firstPage);
        for (int box : tp.floatingBoxes) {
            const MergeBox& b = m_template.boxes[box];
            // A floating picture box places its picture directly on the page; a floating text box
            // gets a page-anchored frame at its rect holding its paragraphs.
            if (isPicture(b)) {
                const BoxPicture picture =
                    m_pictures.picture(b, box, record, boxValue(box, record));
                if (!picture.isEmpty())
                    writePicture(picture, QStringLiteral("I%1_%2").arg(record).arg(box), b.rect,
                                 true);
                continue;
            }
            PageAnchoredFrame::start(m_xml,
                                     b.vertical ? QStringLiteral("FV") : QStringLiteral("FR"),
                                     QStringLiteral("M%1_%2").arg(record).arg(box), b.rect.left,
                                     b.rect.top, b.rect.width, b.rect.height, m_zIndex++);
            writeBoxParagraphs(box, record);
            PageAnchoredFrame::end(m_xml);
        }
        // Closes the spacer paragraph; a page with no rows writes no table.
        m_xml.writeEndElement();
        if (tp.rows.isEmpty())
            return;
        startTable(QStringLiteral("M%1_%2").arg(record).arg(p));
        writeRows(tp.rows, record);
        m_xml.writeEndElement();
    }

    QXmlStreamWriter& m_xml;
    const MergeTemplate& m_template;
    const MergeLayout& m_layout;
    const MergeRecords& m_records;
    const MergeFit* m_fit;
    BoxPictures& m_pictures;
    OdfPackage* m_package;
    QHash<QByteArray, QString> m_packaged; // picture bytes -> path in the package
    QList<int> m_fieldColumn;
    QList<QList<PlaceholderText>> m_placeholders; // per box, per paragraph
    QList<PlaceholderText> m_wholeText;           // per box
    // Shared by pictures and text frames across the whole document.
    int m_zIndex = 0;
};

} // namespace

QByteArray MergeDocumentWriter::write(const MergeTemplate& mergeTemplate, const MergeLayout& layout,
                                      const MergeRecords& records, int firstRecord, int lastRecord,
                                      const MergeFit* fit, BoxPictures* pictures) {
    // Without a BoxPictures, a local one with no folders is used: every photo then finds no file,
    // codes are still drawn, and the problems stay with this local object.
    BoxPictures withoutPhotos;
    BoxPictures& made = pictures ? *pictures : withoutPhotos;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter xml(&buffer);
    startDocument(xml, mergeTemplate.content);
    // The styles come before the body, and pictures are prepared before any page is written; the
    // final end element closes office:document.
    StyleWriter(xml, mergeTemplate, layout, fit).write();
    BodyWriter body(xml, mergeTemplate, layout, records, fit, made, nullptr);
    body.preparePictures(firstRecord, lastRecord);
    body.write(firstRecord, lastRecord);
    xml.writeEndElement();
    xml.writeEndDocument();
    return buffer.data();
}

QByteArray MergeDocumentWriter::writePackage(const MergeTemplate& mergeTemplate,
                                             const MergeLayout& layout, const MergeRecords& records,
                                             int firstRecord, int lastRecord, const MergeFit* fit,
                                             BoxPictures* pictures) {
    BoxPictures withoutPhotos;
    BoxPictures& made = pictures ? *pictures : withoutPhotos;
    OdfPackage package(TextMimeType);
    const QString xmlType = QStringLiteral("text/xml");
    QByteArray styles;
    {
        QXmlStreamWriter xml(&styles);
        // styles.xml gets everything StyleWriter writes, page layout and master page included.
        startDocument(xml, mergeTemplate.content, QStringLiteral("office:document-styles"));
        StyleWriter(xml, mergeTemplate, layout, fit).write();
        xml.writeEndElement();
        xml.writeEndDocument();
    }
    QByteArray content;
    {
        QXmlStreamWriter xml(&content);
        startDocument(xml, mergeTemplate.content, QStringLiteral("office:document-content"));
        // A fresh StyleWriter numbers the font faces the same way from the same template, so
        // content.xml's F-names match those in styles.xml.
        StyleWriter(xml, mergeTemplate, layout, fit).writeForContent();
        BodyWriter body(xml, mergeTemplate, layout, records, fit, made, &package);
        body.preparePictures(firstRecord, lastRecord);
        body.write(firstRecord, lastRecord);
        xml.writeEndElement();
        xml.writeEndDocument();
    }
    package.add(QStringLiteral("styles.xml"), styles, xmlType);
    package.add(QStringLiteral("content.xml"), content, xmlType);
    // The package is assembled only after both XML parts are complete.
    return package.bytes();
}

} // namespace merge
