#include "InkImage.h"
#include "MergeFixtures.h"
#include "MergeOffice.h"
#include "PdfMeasure.h"
#include "TestFiles.h"
#include "base/PendingFailure.h"
#include "base/ScriptedDialogs.h"
#include "builder/TemplateBuilder.h"
#include "design/SettingsFile.h"
#include "design/TemplateDesign.h"
#include "generate/MergeStage.h"
#include "generate/WorkbookHandover.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// A template as a clerk makes one: Apply builds 套打模板.doc, the clerk opens it in the word
// processor, types a paragraph after the boxes and saves it as Word 97-2003. Every merged page
// prints the typed words where they stand on the template page, and no ink the template does
// not have (no outline of the frame that carries the words).
namespace {

const QStringList Names{QStringLiteral("张三"), QStringLiteral("欧阳娜娜")};
const QString Typed = QStringLiteral("本证书由学校统一印制涂改无效");
constexpr double PixelsPerMillimetre = 4;

// The design: the certificate page and one box holding 《姓名》.
TemplateDesign design() {
    TemplateDesign design = TemplateDesign::initial();
    FieldBox& box = design.boxes[0];
    box.left = 2040 + 80 * 56.7f;
    box.top = 120 + 60 * 56.7f;
    box.width = 60 * 56.7f;
    box.height = 12 * 56.7f;
    box.text = QStringLiteral("《姓名》");
    box.fontName = QStringLiteral("宋体");
    box.fontSize = FontPoints::fromDouble(16);
    box.visible = true;
    design.boxCount = QStringLiteral("1");
    return design;
}

// Where the box lies on the page (millimetres), with a margin for its value's ink.
const QRectF ValueArea(80 - 3, 60 - 3, 60 + 6, 12 + 6);

// Ink of `page` that lies farther than `reach` millimetres from any ink of `own` and outside
// `exempt`: the number of such pixels.
int strayPixels(const InkImage& page, const InkImage& own, const QRectF& exempt, double reach) {
    const QImage& a = page.image();
    const QImage& b = own.image();
    const int r = int(std::ceil(reach * PixelsPerMillimetre));
    QImage near(b.size(), QImage::Format_Grayscale8);
    near.fill(0);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (qGray(b.pixel(x, y)) < 128)
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx)
                        if (near.valid(x + dx, y + dy))
                            near.scanLine(y + dy)[x + dx] = 1;
    int stray = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QPointF mm(x / PixelsPerMillimetre, y / PixelsPerMillimetre);
            if (qGray(a.pixel(x, y)) < 128 && !exempt.contains(mm) &&
                !(near.valid(x, y) && near.scanLine(y)[x]))
                ++stray;
        }
    return stray;
}

} // namespace

class EditedTemplateTest : public QObject {
    Q_OBJECT

    MergeOffice m_office;
    int m_runs = 0;

private slots:
    void initTestCase() {
        QVERIFY(m_office.isValid());
        office::CellBlock rows{{QStringLiteral("姓名")}};
        for (const QString& name : Names)
            rows << QList<office::CellValue>{name};
        m_office.start(office::createLibreOfficeHost(), rows);
    }

    void cleanupTestCase() { m_office.stop(); }

    void typedWordsPrintAndNothingElse_data() {
        QTest::addColumn<bool>("inTheirParagraph");
        QTest::newRow("a paragraph of its own") << false;
        // The word processor keeps what is typed at the end of the document in the paragraph
        // that anchors the boxes, after them.
        QTest::newRow("in the paragraph of the boxes") << true;
    }

