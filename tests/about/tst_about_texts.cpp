/*
 * Checks the fixed texts the about namespace returns: the version line built from four version
 * numbers, the about paragraph, the notice and the author line. Each slot compares against literal
 * expectations, so changing any of those texts means changing these tests too.
 */
#include "base/AboutTexts.h"

#include <QTest>

class AboutTextsTest : public QObject {
    Q_OBJECT

private slots:
    void versionLineShowsMajorMinorRevision_data();
    void versionLineShowsMajorMinorRevision();
    void aboutTextIsTheFiveLineParagraph();
    void noticeIsThreeIndentedLinesNamingTheMaker();
};

// Each row gives the four version fields and the expected line, which is built from fields 0, 1
// and 3 while field 2 is dropped, so {1, 4, 9, 2} gives 1.4.2.
void AboutTextsTest::versionLineShowsMajorMinorRevision_data() {
    QTest::addColumn<QList<int>>("fileVersion");
    QTest::addColumn<QString>("line");
    QTest::newRow("2.0.0.167") << QList<int>{2, 0, 0, 167} << QStringLiteral("版本：2.0.167");
    QTest::newRow("build number left out")
        << QList<int>{1, 4, 9, 2} << QStringLiteral("版本：1.4.2");
    QTest::newRow("several digits")
        << QList<int>{10, 12, 3, 1045} << QStringLiteral("版本：10.12.1045");
}

void AboutTextsTest::versionLineShowsMajorMinorRevision() {
    QFETCH(QList<int>, fileVersion);
    QFETCH(QString, line);
    QCOMPARE(about::versionLine(fileVersion[0], fileVersion[1], fileVersion[2], fileVersion[3]),
             line);
}

void AboutTextsTest::aboutTextIsTheFiveLineParagraph() {
    // Splitting on QChar(10), the line feed, must give five pieces, so the paragraph holds four
    // line breaks. Joining the pieces must give back the literal, so a break may not drop or add a
    // character.
    const QStringList lines = about::aboutText().split(QChar(10));
    QCOMPARE(lines.size(), 5);
    QVERIFY(!about::aboutText().contains(QChar(13)));
    QCOMPARE(
        lines.join(QString()),
        QStringLiteral("　　本软件用于毕业证、荣誉证书、请柬等套打模板的创建及设计，实现了"
                       "“模板自定义、编辑可视化”等功能，从而大大简化了嵌字打印模板的设计过程。"
                       "用户只需在以母版为背景的界面上设计好套打模板，并准备好变动信息字段数据，"
                       "就可自动批量生成可直接打印的套打文档。"));
}

void AboutTextsTest::noticeIsThreeIndentedLinesNamingTheMaker() {
    const QStringList lines = about::noticeText().split(QChar(10));
    QCOMPARE(lines.size(), 3);
    // Only the first line may open with two ideographic spaces (U+3000); the second must not begin
    // with one.
    QVERIFY(lines[0].startsWith(QStringLiteral("　　")));
    QVERIFY(!lines[1].startsWith(QChar(0x3000)));
    QVERIFY(about::noticeText().contains(QStringLiteral("Stencilry")));
    QVERIFY(about::authorLine().contains(QStringLiteral("Stencilry")));
}

QTEST_APPLESS_MAIN(AboutTextsTest)
#include "tst_about_texts.moc"
