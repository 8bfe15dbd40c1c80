/*
 * Tests TemplateBuilder::apply against the real LibreOffice host. A design is applied into a fresh
 * program folder, the resulting document is reopened and exported to PDF, and the positions of its
 * text (PdfText) or rendered ink (PageInk) are compared with those that textBoxDefinition
 * computes, within 0.3 mm. ScriptedDialogs supplies canned answers and records what was shown.
 * CountingHost wraps the real host so tests can check whether and how often the builder started a
 * word processor. The helper apply wires ApplyHooks so that the input check passes, the design
 * saves to options.txt and savedDesign returns the same design; the remaining tests cover
 * replacing a template, inserting in front of an existing document, cancelling, dismissing, a
 * refused check and designs that cannot be built.
 */
#include "PdfMeasure.h"
#include "TestFiles.h"
#include "base/Failure.h"
#include "base/ScriptedDialogs.h"
#include "builder/TemplateBuilder.h"
#include "builder/TemplateGeometry.h"
#include "design/SettingsFile.h"
#include "design/TemplateDesign.h"
#include "designer/FaceMetrics.h"
#include "merge/LineHeights.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

constexpr double PointsPerMillimetre = 72.0 / 25.4;
// How far a box's text may stand from where the design puts it.
constexpr double ToleranceMillimetres = 0.3;

// The real office host, counting the word processors asked for.
class CountingHost : public office::OfficeHost {
public:
    // Holds only a reference, so the wrapped host must outlive it; cleanupTestCase resets m_host
    // before m_realHost for that reason.
    explicit CountingHost(office::OfficeHost& host) : m_host(host) {}
    std::unique_ptr<office::SpreadsheetApp> CreateSpreadsheetApp() override {
        return m_host.CreateSpreadsheetApp();
    }
    std::unique_ptr<office::WordProcessorApp> CreateWordProcessorApp() override {
        // Only word processor starts are counted; spreadsheet requests pass straight through.
        ++wordProcessorsStarted;
        return m_host.CreateWordProcessorApp();
    }
    int wordProcessorsStarted = 0;

private:
    office::OfficeHost& m_host;
};

// Builds one box in the design's units, with the 楷体_GB2312 face and 14.25 points unless another
// size is given.
FieldBox box(float left, float top, float width, float height, const QString& text,
             TextAlignment alignment, double fontSize = 14.25) {
    FieldBox field;
    field.left = left;
    field.top = top;
    field.width = width;
    field.height = height;
    field.text = text;
    field.fontName = QStringLiteral("楷体_GB2312");
    field.fontSize = FontPoints::fromDouble(fontSize);
    field.alignment = alignment;
    return field;
}

// Numbers the boxes from 1 in list order and sets boxCount to their number; slots after them keep
// the initial design's contents, but only the first boxCount slots are read by expectedBoxes.
TemplateDesign designWithBoxes(const QList<FieldBox>& boxes) {
    TemplateDesign design = TemplateDesign::initial();
    design.boxCount = QString::number(boxes.size());
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        design.boxes[size_t(i)] = boxes[i];
        design.boxes[size_t(i)].number = int(i) + 1;
    }
    return design;
}

// Boxes in three columns with each alignment, some with Chinese text and mixed sizes.
TemplateDesign alignmentDesign() {
    // The right-aligned boxes at 9000 with width 2400 end at 11400; the edge boxes end at 16562
    // and 15962, both past the page's right edge, while the centred one's middle (14962) stays on
    // the page.
    return designWithBoxes({
        box(2607, 400, 2400, 450, QStringLiteral("LeftAB"), TextAlignment::Left),
        box(2607, 1400, 2400, 450, QStringLiteral("左对齐文字"), TextAlignment::Left, 16),
        box(5800, 400, 2400, 450, QStringLiteral("CentreAB"), TextAlignment::Centre),
        box(5800, 1400, 2400, 450, QStringLiteral("居中文字"), TextAlignment::Centre, 22),
        box(9000, 400, 2400, 450, QStringLiteral("RightAB"), TextAlignment::Right),
        box(9000, 1400, 2400, 450, QStringLiteral("右对齐文字"), TextAlignment::Right, 10.5),
        box(2300, 6000, 3000, 450, QStringLiteral("《姓名》"), TextAlignment::Left),
        box(8000, 7500, 3000, 450, QStringLiteral("证书编号123"), TextAlignment::Right, 12),
        // Boxes reaching past the page's right edge (at about 15363 twips).
        box(14562, 3000, 2000, 450, QStringLiteral("EdL"), TextAlignment::Left),
        box(13962, 4000, 2000, 450, QStringLiteral("EC"), TextAlignment::Centre),
    });
}

