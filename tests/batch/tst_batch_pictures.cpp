/*
 * Drives the batch executable's blanks, straighten and place commands against one synthetic photo
 * of a drawn certificate, and checks both what each command prints and that it leaves its inputs
 * untouched. initTestCase draws the form at 300 dpi and shoots it tilted 1.5° with noise on a
 * scanner bed. It saves the shot as a JPEG whose name holds CJK characters and a space. The
 * blanks, straighten and place slots read that shared scan, and blanks compares its output with
 * the blanks recorded in m_form. Each refusal row copies the scan into a fresh folder of its own,
 * so the shared scan is never the file a refusal names.
 */
#include "BatchRun.h"
#include "FormScans.h"
#include "TestFiles.h"
#include "design/DesignUnits.h"
#include "design/SettingsFile.h"
#include "design/TemplateDesign.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// blanks, straighten and place on pictures a clerk's scanner makes, through the real executable.
class BatchPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void blanksListsTheBlanksOfATiltedScan();
    void refusals_data();
    void refusals();
    void straightenWritesThePageBesideTheScan();
    void placePutsBoxesOnTheirBlanks();

private:
    // Holds the shared scan and the files the straighten and place slots write beside it; it is
    // removed when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_scan;
    // The drawn certificate: its page picture, its page size in millimetres and the blanks drawn
    // on it, used as the expected answer for the blanks command.
    formscans::DrawnForm m_form;
};

void BatchPicturesTest::initTestCase() {
    m_form = formscans::certificate(300);
    formscans::Shot shot;
    shot.dotsPerInch = 300;
    shot.degrees = 1.5;
    shot.bedMm = QSizeF(260, 200);
    shot.noiseSigma = 3;
    const formscans::ShotPicture picture = formscans::take(m_form.page, m_form.pageMm, shot);
    // The CJK characters and the space in the name check that such paths reach the executable
    // intact.
    m_scan = m_dir.filePath(QStringLiteral("毕业证 扫描.jpg"));
    // Quality 90 adds JPEG artefacts on top of the noise; if saving fails, initTestCase fails and
    // QtTest runs no other slot.
    QVERIFY(picture.image.save(m_scan, "JPG", 90));
}

void BatchPicturesTest::blanksListsTheBlanksOfATiltedScan() {
    const BatchRun run = runBatch(
        {QStringLiteral("blanks"), QStringLiteral("--page"), QStringLiteral("235x164"), m_scan});
    QCOMPARE(run.exitCode, 0);
    // Each non-comment line must be the kind followed by exactly four tab-separated numbers with
    // two decimals, such as "cell\t1.00\t2.00\t3.00\t4.00"; lines starting with # are notes.
    const QRegularExpression line(QStringLiteral("^(rule|cell)(\\t\\d+\\.\\d\\d){4}$"));
    int rules = 0, cells = 0;
    double lastTop = -1;
    for (const QString& text : run.lines()) {
        if (text.startsWith(QLatin1Char('#')))
            continue;
        QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
        const QStringList fields = text.split(QLatin1Char('\t'));
        (fields[0] == QLatin1String("rule") ? rules : cells) += 1;
        // Top to bottom (blanks on one line may differ by a fraction of a millimetre).
        QVERIFY(fields[2].toDouble() > lastTop - 2);
        // Tracking the largest top seen so far, not the last one, lets a blank sit up to 2 mm
        // above an earlier one on the same line: after a top of 44.80, a top of 43.50 passes but
        // 42.70 fails.
        lastTop = std::max(lastTop, fields[2].toDouble());
    }
    // The finder's note line must report the 1.5° tilt the shot was taken with.
    QVERIFY2(run.output.contains(QStringLiteral("# 在图片中找到了纸张（倾斜 1.5°）")),
             qPrintable(run.output));
    // The expected counts come from the drawn form: rules are counted one by one, and cells are
    // all the remaining blanks.
    int drawnRules = 0;
    for (const scan::Blank& blank : m_form.blanks)
        drawnRules += blank.kind == scan::Blank::Kind::Rule ? 1 : 0;
    QCOMPARE(rules, drawnRules);
    QCOMPARE(cells, int(m_form.blanks.size()) - drawnRules);
}

