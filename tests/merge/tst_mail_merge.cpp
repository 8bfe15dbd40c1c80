#include "FailureOf.h"
#include "MergeFixtures.h"
#include "MergeOffice.h"
#include "PdfMeasure.h"
#include "base/Failure.h"
#include "design/Fonts.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {

constexpr double PointsPerMillimetre = 72.0 / 25.4;
// How far a merged value may stand from where the template puts its box's text.
constexpr double Tolerance = 0.3 * PointsPerMillimetre;

const QStringList FieldNames{QStringLiteral("姓名"), QStringLiteral("身份证号"),
                             QStringLiteral("编号"), QStringLiteral("年份")};
const QStringList Names{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("欧阳娜娜")};
const QStringList Identities{QStringLiteral("110101199003071234"),
                             QStringLiteral("11010119900307123X"),
                             QStringLiteral("110101200001011235")};
const QStringList Numbers{QStringLiteral("A001"), QStringLiteral("A002"), QStringLiteral("A003")};
const QStringList Years{QStringLiteral("2001"), QStringLiteral("2002"), QStringLiteral("2003")};

struct Box {
    double left, top, width, height;
    TextAlignment alignment;
    QString text;
    bool vertical = false;
    QString fontName = QStringLiteral("楷体_GB2312");
    double fontSize = 14;
};

using A = TextAlignment;

// Where a line of text stands on a page, for comparison.
struct Place {
    double left, top, right, bottom;
};

std::optional<Place> placeOf(const PdfPage& page, const QString& text) {
    const std::optional<PdfWord> line = page.line(text);
    if (!line)
        return std::nullopt;
    return Place{line->xMin, line->yMin, line->xMax, line->yMax};
}

bool near(double a, double b) {
    return std::abs(a - b) <= Tolerance;
}

// A one-page template as flat ODF: a header, body text and a table, a picture anchored to the
// page, a drawn rectangle with text, and the box 《姓名》 as a page-anchored text frame. With
// secondPage, a second page of body text follows.
QByteArray wholeTemplateFlatOdt(bool secondPage = false) {
    MergeFixtures::FlatTemplate parts;
    parts.automaticStyles =
        R"(<style:style style:name="gr1" style:family="graphic"><style:graphic-properties
 style:wrap="run-through" style:run-through="foreground" style:vertical-pos="from-top"
 style:vertical-rel="page" style:horizontal-pos="from-left" style:horizontal-rel="page"/>
</style:style>
)";
    parts.pageLayoutStyles =
        R"(<style:header-style><style:header-footer-properties fo:min-height="0mm"
 fo:margin-bottom="2mm"/></style:header-style>)";
    parts.standardPage =
        R"(<style:header><text:p text:style-name="P1">页眉文字</text:p></style:header>)";
    parts.body = R"(<draw:frame draw:style-name="fr1" draw:name="Box1" text:anchor-type="page"
 text:anchor-page-number="1" svg:x="300pt" svg:y="300pt" svg:width="150pt" svg:height="24pt"
 draw:z-index="0"><draw:text-box><text:p text:style-name="P1">《姓名》</text:p></draw:text-box>
</draw:frame>
<draw:frame draw:style-name="fr1" draw:name="Picture1" text:anchor-type="page"
 text:anchor-page-number="1" svg:x="500pt" svg:y="80pt" svg:width="40pt" svg:height="40pt"
 draw:z-index="1"><draw:image><office:binary-data>iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAIAAACQkWg2AAAAFklEQVR4nGNQcDhAEmIY1TCqYfhqAAB82CAQn+nUEAAAAABJRU5ErkJggg==</office:binary-data></draw:image>
</draw:frame>
<draw:custom-shape draw:style-name="gr1" text:anchor-type="page" text:anchor-page-number="1"
 svg:x="400pt" svg:y="200pt" svg:width="120pt" svg:height="40pt" draw:z-index="2">
<text:p text:style-name="P1">形状文字</text:p><draw:enhanced-geometry
 svg:viewBox="0 0 21600 21600" draw:type="rectangle"
 draw:enhanced-path="M 0 0 L 21600 0 21600 21600 0 21600 0 0 Z N"/></draw:custom-shape>
