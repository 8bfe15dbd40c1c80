/*
 * Checks how a template design is saved to and loaded from its options file, how that file's bytes
 * are decoded, and how the remembered file location is kept in a settings store.
 * SettingsFile::write gives an empty optional on success and a Failure otherwise.
 * SettingsFile::read fills a TemplateDesign in place and returns a SettingsLoad holding the
 * failure, the last Step completed and the number of boxes read. The expected files are built byte
 * for byte with CRLF line ends, so the tests pin down the exact on-disk form. init runs before
 * each test and gives it a new temporary folder, which path() resolves names in.
 */
#include "ScratchDisk.h"
#include "design/DesignSnapshot.h"
#include "design/SettingsFile.h"
#include "design/SettingsStore.h"
#include "design/TemplateDesign.h"

#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using Step = SettingsLoad::Step;
// Registering Step as a metatype lets loadFailures_data use it as a column type and QFETCH read it
// back.
Q_DECLARE_METATYPE(SettingsLoad::Step)

namespace {

// The marker line and 楷体 as GBK bytes.
const QByteArray MarkerGbk = QByteArray::fromHex(
    "2a2a2a2a2a2a2a2a2a2ad2d4cfc2cafdbeddc7ebcef0c7e1d2d7c9beb8c4212a2a2a2a2a2a2a2a2a2a");
// Both arrays are compared byte for byte with what write produces, so the tests expect the written
// file in the legacy Chinese encoding, not in UTF-8.
const QByteArray KaitiGbk = QByteArray::fromHex("bfaccce5");

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one; the tests that compare contents therefore rely on the file existing.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The QVERIFY and QCOMPARE checks return from this helper only, not from the calling test, but the
// failure is still recorded for that test.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// GB18030 extends GBK, so characters inside GBK get the same bytes as in GBK, and characters
// outside it get four-byte sequences.
QByteArray gb18030(const QString& text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// A file of the marker and the given lines.
QByteArray fileOf(const QStringList& lines) {
    // The marker comes first and every line ends in CRLF; fileOf({}) gives a file with the marker
    // line only.
    QByteArray bytes = MarkerGbk + "\r\n";
    for (const QString& line : lines)
        bytes += gb18030(line) + "\r\n";
    return bytes;
}

// A design whose every field differs from what the test files hold.
TemplateDesign earlierDesign() {
    // Odd-numbered boxes become hidden and even-numbered ones shown, and each text names its box,
    // for example box 1 gets "earlier 1" and is hidden, so a test can see which fields a load
    // overwrote and which it left alone.
    TemplateDesign design = TemplateDesign::initial();
    for (FieldBox& box : design.boxes) {
        box.text = QStringLiteral("earlier %1").arg(box.number);
        box.visible = box.number % 2 == 0;
    }
    return design;
}

} // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void initialDesignByteForByte();
    void writesOnlyTheBoxesInUse();
    void snapshotKeepsLaterRows();
    void gbkFileLoadsAndWritesBackUnchanged();
    void decode_data();
    void decode();
    void loadsWhateverTheMarkerLine_data();
    void loadsWhateverTheMarkerLine();
    void loadShowsCountAndHidesTheRest();
    void loadIgnoresExtraFields();
    void shortFileKeepsWhatWasLoaded();
    void loadFailures_data();
    void loadFailures();
    void specialCharactersRoundTrip_data();
    void specialCharactersRoundTrip();
    void failedWriteKeepsOldFile();
    void diskFaultsKeepOldFile_data();
    void diskFaultsKeepOldFile();
    void writeRefusesInvalidCount();
    void writeIntoMissingFolder();

