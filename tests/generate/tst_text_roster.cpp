// Rosters as school systems, WPS and Excel write them, byte by byte: each encoding and
// separator reads to the same records, every value exactly as written; bad rosters are refused
// in words that name the file and the line.
#include "generate/TextRoster.h"

#include <QTemporaryDir>
#include <QTest>

class TextRosterTest : public QObject {
    Q_OBJECT
private slots:
    void readsEveryEncodingAndSeparator_data();
    void readsEveryEncodingAndSeparator();
    void rowsAsWritten_data();
    void rowsAsWritten();
    void refusesBadRosters_data();
    void refusesBadRosters();
    void readsFilesByName();
};

namespace {

// The header every well-formed roster must read to, in this order.
const QStringList FieldNames{u"姓名"_qs, u"学号"_qs, u"身份证号"_qs, u"生日"_qs, u"备注"_qs};

// The records every well-formed roster must read to: one value holds quotes and a comma, one holds
// a line break, and one record has full-width digits and an empty last value, all kept exactly.
const QList<QStringList> Records{
    {u"张三"_qs, u"0012"_qs, u"110105200801011234"_qs, u"2008-01-01"_qs, u"说\"好\",行"_qs},
    {u"李四"_qs, u"0013"_qs, u"11010520080202123X"_qs, u"2008-02-02"_qs, u"两行\n文字"_qs},
    {u"王五"_qs, u"１２３"_qs, u"110105200803031234"_qs, u"2008-03-03"_qs, QString()},
};

// The same roster as UTF-8 text; `bom` puts the mark Excel's "CSV UTF-8" writes in front.
QByteArray utf8Roster(const char* separator, const char* lineEnd, bool bom) {
    QByteArray bytes = bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    const QByteArray sep(separator);
    const QByteArray eol(lineEnd);
    bytes += "\xE5\xA7\x93\xE5\x90\x8D" + sep + "\xE5\xAD\xA6\xE5\x8F\xB7" + sep +
             "\xE8\xBA\xAB\xE4\xBB\xBD\xE8\xAF\x81\xE5\x8F\xB7" + sep + "\xE7\x94\x9F\xE6\x97\xA5" +
             sep + "\xE5\xA4\x87\xE6\xB3\xA8" + eol;
    // The last value is quoted, so its doubled quotes read as single quotes and its comma stays
    // inside the value whatever the separator.
    bytes += "\xE5\xBC\xA0\xE4\xB8\x89" + sep + "0012" + sep + "110105200801011234" + sep +
             "2008-01-01" + sep + "\"\xE8\xAF\xB4\"\"\xE5\xA5\xBD\"\",\xE8\xA1\x8C\"" + eol;
    // This quoted value holds a bare LF even when lineEnd is CRLF or CR, so a line break inside
    // quotes belongs to the value and does not end the row.
    bytes += "\xE6\x9D\x8E\xE5\x9B\x9B" + sep + "0013" + sep + "11010520080202123X" + sep +
             "2008-02-02" + sep + "\"\xE4\xB8\xA4\xE8\xA1\x8C\n\xE6\x96\x87\xE5\xAD\x97\"" + eol;
    bytes += "\xE7\x8E\x8B\xE4\xBA\x94" + sep + "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93" + sep +
             "110105200803031234" + sep + "2008-03-03" + sep + eol;
    return bytes;
}

} // namespace

