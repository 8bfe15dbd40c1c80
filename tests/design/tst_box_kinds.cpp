/*
 * Checks how each box's kind is stored in the settings file. A text box keeps its eight
 * pipe-separated fields, and any other kind adds a ninth field naming it. Files are built as
 * GB18030 bytes from a marker line and content lines ending in CR LF, then written or parsed
 * through SettingsFile. They are compared byte for byte, so a design of text boxes only must keep
 * identical bytes after a round trip.
 */
#include "design/BoxKind.h"
#include "design/SettingsFile.h"
#include "design/TemplateDesign.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(BoxKind)

namespace {

// Encodes text as GB18030 bytes, the encoding in which the expected file contents are built.
QByteArray gb18030(const QString& text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// Puts the marker line first and ends every line, the last included, with CR LF.
QByteArray fileOf(const QStringList& lines) {
    QByteArray bytes = gb18030(SettingsFile::Marker) + "\r\n";
    for (const QString& line : lines)
        bytes += gb18030(line) + "\r\n";
    return bytes;
}

// Returns an empty array when the file cannot be opened, which then fails the byte comparison.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A box's kind in the settings file: a ninth field only where the box is not text.
class BoxKindsTest : public QObject {
    Q_OBJECT

private slots:
    void kindRoundTrips_data();
    void kindRoundTrips();
    void allTextDesignKeepsEightFields();
    void ninthFieldRead_data();
    void ninthFieldRead();
};

void BoxKindsTest::kindRoundTrips_data() {
    QTest::addColumn<BoxKind>("kind");
    QTest::addColumn<QString>("ninthField"); // empty: the line keeps eight fields
    QTest::newRow("text") << BoxKind::Text << QString();
    QTest::newRow("photo") << BoxKind::Photo << QStringLiteral("照片");
    QTest::newRow("qr code") << BoxKind::QrCode << QStringLiteral("二维码");
    QTest::newRow("barcode") << BoxKind::Barcode << QStringLiteral("条形码");
}

void BoxKindsTest::kindRoundTrips() {
    QFETCH(BoxKind, kind);
    QFETCH(QString, ninthField);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kinds.txt"));

    TemplateDesign design = TemplateDesign::initial();
    // Three boxes are in use, so the box under test sits between two text boxes.
    design.boxCount = QStringLiteral("3");
    design.boxes[1].text = QStringLiteral("《学号》");
    design.boxes[1].kind = kind;
    // write returns a value that tests false on success.
    QVERIFY(!SettingsFile::write(path, design));

    const QByteArray bytes = readBytes(path);
    // Splitting on LF gives six pieces: the marker, the header, three box lines and the empty
    // piece after the final CR LF. Each piece keeps its CR.
    const QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.size(), 6);
    const QByteArray expectedLine =
        gb18030(QStringLiteral("2040|720|1095|405|《学号》|楷体_GB2312|14.25|2") +
                (ninthField.isEmpty() ? QString() : u'|' + ninthField)) +
        '\r';
    QCOMPARE(lines.at(3), expectedLine);
    // The boxes around it stay text lines of eight fields.
    QCOMPARE(lines.at(2).count('|'), 7);
    QCOMPARE(lines.at(4).count('|'), 7);

    TemplateDesign loaded = TemplateDesign::initial();
    for (FieldBox& box : loaded.boxes)
        box.kind = BoxKind::Barcode; // a load sets every box it reads
    QVERIFY(SettingsFile::read(path, loaded).ok());
    QCOMPARE(loaded.boxes[0].kind, BoxKind::Text);
    QCOMPARE(loaded.boxes[1].kind, kind);
    QCOMPARE(loaded.boxes[2].kind, BoxKind::Text);

    // Written again, the file is the same byte for byte.
    const QString again = dir.filePath(QStringLiteral("again.txt"));
    QVERIFY(!SettingsFile::write(again, loaded));
    QCOMPARE(readBytes(again), bytes);
}

void BoxKindsTest::allTextDesignKeepsEightFields() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("text.txt"));
    // A file of text boxes only, as eight-field lines, including a whole-number font size and
    // alignment 0. It must come back unchanged after a read and a write.
    const QByteArray today =
        fileOf({QStringLiteral("NULL|235|164|2|0|0,0"),
                QStringLiteral("2040|120|1095|405|证书编号：《编号》|楷体_GB2312|14.25|2"),
                QStringLiteral("3240|120|1095|405|《姓名》（《班级》）|黑体|16|0")});
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(today), today.size());
    file.close();

    TemplateDesign design = TemplateDesign::initial();
    QVERIFY(SettingsFile::read(path, design).ok());
    QCOMPARE(design.boxes[0].kind, BoxKind::Text);
    QCOMPARE(design.boxes[1].kind, BoxKind::Text);
    QVERIFY(!SettingsFile::write(path, design));
    QCOMPARE(readBytes(path), today);
}

// The ninth field sets the kind only when it names one. An unknown word or an empty field leaves
// the box as text, and a tenth field is ignored.
void BoxKindsTest::ninthFieldRead_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<BoxKind>("kind");
    const QString box = QStringLiteral("2040|120|1095|405|《学号》|黑体|12|2");
    QTest::newRow("photo") << box + QStringLiteral("|照片") << BoxKind::Photo;
    QTest::newRow("qr code") << box + QStringLiteral("|二维码") << BoxKind::QrCode;
    QTest::newRow("barcode") << box + QStringLiteral("|条形码") << BoxKind::Barcode;
    QTest::newRow("text named") << box + QStringLiteral("|文本") << BoxKind::Text;
    QTest::newRow("unknown word") << box + QStringLiteral("|ninth") << BoxKind::Text;
    QTest::newRow("empty ninth") << box + QStringLiteral("|") << BoxKind::Text;
    QTest::newRow("kind then more") << box + QStringLiteral("|照片|tenth") << BoxKind::Photo;
    QTest::newRow("eight fields") << box << BoxKind::Text;
}

void BoxKindsTest::ninthFieldRead() {
    QFETCH(QString, line);
    QFETCH(BoxKind, kind);
    TemplateDesign design = TemplateDesign::initial();
    // Box 0 starts as a QR code, so every row shows the parse overwriting the kind, the text rows
    // included.
    design.boxes[0].kind = BoxKind::QrCode;
    const SettingsLoad load =
        SettingsFile::parse(fileOf({QStringLiteral("NULL|235|164|1|0|0,0"), line}), design);
    QVERIFY(load.ok());
    QCOMPARE(design.boxes[0].kind, kind);
}

QTEST_APPLESS_MAIN(BoxKindsTest)
#include "tst_box_kinds.moc"