<text:p text:style-name="P1">正文固定文字：兹证明</text:p>
<table:table table:name="Table1"><table:table-column table:number-columns-repeated="2"/>
<table:table-row><table:table-cell><text:p text:style-name="P1">表格甲</text:p></table:table-cell>
<table:table-cell><text:p text:style-name="P1">表格乙</text:p></table:table-cell></table:table-row>
</table:table>
)";
    if (secondPage) {
        parts.automaticStyles += "<style:style style:name=\"PB\" style:family=\"paragraph\">"
                                 "<style:paragraph-properties fo:break-before=\"page\"/>"
                                 "</style:style>\n";
        parts.body += "<text:p text:style-name=\"PB\">第二页正文</text:p>\n";
    }
    return MergeFixtures::flatTemplateOdt(parts);
}

// One vertical box per offered face and alignment, in a grid on one page: a Chinese name in the
// Chinese faces, digits in the Western one (Times digits are half an em wide), 16 points at the
// top and bottom, 22 in the middle.
struct VerticalCase {
    QRectF box;
    TextAlignment alignment;
    QString fontName;
    double fontSize;
    QString placeholder;
    double runEms; // the length of record 3's value, in ems
};

QList<VerticalCase> verticalCases() {
    QList<VerticalCase> cases;
    const QStringList faces = DesignFontNames();
    for (int face = 0; face < faces.size(); ++face) {
        const bool western = faces[face] == QStringLiteral("Times New Roman");
        for (int row = 0; row < 3; ++row)
            cases << VerticalCase{QRectF(40 + 68 * face, 20 + 145 * row, 30, 130),
                                  row == 0   ? A::Left
                                  : row == 1 ? A::Centre
                                             : A::Right,
                                  faces[face],
                                  row == 1 ? 22.0 : 16.0,
                                  western ? QStringLiteral("《年份》") : QStringLiteral("《姓名》"),
                                  western ? Years[2].size() * 0.5 : double(Names[2].size())};
    }
    return cases;
}

} // namespace

class MailMergeTest : public QObject {
    Q_OBJECT

    MergeOffice m_office;
    std::optional<PageInk> m_verticalFaces;
    QList<office::GlyphProblem> m_glyphProblems; // what the last merge() reported

    // A template of 235 x 164 mm; `pages` lists each page's boxes, first page first.
    QString makeTemplate(const QString& name, const QList<QList<Box>>& pages) {
        auto document = m_office.word().DocumentsAdd();
        document->ApplyPageSetup(MergeFixtures::certificatePage(m_office.word()));
        document->ClearHeaderFooter();
        for (qsizetype p = pages.size() - 1; p >= 0; --p) {
            if (p < pages.size() - 1)
                document->InsertNewFirstPage();
            for (const Box& b : pages[p]) {
                office::TextBoxDefinition box;
                box.left = b.left;
                box.top = b.top;
                box.width = b.width;
                box.height = b.height;
                box.alignment = b.alignment;
                box.fontName = b.fontName;
                box.fontSize = b.fontSize;
                box.text = b.text;
                box.orientation = b.vertical ? office::TextOrientation::Vertical
                                             : office::TextOrientation::Horizontal;
                document->AddTextbox(box);
            }
        }
        const QString file = m_office.path(name + QStringLiteral(".doc"));
        document->SaveAs(file);
        document->Close(false);
        return file;
    }

    PdfText pdfOf(const QString& documentPath, int* pageCount = nullptr) {
        return PdfText::read(MergeFixtures::exportedPdf(m_office.word(), documentPath, pageCount));
    }