    void locationSplit_data();
    void locationSplit();
    void storeKeys();
    void openingFallsBackToDefault();
    void defaultStoreRedirected();
    void earlierStoreTakenOver();

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void SettingsFileTest::init() {
    // Replacing the pointer destroys the previous QTemporaryDir, which removes that test's folder
    // along with its files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void SettingsFileTest::initialDesignByteForByte() {
    // The negation is there because write returns no Failure when it succeeds.
    QVERIFY(!SettingsFile::write(path("options.txt"), TemplateDesign::initial()));

    // The header of the initial design has no picture (NULL), a page of 235 by 164, 18 boxes,
    // vertical 0 and offset 0,0.
    QByteArray expected = MarkerGbk + "\r\nNULL|235|164|18|0|0,0\r\n";
    // The boxes sit in columns of 8: left steps by 1200 for each column and top by 600 within a
    // column, so slot 9 gives left 2040 + 1200 = 3240, top 120 + 600 = 720 and text "10".
    for (int slot = 0; slot < 18; ++slot) {
        expected += QByteArray::number(2040 + 1200 * (slot / 8)) + '|' +
                    QByteArray::number(120 + 600 * (slot % 8)) + "|1095|405|" +
                    QByteArray::number(slot + 1) + '|' + KaitiGbk + "_GB2312|14.25|2\r\n";
    }
    const QByteArray written = readBytes(path("options.txt"));
    QCOMPARE(written, expected);
    // 20 line ends: one for the marker, one for the header and one for each of the 18 boxes.
    QCOMPARE(written.count("\r\n"), 20);
    QVERIFY(written.contains("\r\n2040|120|1095|405|1|" + KaitiGbk + "_GB2312|14.25|2\r\n"));
}

void SettingsFileTest::writesOnlyTheBoxesInUse() {
    TemplateDesign design = earlierDesign();
    // The box count is kept as text, and only the first 3 boxes are written even though the design
    // holds more.
    design.boxCount = QStringLiteral("3");
    design.boxes[0].left = 2607.3f;
    design.boxes[1].fontSize = FontPoints::fromDouble(10.5);
    design.boxes[2].alignment = TextAlignment::Right;
    QVERIFY(!SettingsFile::write(path("three.txt"), design));

    const QList<QByteArray> lines = readBytes(path("three.txt")).split('\n');
    QCOMPARE(lines.size(), 6); // five lines and the empty rest after the last line end
    QCOMPARE(lines.last(), QByteArray());
    QCOMPARE(lines.at(1), QByteArray("NULL|235|164|3|0|0,0\r"));
    // 2607.3 is written in its shortest form, and hidden boxes are still written, since box 1 of
    // earlierDesign is hidden. The alignment field holds 2 by default and 1 for Right.
    QCOMPARE(lines.at(2), "2607.3|120|1095|405|earlier 1|" + KaitiGbk + "_GB2312|14.25|2\r");
    QCOMPARE(lines.at(3), "2040|720|1095|405|earlier 2|" + KaitiGbk + "_GB2312|10.5|2\r");
    QCOMPARE(lines.at(4), "2040|1320|1095|405|earlier 3|" + KaitiGbk + "_GB2312|14.25|1\r");
}

void SettingsFileTest::snapshotKeepsLaterRows() {
    TemplateDesign design = TemplateDesign::initial();
    DesignSnapshot snapshot;
    // The second take refreshes only as many rows as the new count, here 2. Row 5 keeps the text
    // "6" that the first take read from the initial design, and lines() gives the marker, the
    // header and the 2 rows taken.
    snapshot.take(design);
    design.boxCount = QStringLiteral("2");
    design.boxes[0].text = QStringLiteral("新");
    design.boxes[5].text = QStringLiteral("not taken");
    snapshot.take(design);

    QCOMPARE(snapshot.rowsTaken(), 2);
    QCOMPARE(snapshot.header().at(3), QStringLiteral("2"));
    QCOMPARE(snapshot.row(0).at(4), QStringLiteral("新"));
    QCOMPARE(snapshot.row(5).at(4), QStringLiteral("6")); // what the earlier save left
    QCOMPARE(SettingsFile::lines(snapshot).size(), 4);
}

void SettingsFileTest::gbkFileLoadsAndWritesBackUnchanged() {
    // The data folder comes from a build-time macro that is joined to the literal at compile time.
    const QString fixture = QStringLiteral(STENCILRY_TEST_DATA_DIR "/design/gbk_options.txt");
    TemplateDesign design = earlierDesign();
    const SettingsLoad load = SettingsFile::read(fixture, design);
    // The message is built only when the load failed, so failure is dereferenced only when it
    // holds a value.
    QVERIFY2(load.ok(), qPrintable(load.ok() ? QString() : load.failure->text()));
    QCOMPARE(load.reached, Step::Boxes);
    QCOMPARE(load.boxesRead, 2);

    QCOMPARE(design.pictureName, QStringLiteral("底图.jpg"));
    QCOMPARE(design.pageWidth, QStringLiteral("200"));
    QCOMPARE(design.pageHeight, QStringLiteral("150.5"));
    QCOMPARE(design.boxCount, QStringLiteral("2"));
    QCOMPARE(design.vertical, 1);
    QCOMPARE(design.offset, QStringLiteral("5,-3"));
    const FieldBox& first = design.boxes[0];
    QCOMPARE(first.left, 1000.0f);
    QCOMPARE(first.top, 500.0f);
    QCOMPARE(first.width, 2000.0f);
    QCOMPARE(first.height, 600.0f);
    QCOMPARE(first.text, QStringLiteral("《姓名》"));
    QCOMPARE(first.fontName, QStringLiteral("黑体"));
    QCOMPARE(first.fontSize.toText(), QStringLiteral("16"));
    QCOMPARE(first.alignment, TextAlignment::Left);
    const FieldBox& second = design.boxes[1];
    QCOMPARE(second.left, 2607.3f);
    QCOMPARE(second.text, QStringLiteral("毕业证书（副本）"));
    QCOMPARE(second.fontName, QStringLiteral("楷体_GB2312"));
    QCOMPARE(second.fontSize.toText(), QStringLiteral("10.5"));
    QCOMPARE(second.alignment, TextAlignment::Right);
    QVERIFY(first.visible && second.visible);
    // Slots past the file's count are hidden but keep their text, so the earlier content is still
    // there if the count is raised again.
    for (int slot = 2; slot < MaxBoxes; ++slot) {
        QVERIFY(!design.boxes[slot].visible);
        QCOMPARE(design.boxes[slot].text, QStringLiteral("earlier %1").arg(slot + 1));
    }

    // Writing the loaded design back reproduces the fixture byte for byte, so the numbers keep
    // their text forms such as "150.5" and "16", and the text is encoded back as it was read.
    QVERIFY(!SettingsFile::write(path("again.txt"), design));
    QCOMPARE(readBytes(path("again.txt")), readBytes(fixture));
}

void SettingsFileTest::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Each row pairs raw bytes with the text decode must give. The last row shows that a leading
    // UTF-8 byte-order mark switches decoding to UTF-8 and is dropped.
    QTest::newRow("GBK") << QByteArray::fromHex("b5d7cdbc2e6a7067") << "底图.jpg";
    QTest::newRow("euro sign of the Windows code page")
        << QByteArray::fromHex("b5d780318030") << "底€1€0";
    QTest::newRow("four-byte sequence") << QByteArray::fromHex("95328236") << "𠀀";
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray::fromHex("efbbbfe5ba95") << "底";
}

