#include "MergeFixtures.h"
#include "MergeOffice.h"
#include "PdfMeasure.h"
#include "TestFiles.h"
#include "WordSixDocument.h"
#include "base/Failure.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/ImportFilter.h"
#include "office/libreoffice/LibreOfficeHost.h"
#include "office/libreoffice/WordFileHeader.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cmath>
#include <optional>

// Templates as Word files come from the world: several page styles, unusual paragraph styles,
// a table with merged cells before the boxes, a first paragraph that does not show. Each is
// written as a Word 97-2003 file by the office and merged, and so are Word 6.0 and Word 95
// templates as those Words wrote them. Word's file header tells Word 6 and
// Word 95 files from Word 97 ones, and a password-protected file from an open one.
namespace {

const QStringList Names{QStringLiteral("张三"), QStringLiteral("欧阳娜娜")};

QByteArray boxParagraph(const char* style = "P1") {
    return QByteArray("<text:p text:style-name=\"") + style +
           "\"><draw:frame draw:style-name=\"fr1\" draw:name=\"Box1\" "
           "text:anchor-type=\"paragraph\" svg:x=\"320pt\" svg:y=\"300pt\" svg:width=\"150pt\" "
           "svg:height=\"24pt\" draw:z-index=\"0\"><draw:text-box><text:p text:style-name=\"P1\">"
           "《姓名》</text:p></draw:text-box></draw:frame></text:p>\n";
}

// A one-page template with a paragraph style "Standard" and room for a header and a footer.
// `styles` go into the common styles, `automatic` into the automatic ones, `masters` are master
// pages besides "Standard".
QByteArray templateFlatOdt(const QByteArray& body, const QByteArray& styles = {},
                           const QByteArray& automatic = {}, const QByteArray& masters = {}) {
    MergeFixtures::FlatTemplate parts;
    parts.styles = "<style:style style:name=\"Standard\" style:family=\"paragraph\"/>\n" + styles;
    parts.automaticStyles = automatic;
    parts.pageLayoutStyles =
        R"(<style:header-style><style:header-footer-properties fo:min-height="0mm"
 fo:margin-bottom="2mm"/></style:header-style>
<style:footer-style><style:header-footer-properties fo:min-height="0mm"
 fo:margin-top="2mm"/></style:footer-style>)";
    parts.masterPages = masters;
    parts.body = body;
    return MergeFixtures::flatTemplateOdt(parts);
}

// Where Word's file header starts in a compound file the office wrote: the "WordDocument"
// stream begins at a (mini) sector boundary with Word's identifier and a Word 97 or later format
// number (the office writes 0x0101, that of Word 2002).
qsizetype wordHeaderOffset(const QByteArray& file) {
    for (qsizetype at = 512; at + 12 <= file.size(); at += 64)
        if (file.mid(at, 2) == QByteArray::fromHex("eca5") &&
            (std::uint8_t(file[at + 2]) | std::uint8_t(file[at + 3]) << 8) >= 0xC1)
            return at;
    return -1;
}

} // namespace

class WordTemplatesTest : public QObject {
    Q_OBJECT

    MergeOffice m_office;

    // A genuine Word 6.0 or Word 95 template, saved as the clerk's 套打模板.doc in a folder of
    // its own.
    QString oldWordTemplate(std::uint16_t formatNumber, const QString& fixedText) {
        WordSixDocument document;
        document.formatNumber = formatNumber;
        document.paragraphs = {QStringLiteral("毕业证书"), fixedText};
        document.framedText = QStringLiteral("《姓名》");
        const QString folder = m_office.path(QStringLiteral("word%1").arg(formatNumber));
        const QString doc = folder + QStringLiteral("/套打模板.doc");
        if (!QDir().mkpath(folder) || !writeTestFile(doc, document.bytes()))
            return {};
        return doc;
    }

