#include "MergeFixtures.h"
#include "MergeOffice.h"
#include "PdfMeasure.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <cmath>

// What a clerk types into a template in a word processor (text before, between or after the
// paragraph that holds the boxes, a table, a picture) prints on every merged page as it prints
// on the template: found as ink on the office's PDF rendered to pixels, not only as text in
// the file.
namespace {

constexpr double PointsPerMillimetre = 72.0 / 25.4;
constexpr double Tolerance = 0.3 * PointsPerMillimetre;

const QStringList Names{QStringLiteral("张三"), QStringLiteral("欧阳娜娜")};

// The part of the page that holds the template's own content; the boxes stand right of it.
const QRectF ContentArea(0, 0, 300, 465);
const QRectF NameBoxArea(315, 295, 160, 34);

// A box as a Word file brings it back: a frame anchored to its paragraph, placed on the page.
QByteArray boxFrame(const char* name, int top, const char* text) {
    return QByteArray("<draw:frame draw:style-name=\"fr1\" draw:name=\"") + name +
           "\" text:anchor-type=\"paragraph\" svg:x=\"320pt\" svg:y=\"" + QByteArray::number(top) +
           "pt\" svg:width=\"150pt\" svg:height=\"24pt\" draw:z-index=\"0\"><draw:text-box>"
           "<text:p text:style-name=\"P1\">" +
           text + "</text:p></draw:text-box></draw:frame>";
}

// A black square picture, 40 points wide, standing in the line of text.
QByteArray inlinePicture() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "<draw:frame draw:style-name=\"fr2\" draw:name=\"Picture1\" text:anchor-type=\"as-char\""
           " svg:width=\"40pt\" svg:height=\"40pt\" draw:z-index=\"1\"><draw:image>"
           "<office:binary-data>" +
           png.toBase64() + "</office:binary-data></draw:image></draw:frame>";
}

// A one-page template whose body is `body`, with the styles of the inline picture (fr2) and of
// the table (T1) its rows may hold.
QByteArray templateFlatOdt(const QByteArray& body) {
    MergeFixtures::FlatTemplate parts;
    parts.automaticStyles =
        R"(<style:style style:name="fr2" style:family="graphic" style:parent-style-name="Frame">
<style:graphic-properties fo:border="none" fo:padding="0pt" style:vertical-pos="top"
 style:vertical-rel="baseline"/></style:style>
<style:style style:name="T1" style:family="table"><style:table-properties style:width="250pt"
 table:align="left"/></style:style>
)";
    parts.body = body;
    return MergeFixtures::flatTemplateOdt(parts);
}

QByteArray paragraph(const QByteArray& content) {
    return "<text:p text:style-name=\"P1\">" + content + "</text:p>\n";
}

} // namespace

class TemplateContentTest : public QObject {
    Q_OBJECT

    MergeOffice m_office;

    QString pdfOf(const QString& documentPath) {
        return MergeFixtures::exportedPdf(m_office.word(), documentPath);
    }

    // Merges every record into the template; the PDF the merged document exports, and the PDF
    // of the Word file it is saved as.
    QStringList merged(const QString& templatePath, int* pageCount) {
        const MergeFixtures::MergedRecords merged = MergeFixtures::mergedRecords(
            m_office.word(), m_office.workbook(), templatePath,
            {.fieldNames = {QStringLiteral("姓名"), QStringLiteral("编号")},
             .lastRecord = int(Names.size()),
             .exportBeforeSaving = true});
        *pageCount = merged.pageCount;
        return {merged.pdfBeforeSaving, merged.pdf};
    }

private slots:
    void initTestCase() {
        QVERIFY(m_office.isValid());
        office::CellBlock rows{{QStringLiteral("姓名"), QStringLiteral("编号")}};
        for (int r = 0; r < Names.size(); ++r)
            rows << QList<office::CellValue>{Names[r], QStringLiteral("A00%1").arg(r + 1)};
        m_office.start(office::createLibreOfficeHost(), rows);
    }

    void cleanupTestCase() { m_office.stop(); }