void SettingsFileTest::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(SettingsFile::decode(bytes), text);
}

void SettingsFileTest::loadsWhateverTheMarkerLine_data() {
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<QByteArray>("fontName"); // 宋体
    const QByteArray gbk = QByteArray::fromHex("cbcecce5");
    // The rows show that the first line's content is never checked. Only a UTF-8 byte-order mark
    // at its start changes how the following lines are decoded, which is why the third row gives
    // the font name in UTF-8.
    QTest::newRow("empty") << QByteArray() << gbk;
    QTest::newRow("other text") << QByteArray("# my settings") << gbk;
    QTest::newRow("marker in UTF-8 with byte-order mark: UTF-8 file")
        << QByteArray("\xEF\xBB\xBF") + SettingsFile::Marker.toUtf8()
        << QStringLiteral("宋体").toUtf8();
}

void SettingsFileTest::loadsWhateverTheMarkerLine() {
    QFETCH(QByteArray, firstLine);
    QFETCH(QByteArray, fontName);
    writeBytes(path("a.txt"),
               firstLine + "\r\nNULL|120|100|1|0|1,1\r\n3|4|5|6|x|" + fontName + "|9|1\r\n");
    TemplateDesign design = TemplateDesign::initial();
    const SettingsLoad load = SettingsFile::read(path("a.txt"), design);
    QVERIFY(load.ok());
    QCOMPARE(design.pageWidth, QStringLiteral("120"));
    QCOMPARE(design.boxes[0].fontName, QStringLiteral("宋体"));
}