TemplateDesign verticalDesign() {
    TemplateDesign design = designWithBoxes({
        box(2607, 400, 405, 3000, QStringLiteral("竖排文字"), TextAlignment::Left),
        box(4000, 400, 405, 3000, QStringLiteral("第二列"), TextAlignment::Centre),
        box(6000, 1000, 500, 4000, QStringLiteral("姓名学号"), TextAlignment::Left, 18),
        box(9500, 2000, 405, 3000, QStringLiteral("右端"), TextAlignment::Right),
    });
    // Switches every box to vertical text; textOrientation turns this flag into the orientation
    // that verticalBoxesStandInTheirColumns checks.
    design.vertical = 1;
    return design;
}

// Three pages of body text ("PageOne" to "PageThree") under a header, as flat ODF text.
QByteArray threePageFlatOdt() {
    // An A4 page with 2 cm margins and a header on its master page; the P1 style puts a page break
    // before PageTwo and PageThree, which gives the three pages checked when the file is opened.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
<office:automatic-styles>
<style:style style:name="P1" style:family="paragraph">
<style:paragraph-properties fo:break-before="page"/></style:style>
<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm"
 fo:page-height="29.7cm" fo:margin-top="2cm" fo:margin-bottom="2cm" fo:margin-left="2cm"
 fo:margin-right="2cm"/><style:header-style/></style:page-layout>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1">
<style:header><text:p>HeaderText</text:p></style:header></style:master-page></office:master-styles>
<office:body><office:text><text:p>PageOne</text:p><text:p text:style-name="P1">PageTwo</text:p>
<text:p text:style-name="P1">PageThree</text:p></office:text></office:body></office:document>
)";
}

// Where pdftotext puts the top of a horizontal box's first line: about the face's ascent above
// a baseline that stands where the named face's single-spaced line puts it below the box's top.
double expectedLineTop(const office::TextBoxDefinition& box) {
    // The baseline stands horizontalEms × FixedLineAscent ems below the box's top, and the line's
    // top is one ascent above it; if the baseline came to 1.0 em with an ascent of 0.86 em, a
    // 14.25 point box would put the top 0.14 × 14.25 ≈ 2.0 points below box.top.
    const FaceMetrics face = FaceMetrics::of(QFont(box.fontName));
    const double baseline =
        merge::LineHeights::horizontalEms(box.fontName, face.ascent, face.descent) *
        merge::LineHeights::FixedLineAscent;
    return box.top + box.fontSize * (baseline - face.ascent);
}

QList<office::TextBoxDefinition> expectedBoxes(const TemplateDesign& design) {
    // Dereferences both parse results unchecked, so it only works for designs whose offset and box
    // count parse; each box gets the same offset and orientation that the builder is given.
    const QPoint offset = *offsetParts(design.offset);
    QList<office::TextBoxDefinition> boxes;
    for (int slot = 0; slot < *design.boxCountValue(); ++slot)
        boxes << textBoxDefinition(design.boxes[size_t(slot)], offsetTwips(offset.x()),
                                   offsetTwips(offset.y()), textOrientation(design.vertical));
    return boxes;
}

} // namespace

// Lets TemplateDesign be carried in a QTest data column.
Q_DECLARE_METATYPE(TemplateDesign)

class TemplateBuilderTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void boxesStandWhereDesigned_data();
    void boxesStandWhereDesigned();
    void verticalBoxesStandInTheirColumns();
    void buildReplacesEarlierTemplate();
    void insertInFrontOfExistingDocument();
    void insertCancelledWritesOnlyTheSettings();
    void dismissedQuestionWritesNothing();
    void refusedCheckStopsBeforeAnything();
    void unbuildableDesignWritesNoTemplate_data();
    void unbuildableDesignWritesNoTemplate();

