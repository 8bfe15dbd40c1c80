// The list of documents Stencilry wrote into an output folder: what a later start offers for
// printing, and the pages of a record found by any of its values.
#include "generate/DocumentManifest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The private slots run in the order declared here.
class DocumentManifestTest : public QObject {
    Q_OBJECT
private slots:
    void offersOnlyDocumentsAsWritten();
    void findsARecordsPages_data();
    void findsARecordsPages();
    void keepsEarlierDocumentsListed();
    void ignoresNamesOutsideTheFolder();
};

namespace {

// Succeeds only when the file opens, every byte is written and the flush succeeds.
bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Gives three records. The first and third share student number 0012, and the first name holds an
// ideographic space between its characters.
WrittenDocument document(const QString& name, int pagesPerRecord = 1) {
    WrittenDocument written;
    written.fileName = name;
    written.pagesPerRecord = pagesPerRecord;
    written.fieldNames =
        QStringList{QStringLiteral("姓名"), QStringLiteral("学号"), QStringLiteral("身份证号")};
    written.records = {
        {QStringLiteral("张　三"), QStringLiteral("0012"), QStringLiteral("110105200801011234")},
        {QStringLiteral("李四"), QStringLiteral("0013"), QStringLiteral("11010520080202123X")},
        {QStringLiteral("王五"), QStringLiteral("0012"), QStringLiteral("110105200803031234")},
    };
    return written;
}

QStringList names(const QList<WrittenDocument>& documents) {
    QStringList list;
    for (const WrittenDocument& written : documents)
        list << written.fileName;
    return list;
}

} // namespace

// record's result is false when it succeeds, as the negated checks show. stray.doc was never
// recorded, so even though it exists it is not offered.
void DocumentManifestTest::offersOnlyDocumentsAsWritten() {
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QDir folder(out.path());
    QVERIFY(write(folder.filePath(QStringLiteral("01.doc")), "first class"));
    QVERIFY(write(folder.filePath(QStringLiteral("02.doc")), "second class"));
    QVERIFY(write(folder.filePath(QStringLiteral("stray.doc")), "someone else's"));
    QVERIFY(!DocumentManifest::record(
        out.path(), {document(QStringLiteral("01.doc")), document(QStringLiteral("02.doc"))}));
    QCOMPARE(names(DocumentManifest::recognised(out.path())),
             (QStringList{QStringLiteral("01.doc"), QStringLiteral("02.doc")}));

    // A document changed since, or gone, is not offered.
    QVERIFY(write(folder.filePath(QStringLiteral("02.doc")), "edited by hand"));
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("01.doc"))));
    QVERIFY(DocumentManifest::recognised(out.path()).isEmpty());
    // A folder with no list, or a list that is no list, offers nothing.
    QVERIFY(write(folder.filePath(DocumentManifest::FileName), "{not json"));
    QVERIFY(DocumentManifest::recognised(out.path()).isEmpty());
    QVERIFY(DocumentManifest::recognised(folder.filePath(QStringLiteral("none"))).isEmpty());
}

void DocumentManifestTest::findsARecordsPages_data() {
    QTest::addColumn<int>("pagesPerRecord");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("pages");
    // A value found is turned into pages by its record's position. For example, with two pages per
    // record, 王五 is the third record, so it gets pages (3−1)·2+1 = 5 and 6. Only whole values
    // match: "1101" finds nothing. Typed text made only of a space finds nothing. The name typed
    // without the ideographic space still finds record 1.
    QTest::newRow("name typed without spacing") << 1 << "张三" << QList<int>{1};
    QTest::newRow("student number of two") << 1 << "0012" << QList<int>{1, 3};
    QTest::newRow("identity number") << 1 << "11010520080202123X" << QList<int>{2};
    QTest::newRow("two-page template") << 2 << "王五" << QList<int>{5, 6};
    QTest::newRow("part of a value") << 1 << "1101" << QList<int>{};
    QTest::newRow("nothing typed") << 1 << " " << QList<int>{};
}

void DocumentManifestTest::findsARecordsPages() {
    QFETCH(int, pagesPerRecord);
    QFETCH(QString, text);
    QFETCH(QList<int>, pages);
    QCOMPARE(document(QStringLiteral("a.doc"), pagesPerRecord).pagesOf(text), pages);
}

// Recording 01.doc again replaces its earlier entry and moves it after 02.doc. The 02.doc entry
// keeps its own pages per record and records.
void DocumentManifestTest::keepsEarlierDocumentsListed() {
    QTemporaryDir out;
    const QDir folder(out.path());
    QVERIFY(write(folder.filePath(QStringLiteral("01.doc")), "first run"));
    QVERIFY(!DocumentManifest::record(out.path(), {document(QStringLiteral("01.doc"))}));
    // A later run writes another document and writes 01.doc again.
    QVERIFY(write(folder.filePath(QStringLiteral("02.doc")), "second run"));
    QVERIFY(!DocumentManifest::record(out.path(), {document(QStringLiteral("02.doc"), 2)}));
    QVERIFY(write(folder.filePath(QStringLiteral("01.doc")), "third run"));
    QVERIFY(!DocumentManifest::record(out.path(), {document(QStringLiteral("01.doc"))}));
    const QList<WrittenDocument> listed = DocumentManifest::recognised(out.path());
    QCOMPARE(names(listed), (QStringList{QStringLiteral("02.doc"), QStringLiteral("01.doc")}));
    QCOMPARE(listed.first().pagesPerRecord, 2);
    // document(QString()) is called only for its records, which are the same for every file name.
    QCOMPARE(listed.first().records, document(QString()).records);
}

void DocumentManifestTest::ignoresNamesOutsideTheFolder() {
    QTemporaryDir root;
    const QDir folder(root.filePath(QStringLiteral("out")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    QVERIFY(write(root.filePath(QStringLiteral("secret.doc")), "outside"));
    // Each entry carries the file's real hash, so only the names can cause the rejection: one
    // relative name climbing out of the folder and one absolute name.
    const QByteArray hash = DocumentManifest::fileHash(root.filePath(QStringLiteral("secret.doc")));
    QVERIFY(write(folder.filePath(DocumentManifest::FileName),
                  "{\"documents\":[{\"file\":\"../secret.doc\",\"sha256\":\"" + hash +
                      "\"},{\"file\":\"" + root.filePath(QStringLiteral("secret.doc")).toUtf8() +
                      "\",\"sha256\":\"" + hash + "\"}]}"));
    QVERIFY(DocumentManifest::recognised(folder.path()).isEmpty());
}

QTEST_GUILESS_MAIN(DocumentManifestTest)
#include "tst_document_manifest.moc"