void SettingsFileTest::loadShowsCountAndHidesTheRest() {
    // Both %1 take the same number, so box i gets left 3000 + i and text "box 3000 + i"; the fifth
    // box reads "box 3004".
    QStringList lines{QStringLiteral("NULL|235|164|5|0|0,0")};
    for (int i = 0; i < 5; ++i)
        lines << QStringLiteral("%1|200|1000|400|box %1|黑体|12|0").arg(3000 + i);
    // Line ends as a hand editor might leave them: LF only.
    writeBytes(path("five.txt"), fileOf(lines).replace("\r\n", "\n"));

    TemplateDesign design = earlierDesign();
    const SettingsLoad load = SettingsFile::read(path("five.txt"), design);
    QVERIFY(load.ok());
    // Exactly the slots below the count of 5 are shown after the load, whatever their visibility
    // was before.
    for (int slot = 0; slot < MaxBoxes; ++slot)
        QCOMPARE(design.boxes[slot].visible, slot < 5);
    QCOMPARE(design.boxes[4].text, QStringLiteral("box 3004"));
    QCOMPARE(design.boxes[5].text, QStringLiteral("earlier 6")); // hidden, not cleared
}

void SettingsFileTest::loadIgnoresExtraFields() {
    // A seventh and eighth header field and a ninth box field are ignored; the offset stays the
    // sixth field "0,0", and alignment 2 reads as Centre.
    writeBytes(path("extra.txt"),
               fileOf({"NULL|235|164|1|0|0,0|seventh|eighth", "1|2|3|4|text|黑体|12|2|ninth"}));
    TemplateDesign design = TemplateDesign::initial();
    QVERIFY(SettingsFile::read(path("extra.txt"), design).ok());
    QCOMPARE(design.offset, QStringLiteral("0,0"));
    QCOMPARE(design.boxes[0].text, QStringLiteral("text"));
    QCOMPARE(design.boxes[0].alignment, TextAlignment::Centre);
}

void SettingsFileTest::shortFileKeepsWhatWasLoaded() {
    // The header announces 4 boxes but only 2 follow, so reading runs off the end of the file
    // while looking for box 3.
    writeBytes(path("short.txt"),
               fileOf({"NULL|200|120|4|0|0,0", "1|1|1|1|one|黑体|12|0", "2|2|2|2|two|黑体|12|0"}));
    TemplateDesign design = earlierDesign();
    const TemplateDesign before = design;
    const SettingsLoad load = SettingsFile::read(path("short.txt"), design);

    // A failed load does not roll back: the header values and both boxes read before the end of
    // the file stay in the design. reached is Offset, the last header step, because the box step
    // never finished.
    QVERIFY(!load.ok());
    QCOMPARE(load.failure->text(), QStringLiteral("62-输入超出文件尾"));
    QCOMPARE(load.reached, Step::Offset);
    QCOMPARE(load.boxesRead, 2);
    QCOMPARE(design.pageWidth, QStringLiteral("200"));
    QCOMPARE(design.boxCount, QStringLiteral("4"));
    QCOMPARE(design.boxes[0].text, QStringLiteral("one"));
    QCOMPARE(design.boxes[1].text, QStringLiteral("two"));
    // Box 3 is shown with its earlier content; boxes 4 to 20 keep their earlier state.
    QVERIFY(design.boxes[2].visible);
    QCOMPARE(design.boxes[2].text, before.boxes[2].text);
    for (int slot = 3; slot < MaxBoxes; ++slot)
        QCOMPARE(design.boxes[slot], before.boxes[slot]);
}

