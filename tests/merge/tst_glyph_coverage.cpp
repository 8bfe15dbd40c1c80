// The characters of merged values that the faces standing in for the templates' fonts cannot
// show, found without the office.
#include "merge/GlyphCoverage.h"

#include <QTest>

using merge::GlyphCoverage;
using merge::GlyphProblem;
using merge::MergeBox;
using merge::MergeRecords;
using merge::MergeTemplate;

namespace {

// Builds a box bound to field, with one paragraph holding its placeholder. The paragraph gets both
// a Western and an Asian font name, so check can choose between them.
MergeBox fieldBox(const QString& field, const QString& western, const QString& asian) {
    MergeBox box;
    box.fieldName = field;
    merge::MergeParagraph paragraph;
    paragraph.text = QStringLiteral("《%1》").arg(field);
    paragraph.format.fontName = western;
    paragraph.format.fontNameAsian = asian;
    box.paragraphs << paragraph;
    return box;
}

} // namespace

class GlyphCoverageTest : public QObject {
    Q_OBJECT

private slots:
    // U+3400 (CJK Extension A) is in the Noto faces but not in AR PL UKai; U+20000 (Extension
    // B) in none of the stand-ins.
    void missing_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("missing");
        QTest::newRow("common name, Kai") << "楷体_GB2312"
                                          << "张伟 王芳"
                                          << "";
        // The Extension A character appears twice in the value but is listed only once.
        QTest::newRow("extension A, Kai") << "楷体_GB2312"
                                          << "李㐀㐀明"
                                          << "㐀";
        QTest::newRow("extension A, Song") << "宋体"
                                           << "李㐀明"
                                           << "";
        QTest::newRow("extension B, Song")
            << "宋体" << QString::fromUcs4(U"𠀀𠀁") << QString::fromUcs4(U"𠀀𠀁");
        // A variation selector, a zero-width joiner and a tab are not reported as missing here.
        QTest::newRow("variation selector and controls")
            << "宋体" << QString::fromUcs4(U"葛\U000E0100\u200D\t") << "";
        QTest::newRow("Latin in Times New Roman") << "Times New Roman"
                                                  << "José Ünal"
                                                  << "";
        // With no font named, nothing is reported, even for an Extension B character.
        QTest::newRow("no font named") << "" << QString::fromUcs4(U"𠀀") << "";
    }
    void missing() {
        QFETCH(QString, font);
        QFETCH(QString, text);
        QFETCH(QString, missing);
        GlyphCoverage coverage;
        // missing returns, as one string, the characters of text that the named face lacks.
        QCOMPARE(coverage.missing(font, text), missing);
    }

    void asianCharacters_data() {
        QTest::addColumn<uint>("character");
        QTest::addColumn<bool>("asian");
        QTest::newRow("ideograph") << uint(U'张') << true;
        QTest::newRow("extension B") << uint(U'𠀀') << true;
        // Full-width forms and ideographic punctuation count as Asian; Latin letters and ASCII
        // digits do not.
        QTest::newRow("ideographic full stop") << uint(U'。') << true;
        QTest::newRow("full-width digit") << uint(U'１') << true;
        QTest::newRow("kana") << uint(U'の') << true;
        QTest::newRow("Latin") << uint(U'é') << false;
        QTest::newRow("digit") << uint(U'7') << false;
    }
    void asianCharacters() {
        QFETCH(uint, character);
        QFETCH(bool, asian);
        QCOMPARE(GlyphCoverage::isAsian(character), asian);
    }

    // Each value looked at in its box's Asian or Western font, only the records merged, each
    // record once per font that lacks a character; photo and fixed-text boxes are not text.
    void check() {
        // Four boxes: 姓名 with Kai and 备注 with Song as their Asian fonts, a photo box, and a
        // fixed-text box.
        MergeTemplate mergeTemplate;
        mergeTemplate.boxes << fieldBox(QStringLiteral("姓名"), QStringLiteral("Times New Roman"),
                                        QStringLiteral("楷体_GB2312"))
                            << fieldBox(QStringLiteral("备注"), QStringLiteral("Times New Roman"),
                                        QStringLiteral("宋体"))
                            << fieldBox(QStringLiteral("照片"), QStringLiteral("宋体"),
                                        QStringLiteral("宋体"));
        // Marked Photo, so its values are not reported, although every one of them is an Extension
        // B character.
        mergeTemplate.boxes[2].kind = BoxKind::Photo;
        MergeBox fixed =
            fieldBox(QStringLiteral("姓名"), QStringLiteral("宋体"), QStringLiteral("宋体"));
        // With its field name cleared the box is fixed text, and it is skipped even though its
        // paragraph still reads 《姓名》.
        fixed.fieldName.clear();
        mergeTemplate.boxes << fixed;
        const QString extB = QString::fromUcs4(U"𠀀");
        // Records are numbered from 1 in the problems. Record 1's 备注 value 李㐀 passes because Song
        // covers Extension A, and record 2's 张伟 passes too. Row 4 holds Extension B everywhere but
        // lies outside the span.
        const MergeRecords records = MergeRecords::fromRows(
            {QStringLiteral("姓名"), QStringLiteral("备注"), QStringLiteral("照片")},
            {{QStringLiteral("李㐀"), QStringLiteral("李㐀"), extB},
             {QStringLiteral("张伟"), QStringLiteral("a") + extB, extB},
             {QStringLiteral("李㐀"), QString(), QString()},
             {extB, extB, extB}});
        GlyphCoverage coverage;
        // Only records 1 to 3 are checked. The problem in record 2 names 宋体: the Extension B
        // character is Asian, so it is looked at in the box's Asian face, and the Western a raises
        // no problem.
        const QList<GlyphProblem> problems = coverage.check(mergeTemplate, records, 1, 3);
        // Problems come in record order. box is an index into the template's boxes, value is the
        // whole value, and characters holds only what is missing.
        const QList<GlyphProblem> expected{
            {0, 1, QStringLiteral("李㐀"), QStringLiteral("㐀"), QStringLiteral("楷体_GB2312")},
            {1, 2, QStringLiteral("a") + extB, extB, QStringLiteral("宋体")},
            {0, 3, QStringLiteral("李㐀"), QStringLiteral("㐀"), QStringLiteral("楷体_GB2312")}};
        // Compared field by field, so a failure names the field that differs.
        QCOMPARE(problems.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(problems[i].box, expected[i].box);
            QCOMPARE(problems[i].record, expected[i].record);
            QCOMPARE(problems[i].value, expected[i].value);
            QCOMPARE(problems[i].characters, expected[i].characters);
            QCOMPARE(problems[i].fontName, expected[i].fontName);
        }
    }
};

// Runs under a core application with no GUI.
QTEST_GUILESS_MAIN(GlyphCoverageTest)
#include "tst_glyph_coverage.moc"