private:
    // The design is taken by value and the hooks capture it by reference; they run only inside
    // builder.apply, before the copy goes out of scope.
    TemplateBuilder::Outcome apply(TemplateDesign design, ScriptedDialogs& dialogs);
    QString exportPdf(const QString& documentPath, office::DocumentPageSetup* setup = nullptr,
                      int* pages = nullptr);
    QString settingsPath() const { return m_appFolder.filePath(QStringLiteral("options.txt")); }
    QString templatePath() const { return m_appFolder.filePath(TemplateDocumentName); }

    std::unique_ptr<office::OfficeHost> m_realHost;
    std::unique_ptr<CountingHost> m_host;
    QTemporaryDir m_temporary;
    QDir m_appFolder;
    int m_runs = 0;
};

void TemplateBuilderTest::initTestCase() {
    QVERIFY(m_temporary.isValid());
    m_realHost = office::createLibreOfficeHost();
    m_host = std::make_unique<CountingHost>(*m_realHost);
}

void TemplateBuilderTest::init() {
    // Every test starts from an empty program folder.
    m_appFolder = QDir(m_temporary.filePath(QStringLiteral("app%1").arg(++m_runs)));
    QVERIFY(m_appFolder.mkpath(QStringLiteral(".")));
    // Resets the count so each test sees only the word processors its own apply started.
    m_host->wordProcessorsStarted = 0;
}

void TemplateBuilderTest::cleanupTestCase() {
    m_host.reset();
    m_realHost.reset();
}

TemplateBuilder::Outcome TemplateBuilderTest::apply(TemplateDesign design,
                                                    ScriptedDialogs& dialogs) {
    TemplateBuilder builder(dialogs, *m_host, m_appFolder.absolutePath());
    ApplyHooks hooks;
    // The check always passes, so these tests exercise only the builder's own steps; saving
    // reports success when SettingsFile::write returns no error.
    hooks.inputCheckPass = [] { return true; };
    hooks.saveDesign = [&] { return !SettingsFile::write(settingsPath(), design).has_value(); };
    hooks.savedDesign = [&] { return design; };
    return builder.apply(hooks);
}

// Reopens a saved document through the office and exports it; the PDF's path.
QString TemplateBuilderTest::exportPdf(const QString& documentPath,
                                       office::DocumentPageSetup* setup, int* pages) {
    // The PDF is written next to the document under the same name plus ".pdf".
    const QString pdf = documentPath + QStringLiteral(".pdf");
    // Uses the real host, so reading results back never adds to wordProcessorsStarted.
    std::unique_ptr<office::WordProcessorApp> word = m_realHost->CreateWordProcessorApp();
    std::shared_ptr<office::Document> document = word->DocumentsOpen(documentPath);
    // Page set-up and page count are read only when the caller asks for them.
    if (setup)
        *setup = document->PageSetup();
    if (pages)
        *pages = document->PageCount();
    document->ExportPdf(pdf);
    document->Close(false);
    word->Quit();
    return pdf;
}

void TemplateBuilderTest::boxesStandWhereDesigned_data() {
    QTest::addColumn<TemplateDesign>("design");

    QTest::newRow("initial design") << TemplateDesign::initial();
    TemplateDesign right = TemplateDesign::initial();
    // Offsets are "x,y" in millimetres; the rows try a positive and a negative horizontal offset
    // and, with the alignment design, an offset on both axes.
    right.offset = QStringLiteral("1,0");
    QTest::newRow("offset 1,0") << right;
    TemplateDesign left = TemplateDesign::initial();
    left.offset = QStringLiteral("-5,0");
    QTest::newRow("offset -5,0") << left;
    TemplateDesign down = alignmentDesign();
    down.offset = QStringLiteral("3,-2");
    QTest::newRow("alignments, offset 3,-2") << down;
    QTest::newRow("alignments") << alignmentDesign();
}

