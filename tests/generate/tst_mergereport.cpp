/*
 * Checks the merge report. unknownPlaceholders picks out template placeholders that have no
 * matching field. MergeReport::text and isEmpty turn the collected unknown placeholders, too-wide
 * values, left-out template content, picture problems and glyph problems into lines joined by
 * CRLF. Each test fills the report's public lists directly and compares the lines it produces.
 * Long lists are cut after MergeReport::ListedOverflows entries and closed with a count of the
 * rest.
 */
#include "generate/MergeReport.h"

#include <QTest>

class TestMergeReport : public QObject {
    Q_OBJECT
private slots:
    void unknownPlaceholders_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("expected");
        const QStringList fields{QStringLiteral("姓名"), QStringLiteral("编号")};
        QTest::newRow("known, whole or within text")
            << QStringList{"《姓名》", "证书编号《编号》"} << QStringList{};
        // 校长名 appears twice but is listed once, and 学号 comes after it because it is met later; 姓名
        // is a known field and is dropped.
        QTest::newRow("unknown, each once")
            << QStringList{"《校长名》", "校长：《校长名》", "《学号》《姓名》"}
            << QStringList{"校长名", "学号"};
        // An empty pair of brackets, or an opening bracket with no close, names nothing, so no
        // text is reported.
        QTest::newRow("no placeholder")
            << QStringList{"毕业证书", "《》", "《未闭合"} << QStringList{};
    }
    void unknownPlaceholders() {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, expected);
        QList<office::TextBoxInfo> boxes;
        for (const QString& text : texts) {
            office::TextBoxInfo box;
            box.text = text;
            boxes << box;
        }
        QCOMPARE(::unknownPlaceholders(boxes, {QStringLiteral("姓名"), QStringLiteral("编号")}),
                 expected);
    }

    void text_data() {
        QTest::addColumn<QStringList>("unknown");
        QTest::addColumn<int>("overflows");
        QTest::addColumn<bool>("contentLeftOut");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("nothing to say") << QStringList{} << 0 << false << QStringList{};
        QTest::newRow("unknown placeholders")
            << QStringList{"校长名", "学号"} << 0 << false
            << QStringList{"模板中的《校长名》、《学号》在“打印”表中没有对应的列，已按原文打印。"};
        QTest::newRow("two values too wide")
            << QStringList{} << 2 << false
            << QStringList{"以下2处内容比所在文本框宽，打印不全：",
                           "文本框3《姓名》，第1条记录：值1", "文本框3《姓名》，第2条记录：值2"};
        QTest::newRow("template content left out")
            << QStringList{} << 0 << true
            << QStringList{
                   "模板有多页，只套打了文本框：模板上的正文、表格、图片、图形和页眉页脚没有"
                   "印在打印数据中。"};
        // With 23 overflows the expected lines are not used: the body checks the cut-off form
        // instead.
        QTest::newRow("the first 20, then a count")
            << QStringList{"校长名"} << 23 << false << QStringList{};
    }
    void text() {
        QFETCH(QStringList, unknown);
        QFETCH(int, overflows);
        QFETCH(bool, contentLeftOut);
        QFETCH(QStringList, lines);
        MergeReport report;
        report.unknownPlaceholders = unknown;
        report.templateContentLeftOut = contentLeftOut;
        // Every overflow is in box 3 for field 姓名, with record i and value 值i, so the expected
        // lines follow from i alone.
        for (int i = 1; i <= overflows; ++i)
            report.overflows << office::MergeOverflow{3, QStringLiteral("姓名"), i,
                                                      QStringLiteral("值%1").arg(i)};
        // Splitting with SkipEmptyParts means blank lines between sections are not compared.
        const QStringList said = report.text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        if (overflows <= MergeReport::ListedOverflows) {
            QCOMPARE(said, lines);
            // isEmpty must agree with text: a report with nothing to say is empty, and any line
            // makes it non-empty.
            QCOMPARE(report.isEmpty(), lines.isEmpty());
            return;
        }
        // For 23 overflows the lines are the unknown-placeholder line, the overflow heading, the
        // first ListedOverflows entries and one closing line counting the 3 left out.
        QCOMPARE(said.size(), 1 + 1 + MergeReport::ListedOverflows + 1);
        QVERIFY(said[1].startsWith(QStringLiteral("以下23处")));
        // Index 2 + ListedOverflows - 1 is the last listed entry, and it must be record 20, so
        // entries keep record order and 21-23 are the ones left out.
        QCOMPARE(said[2 + MergeReport::ListedOverflows - 1],
                 QStringLiteral("文本框3《姓名》，第20条记录：值20"));
        QCOMPARE(said.last(), QStringLiteral("……另有3处未列出。"));
    }

    // Photos and codes left out, each record named with the field its box shows.
    void pictureProblems() {
        MergeReport report;
        report.pictureProblems
            << office::PictureProblem{1, QStringLiteral("学号"), 5, QStringLiteral("20230105"),
                                      QStringLiteral("照片文件夹中没有 20230105 的照片"
                                                     "（.jpg/.png/.bmp）")}
            << office::PictureProblem{
                   2, QString(), 7, QStringLiteral("张伟"),
                   QStringLiteral("条形码未印出：条形码只能容纳字母、数字和常用符号")};
        QVERIFY(!report.isEmpty());
        // Here the text is split without skipping empties, so the heading and two entries must be
        // the only lines. The second problem has an empty field name, so its entry names only the
        // record number, without the bracketed field and value.
        QCOMPARE(report.text().split(QStringLiteral("\r\n")),
                 (QStringList{QStringLiteral("以下2处照片或条码没有印出，所在文本框留空："),
                              QStringLiteral("第 5 条记录（学号 20230105）：照片文件夹中没有 "
                                             "20230105 的照片（.jpg/.png/.bmp）"),
                              QStringLiteral("第 7 条记录：条形码未印出：条形码只能容纳字母、"
                                             "数字和常用符号")}));
    }

    // Values with characters their fonts cannot show, after the photos, each record named with
    // its field and value; the first 20, then a count.
    void glyphProblems() {
        MergeReport report;
        report.pictureProblems << office::PictureProblem{1, QStringLiteral("学号"), 2,
                                                         QStringLiteral("20230102"),
                                                         QStringLiteral("照片文件不能读取")};
        report.glyphProblems << office::GlyphProblem{2,
                                                     QStringLiteral("姓名"),
                                                     5,
                                                     QStringLiteral("李㐀"),
                                                     QStringLiteral("㐀"),
                                                     QStringLiteral("楷体_GB2312")};
        // Records 6 to 25 add 20 more, making 21 glyph problems, one more than ListedOverflows.
        for (int record = 6; record <= 25; ++record)
            report.glyphProblems << office::GlyphProblem{2,
                                                         QStringLiteral("姓名"),
                                                         record,
                                                         QStringLiteral("王𠀀𠀁"),
                                                         QStringLiteral("𠀀𠀁"),
                                                         QStringLiteral("宋体")};
        QVERIFY(!report.isEmpty());
        const QStringList said = report.text().split(QStringLiteral("\r\n"));
        // Two picture lines (the heading and one entry) come first, then the glyph heading, 20
        // listed entries and the closing count.
        QCOMPARE(said.size(), 2 + 1 + MergeReport::ListedOverflows + 1);
        QCOMPARE(said[2],
                 QStringLiteral("以下21处内容含有所用字体无法显示的字，打印时由其他字体代替："));
        QCOMPARE(said[3],
                 QStringLiteral("第 5 条记录（姓名 李㐀）：“㐀” 在字体 楷体_GB2312 中无法显示"));
        QCOMPARE(said[4],
                 QStringLiteral("第 6 条记录（姓名 王𠀀𠀁）：“𠀀𠀁” 在字体 宋体 中无法显示"));
        // 21 glyph problems less 20 listed leaves 1, so glyph lists are cut at the same limit as
        // overflows.
        QCOMPARE(said.last(), QStringLiteral("……另有1处未列出。"));

        MergeReport onlyGlyphs;
        // A report holding only one glyph problem still counts as not empty.
        onlyGlyphs.glyphProblems = report.glyphProblems.mid(0, 1);
        QVERIFY(!onlyGlyphs.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMergeReport)
#include "tst_mergereport.moc"