    void contentPrintsWhereTheTemplateHasIt_data() {
        QTest::addColumn<QByteArray>("body");
        const QByteArray nameBox = boxFrame("Box1", 300, "《姓名》");
        QTest::newRow("text before the boxes' paragraph")
            << paragraph("正文在前：兹证明") + paragraph(nameBox);
        QTest::newRow("text between two boxes' paragraphs")
            << paragraph(boxFrame("Box2", 100, "《编号》")) + paragraph("正文在中：学习期满") +
                   paragraph(nameBox);
        QTest::newRow("text after the boxes' paragraph") << paragraph(nameBox) +
                                                                paragraph("正文在后：特发此证") +
                                                                paragraph("第二段正文，共两行");
        QTest::newRow("text after overlapping boxes")
            << paragraph(nameBox + boxFrame("Box2", 310, "《编号》")) +
                   paragraph("正文在后：特发此证");
        QTest::newRow("table after the boxes' paragraph")
            << paragraph(nameBox) +
                   "<table:table table:name=\"Table1\" table:style-name=\"T1\">"
                   "<table:table-column table:number-columns-repeated=\"2\"/><table:table-row>"
                   "<table:table-cell><text:p text:style-name=\"P1\">表格甲</text:p>"
                   "</table:table-cell><table:table-cell><text:p text:style-name=\"P1\">表格乙"
                   "</text:p></table:table-cell></table:table-row><table:table-row>"
                   "<table:table-cell><text:p text:style-name=\"P1\">表格丙</text:p>"
                   "</table:table-cell><table:table-cell><text:p text:style-name=\"P1\">表格丁"
                   "</text:p></table:table-cell></table:table-row></table:table>\n";
        QTest::newRow("picture after the boxes' paragraph")
            << paragraph(nameBox) + paragraph("图片：" + inlinePicture());
    }

    // Every merged page shows the template's content with the ink where the template shows it,
    // and the record's value in its box.
    void contentPrintsWhereTheTemplateHasIt() {
        QFETCH(QByteArray, body);
        const QString templatePath = m_office.wordTemplate(templateFlatOdt(body));
        QVERIFY(!templatePath.isEmpty());
        const QString templatePdf = pdfOf(templatePath);
        const PageInk templatePage = PageInk::render(templatePdf, 1);
        QVERIFY(!templatePage.isNull());
        const auto expected = templatePage.inkWithin(ContentArea);
        QVERIFY(expected);
        // Words, not a rule: the content is more than a line's thickness tall.
        QVERIFY2(expected->height() > 10, qPrintable(QString::number(expected->height())));

        int pages = 0;
        const QStringList pdfs = merged(templatePath, &pages);
        QCOMPARE(pages, int(Names.size()));
        for (const QString& pdf : pdfs) {
            for (int k = 1; k <= Names.size(); ++k) {
                const PageInk page = PageInk::render(pdf, k);
                QVERIFY(!page.isNull());
                const auto shown = page.inkWithin(ContentArea);
                QVERIFY2(shown, qPrintable(QStringLiteral("%1 page %2: no ink").arg(pdf).arg(k)));
                const auto differs = [&](double a, double b) {
                    return std::abs(a - b) > Tolerance;
                };
                QVERIFY2(
                    !differs(shown->left(), expected->left()) &&
                        !differs(shown->top(), expected->top()) &&
                        !differs(shown->right(), expected->right()) &&
                        !differs(shown->bottom(), expected->bottom()),
                    qPrintable(QStringLiteral("%10 page %1: ink %2,%3-%4,%5 where the template "
                                              "has %6,%7-%8,%9")
                                   .arg(k)
                                   .arg(shown->left())
                                   .arg(shown->top())
                                   .arg(shown->right())
                                   .arg(shown->bottom())
                                   .arg(expected->left())
                                   .arg(expected->top())
                                   .arg(expected->right())
                                   .arg(expected->bottom())
                                   .arg(pdf)));
                QVERIFY2(page.inkWithin(NameBoxArea),
                         qPrintable(QStringLiteral("page %1: no value in the box").arg(k)));
            }
            const PdfText text = PdfText::read(pdf);
            QCOMPARE(text.pages.size(), int(Names.size()));
            for (int k = 0; k < Names.size(); ++k)
                QVERIFY(text.pages[k].line(Names[k]));
        }
    }
};

QTEST_GUILESS_MAIN(TemplateContentTest)
#include "tst_template_content.moc"