// The text of every box starts (left), is centred (centre) or ends (right) where the design
// puts it, and its first line stands where the named face's line at the box's top puts it,
// within 0.3 mm, on a page of the design's size.
void TemplateBuilderTest::boxesStandWhereDesigned() {
    QFETCH(TemplateDesign, design);
    ScriptedDialogs dialogs;
    QCOMPARE(apply(design, dialogs), TemplateBuilder::Outcome::Built);
    QCOMPARE(dialogs.messages(),
             QStringList{TemplateBuilder::builtMessage(m_appFolder.absolutePath())});

    office::DocumentPageSetup setup;
    int pages = 0;
    const QString pdf = exportPdf(templatePath(), &setup, &pages);
    QCOMPARE(pages, 1);
    // 666.14 × 464.88 points is 235 × 164 mm in landscape, with 28.35 point (10 mm) margins on all
    // four sides.
    QVERIFY(setup.landscape);
    QVERIFY(std::abs(setup.pageWidth - 666.14) < 0.1);
    QVERIFY(std::abs(setup.pageHeight - 464.88) < 0.1);
    for (double margin : {setup.topMargin, setup.bottomMargin, setup.leftMargin, setup.rightMargin})
        QVERIFY(std::abs(margin - 28.35) < 0.1);

    const PdfText text = PdfText::read(pdf);
    QCOMPARE(text.pages.size(), 1);
    // The exported PDF's page must have the same size as the page set-up the office reports.
    QVERIFY2(std::abs(text.pages[0].width - 666.14) < 0.1,
             qPrintable(QString::number(text.pages[0].width)));
    QVERIFY2(std::abs(text.pages[0].height - 464.88) < 0.1,
             qPrintable(QString::number(text.pages[0].height)));

    const double tolerance = ToleranceMillimetres * PointsPerMillimetre;
    const QList<office::TextBoxDefinition> boxes = expectedBoxes(design);
    for (const office::TextBoxDefinition& expected : boxes) {
        // A box whose text is missing fails the test with all of the page's text listed, which
        // shows where the text went.
        const std::optional<PdfWord> found = text.pages[0].line(expected.text);
        QVERIFY2(found, qPrintable(QStringLiteral("no text %1 among %2")
                                       .arg(expected.text,
                                            text.pages[0].allText().join(QLatin1Char(' ')))));
        double along = 0;
        double designed = 0;
        // Each alignment picks the edge or middle to compare: a right-aligned box with left 100
        // and width 120 must end at xMax 220 ± 0.85 points; justified text on one line is measured
        // like left-aligned text.
        switch (expected.alignment) {
        case TextAlignment::Left:
        case TextAlignment::Justified:
            along = found->xMin;
            designed = expected.left;
            break;
        case TextAlignment::Centre:
            along = (found->xMin + found->xMax) / 2;
            designed = expected.left + expected.width / 2;
            break;
        case TextAlignment::Right:
            along = found->xMax;
            designed = expected.left + expected.width;
            break;
        }
        const QString where = QStringLiteral("%1: x %2 for %3, top %4 for %5")
                                  .arg(expected.text)
                                  .arg(along, 0, 'f', 2)
                                  .arg(designed, 0, 'f', 2)
                                  .arg(found->yMin, 0, 'f', 2)
                                  .arg(expectedLineTop(expected), 0, 'f', 2);
        // Logs the measured and designed values even when the check passes, so drift can be seen
        // before it fails.
        qInfo("%s", qPrintable(where));
        QVERIFY2(std::abs(along - designed) <= tolerance, qPrintable(where));
        QVERIFY2(std::abs(found->yMin - expectedLineTop(expected)) <= tolerance, qPrintable(where));
    }
}