// Each row gives a file, the failure text expected, the last Step completed and the number of
// boxes read in full. Header fields are read in order: a bad width fails after PictureName, a bad
// height after PageWidth and a bad vertical value after BoxCount. A missing field gives failure 9
// where it is first needed, as in the row "header too short".
void SettingsFileTest::loadFailures_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<Step>("reached");
    QTest::addColumn<int>("boxesRead");

    const QString box = QStringLiteral("1|2|3|4|t|黑体|12|0");
    QTest::newRow("empty file") << QByteArray() << "62-输入超出文件尾" << Step::Nothing << 0;
    QTest::newRow("marker only") << fileOf({}) << "62-输入超出文件尾" << Step::Nothing << 0;
    QTest::newRow("header too short")
        << fileOf({"a.jpg|200"}) << "9-下标越界" << Step::PageWidth << 0;
    QTest::newRow("width not a number")
        << fileOf({"NULL|wide|164|1|0|0,0", box}) << "13-类型不匹配" << Step::PictureName << 0;
    QTest::newRow("negative height")
        << fileOf({"NULL|235|-5|1|0|0,0", box}) << "380-属性值无效" << Step::PageWidth << 0;
    QTest::newRow("count not a number")
        << fileOf({"NULL|235|164|many|0|0,0", box}) << "13-类型不匹配" << Step::PageHeight << 0;
    QTest::newRow("vertical 2") << fileOf({"NULL|235|164|1|2|0,0", box}) << "380-属性值无效"
                                << Step::BoxCount << 0;
    QTest::newRow("negative count")
        << fileOf({"NULL|235|164|-1|0|0,0"}) << "340-控件数组元素不存在" << Step::Offset << 0;
    QStringList lines{QStringLiteral("NULL|235|164|21|0|0,0")};
    for (int i = 0; i < 21; ++i)
        lines << box;
    // With 21 announced, 20 boxes are read before the 21st slot fails with 340, so boxesRead is
    // 20.
    QTest::newRow("count above 20")
        << fileOf(lines) << "340-控件数组元素不存在" << Step::Offset << 20;
    QTest::newRow("box line too short")
        << fileOf({"NULL|235|164|2|0|0,0", box, "1|2|3|4|t"}) << "9-下标越界" << Step::Offset << 1;
    QTest::newRow("left not a number") << fileOf({"NULL|235|164|1|0|0,0", "x|2|3|4|t|黑体|12|0"})
                                       << "13-类型不匹配" << Step::Offset << 0;
    QTest::newRow("alignment 3") << fileOf({"NULL|235|164|1|0|0,0", "1|2|3|4|t|黑体|12|3"})
                                 << "380-属性值无效" << Step::Offset << 0;
    QTest::newRow("font size 0") << fileOf({"NULL|235|164|1|0|0,0", "1|2|3|4|t|黑体|0|0"})
                                 << "380-属性值无效" << Step::Offset << 0;
    // Numbers that are not finite or do not fit the values they are read into.
    QTest::newRow("left 1e39") << fileOf({"NULL|235|164|1|0|0,0", "1e39|2|3|4|t|黑体|12|0"})
                               << "6-溢出" << Step::Offset << 0;
    QTest::newRow("top -1e39") << fileOf({"NULL|235|164|1|0|0,0", "1|-1e39|3|4|t|黑体|12|0"})
                               << "6-溢出" << Step::Offset << 0;
    QTest::newRow("width inf") << fileOf({"NULL|235|164|1|0|0,0", "1|2|inf|4|t|黑体|12|0"})
                               << "13-类型不匹配" << Step::Offset << 0;
    QTest::newRow("height nan") << fileOf({"NULL|235|164|1|0|0,0", "1|2|3|nan|t|黑体|12|0"})
                                << "13-类型不匹配" << Step::Offset << 0;
    QTest::newRow("font size 1e300") << fileOf({"NULL|235|164|1|0|0,0", "1|2|3|4|t|黑体|1e300|0"})
                                     << "6-溢出" << Step::Offset << 0;
    // 1e20 fits the value it is read into and so does not overflow, but as a font size it is
    // refused with 380.
    QTest::newRow("font size 1e20") << fileOf({"NULL|235|164|1|0|0,0", "1|2|3|4|t|黑体|1e20|0"})
                                    << "380-属性值无效" << Step::Offset << 0;
    QTest::newRow("page width 1e39")
        << fileOf({"NULL|1e39|164|1|0|0,0", box}) << "6-溢出" << Step::PictureName << 0;
    QTest::newRow("page height 1e400")
        << fileOf({"NULL|235|1e400|1|0|0,0", box}) << "13-类型不匹配" << Step::PageWidth << 0;
    QTest::newRow("count 1e39") << fileOf({"NULL|235|164|1e39|0|0,0", box}) << "6-溢出"
                                << Step::PageHeight << 0;
}