    void typedWordsPrintAndNothingElse() {
        QFETCH(bool, inTheirParagraph);
        // Apply.
        const QString appFolder = m_office.path(QStringLiteral("app"));
        QVERIFY(QDir().mkpath(appFolder));
        const TemplateDesign designed = design();
        ScriptedDialogs dialogs;
        dialogs.yesNoAnswers.enqueue(Dialogs::Answer::No);
        TemplateBuilder builder(dialogs, m_office.host(), appFolder);
        ApplyHooks hooks;
        hooks.inputCheckPass = [] { return true; };
        hooks.saveDesign = [&] {
            return !SettingsFile::write(QDir(appFolder).filePath(QStringLiteral("options.txt")),
                                        designed)
                        .has_value();
        };
        hooks.savedDesign = [&] { return designed; };
        QCOMPARE(builder.apply(hooks), TemplateBuilder::Outcome::Built);

        // The clerk's edit: the built template opened, a paragraph typed at its end.
        const QString flat = m_office.path(QStringLiteral("opened.fodt"));
        {
            auto opened = m_office.word().DocumentsOpen(templateDocumentPath(appFolder));
            opened->SaveAs(flat);
            opened->Close(false);
        }
        QByteArray xml = readTestFile(flat);
        const qsizetype end = xml.lastIndexOf("</office:text>");
        QVERIFY(end > 0);
        if (inTheirParagraph) {
            const qsizetype last = xml.lastIndexOf("</text:p>", end);
            QVERIFY(last > 0);
            xml.insert(last, Typed.toUtf8());
        } else {
            xml.insert(end, "<text:p>" + Typed.toUtf8() + "</text:p>");
        }
        const QString edited = m_office.wordTemplate(xml);
        QVERIFY(!edited.isEmpty());

        // The template page as the office prints it.
        const QString ownPdf = MergeFixtures::exportedPdf(m_office.word(), edited);
        const PdfText own = PdfText::read(ownPdf, 1);
        QCOMPARE(own.pages.size(), 1);
        const std::optional<PdfWord> typedOnTemplate = own.pages[0].line(Typed);
        QVERIFY2(typedOnTemplate, qPrintable(own.pages[0].allText().join(u' ')));
        const InkImage ownInk = InkImage::fromPdf(ownPdf, 1, PixelsPerMillimetre);
        QVERIFY(!ownInk.isNull());

        // Merged as a run merges: the document saved as Word, then opened and printed.
        const QString output = m_office.path(QStringLiteral("output%1").arg(++m_runs));
        QVERIFY(QDir().mkpath(output));
        WorkbookHandover handover;
        handover.mergeFieldNames = {QStringLiteral("姓名")};
        handover.lastRow = int(Names.size()) + 1;
        PendingFailure failure;
        MergeToDocuments(handover, &m_office.word(), edited, m_office.workbook(), output, failure);
        QVERIFY2(
            failure.isEmpty(),
            qPrintable(QStringLiteral("%1-%2").arg(failure.number()).arg(failure.description())));
        const QString pdf = MergeFixtures::exportedPdf(
            m_office.word(), QDir(output).filePath(QStringLiteral("套打文档(OK).doc")));
        const PdfText pages = PdfText::read(pdf);
        QCOMPARE(pages.pages.size(), int(Names.size()));
        for (int k = 0; k < Names.size(); ++k) {
            const PdfPage& page = pages.pages[k];
            QVERIFY2(page.line(Names[k]), qPrintable(page.allText().join(u' ')));
            const std::optional<PdfWord> typed = page.line(Typed);
            QVERIFY2(typed, qPrintable(page.allText().join(u' ')));
            // Where it stands on the template page (within 0.5 mm).
            QVERIFY2(std::abs(typed->xMin - typedOnTemplate->xMin) < 1.5 &&
                         std::abs(typed->yMin - typedOnTemplate->yMin) < 1.5,
                     qPrintable(QStringLiteral("%1,%2 against %3,%4")
                                    .arg(typed->xMin)
                                    .arg(typed->yMin)
                                    .arg(typedOnTemplate->xMin)
                                    .arg(typedOnTemplate->yMin)));
            const InkImage ink = InkImage::fromPdf(pdf, k + 1, PixelsPerMillimetre);
            QVERIFY(!ink.isNull());
            const int stray = strayPixels(ink, ownInk, ValueArea, 0.5);
            QVERIFY2(stray == 0, qPrintable(QStringLiteral("%1 pixels of ink the template does "
                                                           "not have")
                                                .arg(stray)));
        }
    }
};

QTEST_MAIN(EditedTemplateTest)
#include "tst_edited_template.moc"