// Vertical text runs down from the box's top in the column at the box's right edge.
void TemplateBuilderTest::verticalBoxesStandInTheirColumns() {
    const TemplateDesign design = verticalDesign();
    ScriptedDialogs dialogs;
    QCOMPARE(apply(design, dialogs), TemplateBuilder::Outcome::Built);

    const QString pdf = exportPdf(templatePath());
    // Vertical text is located by the bounds of the rendered ink on page 1 instead of by text
    // positions.
    const PageInk ink = PageInk::render(pdf, 1);
    QVERIFY(!ink.isNull());

    const double tolerance = ToleranceMillimetres * PointsPerMillimetre;
    for (const office::TextBoxDefinition& expected : expectedBoxes(design)) {
        QCOMPARE(expected.orientation, office::TextOrientation::Vertical);
        const double right = expected.left + expected.width;
        const double bottom = expected.top + expected.height;
        // Searches the box grown by 3 points on every side, so ink slightly outside the box is
        // still found.
        const std::optional<QRectF> found = ink.inkWithin(
            QRectF(expected.left - 3, expected.top - 3, expected.width + 6, expected.height + 6));
        QVERIFY2(found, qPrintable(QStringLiteral("no ink for %1").arg(expected.text)));
        // The glyphs' ink lies in the first column, a line (at most 1.25 em) wide at the box's
        // right edge, and reaches close to that edge.
        const double columnLeft = right - 1.25 * expected.fontSize;
        const QString where =
            QStringLiteral("%1: ink x %2..%3 for column %4..%5, ink y %6..%7 for box %8..%9")
                .arg(expected.text)
                .arg(found->left(), 0, 'f', 2)
                .arg(found->right(), 0, 'f', 2)
                .arg(columnLeft, 0, 'f', 2)
                .arg(right, 0, 'f', 2)
                .arg(found->top(), 0, 'f', 2)
                .arg(found->bottom(), 0, 'f', 2)
                .arg(expected.top, 0, 'f', 2)
                .arg(bottom, 0, 'f', 2);
        qInfo("%s", qPrintable(where));
        QVERIFY2(found->left() >= columnLeft - tolerance, qPrintable(where));
        QVERIFY2(found->right() <= right + tolerance, qPrintable(where));
        // The ink's right edge must come within a quarter em of the box's right edge, so text that
        // sits in a later column fails.
        QVERIFY2(found->right() >= right - 0.25 * expected.fontSize, qPrintable(where));
        QVERIFY2(found->top() >= expected.top - tolerance, qPrintable(where));
        QVERIFY2(found->bottom() <= bottom + tolerance, qPrintable(where));
        // One em of height per character; each of these Chinese characters is one UTF-16 unit, so
        // "姓名学号" at 18 points gives a run of 72 points.
        const int glyphs = int(expected.text.size());
        const double run = glyphs * expected.fontSize;
        // Left starts at the top, right ends at the bottom, centre sits in the middle: a box 150
        // high with a 56 point run starts 47 below its top.
        const double start = expected.alignment == TextAlignment::Left ? expected.top
                             : expected.alignment == TextAlignment::Right
                                 ? bottom - run
                                 : expected.top + (expected.height - run) / 2;
        // The ink starts inside the first glyph's em square and ends inside the last one's,
        // close to their outer edges.
        QVERIFY2(found->top() >= start - tolerance &&
                     found->top() <= start + 0.25 * expected.fontSize,
                 qPrintable(where));
        QVERIFY2(found->bottom() <= start + run + tolerance &&
                     found->bottom() >= start + run - 0.25 * expected.fontSize,
                 qPrintable(where));
    }
}

void TemplateBuilderTest::buildReplacesEarlierTemplate() {
    TemplateDesign first = designWithBoxes(
        {box(2607, 400, 2400, 450, QStringLiteral("EarlierOne"), TextAlignment::Left),
         box(2607, 1400, 2400, 450, QStringLiteral("EarlierTwo"), TextAlignment::Left)});
    ScriptedDialogs dialogs;
    // Both applies share one ScriptedDialogs; only the final document and settings are checked.
    QCOMPARE(apply(first, dialogs), TemplateBuilder::Outcome::Built);
    TemplateDesign second = designWithBoxes(
        {box(2607, 400, 2400, 450, QStringLiteral("LaterOne"), TextAlignment::Left)});
    QCOMPARE(apply(second, dialogs), TemplateBuilder::Outcome::Built);

    int pages = 0;
    const PdfText text = PdfText::read(exportPdf(templatePath(), nullptr, &pages));
    QCOMPARE(pages, 1);
    QCOMPARE(text.pages.size(), 1);
    // Only the second design's text remains, on a single page, so the earlier boxes are not kept
    // anywhere.
    QCOMPARE(text.pages[0].allText(), QStringList{QStringLiteral("LaterOne")});
    // The settings file holds the design last applied.
    TemplateDesign saved = TemplateDesign::initial();
    QVERIFY(SettingsFile::read(settingsPath(), saved).ok());
    QCOMPARE(saved.boxCount, QStringLiteral("1"));
    QCOMPARE(saved.boxes[0].text, QStringLiteral("LaterOne"));
}

