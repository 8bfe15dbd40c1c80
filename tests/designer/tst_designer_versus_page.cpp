// What the designer shows is what prints: for every offered face, four sizes, three alignments,
// horizontal and vertical, the record preview's drawing of a merged value and the merged page as
// the office exports it to PDF, both measured as ink on pixels at the same scale, put the value
// in the same place.

#include "InkImage.h"
#include "base/AppContext.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "builder/TemplateBuilder.h"
#include "design/Fonts.h"
#include "design/SettingsFile.h"
#include "design/SurfaceZoom.h"
#include "design/TemplateDesign.h"
#include "designer/DesignPreview.h"
#include "designer/DesignSurface.h"
#include "designer/DesignView.h"
#include "designer/DesignerPanel.h"
#include "designer/DesignerWindow.h"
#include "designer/PreviewOverlay.h"
#include "generate/MergeStage.h"
#include "merge/LineHeights.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QCheckBox>
#include <QHash>
#include <QMap>
#include <QPushButton>
#include <QRawFont>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

namespace {

// Twips to the millimetre as the template places boxes (points from twips, 72 to the inch).
constexpr double TwipsPerPageMillimetre = 1440 / 25.4;
// The designer is drawn at 200 %: 7.5 twips to the pixel, 0.13 mm.
constexpr double Zoom = 2.0;
constexpr double PixelsPerMillimetre = TwipsPerPageMillimetre / (15 / Zoom);
constexpr double Tolerance = 0.3; // millimetres

const QString PageWidth = QStringLiteral("297");
const QString PageHeight = QStringLiteral("210");

// The sizes of the table, by their names.
const QList<QPair<QString, double>> Sizes{{QStringLiteral("小五"), 9},
                                          {QStringLiteral("五号"), 10.5},
                                          {QStringLiteral("四号"), 14},
                                          {QStringLiteral("二号"), 22}};
const QStringList AlignmentNames{QStringLiteral("left"), QStringLiteral("right"),
                                 QStringLiteral("centre")};

const QString ChineseValue = QStringLiteral("欧阳娜娜");
const QString WesternValue = QStringLiteral("20240917");

bool isWestern(const QString& face) {
    return face == QStringLiteral("Times New Roman");
}

// Where box (size, alignment) of a group lies on the page, in millimetres. Horizontal boxes in a
// grid of sizes (rows) by alignments (columns); vertical boxes in one row of columns. The boxes
// lie far enough apart that the area searched for one box's ink holds no other box.
QRectF boxOnPage(int size, int alignment, bool vertical) {
    if (vertical)
        return QRectF(15 + 23.0 * (size * 3 + alignment), 25, 14, 80);
    return QRectF(15 + 95.0 * alignment, 15 + 45.0 * size, 80, 14);
}

// The area searched for a box's ink: the box and 5 mm around it (3 mm across a vertical one).
QRectF searchArea(const QRectF& box, bool vertical) {
    const double across = vertical ? 3 : 5;
    return vertical ? box.adjusted(-across, -5, across, 5) : box.adjusted(-5, -across, 5, across);
}

// A design of one face: the twelve boxes of the sizes and alignments, each one placeholder, over
// a blank white picture.
TemplateDesign groupDesign(const QString& face, bool vertical) {
    TemplateDesign design = TemplateDesign::initial();
    design.pictureName = QStringLiteral("white.bmp");
    design.pageWidth = PageWidth;
    design.pageHeight = PageHeight;
    design.vertical = vertical ? 1 : 0;
    design.offset = QStringLiteral("0,0");
    int slot = 0;
    for (int size = 0; size < Sizes.size(); ++size) {
        for (int alignment = 0; alignment < 3; ++alignment) {
            FieldBox& box = design.boxes[size_t(slot++)];
            const QRectF place = boxOnPage(size, alignment, vertical);
            box.left = float(2040 + place.left() * TwipsPerPageMillimetre);
            box.top = float(120 + place.top() * TwipsPerPageMillimetre);
            box.width = float(place.width() * TwipsPerPageMillimetre);
            box.height = float(place.height() * TwipsPerPageMillimetre);
            box.text = isWestern(face) ? QStringLiteral("《编号》") : QStringLiteral("《姓名》");
            box.fontName = face;
            box.fontSize = FontPoints::fromDouble(Sizes[size].second);
            box.alignment = TextAlignment(alignment);
            box.visible = true;
        }
    }
    for (size_t rest = size_t(slot); rest < design.boxes.size(); ++rest)
        design.boxes[rest].visible = false;
    design.boxCount = QString::number(slot);
    return design;
}

// The ink of one box on the page and in the designer.
struct Measured {
    std::optional<QRectF> page;
    std::optional<QRectF> designer;
};

// How far the ink of `text` reaches above the baseline in the face that stands in for `face`,
// in ems: the tallest of its glyphs.
double inkAscentEms(const QString& face, const QString& text) {
    QFont font(face);
    constexpr int Measuring = 2000;
    font.setPixelSize(Measuring);
    const QRawFont raw = QRawFont::fromFont(font);
    double ascent = 0;
    for (quint32 glyph : raw.glyphIndexesForString(text))
        ascent = std::max(ascent, -raw.boundingRect(glyph).top());
    return ascent / Measuring;
}

QString rectText(const std::optional<QRectF>& r) {
    if (!r)
        return QStringLiteral("no ink");
    return QStringLiteral("(%1, %2)-(%3, %4) mm")
        .arg(r->left(), 0, 'f', 2)
        .arg(r->top(), 0, 'f', 2)
        .arg(r->right(), 0, 'f', 2)
        .arg(r->bottom(), 0, 'f', 2);
}

} // namespace

class DesignerVersusPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void valueInkAgrees_data();
    void valueInkAgrees();
    void emBoxStandsWhereTheNamedFacePutsIt_data();
    void emBoxStandsWhereTheNamedFacePutsIt();
    void textOfSeveralLinesAgrees_data();
    void textOfSeveralLinesAgrees();

private:
    AppContext context() { return {m_dialogs, *m_host, nullptr, m_regex, m_appFolder.path()}; }
    // Builds the group's template with the designer's Apply, merges record 1 into it, and
    // measures every box's ink on the exported page and in the record preview.
    void measureGroup(const QString& face, bool vertical);
    // Builds the design's template with the designer's Apply, merges record 1 into it, and
    // measures the ink in each area (page millimetres) on the exported page and in the record
    // preview; empty when a step fails.
    QList<Measured> measureDesign(const TemplateDesign& design, const QList<QRectF>& areas);
    // The group's measurements, measured first when they are not yet.
    const QList<Measured>& group(const QString& face, bool vertical);
    InkImage mergedPage(const QString& name);

    std::unique_ptr<office::OfficeHost> m_host;
    std::unique_ptr<office::SpreadsheetApp> m_spreadsheet;
    std::unique_ptr<office::WordProcessorApp> m_word;
    ScriptedDialogs m_dialogs;
    SharedRegex m_regex;
    QTemporaryDir m_appFolder;
    QTemporaryDir m_store;
    // Per group ("face|vertical"), the twelve boxes' ink, sizes first, then alignments.
    QHash<QString, QList<Measured>> m_groups;
    int m_merges = 0;
    // The largest difference found per face and orientation, for the summary.
    QMap<QString, double> m_worst;
    // The largest em box difference per face and size, for the summary.
    QMap<QString, double> m_emBoxWorst;
    // The boxes of several lines, one per face.
    std::optional<QList<Measured>> m_severalLines;
};