void TextRosterTest::readsEveryEncodingAndSeparator_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("utf8-bom-comma-crlf") << utf8Roster(",", "\r\n", true);
    QTest::newRow("utf8-comma-lf") << utf8Roster(",", "\n", false);
    QTest::newRow("utf8-semicolon-crlf") << utf8Roster(";", "\r\n", false);
    QTest::newRow("utf8-bom-tab-cr") << utf8Roster("\t", "\r", true);
    // chopped(1) drops the final LF, so the last row ends at the end of the bytes, straight after
    // a trailing separator.
    QTest::newRow("utf8-no-final-line-end") << utf8Roster(",", "\n", false).chopped(1);
    // The rows below hold the roster in the encodings their names give; they must read to the same
    // fields and records as the UTF-8 rows.
    QTest::newRow("gbk-comma-crlf") << QByteArray::fromHex(
        "d0d5c3fb2cd1a7bac52cc9edb7ddd6a4bac52cc9fac8d52cb1b8d7a20d0ad5c5c8fd2c303031322c31313031"
        "30353230303830313031313233342c323030382d30312d30312c22cbb52222bac322222cd0d0220d0ac0eecb"
        "c42c303031332c3131303130353230303830323032313233582c323030382d30322d30322c22c1bdd0d00ace"
        "c4d7d6220d0acdf5cee52ca3b1a3b2a3b32c3131303130353230303830333033313233342c323030382d3033"
        "2d30332c0d0a");
    QTest::newRow("gb18030-semicolon-lf") << QByteArray::fromHex(
        "d0d5c3fb3bd1a7bac53bc9edb7ddd6a4bac53bc9fac8d53bb1b8d7a20ad5c5c8fd3b303031323b3131303130"
        "353230303830313031313233343b323030382d30312d30313b22cbb52222bac322222cd0d0220ac0eecbc43b"
        "303031333b3131303130353230303830323032313233583b323030382d30322d30323b22c1bdd0d00acec4d7"
        "d6220acdf5cee53ba3b1a3b2a3b33b3131303130353230303830333033313233343b323030382d30332d3033"
        "3b0a");
    QTest::newRow("utf16le-bom-tab") << QByteArray::fromHex(
        "fffed3590d540900665bf7530900ab8efd4ec18bf75309001f75e56509000759e86c0d000a00205f094e0900"
        "3000300031003200090031003100300031003000350032003000300038003000310030003100310032003300"
        "3400090032003000300038002d00300031002d003000310009002200f48b220022007d59220022002c004c88"
        "22000d000a004e67db5609003000300031003300090031003100300031003000350032003000300038003000"
        "3200300032003100320033005800090032003000300038002d00300032002d003000320009002200244e4c88"
        "0a008765575b22000d000a008b73944e090011ff12ff13ff0900310031003000310030003500320030003000"
        "380030003300300033003100320033003400090032003000300038002d00300033002d003000330009000d00"
        "0a00");
    QTest::newRow("utf16be-bom-tab") << QByteArray::fromHex(
        "feff59d3540d00095b6653f700098eab4efd8bc153f70009751f65e5000959076ce8000d000a5f204e090009"
        "0030003000310032000900310031003000310030003500320030003000380030003100300031003100320033"
        "003400090032003000300038002d00300031002d00300031000900228bf400220022597d00220022002c884c"
        "0022000d000a674e56db00090030003000310033000900310031003000310030003500320030003000380030"
        "003200300032003100320033005800090032003000300038002d00300032002d00300032000900224e24884c"
        "000a65875b570022000d000a738b4e940009ff11ff12ff130009003100310030003100300035003200300030"
        "00380030003300300033003100320033003400090032003000300038002d00300033002d003000330009000d"
        "000a");
}

void TextRosterTest::readsEveryEncodingAndSeparator() {
    QFETCH(QByteArray, bytes);
    const TextRosterRead read = TextRosterReader::parse(bytes, u"名单.csv"_qs);
    // A roster is present only on success; otherwise refusal holds the words, which are printed if
    // the check fails.
    QVERIFY2(read.roster, qPrintable(read.refusal));
    QCOMPARE(read.roster->fieldNames, FieldNames);
    QCOMPARE(read.roster->records, Records);
}

void TextRosterTest::rowsAsWritten_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fieldNames");
    QTest::addColumn<QList<QStringList>>("records");
    // A row whose first value is empty is skipped, and so is a blank line.
    QTest::newRow("row-with-empty-first-field-is-no-record")
        << QByteArray("a,b\n1,2\n,3\n4,5\n\n") << QStringList{u"a"_qs, u"b"_qs}
        << QList<QStringList>{{u"1"_qs, u"2"_qs}, {u"4"_qs, u"5"_qs}};
    // Trailing empty header names are dropped, leaving three columns. A short row is padded to
    // three values, and a longer row's extra values are dropped when all of them are empty.
    QTest::newRow("short-row-padded-trailing-empties-dropped")
        << QByteArray("a,b,c,,\n1\n2,3,4,,,\n") << QStringList{u"a"_qs, u"b"_qs, u"c"_qs}
        << QList<QStringList>{{u"1"_qs, QString(), QString()}, {u"2"_qs, u"3"_qs, u"4"_qs}};
    // Spaces around values are kept, and quotes inside an unquoted value are ordinary characters.
    QTest::newRow("spaces-and-inner-quotes-kept")
        << QByteArray(" a ,b\n 1 ,x\"y\"\n") << QStringList{u" a "_qs, u"b"_qs}
        << QList<QStringList>{{u" 1 "_qs, u"x\"y\""_qs}};
    // The first data row has a quoted empty value first, so it is skipped; in the next row, four
    // quotes read to one quote.
    QTest::newRow("quoted-empty-and-separator-only")
        << QByteArray("a;b\n\"\";\";\"\nx;\"\"\"\"\n") << QStringList{u"a"_qs, u"b"_qs}
        << QList<QStringList>{{u"x"_qs, u"\""_qs}};
    QTest::newRow("single-column") << QByteArray("name\nA\nB\n") << QStringList{u"name"_qs}
                                   << QList<QStringList>{{u"A"_qs}, {u"B"_qs}};
    // A four-byte GB18030 sequence reads to the single character given below.
    QTest::newRow("gb18030-four-byte-character")
        << QByteArray("xm\n\x81\x39\xEE\x39\n") << QStringList{u"xm"_qs}
        << QList<QStringList>{{QString(QChar(0x3400))}};
}

void TextRosterTest::rowsAsWritten() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fieldNames);
    QFETCH(QList<QStringList>, records);
    const TextRosterRead read = TextRosterReader::parse(bytes, u"名单.csv"_qs);
    QVERIFY2(read.roster, qPrintable(read.refusal));
    QCOMPARE(read.roster->fieldNames, fieldNames);
    QCOMPARE(read.roster->records, records);
}