void SettingsFileTest::loadFailures() {
    QFETCH(QByteArray, content);
    QFETCH(QString, failure);
    QFETCH(Step, reached);
    QFETCH(int, boxesRead);
    writeBytes(path("bad.txt"), content);
    TemplateDesign design = TemplateDesign::initial();
    const SettingsLoad load = SettingsFile::read(path("bad.txt"), design);
    // Each row starts from the initial design, so the checks concern only the failure and the
    // progress fields of the load.
    QVERIFY(!load.ok());
    QCOMPARE(load.failure->text(), failure);
    QCOMPARE(load.reached, reached);
    QCOMPARE(load.boxesRead, boxesRead);
}

void SettingsFileTest::specialCharactersRoundTrip_data() {
    QTest::addColumn<QString>("text");
    // Each text must survive a save and a load unchanged, so line breaks, the field separator and
    // the escape character have to be encoded in a way that keeps every record on one line and one
    // field per separator.
    QTest::newRow("line break") << "毕业证书\n第二行";
    QTest::newRow("CR LF") << "a\r\nb";
    QTest::newRow("separator") << "甲|乙";
    QTest::newRow("escape character") << "\x1Bp and \x1B";
    QTest::newRow("all of them") << "|\n\x1B\r|";
    QTest::newRow("outside GBK") << "𠀀 €";
}

void SettingsFileTest::specialCharactersRoundTrip() {
    QFETCH(QString, text);
    TemplateDesign design = TemplateDesign::initial();
    design.boxCount = QStringLiteral("2");
    design.boxes[0].text = text;
    design.boxes[1].fontName = text;
    design.pageWidth = text; // a refused page size stays in its field and is saved as typed
    QVERIFY(!SettingsFile::write(path("special.txt"), design));
    // 4 line ends (marker, header, two boxes), so the breaks inside the texts are not written as
    // raw CRLF.
    QCOMPARE(readBytes(path("special.txt")).count("\r\n"), 4);

    TemplateDesign loaded = earlierDesign();
    loaded.pageWidth = QStringLiteral("235");
    const SettingsLoad load = SettingsFile::read(path("special.txt"), loaded);
    // The page width holds the special text and so does not read as a number, giving failure 13;
    // the width of 235 set before the load is kept.
    QCOMPARE(load.failure->number(), 13); // the page width does not read as a number
    QCOMPARE(loaded.pageWidth, QStringLiteral("235"));

    design.pageWidth = QStringLiteral("200");
    // With a valid width the load succeeds and both texts come back exactly, including the
    // characters outside GBK.
    QVERIFY(!SettingsFile::write(path("special.txt"), design));
    QVERIFY(SettingsFile::read(path("special.txt"), loaded).ok());
    QCOMPARE(loaded.boxes[0].text, text);
    QCOMPARE(loaded.boxes[1].fontName, text);
}

void SettingsFileTest::failedWriteKeepsOldFile() {
    // The longest name the folder takes leaves no room for the name of a temporary file beside it.
    const QString name = QString(250, QLatin1Char('a')) + QStringLiteral(".txt");
    const QByteArray old = fileOf({"old.jpg|200|150|1|0|0,0", "1|2|3|4|old|黑体|12|0"});
    writeBytes(path(name), old);
    const std::optional<Failure> failure =
        SettingsFile::write(path(name), TemplateDesign::initial());
    QVERIFY(failure);
    // The write fails with 75 and the old contents are untouched, so the file is not rewritten in
    // place.
    QCOMPARE(failure->number(), 75);
    QCOMPARE(readBytes(path(name)), old);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 1); // no temporary file left
}

void SettingsFileTest::diskFaultsKeepOldFile_data() {
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("failure");
    // A full disk is expected to give 61 and a read-only disk 70.
    QTest::newRow("full disk") << true << "61-磁盘已满";
    QTest::newRow("read-only disk") << false << "70-拒绝的权限";
}