void DesignerVersusPageTest::initTestCase() {
    QVERIFY(m_appFolder.isValid() && m_store.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
    m_host = office::createLibreOfficeHost();
    m_spreadsheet = m_host->CreateSpreadsheetApp();
    m_word = m_host->CreateWordProcessorApp();
    auto workbook = m_spreadsheet->WorkbooksAdd();
    workbook->AddWorksheet(QStringLiteral("打印"))
        ->SetValues(
            1, 1, {{QStringLiteral("姓名"), QStringLiteral("编号")}, {ChineseValue, WesternValue}});
    workbook->SaveAs(m_appFolder.filePath(QStringLiteral("套打数据.xls")));
    workbook->Close(false);
    QImage white(297, 210, QImage::Format_RGB32);
    white.fill(Qt::white);
    QVERIFY(white.save(m_appFolder.filePath(QStringLiteral("white.bmp")), "BMP"));
}

void DesignerVersusPageTest::cleanupTestCase() {
    // The worst difference per face, for the record.
    for (auto it = m_worst.cbegin(); it != m_worst.cend(); ++it)
        qInfo("worst %s: %.2f mm", qPrintable(it.key()), it.value());
    for (auto it = m_emBoxWorst.cbegin(); it != m_emBoxWorst.cend(); ++it)
        qInfo("em box worst %s: %.2f mm", qPrintable(it.key()), it.value());
    m_word.reset();
    m_spreadsheet.reset();
    m_host.reset();
}

InkImage DesignerVersusPageTest::mergedPage(const QString& name) {
    const QString templatePath = templateDocumentPath(m_appFolder.path());
    auto mainDocument = m_word->DocumentsAdd(templatePath);
    ConvertPlaceholders(*mainDocument, {QStringLiteral("姓名"), QStringLiteral("编号")});
    office::MailMerge& merge = mainDocument->Merge();
    merge.OpenDataSource(m_appFolder.filePath(QStringLiteral("套打数据.xls")),
                         QStringLiteral("SELECT * FROM `打印$`"));
    auto merged = merge.Execute(1, 1);
    const QString output = m_appFolder.filePath(name + QStringLiteral(".doc"));
    merged->SaveAs(output);
    merged->Close(false);
    mainDocument->Close(false);
    // The saved document as it prints.
    auto saved = m_word->DocumentsOpen(output);
    const QString pdf = output + QStringLiteral(".pdf");
    saved->ExportPdf(pdf);
    saved->Close(false);
    return InkImage::fromPdf(pdf, 1, PixelsPerMillimetre);
}

void DesignerVersusPageTest::measureGroup(const QString& face, bool vertical) {
    const QString key = face + (vertical ? QStringLiteral("|vertical") : QStringLiteral("|"));
    m_groups.insert(key, {});
    QList<QRectF> areas;
    for (int size = 0; size < Sizes.size(); ++size)
        for (int alignment = 0; alignment < 3; ++alignment)
            areas << searchArea(boxOnPage(size, alignment, vertical), vertical);
    m_groups.insert(key, measureDesign(groupDesign(face, vertical), areas));
}

QList<Measured> DesignerVersusPageTest::measureDesign(const TemplateDesign& design,
                                                      const QList<QRectF>& areas) {
    if (SettingsFile::write(m_appFolder.filePath(QStringLiteral("options.txt")), design))
        return {};
    m_dialogs = ScriptedDialogs();
    DesignerWindow window(context());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    window.view()->setZoom(Zoom);
    if (window.surface()->zoom().factor() != Zoom)
        return {};

    // The template as Apply builds it: a new document, not in front of an existing one.
    m_dialogs.yesNoAnswers.enqueue(Dialogs::Answer::No);
    QTest::mouseClick(window.panel()->applyButton, Qt::LeftButton);
    if (m_dialogs.messages() != QStringList{TemplateBuilder::builtMessage(m_appFolder.path())})
        return {};
    const InkImage page = mergedPage(QStringLiteral("merged-%1").arg(++m_merges));
    if (page.isNull())
        return {};

    // The record preview: nothing marked, so every value is drawn in black.
    QTest::mouseClick(window.previewCheck, Qt::LeftButton);
    if (m_dialogs.messages().size() != 1 || !window.preview()->isActive())
        return {};
    for (const PreviewOverlay::Item& item : window.preview()->overlay()->items())
        if (item.value.tooWide || !item.value.unknownPlaceholders.isEmpty())
            return {};
    const QPointF origin = window.surface()->twipsToScreen(QPointF(2040, 120));
    const InkImage designer(window.surface()->grab().toImage(), PixelsPerMillimetre, origin);
    QTest::mouseClick(window.previewCheck, Qt::LeftButton);

    QList<Measured> measured;
    for (const QRectF& area : areas)
        measured << Measured{page.inkWithin(area), designer.inkWithin(area)};
    return measured;
}

const QList<Measured>& DesignerVersusPageTest::group(const QString& face, bool vertical) {
    const QString key = face + (vertical ? QStringLiteral("|vertical") : QStringLiteral("|"));
    if (!m_groups.contains(key))
        measureGroup(face, vertical);
    return m_groups[key];
}

void DesignerVersusPageTest::valueInkAgrees_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("vertical");
    for (bool vertical : {false, true})
        for (const QString& face : DesignFontNames())
            for (int size = 0; size < Sizes.size(); ++size)
                for (int alignment = 0; alignment < 3; ++alignment)
                    QTest::addRow("%s %s %s %s", qPrintable(face), qPrintable(Sizes[size].first),
                                  qPrintable(AlignmentNames[alignment]),
                                  vertical ? "竖排" : "horizontal")
                        << face << size << alignment << vertical;
}