void TemplateBuilderTest::insertInFrontOfExistingDocument() {
    // A three-page document with a header, written by the office from flat ODF text and saved
    // as a Word 97 document.
    const QString existing = m_appFolder.filePath(QStringLiteral("已有模板.doc"));
    {
        const QString flat = m_appFolder.filePath(QStringLiteral("three-pages.fodt"));
        // The flat file is written into the program folder, where the office opens it and saves it
        // under the .doc name.
        QVERIFY(writeTestFile(flat, threePageFlatOdt()));
        std::unique_ptr<office::WordProcessorApp> word = m_realHost->CreateWordProcessorApp();
        std::shared_ptr<office::Document> document = word->DocumentsOpen(flat);
        QCOMPARE(document->PageCount(), 3);
        document->SaveAs(existing);
        document->Close(false);
        word->Quit();
    }
    office::DocumentPageSetup before;
    // Exported only to record the page set-up before the insert.
    exportPdf(existing, &before);

    const TemplateDesign design = designWithBoxes(
        {box(2607, 400, 2400, 450, QStringLiteral("NewDesignA"), TextAlignment::Left),
         box(5800, 1400, 2400, 450, QStringLiteral("NewDesignB"), TextAlignment::Centre)});
    ScriptedDialogs dialogs;
    // Answers Yes to the insert question and picks the existing document in the open dialog.
    dialogs.yesNoAnswers << Dialogs::Answer::Yes;
    dialogs.fileAnswers << existing;
    QCOMPARE(apply(design, dialogs), TemplateBuilder::Outcome::Built);
    // Three dialogs: the insert question, the open-file dialog and the built message.
    QCOMPARE(dialogs.shown.size(), 3);
    QCOMPARE(dialogs.shown[0].kind, ScriptedDialogs::Shown::Kind::Question);
    QCOMPARE(dialogs.shown[0].text, TemplateBuilder::InsertQuestion);
    QCOMPARE(dialogs.shown[1].kind, ScriptedDialogs::Shown::Kind::OpenFile);
    QCOMPARE(dialogs.shown[1].text, TemplateBuilder::OpenTitle);
    QCOMPARE(dialogs.messages(),
             QStringList{TemplateBuilder::builtMessage(m_appFolder.absolutePath())});
    // Inserting writes into the chosen document; no separate template file is made.
    QVERIFY(!QFileInfo::exists(templatePath()));

    office::DocumentPageSetup after;
    int pages = 0;
    const PdfText text = PdfText::read(exportPdf(existing, &after, &pages));
    // One new page is put in front, and the three old pages follow in order.
    QCOMPARE(pages, 4);
    QCOMPARE(text.pages.size(), 4);
    // The page set-up of the existing document stays.
    QVERIFY(std::abs(after.pageWidth - before.pageWidth) < 0.1);
    QVERIFY(std::abs(after.pageHeight - before.pageHeight) < 0.1);
    QCOMPARE(text.pages[0].allText(),
             (QStringList{QStringLiteral("NewDesignA"), QStringLiteral("NewDesignB")}));
    QCOMPARE(text.pages[1].allText(), QStringList{QStringLiteral("PageOne")});
    QCOMPARE(text.pages[2].allText(), QStringList{QStringLiteral("PageTwo")});
    QCOMPARE(text.pages[3].allText(), QStringList{QStringLiteral("PageThree")});

    // The new boxes stand where the design puts them on the new first page.
    const double tolerance = ToleranceMillimetres * PointsPerMillimetre;
    const std::optional<PdfWord> a = text.pages[0].line(QStringLiteral("NewDesignA"));
    QVERIFY(a);
    // 28.35 points, 10 mm, from the page's left edge, even though the existing document keeps its
    // own 2 cm margins.
    QVERIFY(std::abs(a->xMin - 28.35) <= tolerance);
    QVERIFY(std::abs(a->yMin - expectedLineTop(expectedBoxes(design).first())) <= tolerance);
}

