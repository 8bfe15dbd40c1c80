/*
 * Builds one small template per data row by putting a fixed frame holding the 《姓名》 placeholder
 * ahead of the row's body, which is a footnote, endnote, page number, date, author field or
 * contents table, and has the office turn that flat document into a Word template. Each row then
 * runs MergeToDocuments for the two names into its own output folder. It exports both the merged
 * document and the template to PDF and compares them. There must be one page per name, each
 * holding its name and the row's listed words, and, where the row asks for it, every digit-free
 * word the template's first page shows.
 */
#include "MergeFixtures.h"
#include "MergeOffice.h"
#include "PdfMeasure.h"
#include "base/PendingFailure.h"
#include "generate/MergeStage.h"
#include "generate/WorkbookHandover.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QDir>
#include <QRegularExpression>
#include <QTest>

// Templates with footnotes, endnotes and fields (page number, date, author, a table of contents),
// each saved by the office as a Word 97-2003 file as a clerk's word processor saves it, merge:
// every record's page carries the record's value and every word the template page shows, notes
// and fields included.
namespace {

// The two records merged, in order; the merged PDF must have exactly one page per entry, with page
// k carrying entry k.
const QStringList Names{QStringLiteral("张三"), QStringLiteral("欧阳娜娜")};

// Every row's body comes after this frame, so each template has the placeholder the merge fills;
// its text is the one word dropped from the template page's words before the comparison.
const QByteArray Box =
    "<text:p text:style-name=\"P1\"><draw:frame draw:style-name=\"fr1\" draw:name=\"Box1\" "
    "text:anchor-type=\"paragraph\" svg:x=\"320pt\" svg:y=\"300pt\" svg:width=\"150pt\" "
    "svg:height=\"24pt\" draw:z-index=\"0\"><draw:text-box><text:p text:style-name=\"P1\">"
    "《姓名》</text:p></draw:text-box></draw:frame></text:p>\n";

// Wraps a row's body into a flat ODT with two paragraph styles; the contents table reads outline
// level 1, so it gathers its entry from the heading style set to that level.
QByteArray flatTemplate(const QByteArray& body) {
    MergeFixtures::FlatTemplate parts;
    parts.styles = "<style:style style:name=\"Standard\" style:family=\"paragraph\"/>\n"
                   "<style:style style:name=\"Heading_20_1\" style:display-name=\"Heading 1\" "
                   "style:family=\"paragraph\" style:default-outline-level=\"1\"/>\n";
    parts.body = Box + body;
    return MergeFixtures::flatTemplateOdt(parts);
}

} // namespace

class NotesAndFieldsTest : public QObject {
    Q_OBJECT

    MergeOffice m_office;
    // Counts the data rows run so far, giving each row its own output folder (output1, output2,
    // ...) so that no row reads another row's merged document.
    int m_runs = 0;

private slots:
    // Fills the workbook with a header row naming the one field and one row per name, then starts
    // the office once for all data rows.
    void initTestCase() {
        QVERIFY(m_office.isValid());
        office::CellBlock rows{{QStringLiteral("姓名")}};
        for (const QString& name : Names)
            rows << QList<office::CellValue>{name};
        m_office.start(office::createLibreOfficeHost(), rows);
    }

    void cleanupTestCase() { m_office.stop(); }