void TextRosterTest::refusesBadRosters_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("says");
    // A roster holding nothing but line ends, or a leading mark, is refused as empty just like no
    // bytes at all.
    QTest::newRow("empty") << QByteArray() << u"是空的"_qs;
    QTest::newRow("only-line-ends") << QByteArray("\r\n\r\n") << u"是空的"_qs;
    QTest::newRow("bom-only") << QByteArray("\xEF\xBB\xBF") << u"是空的"_qs;
    // An empty first line is no header, even when lines follow it.
    QTest::newRow("empty-header") << QByteArray("\n1,2\n") << u"第1行没有字段名"_qs;
    QTest::newRow("header-only") << QByteArray("a,b\r\n") << u"没有记录"_qs;
    // Rows that all lack a first value leave no record, the same as a header alone.
    QTest::newRow("no-row-with-first-field") << QByteArray("a,b\n,1\n,2\n") << u"没有记录"_qs;
    QTest::newRow("duplicate-field-name")
        << QByteArray("\xE5\xA7\x93\xE5\x90\x8D,b,\xE5\xA7\x93\xE5\x90\x8D\n1,2,3\n")
        << u"第1行的字段名“姓名”出现了不止一次"_qs;
    QTest::newRow("row-longer-than-header")
        << QByteArray("a,b\n1,2\n3,4,5\n") << u"第3行有 3 个值，比第1行的 2 个字段名多"_qs;
    // Row length is checked before a row is skipped for its empty first value, so this row is
    // still refused.
    QTest::newRow("longer-row-without-first-field")
        << QByteArray("a,b\n1,2\n,4,5\n") << u"第3行有 3 个值"_qs;
    // The bytes fit neither UTF-8 nor GB18030, so no encoding is chosen, and the refusal names the
    // line where they fail.
    QTest::newRow("invalid-in-utf8-and-gb18030") << QByteArray("a,b\r\n1,2\r\n3,\x81\x20\r\n")
                                                 << u"无法确定数据文件“名单.csv”的编码：第3行"_qs;
    // After a UTF-8 mark there is no fallback: the bad line is refused as not being UTF-8.
    QTest::newRow("utf8-bom-then-invalid") << QByteArray("\xEF\xBB\xBF"
                                                         "a\n\xC3\x28\n")
                                           << u"第2行不是 UTF-8 文字"_qs;
    // Without a byte-order mark, UTF-16 text is not recognised and its encoding cannot be
    // determined.
    QTest::newRow("utf16-without-bom") << QByteArray("a\0,\0b\0\n\0", 8) << u"无法确定"_qs;
    // After the mark, a line that ends on a lone byte is not UTF-16.
    QTest::newRow("utf16-odd-length") << QByteArray("\xFF\xFE"
                                                    "a\0\n\0b",
                                                    7)
                                      << u"第2行不是 UTF-16 文字"_qs;
    QTest::newRow("utf16-lone-surrogate") << QByteArray("\xFF\xFE"
                                                        "a\0\n\0\x00\xDC",
                                                        8)
                                          << u"第2行不是 UTF-16 文字"_qs;
    // The refusal names the line where the quote opens, though the quoted value runs on to the end
    // of the bytes.
    QTest::newRow("unclosed-quote")
        << QByteArray("a,b\n1,2\n3,\"4\n5,6\n") << u"第3行的引号（\"）没有结束"_qs;
}

void TextRosterTest::refusesBadRosters() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, says);
    const TextRosterRead read = TextRosterReader::parse(bytes, u"名单.csv"_qs);
    QVERIFY(!read.roster);
    // Every refusal must name the file as well as the problem.
    QVERIFY2(read.refusal.contains(says), qPrintable(read.refusal));
    QVERIFY2(read.refusal.contains(u"名单.csv"_qs), qPrintable(read.refusal));
}

void TextRosterTest::readsFilesByName() {
    // Text rosters are recognised by suffix with case ignored: .csv and .txt are, .xls is not.
    QVERIFY(TextRosterReader::isTextRoster(u"/x/名单.CSV"_qs));
    QVERIFY(TextRosterReader::isTextRoster(u"/x/名单.txt"_qs));
    QVERIFY(!TextRosterReader::isTextRoster(u"/x/套打数据.xls"_qs));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"名单.csv"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The written size is checked so that a short write cannot pass for a roster the reader cut
    // short.
    QCOMPARE(file.write(utf8Roster(",", "\r\n", true)),
             qint64(utf8Roster(",", "\r\n", true).size()));
    file.close();
    const TextRosterRead read = TextRosterReader::read(path);
    QVERIFY2(read.roster, qPrintable(read.refusal));
    QCOMPARE(read.roster->records, Records);

    // A file that does not exist comes back as a refusal, not an exception, and the refusal names
    // the file.
    const TextRosterRead missing = TextRosterReader::read(dir.filePath(u"无.csv"_qs));
    QVERIFY(!missing.roster);
    QVERIFY2(missing.refusal.contains(u"无.csv"_qs), qPrintable(missing.refusal));
}

QTEST_GUILESS_MAIN(TextRosterTest)
#include "tst_text_roster.moc"