void DesignerVersusPageTest::valueInkAgrees() {
    QFETCH(QString, face);
    QFETCH(int, size);
    QFETCH(int, alignment);
    QFETCH(bool, vertical);
    const QList<Measured>& measured = group(face, vertical);
    QCOMPARE(measured.size(), Sizes.size() * 3);
    const Measured& m = measured.at(size * 3 + alignment);
    const QString both =
        QStringLiteral("page %1, designer %2").arg(rectText(m.page), rectText(m.designer));
    QVERIFY2(m.page && m.designer, qPrintable(both));
    const double difference = std::max({std::abs(m.page->left() - m.designer->left()),
                                        std::abs(m.page->right() - m.designer->right()),
                                        std::abs(m.page->top() - m.designer->top()),
                                        std::abs(m.page->bottom() - m.designer->bottom())});
    const QString summary =
        face + (vertical ? QStringLiteral(" 竖排") : QStringLiteral(" horizontal"));
    m_worst[summary] = std::max(m_worst.value(summary), difference);
    QVERIFY2(difference <= Tolerance, qPrintable(both));
}

void DesignerVersusPageTest::emBoxStandsWhereTheNamedFacePutsIt_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("size");
    for (const QString& face : DesignFontNames())
        for (int size = 0; size < Sizes.size(); ++size)
            QTest::addRow("%s %s", qPrintable(face), qPrintable(Sizes[size].first)) << face << size;
}

// A value's em box (the stand-in face's typographic ascender above the baseline) stands where
// the named Windows face's em box lies in a single-spaced Word line: for the GB faces, at the
// line's (the box's) top. The em box is found from the printed ink: the ink's top lies as far
// below the em box's top as the value's tallest glyph reaches below the stand-in's ascender.
void DesignerVersusPageTest::emBoxStandsWhereTheNamedFacePutsIt() {
    QFETCH(QString, face);
    QFETCH(int, size);
    const std::optional<merge::LineHeights::NamedFace> named = merge::LineHeights::namedFace(face);
    QVERIFY(named);
    const QList<Measured>& measured = group(face, false);
    QCOMPARE(measured.size(), Sizes.size() * 3);
    const double em = Sizes[size].second * 25.4 / 72;
    const double inkAscent = inkAscentEms(face, isWestern(face) ? WesternValue : ChineseValue);
    const double expected = named->lineAscent - named->emAscent;
    for (int alignment = 0; alignment < 3; ++alignment) {
        const std::optional<QRectF>& page = measured.at(size * 3 + alignment).page;
        QVERIFY(page);
        const double boxTop = boxOnPage(size, alignment, false).top();
        const double emTop = page->top() - (named->standInEmAscent - inkAscent) * em - boxTop;
        const double difference = emTop - expected * em;
        m_emBoxWorst[face + QLatin1Char(' ') + Sizes[size].first] = std::max(
            m_emBoxWorst.value(face + QLatin1Char(' ') + Sizes[size].first), std::abs(difference));
        QVERIFY2(std::abs(difference) <= Tolerance,
                 qPrintable(QStringLiteral("em box top %1 mm below the box top, the named face "
                                           "puts it %2 mm below")
                                .arg(emTop, 0, 'f', 2)
                                .arg(expected * em, 0, 'f', 2)));
        if (alignment == 0)
            qInfo("em box %s %s: %.2f mm below the box top (named face: %.2f mm)", qPrintable(face),
                  qPrintable(Sizes[size].first), emTop, expected * em);
    }
}