void BatchPicturesTest::refusals_data() {
    // Exit code 1 marks a refusal about a file or an output that would overwrite an input, and 2
    // marks a problem with the options; the message may appear on either stream.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // roster.jpg holds CSV text written by refusals, so the picture check must reject it despite
    // its extension.
    QTest::newRow("not a picture")
        << QStringList{QStringLiteral("blanks"), QStringLiteral("--page"),
                       QStringLiteral("235x164"), QStringLiteral("roster.jpg")}
        << 1 << QStringLiteral("这不是图片文件");
    QTest::newRow("no page size") << QStringList{QStringLiteral("blanks"),
                                                 QStringLiteral("scan.jpg")}
                                  << 2 << QStringLiteral("缺少选项 --page");
    // An asterisk in place of x between the two sizes is rejected.
    QTest::newRow("page size refused")
        << QStringList{QStringLiteral("blanks"), QStringLiteral("--page"),
                       QStringLiteral("235*164"), QStringLiteral("scan.jpg")}
        << 2 << QStringLiteral("页面尺寸无效");
    // --out naming the scan itself must be refused, not carried out.
    QTest::newRow("straighten over the scan itself")
        << QStringList{QStringLiteral("straighten"), QStringLiteral("--page"),
                       QStringLiteral("235x164"),    QStringLiteral("scan.jpg"),
                       QStringLiteral("--out"),      QStringLiteral("scan.jpg")}
        << 1 << QStringLiteral("不能把页面图片写在原图片上");
    QTest::newRow("place over its settings")
        << QStringList{QStringLiteral("place"),       QStringLiteral("--settings"),
                       QStringLiteral("options.txt"), QStringLiteral("--picture"),
                       QStringLiteral("scan.jpg"),    QStringLiteral("--out"),
                       QStringLiteral("options.txt")}
        << 1 << QStringLiteral("新设置文件不能写在输入的文件上");
}

void BatchPicturesTest::refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // A fresh folder for each row, so no row sees files that another row wrote.
    QTemporaryDir dir;
    const QByteArray scanBytes = readTestFile(m_scan);
    QVERIFY(writeTestFile(dir.filePath(QStringLiteral("scan.jpg")), scanBytes));
    QVERIFY(writeTestFile(dir.filePath(QStringLiteral("roster.jpg")), "姓名,班级\r\n"));
    // A fixed settings text; refusals compares its exact bytes afterwards.
    QVERIFY(writeTestFile(dir.filePath(QStringLiteral("options.txt")), "235|164|NULL|1|0|0,0\r\n"));
    // Only file names contain a dot, so only they are moved into this row's folder; command words
    // and "235x164" stay as typed.
    for (QString& argument : arguments)
        if (argument.contains(QLatin1Char('.')))
            argument = dir.filePath(argument);
    const BatchRun run = runBatch(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2((run.output + run.errors).contains(message), qPrintable(run.output + run.errors));
    // Even a refused command must leave the scan and the settings file byte for byte as they were,
    // including the rows whose --out names them.
    QCOMPARE(readTestFile(dir.filePath(QStringLiteral("scan.jpg"))), scanBytes);
    QCOMPARE(readTestFile(dir.filePath(QStringLiteral("options.txt"))),
             QByteArray("235|164|NULL|1|0|0,0\r\n"));
}

void BatchPicturesTest::straightenWritesThePageBesideTheScan() {
    const QByteArray before = readTestFile(m_scan);
    const QString page = m_dir.filePath(QStringLiteral("页面.png"));
    const BatchRun run =
        runBatch({QStringLiteral("straighten"), QStringLiteral("--page"), QStringLiteral("235x164"),
                  m_scan, QStringLiteral("--out"), page});
    QCOMPARE(run.exitCode, 0);
    const QImage written(page);
    QVERIFY(!written.isNull());
    // The scan's own 300 dpi on the page.
    QCOMPARE(written.width(), qRound(235 / 25.4 * 300));
    // 235 / 25.4 × 300 = 2775.6, which rounds to 2776 pixels wide, and 164 / 25.4 × 300 = 1937.0,
    // which gives 1937 high.
    QCOMPARE(written.height(), qRound(164 / 25.4 * 300));
    // straighten writes only to --out.
    QCOMPARE(readTestFile(m_scan), before);
}