    void templatesMerge_data() {
        QTest::addColumn<QByteArray>("body");
        // Words every merged page shows, besides the record's value.
        QTest::addColumn<QStringList>("shown");
        // Whether every word of the template page is on the merged pages.
        QTest::addColumn<bool>("wholePage");
        QTest::newRow("footnote")
            << QByteArray("<text:p>毕业证书正文<text:note text:id=\"ftn1\" "
                          "text:note-class=\"footnote\"><text:note-citation>1</text:note-citation>"
                          "<text:note-body><text:p>脚注说明文字</text:p></text:note-body>"
                          "</text:note>之后</text:p>\n")
            << QStringList{QStringLiteral("毕业证书正文"), QStringLiteral("脚注说明文字")} << true;
        QTest::newRow("endnote")
            << QByteArray("<text:p>毕业证书正文<text:note text:id=\"edn1\" "
                          "text:note-class=\"endnote\"><text:note-citation>i</text:note-citation>"
                          "<text:note-body><text:p>尾注说明文字</text:p></text:note-body>"
                          "</text:note>之后</text:p>\n")
            << QStringList{QStringLiteral("毕业证书正文"), QStringLiteral("尾注说明文字")} << true;
        // The page number differs on the two merged pages, so only the text in front of it is
        // listed; the digit-free whole-page check covers the rest.
        QTest::newRow("page number")
            << QByteArray("<text:p>本证第<text:page-number text:select-page=\"current\">1"
                          "</text:page-number>页</text:p>\n")
            << QStringList{QStringLiteral("本证第")} << true;
        QTest::newRow("date") << QByteArray(
                                     "<text:p>发证日期<text:date text:date-value=\"2026-07-01\" "
                                     "text:fixed=\"true\">2026-07-01</text:date></text:p>\n")
                              << QStringList{QStringLiteral("发证日期"), QStringLiteral("7月1日")}
                              << true;
        // The document made from the template starts with no author of its own: the field
        // shows none on the merged pages (the template file shows who wrote it).
        QTest::newRow("author")
            << QByteArray("<text:p>制表人<text:initial-creator text:fixed=\"true\">王老师"
                          "</text:initial-creator></text:p>\n")
            << QStringList{QStringLiteral("制表人")} << false;
        QTest::newRow("table of contents")
            << QByteArray(
                   "<text:table-of-content text:name=\"目录1\"><text:table-of-content-source "
                   "text:outline-level=\"1\"><text:index-title-template>目录"
                   "</text:index-title-template></text:table-of-content-source><text:index-body>"
                   "<text:index-title text:name=\"目录1_Head\"><text:p>目录</text:p>"
                   "</text:index-title><text:p>一、毕业要求<text:tab/>1</text:p></text:index-body>"
                   "</text:table-of-content>\n"
                   "<text:h text:style-name=\"Heading_20_1\" text:outline-level=\"1\">一、毕业要求"
                   "</text:h>\n")
            << QStringList{QStringLiteral("目录"), QStringLiteral("一、毕业要求")} << true;
        // Both notes and a page number sit in one paragraph; the body text around them is left to
        // the whole-page check.
        QTest::newRow("all of them")
            << QByteArray("<text:p>正文<text:note text:id=\"ftn1\" text:note-class=\"footnote\">"
                          "<text:note-citation>1</text:note-citation><text:note-body><text:p>"
                          "脚注说明文字</text:p></text:note-body></text:note>第<text:page-number "
                          "text:select-page=\"current\">1</text:page-number>页<text:note "
                          "text:id=\"edn1\" text:note-class=\"endnote\"><text:note-citation>i"
                          "</text:note-citation><text:note-body><text:p>尾注说明文字</text:p>"
                          "</text:note-body></text:note></text:p>\n")
            << QStringList{QStringLiteral("脚注说明文字"), QStringLiteral("尾注说明文字")} << true;
    }

    void templatesMerge() {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, shown);
        QFETCH(bool, wholePage);
        const QString templatePath = m_office.wordTemplate(flatTemplate(body));
        QVERIFY(!templatePath.isEmpty());
        // Merged as a run merges: the document saved as Word, then opened and printed.
        const QString output = m_office.path(QStringLiteral("output%1").arg(++m_runs));
        QVERIFY(QDir().mkpath(output));
        WorkbookHandover handover;
        handover.mergeFieldNames = {QStringLiteral("姓名")};
        // Worked: the header sits in row 1 and the two names in rows 2 and 3, so the last row is 2
        // + 1 = 3.
        handover.lastRow = int(Names.size()) + 1;
        PendingFailure failure;
        MergeToDocuments(handover, &m_office.word(), templatePath, m_office.workbook(), output,
                         failure);
        // On failure, the message reads the failure's number, a dash, then its description.
        QVERIFY2(
            failure.isEmpty(),
            qPrintable(QStringLiteral("%1-%2").arg(failure.number()).arg(failure.description())));
        // Exports the document the merge wrote under the output folder; the template is exported
        // below by the same call, so both are read the same way.
        const QString pdf = MergeFixtures::exportedPdf(
            m_office.word(), QDir(output).filePath(QStringLiteral("套打文档(OK).doc")));
        // What the template page shows, its numbers aside (a page number counts the pages).
        const auto withoutDigits = [](QString text) {
            static const QRegularExpression digits(QStringLiteral("[0-9]"));
            return text.remove(digits);
        };
        const PdfText own =
            PdfText::read(MergeFixtures::exportedPdf(m_office.word(), templatePath));
        QVERIFY(!own.pages.isEmpty());
        QStringList ownWords;
        // Only the template's first page is taken, and its placeholder word is skipped because
        // merged pages show the name in its place.
        for (const QString& word : own.pages[0].allText())
            if (word != QStringLiteral("《姓名》"))
                ownWords << withoutDigits(word);
        const PdfText pages = PdfText::read(pdf);
        // Exactly one page per name: a note or a contents table that pushes a record onto a second
        // page fails here.
        QCOMPARE(pages.pages.size(), int(Names.size()));
        for (int k = 0; k < Names.size(); ++k) {
            // The page's words are joined without separators, so a word still matches when the
            // merged page splits it into pieces.
            const QString all = pages.pages[k].allText().join(QString());
            QVERIFY2(all.contains(Names[k]), qPrintable(all));
            for (const QString& words : shown)
                QVERIFY2(all.contains(words), qPrintable(words + QStringLiteral(": ") + all));
            const QString merged = withoutDigits(all);
            // With wholePage false the loop runs over an empty list, so the author row checks only
            // its listed words.
            for (const QString& word : wholePage ? ownWords : QStringList())
                QVERIFY2(merged.contains(word), qPrintable(word + QStringLiteral(": ") + all));
        }
    }
};

QTEST_MAIN(NotesAndFieldsTest)
#include "tst_notes_and_fields.moc"