    // A copy of an office-written Word file with its header's format number and flags changed.
    QString patchedCopy(const QString& doc, const QString& name, std::uint16_t formatNumber,
                        std::uint16_t setFlags) {
        QByteArray bytes = readTestFile(doc);
        const qsizetype at = wordHeaderOffset(bytes);
        if (at < 0)
            return {};
        bytes[at + 2] = char(formatNumber & 0xff);
        bytes[at + 3] = char(formatNumber >> 8);
        bytes[at + 10] = char(std::uint8_t(bytes[at + 10]) | (setFlags & 0xff));
        bytes[at + 11] = char(std::uint8_t(bytes[at + 11]) | (setFlags >> 8));
        const QString copy = m_office.path(name);
        return writeTestFile(copy, bytes) ? copy : QString();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_office.isValid());
        office::CellBlock rows{{QStringLiteral("姓名")}};
        for (const QString& name : Names)
            rows << QList<office::CellValue>{name};
        m_office.start(office::createLibreOfficeHost(), rows);
    }

    void cleanupTestCase() { m_office.stop(); }

    void wordTemplatesMerge_data() {
        // Either the flat document the office saves as Word 97-2003, or the format number of a
        // Word 6.0 or Word 95 file built here.
        QTest::addColumn<QByteArray>("flatOdt");
        QTest::addColumn<int>("oldWordFormat");
        QTest::addColumn<QString>("fixedText");
        QTest::newRow("several page styles")
            << templateFlatOdt(
                   boxParagraph("PC") +
                       "<text:p text:style-name=\"P1\">正文：多种页面样式</text:p>\n",
                   {},
                   "<style:style style:name=\"PC\" style:family=\"paragraph\" "
                   "style:parent-style-name=\"Standard\" style:master-page-name=\"证书\"/>\n",
                   "<style:master-page style:name=\"证书\" style:page-layout-name=\"pm1\" "
                   "style:next-style-name=\"Standard\"><style:header><text:p>证书页眉</text:p>"
                   "</style:header></style:master-page>\n"
                   "<style:master-page style:name=\"Spare\" style:page-layout-name=\"pm1\">"
                   "<style:footer><text:p>备用页脚</text:p></style:footer></style:master-page>\n")
            << 0 << QStringLiteral("正文：多种页面样式");
        QTest::newRow("unusual paragraph styles")
            << templateFlatOdt(
                   "<text:p text:style-name=\"隐藏\">隐藏的第一段</text:p>\n" + boxParagraph() +
                       "<text:h text:style-name=\"标题样式\" text:outline-level=\"1\">"
                       "正文：特殊段落样式</text:h>\n"
                       "<text:list><text:list-item><text:p text:style-name=\"列表\">列表项"
                       "</text:p></text:list-item></text:list>\n",
                   "<style:style style:name=\"隐藏\" style:family=\"paragraph\" "
                   "style:parent-style-name=\"Standard\"><style:text-properties "
                   "text:display=\"none\"/></style:style>\n"
                   "<style:style style:name=\"标题样式\" style:family=\"paragraph\" "
                   "style:parent-style-name=\"无此样式\" style:next-style-name=\"列表\" "
                   "style:default-outline-level=\"1\"><style:paragraph-properties "
                   "fo:keep-with-next=\"always\" fo:margin-left=\"-10mm\"/><style:text-properties "
                   "fo:font-size=\"14pt\" style:font-size-asian=\"14pt\" fo:font-weight=\"bold\"/>"
                   "</style:style>\n"
                   "<style:style style:name=\"列表\" style:family=\"paragraph\" "
                   "style:parent-style-name=\"标题样式\"><style:paragraph-properties "
                   "fo:line-height=\"20pt\"/></style:style>\n")
            << 0 << QStringLiteral("正文：特殊段落样式");
        QTest::newRow("table with merged cells first")
            << templateFlatOdt(
                   "<table:table table:name=\"Table1\"><table:table-column "
                   "table:number-columns-repeated=\"3\"/><table:table-row>"
                   "<table:table-cell table:number-columns-spanned=\"2\"><text:p>合并甲</text:p>"
                   "</table:table-cell><table:covered-table-cell/>"
                   "<table:table-cell table:number-rows-spanned=\"2\"><text:p>合并乙</text:p>"
                   "</table:table-cell></table:table-row><table:table-row><table:table-cell>"
                   "<text:p>单元丙</text:p></table:table-cell><table:table-cell><text:p>单元丁"
                   "</text:p></table:table-cell><table:covered-table-cell/></table:table-row>"
                   "</table:table>\n" +
                   boxParagraph() + "<text:p text:style-name=\"P1\">正文：合并单元格</text:p>\n")
            << 0 << QStringLiteral("合并甲");
        QTest::newRow("first paragraph in a hidden section")
            << templateFlatOdt("<text:section text:name=\"Hidden\" text:display=\"none\"><text:p>"
                               "隐藏的节</text:p></text:section>\n" +
                               boxParagraph() +
                               "<text:p text:style-name=\"P1\">正文：隐藏的节之后</text:p>\n")
            << 0 << QStringLiteral("正文：隐藏的节之后");
        QTest::newRow("genuine Word 6.0")
            << QByteArray() << 101 << QStringLiteral("正文：Word6.0写的模板");
        QTest::newRow("genuine Word 95")
            << QByteArray() << 104 << QStringLiteral("正文：Word95写的模板");
    }

    // Each template opens, merges one page per record with the record's value, and keeps its
    // fixed text on every page.
    void wordTemplatesMerge() {
        QFETCH(QByteArray, flatOdt);
        QFETCH(int, oldWordFormat);
        QFETCH(QString, fixedText);
        const QString templatePath = oldWordFormat
                                         ? oldWordTemplate(std::uint16_t(oldWordFormat), fixedText)
                                         : m_office.wordTemplate(flatOdt);
        QVERIFY(!templatePath.isEmpty());
        if (oldWordFormat)
            QCOMPARE(office::lo::ImportFilter::forDocument(templatePath),
                     oldWordFormat == 101 ? QStringLiteral("MS WinWord 6.0")
                                          : QStringLiteral("MS Word 95"));
        MergeFixtures::MergedRecords merged;
        try {
            merged = MergeFixtures::mergedRecords(
                m_office.word(), m_office.workbook(), templatePath,
                {.fieldNames = {QStringLiteral("姓名")}, .lastRecord = int(Names.size())});
        } catch (const Failure& error) {
            QFAIL(qPrintable(QStringLiteral("%1-%2").arg(error.number()).arg(error.description())));
        }
        QCOMPARE(merged.pageCount, int(Names.size()));
        const PdfText pages = PdfText::read(merged.pdf);
        QCOMPARE(pages.pages.size(), int(Names.size()));
        for (int k = 0; k < Names.size(); ++k) {
            const QString all = pages.pages[k].allText().join(QString());
            QVERIFY2(all.contains(Names[k]) && all.contains(fixedText), qPrintable(all));
            if (oldWordFormat) {
                // The old Word's page size, and the value where its positioned paragraph stood
                // (320 pt from the left, 300 pt from the top).
                QVERIFY(std::abs(pages.pages[k].width - 235 * 72 / 25.4) < 1);
                QVERIFY(std::abs(pages.pages[k].height - 164 * 72 / 25.4) < 1);
                const std::optional<PdfWord> name = pages.pages[k].line(Names[k]);
                QVERIFY(name);
                QVERIFY2(std::abs(name->xMin - 320) < 3 && std::abs(name->yMin - 300) < 3,
                         qPrintable(QStringLiteral("%1,%2").arg(name->xMin).arg(name->yMin)));
            }
        }
    }

    // A template of two pages is read as two pages straight after it is opened, before the
    // office has laid it out on its own: each record gets both pages.
    void twoPageTemplateJustOpenedIsReadAsTwoPages() {
        QByteArray secondPage = boxParagraph("PB");
        secondPage.replace("Box1", "Box2").replace("300pt", "100pt");
        const QString templatePath = m_office.wordTemplate(templateFlatOdt(
            boxParagraph() + "<text:p text:style-name=\"P1\">第一页正文</text:p>\n" + secondPage +
                "<text:p text:style-name=\"P1\">第二页正文</text:p>\n",
            {},
            "<style:style style:name=\"PB\" style:family=\"paragraph\"><style:paragraph-properties "
            "fo:break-before=\"page\"/></style:style>\n"));
        QVERIFY(!templatePath.isEmpty());
        auto mainDocument = m_office.word().DocumentsAdd(templatePath);
        office::MailMerge& merge = mainDocument->Merge();
        merge.OpenDataSource(m_office.workbook(), QStringLiteral("SELECT * FROM `打印$`"));
        auto result = merge.Execute(1, int(Names.size()));
        QCOMPARE(result->PageCount(), 2 * int(Names.size()));
        QCOMPARE(mainDocument->PageCount(), 2);
        result->Close(false);
        mainDocument->Close(false);
    }

    // Word's header names the Word that wrote the file; each version opens with its own filter.
    void wordVersionsAreToldByTheirHeader_data() {
        QTest::addColumn<int>("formatNumber");
        QTest::addColumn<QString>("filter");
        QTest::newRow("Word 6.0") << 101 << QStringLiteral("MS WinWord 6.0");
        QTest::newRow("Word 95") << 104 << QStringLiteral("MS Word 95");
        QTest::newRow("Word 97-2003") << 193 << QStringLiteral("MS Word 97");
    }

    void wordVersionsAreToldByTheirHeader() {
        QFETCH(int, formatNumber);
        QFETCH(QString, filter);
        const QString doc = m_office.wordTemplate(templateFlatOdt(boxParagraph()));
        QVERIFY(!doc.isEmpty());
        const QString copy = patchedCopy(doc, QStringLiteral("version%1.doc").arg(formatNumber),
                                         std::uint16_t(formatNumber), 0);
        QVERIFY(!copy.isEmpty());
        const auto header = office::lo::WordFileHeader::read(copy);
        QVERIFY(header);
        QCOMPARE(int(header->formatNumber), formatNumber);
        QVERIFY(!header->encrypted);
        QCOMPARE(office::lo::ImportFilter::forDocument(copy), filter);
        // Not a Word file at all: the .doc filter, and the office to judge it.
        QVERIFY(!office::lo::WordFileHeader::read(m_office.workbook()));
    }

    // A template that opens only with its password is refused in words that say so, before the
    // office is asked to open it, and stays as it was.
    void passwordProtectedTemplateIsRefused() {
        const QString doc = m_office.wordTemplate(templateFlatOdt(boxParagraph()));
        QVERIFY(!doc.isEmpty());
        const QString locked = patchedCopy(doc, QStringLiteral("locked.doc"), 193, 0x0100);
        QVERIFY(!locked.isEmpty());
        const QByteArray before = readTestFile(locked);
        for (const bool asTemplate : {true, false}) {
            try {
                if (asTemplate)
                    m_office.word().DocumentsAdd(locked);
                else
                    m_office.word().DocumentsOpen(locked);
                QFAIL("a password-protected document was opened");
            } catch (const Failure& error) {
                QCOMPARE(error.number(), FailureNumber::PasswordProtected);
                QVERIFY2(error.description().contains(QStringLiteral("密码")),
                         qPrintable(error.description()));
            }
        }
        QCOMPARE(readTestFile(locked), before);
    }
};

QTEST_GUILESS_MAIN(WordTemplatesTest)
#include "tst_word_templates.moc"
