#include "MergeFixtures.h"
#include "PdfMeasure.h"
#include "TestFiles.h"
#include "generate/MergeStage.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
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

// A one-page template of 235 x 164 mm whose body is `body`.
QByteArray templateFlatOdt(const QByteArray& body) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:xlink="http://www.w3.org/1999/xlink"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:styles><style:style style:name="Frame" style:family="graphic"/></office:styles>
<office:automatic-styles>
<style:style style:name="P1" style:family="paragraph"><style:text-properties fo:font-size="14pt"
 style:font-size-asian="14pt"/></style:style>
<style:style style:name="fr1" style:family="graphic" style:parent-style-name="Frame">
<style:graphic-properties fo:border="none" fo:padding="0pt" style:wrap="run-through"
 style:run-through="foreground" style:vertical-pos="from-top" style:vertical-rel="page"
 style:horizontal-pos="from-left" style:horizontal-rel="page" draw:fill="none"/></style:style>
<style:style style:name="fr2" style:family="graphic" style:parent-style-name="Frame">
<style:graphic-properties fo:border="none" fo:padding="0pt" style:vertical-pos="top"
 style:vertical-rel="baseline"/></style:style>
<style:style style:name="T1" style:family="table"><style:table-properties style:width="250pt"
 table:align="left"/></style:style>
<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="235mm"
 fo:page-height="164mm" style:print-orientation="landscape" fo:margin-top="10mm"
 fo:margin-bottom="10mm" fo:margin-left="10mm" fo:margin-right="10mm"/></style:page-layout>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Standard" style:page-layout-name="pm1"/>
</office:master-styles>
<office:body><office:text>
)" + body +
           R"(
</office:text></office:body></office:document>
)";
}

QByteArray paragraph(const QByteArray& content) {
    return "<text:p text:style-name=\"P1\">" + content + "</text:p>\n";
}

} // namespace

class TemplateContentTest : public QObject {
    Q_OBJECT

    std::unique_ptr<office::OfficeHost> m_host;
    std::unique_ptr<office::SpreadsheetApp> m_spreadsheet;
    std::unique_ptr<office::WordProcessorApp> m_word;
    QTemporaryDir m_folder;
    QString m_workbook;
    int m_templates = 0;

    QString path(const QString& name) const { return m_folder.filePath(name); }

    QString pdfOf(const QString& documentPath) {
        return MergeFixtures::exportedPdf(*m_word, documentPath);
    }

    // Merges every record into the template; the PDF the merged document exports, and the PDF
    // of the Word file it is saved as.
    QStringList merged(const QString& templatePath, int* pageCount) {
        auto mainDocument = m_word->DocumentsAdd(templatePath);
        ConvertPlaceholders(*mainDocument, {QStringLiteral("姓名"), QStringLiteral("编号")});
        office::MailMerge& merge = mainDocument->Merge();
        merge.OpenDataSource(m_workbook, QStringLiteral("SELECT * FROM `打印$`"));
        auto result = merge.Execute(1, int(Names.size()));
        *pageCount = result->PageCount();
        const QString output = templatePath + QStringLiteral(".merged.doc");
        const QString direct = templatePath + QStringLiteral(".merged.pdf");
        result->ExportPdf(direct);
        result->SaveAs(output);
        result->Close(false);
        mainDocument->Close(false);
        return {direct, pdfOf(output)};
    }

private slots:
    void initTestCase() {
        QVERIFY(m_folder.isValid());
        m_host = office::createLibreOfficeHost();
        m_spreadsheet = m_host->CreateSpreadsheetApp();
        m_word = m_host->CreateWordProcessorApp();
        office::CellBlock rows{{QStringLiteral("姓名"), QStringLiteral("编号")}};
        for (int r = 0; r < Names.size(); ++r)
            rows << QList<office::CellValue>{Names[r], QStringLiteral("A00%1").arg(r + 1)};
        m_workbook = MergeFixtures::printWorkbook(*m_spreadsheet, m_folder.path(), rows);
    }

    void cleanupTestCase() {
        m_word.reset();
        m_spreadsheet.reset();
        m_host.reset();
    }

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
        const QString name = QStringLiteral("template%1").arg(++m_templates);
        const QString templatePath =
            MergeFixtures::savedAsWord(*m_word, m_folder.path(), name, templateFlatOdt(body));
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