void TemplateBuilderTest::insertCancelledWritesOnlyTheSettings() {
    ScriptedDialogs dialogs;
    // Yes with no file answer leaves the open dialog with nothing chosen, which cancels the apply.
    dialogs.yesNoAnswers << Dialogs::Answer::Yes;
    QCOMPARE(apply(TemplateDesign::initial(), dialogs), TemplateBuilder::Outcome::Cancelled);
    // By the time it is cancelled, the settings are saved and one word processor has started; no
    // message is shown and options.txt is the only file written.
    QCOMPARE(m_host->wordProcessorsStarted, 1);
    QVERIFY(dialogs.messages().isEmpty());
    QCOMPARE(m_appFolder.entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("options.txt")});
}

void TemplateBuilderTest::dismissedQuestionWritesNothing() {
    const QString earlier = templatePath();
    QVERIFY(writeTestFile(earlier, "the earlier template"));
    ScriptedDialogs dialogs;
    // Dismissing the question cancels before anything is saved: the folder holds only the earlier
    // template, with its bytes unchanged.
    dialogs.yesNoAnswers << Dialogs::Answer::Dismissed;
    QCOMPARE(apply(TemplateDesign::initial(), dialogs), TemplateBuilder::Outcome::Cancelled);
    QCOMPARE(dialogs.shown.size(), 1); // the question, then nothing more
    QCOMPARE(m_appFolder.entryList(QDir::Files | QDir::Hidden), QStringList{TemplateDocumentName});
    QFile file(earlier);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("the earlier template"));
}

void TemplateBuilderTest::refusedCheckStopsBeforeAnything() {
    ScriptedDialogs dialogs;
    TemplateBuilder builder(dialogs, *m_host, m_appFolder.absolutePath());
    bool saved = false;
    ApplyHooks hooks;
    // The check shows its own message and refuses, so that message is the only dialog the test
    // expects.
    hooks.inputCheckPass = [&] {
        dialogs.message(QStringLiteral("偏移数据格式不正确,请重新输入!"));
        return false;
    };
    // The assignment yields true, so saving would report success; the flag only records whether it
    // was called.
    hooks.saveDesign = [&] { return saved = true; };
    hooks.savedDesign = [] { return TemplateDesign::initial(); };
    QCOMPARE(builder.apply(hooks), TemplateBuilder::Outcome::Refused);
    // A refused check saves nothing, starts no office and writes no file.
    QVERIFY(!saved);
    QCOMPARE(m_host->wordProcessorsStarted, 0);
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(m_appFolder.entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A design that cannot give a page (a page size that is no number or no size, a box out of
// all measure) is reported and builds nothing: the earlier template stays.
void TemplateBuilderTest::unbuildableDesignWritesNoTemplate_data() {
    // Each row gives a page width as text, the first box's left position and the one message the
    // builder must show.
    QTest::addColumn<QString>("pageWidth");
    QTest::addColumn<float>("left");
    QTest::addColumn<QString>("message");
    QTest::newRow("width abc") << "abc" << 2040.0f << "13-类型不匹配";
    QTest::newRow("width 0") << "0" << 2040.0f << "380-属性值无效";
    // The page width is a valid number here, so only the infinite box position makes the design
    // unbuildable.
    QTest::newRow("box at infinity") << "235" << std::numeric_limits<float>::infinity() << "6-溢出";
}

void TemplateBuilderTest::unbuildableDesignWritesNoTemplate() {
    QFETCH(QString, pageWidth);
    QFETCH(float, left);
    QFETCH(QString, message);
    TemplateDesign design = TemplateDesign::initial();
    design.pageWidth = pageWidth;
    design.boxes[0].left = left;
    {
        // Writes the earlier template in its own scope, so the file is closed before apply runs.
        QFile earlier(templatePath());
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("the earlier template");
    }
    ScriptedDialogs dialogs;
    // Failed, with exactly the row's message and the earlier template's bytes left as they were.
    QCOMPARE(apply(design, dialogs), TemplateBuilder::Outcome::Failed);
    QCOMPARE(dialogs.messages(), QStringList{message});
    QFile earlier(templatePath());
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("the earlier template"));
}

QTEST_MAIN(TemplateBuilderTest)
#include "tst_template_builder.moc"