    // Merges records first..last of the workbook into the template, saves the result as .doc
    // and reads the saved document's pages back. `pageCount` counts the merged document's pages
    // before it is saved.
    PdfText merge(const QString& templatePath, int first, int last, int* pageCount,
                  bool shrink = false, QList<office::MergeOverflow>* overflows = nullptr,
                  bool* contentLeftOut = nullptr) {
        const MergeFixtures::MergedRecords merged =
            MergeFixtures::mergedRecords(m_office.word(), m_office.workbook(), templatePath,
                                         {.fieldNames = FieldNames,
                                          .firstRecord = first,
                                          .lastRecord = last,
                                          .shrinkToFit = shrink});
        if (overflows)
            *overflows = merged.overflows;
        m_glyphProblems = merged.glyphProblems;
        if (contentLeftOut)
            *contentLeftOut = merged.templateContentLeftOut;
        *pageCount = merged.pageCount;
        return PdfText::read(merged.pdf);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_office.isValid());
        office::CellBlock rows{{FieldNames[0], FieldNames[1], FieldNames[2], FieldNames[3]}};
        for (int r = 0; r < Names.size(); ++r)
            rows << QList<office::CellValue>{Names[r], Identities[r], Numbers[r], Years[r]};
        m_office.start(office::createLibreOfficeHost(), rows);
    }

    void cleanupTestCase() { m_office.stop(); }

    // Converted boxes show each record on its page at the template's places; 《学号》 (no such
    // field) prints unchanged, 届别：《年份》 with the record's year; the identity number
    // keeps its 18 digits.
    void fieldBoxesShowEachRecordOnItsPage() {
        const QString templatePath =
            makeTemplate(QStringLiteral("one"),
                         {{
                             {100, 80, 150, 24, A::Left, QStringLiteral("《姓名》")},
                             {100, 130, 150, 24, A::Left, QStringLiteral("《学号》")},
                             {300, 130, 200, 24, A::Left, QStringLiteral("届别：《年份》")},
                             {100, 180, 250, 24, A::Left, QStringLiteral("《身份证号》")},
                             {400, 250, 150, 24, A::Right, QStringLiteral("《编号》")},
                         }});
        const PdfPage reference = pdfOf(templatePath).pages.value(0);
        int pages = 0;
        const PdfText merged = merge(templatePath, 1, 3, &pages);
        QCOMPARE(pages, 3);
        QCOMPARE(merged.pages.size(), 3);
        for (int k = 0; k < 3; ++k) {
            const PdfPage& page = merged.pages[k];
            const auto name = placeOf(page, Names[k]);
            const auto nameBox = placeOf(reference, QStringLiteral("《姓名》"));
            QVERIFY2(name && nameBox, qPrintable(page.allText().join(u' ')));
            QVERIFY2(near(name->left, nameBox->left) && near(name->top, nameBox->top),
                     qPrintable(QStringLiteral("page %1: %2,%3 vs %4,%5")
                                    .arg(k + 1)
                                    .arg(name->left)
                                    .arg(name->top)
                                    .arg(nameBox->left)
                                    .arg(nameBox->top)));
            const auto identity = placeOf(page, Identities[k]);
            QVERIFY2(identity, qPrintable(page.allText().join(u' ')));
            QVERIFY(near(identity->left, placeOf(reference, QStringLiteral("《身份证号》"))->left));
            // Right-aligned: the ends meet.
            const auto number = placeOf(page, Numbers[k]);
            QVERIFY(number);
            QVERIFY(near(number->right, placeOf(reference, QStringLiteral("《编号》"))->right));
            const auto unknown = placeOf(page, QStringLiteral("《学号》"));
            const auto unknownBox = placeOf(reference, QStringLiteral("《学号》"));
            QVERIFY(unknown && unknownBox);
            QVERIFY(near(unknown->left, unknownBox->left) && near(unknown->top, unknownBox->top));
            // The fixed words keep their place and the placeholder inside them takes the value.
            const auto numbered = placeOf(page, QStringLiteral("届别：") + Years[k]);
            const auto numberedBox = placeOf(reference, QStringLiteral("届别：《年份》"));
            QVERIFY2(numbered && numberedBox, qPrintable(page.allText().join(u' ')));
            QVERIFY(near(numbered->left, numberedBox->left) &&
                    near(numbered->top, numberedBox->top));
        }
    }

    void recordSpanIsHonoured() {
        const QString templatePath = makeTemplate(
            QStringLiteral("span"), {{
                                        {100, 80, 150, 24, A::Left, QStringLiteral("《姓名》")},
                                    }});
        int pages = 0;
        const PdfText merged = merge(templatePath, 2, 3, &pages);
        QCOMPARE(pages, 2);
        QVERIFY(placeOf(merged.pages.value(0), Names[1]));
        QVERIFY(placeOf(merged.pages.value(1), Names[2]));
        QVERIFY(!placeOf(merged.pages.value(0), Names[0]));
    }

    // Record k fills template pages 1 and 2 as merged pages 2k-1 and 2k.
    void twoPageTemplateMergesPageByPage() {
        const QString templatePath = makeTemplate(
            QStringLiteral("two"), {
                                       {{100, 80, 150, 24, A::Left, QStringLiteral("《姓名》")}},
                                       {{100, 300, 150, 24, A::Left, QStringLiteral("第二页")},
                                        {300, 300, 150, 24, A::Left, QStringLiteral("《编号》")}},
                                   });
        const PdfText reference = pdfOf(templatePath);
        QCOMPARE(reference.pages.size(), 2);
        int pages = 0;
        bool contentLeftOut = true;
        const PdfText merged = merge(templatePath, 1, 2, &pages, false, nullptr, &contentLeftOut);
        QCOMPARE(pages, 4);
        QVERIFY(!contentLeftOut); // nothing but boxes on its pages
        for (int k = 0; k < 2; ++k) {
            const PdfPage& first = merged.pages[2 * k];
            const PdfPage& second = merged.pages[2 * k + 1];
            const auto name = placeOf(first, Names[k]);
            QVERIFY(name);
            QVERIFY(near(name->top, placeOf(reference.pages[0], QStringLiteral("《姓名》"))->top));
            const auto number = placeOf(second, Numbers[k]);
            const auto numberBox = placeOf(reference.pages[1], QStringLiteral("《编号》"));
            QVERIFY(number && numberBox);
            QVERIFY(near(number->left, numberBox->left) && near(number->top, numberBox->top));
            QVERIFY(placeOf(second, QStringLiteral("第二页")));
            QVERIFY(!placeOf(second, Names[k]));
        }
    }

    // Two boxes on the same line that overlap cannot both be table cells: one stays a frame.
    void overlappingBoxesKeepTheirPlaces() {
        const QString templatePath = makeTemplate(
            QStringLiteral("overlap"), {{
                                           {100, 80, 150, 24, A::Left, QStringLiteral("《姓名》")},
                                           {200, 80, 150, 24, A::Right, QStringLiteral("重叠")},
                                       }});
        const PdfPage reference = pdfOf(templatePath).pages.value(0);
        int pages = 0;
        const PdfText merged = merge(templatePath, 1, 2, &pages);
        QCOMPARE(pages, 2);
        for (int k = 0; k < 2; ++k) {
            const auto name = placeOf(merged.pages[k], Names[k]);
            const auto fixed = placeOf(merged.pages[k], QStringLiteral("重叠"));
            QVERIFY(name && fixed);
            QVERIFY(near(name->left, placeOf(reference, QStringLiteral("《姓名》"))->left));
            QVERIFY(near(fixed->right, placeOf(reference, QStringLiteral("重叠"))->right));
            QVERIFY(near(fixed->top, placeOf(reference, QStringLiteral("重叠"))->top));
        }
    }

    // Vertical boxes: pdftotext misplaces vertical glyphs, so the ink is compared.
    void verticalBoxesKeepTheirPlaces() {
        const QRectF nameBox(100, 60, 30, 200), fixedBox(200, 60, 30, 200);
        const QString templatePath =
            makeTemplate(QStringLiteral("vertical"),
                         {{
                             {nameBox.x(), nameBox.y(), nameBox.width(), nameBox.height(), A::Left,
                              QStringLiteral("《姓名》"), true},
                             {fixedBox.x(), fixedBox.y(), fixedBox.width(), fixedBox.height(),
                              A::Left, QStringLiteral("毕业证书"), true},
                         }});
        pdfOf(templatePath);
        int pages = 0;
        merge(templatePath, 1, 2, &pages);
        QCOMPARE(pages, 2);
        const PageInk reference = PageInk::render(templatePath + QStringLiteral(".pdf"), 1);
        const QRectF around = fixedBox.adjusted(-10, -10, 10, 10);
        const auto expected = reference.inkWithin(around);
        QVERIFY(expected);
        const double pixel = 1.0 / PageInk::PixelsPerPoint;
        for (int k = 1; k <= 2; ++k) {
            const PageInk merged =
                PageInk::render(templatePath + QStringLiteral(".merged.doc.pdf"), k);
            const auto fixed = merged.inkWithin(around);
            QVERIFY(fixed);
            QVERIFY2(std::abs(fixed->top() - expected->top()) <= Tolerance + pixel &&
                         std::abs(fixed->right() - expected->right()) <= Tolerance + pixel,
                     qPrintable(QStringLiteral("page %1: top %2 right %3, template top %4 right %5")
                                    .arg(k)
                                    .arg(fixed->top())
                                    .arg(fixed->right())
                                    .arg(expected->top())
                                    .arg(expected->right())));
            const auto name = merged.inkWithin(nameBox.adjusted(-2, -2, 2, 2));
            QVERIFY(name);
            QVERIFY(name->height() > name->width()); // a column, not a line
        }
    }

    // Vertical values stand where their boxes are in every face a design offers: the column
    // one em wide at the box's right edge, its em squares from the box's top, around its middle
    // or up to its bottom. The ink's middle is compared across the column and along it, which
    // the glyphs' side bearings do not move. One merged page holds every case.
    void verticalValuesStandInTheirBoxesInEveryFace_data() {
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("alignment");
        const QStringList faces = DesignFontNames();
        const char* const places[] = {"top", "centre", "bottom"};
        for (int face = 0; face < faces.size(); ++face)
            for (int alignment = 0; alignment < 3; ++alignment)
                QTest::addRow("%s %s", qPrintable(faces[face]), places[alignment])
                    << face << alignment;
    }
    void verticalValuesStandInTheirBoxesInEveryFace() {
        QFETCH(int, face);
        QFETCH(int, alignment);
        if (!m_verticalFaces) {
            QList<Box> boxes;
            for (const VerticalCase& c : verticalCases())
                boxes << Box{c.box.x(),     c.box.y(), c.box.width(), c.box.height(), c.alignment,
                             c.placeholder, true,      c.fontName,    c.fontSize};
            const QString templatePath = makeTemplate(QStringLiteral("faces"), {boxes});
            int pages = 0;
            merge(templatePath, 3, 3, &pages);
            QCOMPARE(pages, 1);
            m_verticalFaces = PageInk::render(templatePath + QStringLiteral(".merged.doc.pdf"), 1);
        }
        QVERIFY(!m_verticalFaces->isNull());
        const VerticalCase c = verticalCases().at(face * 3 + alignment);
        const auto ink = m_verticalFaces->inkWithin(c.box.adjusted(-6, -6, 6, 6));
        QVERIFY(ink);
        const double em = c.fontSize;
        const double run = c.runEms * em;
        const double start = c.alignment == A::Left     ? c.box.top()
                             : c.alignment == A::Centre ? c.box.center().y() - run / 2
                                                        : c.box.bottom() - run;
        const double across = c.box.right() - em / 2;
        const double along = start + run / 2;
        const QString where =
            QStringLiteral("ink %1..%2 across (middle %3, column's %4), %5..%6 along (middle %7, "
                           "em squares' %8)")
                .arg(ink->left(), 0, 'f', 2)
                .arg(ink->right(), 0, 'f', 2)
                .arg(ink->center().x(), 0, 'f', 2)
                .arg(across, 0, 'f', 2)
                .arg(ink->top(), 0, 'f', 2)
                .arg(ink->bottom(), 0, 'f', 2)
                .arg(ink->center().y(), 0, 'f', 2)
                .arg(along, 0, 'f', 2);
        qInfo("%s", qPrintable(where));
        const double pixel = 1.0 / PageInk::PixelsPerPoint;
        QVERIFY2(std::abs(ink->center().x() - across) <= Tolerance + pixel, qPrintable(where));
        QVERIFY2(std::abs(ink->center().y() - along) <= Tolerance + pixel, qPrintable(where));
    }

    // A value wider than its box keeps to its one line and is reported; with shrinking allowed
    // it is set smaller until it fits. A box reaching past the page's right edge (666 pt)
    // keeps its width: its text stays on one line at the box's place.
    void valuesKeepToTheirLine_data() {
        QTest::addColumn<bool>("shrink");
        QTest::newRow("reported") << false;
        QTest::newRow("shrunk") << true;
    }
    void valuesKeepToTheirLine() {
        QFETCH(bool, shrink);
        const QRectF nameBox(100, 60, 40, 40); // 欧阳娜娜 in 14 points is 56 points wide
        const QRectF fixedBox(600, 300, 120, 40);
        const QString templatePath =
            makeTemplate(QStringLiteral("oneline%1").arg(shrink),
                         {{
                             {nameBox.x(), nameBox.y(), nameBox.width(), nameBox.height(), A::Left,
                              QStringLiteral("《姓名》")},
                             {fixedBox.x(), fixedBox.y(), fixedBox.width(), fixedBox.height(),
                              A::Left, QStringLiteral("学校名称甲乙丙丁")},
                         }});
        int pages = 0;
        QList<office::MergeOverflow> overflows;
        const PdfText merged = merge(templatePath, 1, 3, &pages, shrink, &overflows);
        QCOMPARE(pages, 3);
        // The names are all in the face standing in for the template's Kai font.
        QCOMPARE(m_glyphProblems, QList<office::GlyphProblem>{});
        if (shrink)
            QCOMPARE(overflows, QList<office::MergeOverflow>{});
        else
            QCOMPARE(overflows,
                     (QList<office::MergeOverflow>{{1, QStringLiteral("姓名"), 3, Names[2]}}));

        const PdfPage& page = merged.pages.value(2);
        const auto name = placeOf(page, Names[2]);
        QVERIFY2(name, qPrintable(page.allText().join(u' ')));
        QVERIFY(near(name->left, nameBox.left()));
        // The fixed text's line stands at its box's top: its Chinese characters' ink starts
        // there, as in a one-em line. Past the edge: the line starts at the box and nothing
        // goes onto a line below.
        const PageInk ink = PageInk::render(templatePath + QStringLiteral(".merged.doc.pdf"), 3);
        const auto fixedInk = ink.inkWithin(fixedBox.adjusted(-6, -6, 6, 6));
        QVERIFY(fixedInk);
        QVERIFY2(near(fixedInk->top(), fixedBox.top()),
                 qPrintable(QString::number(fixedInk->top())));
        std::optional<Place> fixedLine;
        bool starts = false;
        for (const PdfWord& word : page.words) {
            if (word.xMin < fixedBox.left() - 2 || word.yMin < fixedBox.top() - 6 ||
                word.yMin > fixedBox.bottom())
                continue;
            if (!fixedLine)
                fixedLine = Place{word.xMin, word.yMin, word.xMax, word.yMax};
            QVERIFY2(
                near(word.yMin, fixedLine->top),
                qPrintable(
                    QStringLiteral("%1 at %2,%3").arg(word.text).arg(word.xMin).arg(word.yMin)));
            starts = starts || near(word.xMin, fixedBox.left());
        }
        QVERIFY(fixedLine);
        // The value, in the same face and size, keeps to the same line in its box; set smaller,
        // it stays on the line's baseline within the line.
        const double lineTop = nameBox.top() + (fixedLine->top - fixedBox.top());
        const double lineBottom = nameBox.top() + (fixedLine->bottom - fixedBox.top());
        const QString where = QStringLiteral("%1-%2 in %3-%4")
                                  .arg(name->top)
                                  .arg(name->bottom)
                                  .arg(lineTop)
                                  .arg(lineBottom);
        if (shrink) {
            QVERIFY2(name->top >= lineTop - Tolerance && name->bottom <= lineBottom + Tolerance,
                     qPrintable(where));
            QVERIFY2(name->right <= nameBox.right() + Tolerance,
                     qPrintable(QString::number(name->right)));
        } else {
            QVERIFY2(near(name->top, lineTop) && near(name->bottom, lineBottom), qPrintable(where));
            QVERIFY2(name->right > nameBox.right() + 10, qPrintable(QString::number(name->right)));
        }
        QVERIFY2(starts, qPrintable(page.allText().join(u' ')));
    }

    // Everything on the template's page besides its boxes is on every merged page, where it
    // stands on the template: the header, body text and a table, a drawn shape with its text
    // and a picture.
    void theWholeTemplatePageIsOnEveryPage() {
        const QString templatePath = MergeFixtures::savedAsWord(
            m_office.word(), m_office.folder(), QStringLiteral("whole"), wholeTemplateFlatOdt());
        QVERIFY(!templatePath.isEmpty());
        const PdfText reference = pdfOf(templatePath);
        QCOMPARE(reference.pages.size(), 1);
        int pages = 0;
        const PdfText merged = merge(templatePath, 1, 3, &pages);
        QCOMPARE(pages, 3);
        QCOMPARE(merged.pages.size(), 3);
        const QStringList fixed{QStringLiteral("页眉文字"), QStringLiteral("正文固定文字：兹证明"),
                                QStringLiteral("表格甲"), QStringLiteral("表格乙"),
                                QStringLiteral("形状文字")};
        const auto nameBox = placeOf(reference.pages[0], QStringLiteral("《姓名》"));
        QVERIFY(nameBox);
        for (int k = 0; k < 3; ++k) {
            const PdfPage& page = merged.pages[k];
            for (const QString& text : fixed) {
                const auto expected = placeOf(reference.pages[0], text);
                const auto shown = placeOf(page, text);
                QVERIFY2(expected && shown, qPrintable(text + u' ' + page.allText().join(u' ')));
                QVERIFY2(near(shown->left, expected->left) && near(shown->top, expected->top),
                         qPrintable(QStringLiteral("page %1, %2: %3,%4 for %5,%6")
                                        .arg(k + 1)
                                        .arg(text)
                                        .arg(shown->left)
                                        .arg(shown->top)
                                        .arg(expected->left)
                                        .arg(expected->top)));
            }
            const auto name = placeOf(page, Names[k]);
            QVERIFY(name);
            // The template's box is single-spaced; the value's line is the one-em line the
            // template builder writes, so its Chinese characters' ink starts at the box's top.
            QVERIFY(near(name->left, nameBox->left));
            const PageInk ink =
                PageInk::render(templatePath + QStringLiteral(".merged.doc.pdf"), k + 1);
            const auto nameInk = ink.inkWithin(QRectF(294, 294, 162, 36));
            QVERIFY(nameInk);
            QVERIFY2(near(nameInk->top(), 300), qPrintable(QString::number(nameInk->top())));
        }
        // The picture on each page, at its place.
        QProcess images;
        images.start(QStringLiteral("pdfimages"),
                     {QStringLiteral("-list"), templatePath + QStringLiteral(".merged.doc.pdf")});
        QVERIFY(images.waitForFinished(60000));
        QSet<int> pagesWithPicture;
        for (const QString& line :
             QString::fromUtf8(images.readAllStandardOutput()).split(u'\n').mid(2))
            if (!line.trimmed().isEmpty())
                pagesWithPicture.insert(line.simplified().section(u' ', 0, 0).toInt());
        QCOMPARE(pagesWithPicture, (QSet<int>{1, 2, 3}));
        const PageInk templateInk = PageInk::render(templatePath + QStringLiteral(".pdf"), 1);
        const QRectF pictureArea(495, 75, 50, 50);
        const auto picture = templateInk.inkWithin(pictureArea);
        QVERIFY(picture);
        for (int k = 1; k <= 3; ++k) {
            const auto shown = PageInk::render(templatePath + QStringLiteral(".merged.doc.pdf"), k)
                                   .inkWithin(pictureArea);
            QVERIFY(shown);
            QVERIFY(near(shown->left(), picture->left()) && near(shown->top(), picture->top()));
        }
    }

    // A template of several pages keeps only its boxes; when it holds more, the merge says so.
    void severalPagesWithContentAreReported() {
        const QString templatePath =
            MergeFixtures::savedAsWord(m_office.word(), m_office.folder(), QStringLiteral("whole2"),
                                       wholeTemplateFlatOdt(true));
        QVERIFY(!templatePath.isEmpty());
        int pages = 0;
        bool contentLeftOut = false;
        const PdfText merged = merge(templatePath, 1, 1, &pages, false, nullptr, &contentLeftOut);
        QCOMPARE(pages, 2);
        QVERIFY(contentLeftOut);
        QVERIFY(placeOf(merged.pages[0], Names[0]));
    }

    void dataSourceFailures() {
        const QString templatePath = makeTemplate(
            QStringLiteral("failures"), {{
                                            {100, 80, 150, 24, A::Left, QStringLiteral("《姓名》")},
                                        }});
        auto mainDocument = m_office.word().DocumentsAdd(templatePath);
        office::MailMerge& merge = mainDocument->Merge();
        QCOMPARE(failureOf([&] { merge.Execute(1, 1); }), FailureNumber::CommandFailed);
        QCOMPARE(failureOf([&] {
                     merge.OpenDataSource(m_office.workbook(),
                                          QStringLiteral("SELECT * FROM `无此表$`"));
                 }),
                 FailureNumber::SubscriptOutOfRange);
        QCOMPARE(failureOf([&] {
                     merge.OpenDataSource(m_office.path(QStringLiteral("无此文件.xls")),
                                          QStringLiteral("SELECT * FROM `打印$`"));
                 }),
                 FailureNumber::FileNotFound);
        merge.OpenDataSource(m_office.workbook(), QStringLiteral("SELECT * FROM `打印$`"));
        QCOMPARE(failureOf([&] { merge.Execute(4, 9); }), FailureNumber::CommandFailed);
        mainDocument->Close(false);
    }
};

QTEST_GUILESS_MAIN(MailMergeTest)
#include "tst_mail_merge.moc"