void DesignerVersusPageTest::textOfSeveralLinesAgrees_data() {
    QTest::addColumn<int>("face");
    const QStringList faces = DesignFontNames();
    for (int face = 0; face < faces.size(); ++face)
        QTest::newRow(qPrintable(faces[face])) << face;
}

// A box's own text of two lines, one of them wrapped at the box's width, in each face at 四号:
// the lines follow one another where the designer draws them.
void DesignerVersusPageTest::textOfSeveralLinesAgrees() {
    QFETCH(int, face);
    const QStringList faces = DesignFontNames();
    const auto place = [](int face) {
        return QRectF(15 + 95.0 * (face % 3), 20 + 60.0 * (face / 3), 32, 40);
    };
    if (!m_severalLines) {
        TemplateDesign design = groupDesign(faces.first(), false);
        for (int slot = 0; slot < faces.size(); ++slot) {
            FieldBox& box = design.boxes[size_t(slot)];
            const QRectF at = place(slot);
            box.left = float(2040 + at.left() * TwipsPerPageMillimetre);
            box.top = float(120 + at.top() * TwipsPerPageMillimetre);
            box.width = float(at.width() * TwipsPerPageMillimetre);
            box.height = float(at.height() * TwipsPerPageMillimetre);
            box.text = isWestern(faces[slot]) ? QStringLiteral("AB 2024\n12345 67890 1234")
                                              : QStringLiteral("欧阳娜娜\n毕业证书编号第二行");
            box.fontName = faces[slot];
            box.fontSize = FontPoints::fromDouble(14);
            box.alignment = TextAlignment::Left;
            box.visible = true;
        }
        for (size_t rest = size_t(faces.size()); rest < design.boxes.size(); ++rest)
            design.boxes[rest].visible = false;
        design.boxCount = QString::number(faces.size());
        QList<QRectF> areas;
        for (int slot = 0; slot < faces.size(); ++slot)
            areas << place(slot).adjusted(-5, -5, 5, 5);
        m_severalLines = measureDesign(design, areas);
    }
    QCOMPARE(m_severalLines->size(), faces.size());
    const Measured& m = m_severalLines->at(face);
    const QString both =
        QStringLiteral("page %1, designer %2").arg(rectText(m.page), rectText(m.designer));
    QVERIFY2(m.page && m.designer, qPrintable(both));
    // Three lines: the second was wrapped.
    QVERIFY2(m.page->height() > 2.4 * 14 * 25.4 / 72, qPrintable(both));
    const double difference = std::max({std::abs(m.page->left() - m.designer->left()),
                                        std::abs(m.page->right() - m.designer->right()),
                                        std::abs(m.page->top() - m.designer->top()),
                                        std::abs(m.page->bottom() - m.designer->bottom())});
    QVERIFY2(difference <= Tolerance, qPrintable(both));
}

QTEST_MAIN(DesignerVersusPageTest)
#include "tst_designer_versus_page.moc"