void BatchPicturesTest::placePutsBoxesOnTheirBlanks() {
    // Box 1 was put by eye a little above the rule after 姓名 (36 to 96 mm, line at 44.8 mm); box
    // 2 lies in the empty cell at 46.15, 80.15 mm; box 3 is nowhere near a blank.
    TemplateDesign design = TemplateDesign::initial();
    design.boxCount = QStringLiteral("3");
    auto put = [&](int slot, QRectF mm) {
        FieldBox& box = design.boxes[size_t(slot)];
        box.left = float(PictureOrigin.x() + mm.left() * TwipsPerMillimetre);
        box.top = float(PictureOrigin.y() + mm.top() * TwipsPerMillimetre);
        box.width = float(mm.width() * TwipsPerMillimetre);
        box.height = float(mm.height() * TwipsPerMillimetre);
    };
    // Box 1 spans 45 to 75 mm across, with its bottom at 43 mm, just above the rule at 44.8 mm.
    put(0, QRectF(45, 36, 30, 7));
    // Box 2 covers 50 to 65 by 83 to 89 mm, inside the cell that runs from 46.15 to 73.85 by 80.15
    // to 91.85 mm.
    put(1, QRectF(50, 83, 15, 6));
    put(2, QRectF(150, 100, 20, 7));
    const QString settings = m_dir.filePath(QStringLiteral("options.txt"));
    // A true result from write counts as failure here, so a false or empty result is required
    // before the run.
    QVERIFY(!SettingsFile::write(settings, design));
    // Kept to show that place writes only to --out and leaves the settings it read untouched.
    const QByteArray before = readTestFile(settings);
    const QString placed = m_dir.filePath(QStringLiteral("options 放好.txt"));

    const BatchRun run =
        runBatch({QStringLiteral("place"), QStringLiteral("--settings"), settings,
                  QStringLiteral("--picture"), m_scan, QStringLiteral("--out"), placed});
    QCOMPARE(run.exitCode, 0);
    // Only two boxes are reported as placed, because the third lies far from every blank.
    QVERIFY2(run.output.contains(QStringLiteral("2 个文本框放到了空白处")), qPrintable(run.output));
    QCOMPARE(readTestFile(settings), before);

    TemplateDesign result = TemplateDesign::initial();
    QVERIFY(SettingsFile::read(placed, result).ok());
    auto mm = [&](int slot) {
        const FieldBox& box = result.boxes[size_t(slot)];
        return QRectF((box.left - PictureOrigin.x()) / TwipsPerMillimetre,
                      (box.top - PictureOrigin.y()) / TwipsPerMillimetre,
                      box.width / TwipsPerMillimetre, box.height / TwipsPerMillimetre);
    };
    const QRectF onRule = mm(0), inCell = mm(1), stayed = mm(2);
    // Box 1 must be stretched to the rule's extent, 36 to 96 mm, within 1 mm.
    QVERIFY2(qAbs(onRule.left() - 36) < 1 && qAbs(onRule.right() - 96) < 1, qPrintable(run.output));
    // Its bottom moves onto the line at 44.825 mm, while the next check holds its 7 mm height
    // within 0.05 mm.
    QVERIFY(qAbs(onRule.bottom() - 44.825) < 0.5);
    QVERIFY(qAbs(onRule.height() - 7) < 0.05);
    // Box 2 must fit inside the cell and grow from 15 by 6 mm to more than 24 by 9 mm.
    QVERIFY(QRectF(46.15, 80.15, 27.7, 11.7).contains(inCell));
    QVERIFY(inCell.width() > 24 && inCell.height() > 9);
    // Box 3 must come back at exactly the position it was written with.
    QCOMPARE(result.boxes[2].left, design.boxes[2].left);
    QCOMPARE(result.boxes[2].top, design.boxes[2].top);
    Q_UNUSED(stayed);
}

QTEST_MAIN(BatchPicturesTest)
#include "tst_batch_pictures.moc"