void SettingsFileTest::diskFaultsKeepOldFile() {
    QFETCH(bool, full);
    QFETCH(QString, failure);
    QString whyNot;
    // Mounts a 64 KiB scratch disk; where that cannot be done the test is skipped with the reason
    // given.
    const std::unique_ptr<ScratchDisk> disk = ScratchDisk::mount(64 * 1024, &whyNot);
    if (!disk)
        QSKIP(qPrintable(whyNot));
    const QString file = QDir(disk->path()).filePath(QStringLiteral("options.txt"));
    const QByteArray old = fileOf({"old.jpg|200|150|1|0|0,0", "1|2|3|4|old|黑体|12|0"});
    writeBytes(file, old);
    if (full)
        disk->fill();
    else
        QVERIFY(disk->makeReadOnly());

    TemplateDesign design = TemplateDesign::initial();
    // 20 boxes make the largest file the design can give, so the full disk cannot take it.
    design.boxCount = QStringLiteral("20");
    const std::optional<Failure> written = SettingsFile::write(file, design);
    QVERIFY(written);
    QCOMPARE(written->text(), failure);
    QCOMPARE(readBytes(file), old);
    const QStringList left = QDir(disk->path()).entryList(QDir::Files | QDir::Hidden);
    // The filler stays on a full disk, and no temporary file is left on either disk.
    QCOMPARE(left, full ? QStringList({"filler", "options.txt"}) : QStringList{"options.txt"});
}

void SettingsFileTest::writeRefusesInvalidCount() {
    writeBytes(path("kept.txt"), "kept");
    TemplateDesign design = TemplateDesign::initial();
    // Every count outside 1 to 20 as plain integer text is refused with 380 before the file is
    // touched: "0" and "21" are out of range, "abc" and "5.0" are not integer text, and "" is
    // empty.
    for (const QString count : {"0", "21", "abc", "5.0", ""}) {
        design.boxCount = count;
        const std::optional<Failure> failure = SettingsFile::write(path("kept.txt"), design);
        QVERIFY(failure);
        QCOMPARE(failure->text(), QStringLiteral("380-属性值无效"));
    }
    QCOMPARE(readBytes(path("kept.txt")), QByteArray("kept"));
}

void SettingsFileTest::writeIntoMissingFolder() {
    const std::optional<Failure> failure =
        SettingsFile::write(path("missing/options.txt"), TemplateDesign::initial());
    QVERIFY(failure);
    QCOMPARE(failure->text(), QStringLiteral("76-路径未找到"));

    TemplateDesign design;
    QCOMPARE(SettingsFile::read(path("missing.txt"), design).failure->text(),
             QStringLiteral("53-文件未找到"));
}

void SettingsFileTest::locationSplit_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("joined");
    // The folder loses the trailing separator unless it is the root, which keeps "/". On Windows
    // backslashes stay in the folder and filePath joins with "/".
    QTest::newRow("plain") << "/home/u/模板/a.txt"
                           << "/home/u/模板"
                           << "a.txt"
                           << "/home/u/模板/a.txt";
    QTest::newRow("root") << "/a.txt"
                          << "/"
                          << "a.txt"
                          << "/a.txt";
#ifdef Q_OS_WIN
    QTest::newRow("backslashes") << "D:\\模板\\a.txt"
                                 << "D:\\模板"
                                 << "a.txt"
                                 << "D:\\模板/a.txt";
#endif
}

void SettingsFileTest::locationSplit() {
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, joined);
    const SettingsLocation location = SettingsLocation::fromFilePath(path);
    QCOMPARE(location.folder, folder);
    QCOMPARE(location.name, name);
    QCOMPARE(location.filePath(), joined);
}

void SettingsFileTest::storeKeys() {
    // A new store reports an empty location. setCurrent is visible to a second store on the same
    // file under the keys OptionsPath and OptionsName of Stencilry/MySection.
    SettingsStore store(path("store.ini"));
    QCOMPARE(store.current(), SettingsLocation());
    store.setCurrent({QStringLiteral("/data/模板"), QStringLiteral("证书.txt")});

    SettingsStore reopened(path("store.ini"));
    QCOMPARE(reopened.current(), (SettingsLocation{"/data/模板", "证书.txt"}));
    QSettings raw(path("store.ini"), QSettings::IniFormat);
    QCOMPARE(raw.value("Stencilry/MySection/OptionsPath").toString(), QStringLiteral("/data/模板"));
    QCOMPARE(raw.value("Stencilry/MySection/OptionsName").toString(), QStringLiteral("证书.txt"));
}

void SettingsFileTest::openingFallsBackToDefault() {
    const QString appFolder = m_dir->path();
    const SettingsLocation fallback{appFolder, QStringLiteral("options.txt")};
    writeBytes(path("mine.txt"), "x");
    SettingsStore store(path("store.ini"));

    // Nothing remembered: the default, written to the store.
    QCOMPARE(store.resolveOnOpening(appFolder + "/"), fallback);
    QCOMPARE(store.current(), fallback);

    // A remembered file that exists is kept.
    const SettingsLocation mine{appFolder, QStringLiteral("mine.txt")};
    store.setCurrent(mine);
    QCOMPARE(store.resolveOnOpening(appFolder), mine);
    QCOMPARE(store.current(), mine);

    // A remembered file that is gone falls back.
    QFile::remove(path("mine.txt"));
    QCOMPARE(store.resolveOnOpening(appFolder), fallback);
    QCOMPARE(store.current(), fallback);
}

void SettingsFileTest::defaultStoreRedirected() {
    // Redirecting user-scope native settings into the test folder lets a store built with no
    // arguments write there.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path());
    {
        // The inner scope destroys the store before a second one reads the location back.
        SettingsStore store;
        store.setCurrent({QStringLiteral("/x"), QStringLiteral("y.txt")});
    }
    SettingsStore again;
    QCOMPARE(again.current(), (SettingsLocation{"/x", "y.txt"}));
#ifndef Q_OS_WIN
    QVERIFY(QFile::exists(path("Stencilry/Stencilry.conf")));
    // The store's own file is created, and no file is created at the place of the earlier store.
    QVERIFY(!QFile::exists(path("VB and VBA Program Settings/Microsoft Word.conf")));
#endif
}

void SettingsFileTest::earlierStoreTakenOver() {
#ifdef Q_OS_WIN
    QSKIP("Windows keeps the old program's registry place");
#else
    // The file earlier versions wrote, as they wrote it.
    const QByteArray earlierText = "[Stencilry]\n"
                                   "MySection\\OptionsPath=/home/clerk/\xe6\xa8\xa1\xe6\x9d\xbf\n"
                                   "MySection\\OptionsName=\xe8\xaf\x81\xe4\xb9\xa6.txt\n"
                                   "MySection\\ShrinkToFit=1\n"
                                   "PrinterOffsets\\Office-HP=\"1.5,-0.5\"\n";
    // The earlier store's file is written before settings are redirected, in the folder the new
    // store looks in.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("VB and VBA Program Settings")));
    const QString earlier = path("VB and VBA Program Settings/Microsoft Word.conf");
    writeBytes(earlier, earlierText);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path());

    {
        SettingsStore store;
        // The new store has no file of its own yet, so it reads the earlier file: the location,
        // ShrinkToFit as true and the printer offset.
        QCOMPARE(store.current(), (SettingsLocation{"/home/clerk/模板", "证书.txt"}));
        QVERIFY(store.shrinkToFit());
        QCOMPARE(store.printerOffset(QStringLiteral("Office-HP")), QStringLiteral("1.5,-0.5"));
        store.setCurrent({QStringLiteral("/home/clerk"), QStringLiteral("options.txt")});
    }
    QVERIFY(QFile::exists(path("Stencilry/Stencilry.conf")));
    QCOMPARE(readBytes(earlier), earlierText); // left as it was

    // Taken over once: afterwards the store is ours alone, whatever the earlier file says.
    writeBytes(earlier, "[Stencilry]\nMySection\\OptionsName=other.txt\n");
    SettingsStore again;
    QCOMPARE(again.current(), (SettingsLocation{"/home/clerk", "options.txt"}));
    QVERIFY(again.shrinkToFit());
#endif
}

// The test runs without a GUI application, and the moc include is needed because the QObject test
// class is declared in this file.
QTEST_GUILESS_MAIN(SettingsFileTest)
#include "tst_settings_file.moc"
