/*
 * Tests merge::PhotoCache against a cache folder inside a temporary directory, storing a fixed
 * scaled picture for one photo file at a given width and height and asking for it back. Each test
 * starts with the folder removed and the photo rewritten, so entries never carry over between
 * tests. A hit must come only for the same file and size, and a lookup must miss once the photo
 * changes or an entry is damaged. Trimming must keep the entry used last, and a cache made without
 * a folder keeps nothing.
 */
#include "merge/PhotoCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using merge::PhotoCache;

// Scaled photos kept between runs: served only for the same photo file and size, and never
// when what was kept does not read back whole.
class PhotoCacheTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_photo;
    // Over 4000 bytes long, so cutting an entry to 100 or 8 bytes leaves it far short of whole.
    const QByteArray m_scaled = QByteArray("scaled picture bytes ") + QByteArray(4000, 'x');

    void writePhoto(const QByteArray& bytes) {
        QFile file(m_photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    // Lists only files, so the count is the number of entries stored.
    QStringList entries() const {
        return QDir(m_dir.filePath(QStringLiteral("cache"))).entryList(QDir::Files);
    }

private slots:
    void init() {
        QDir(m_dir.filePath(QStringLiteral("cache"))).removeRecursively();
        m_photo = m_dir.filePath(QStringLiteral("2024000001.jpg"));
        writePhoto("the photo as taken");
    }

    void keptPictureComesBackForTheSamePhotoAndSize() {
        const PhotoCache cache(m_dir.filePath(QStringLiteral("cache")));
        QVERIFY(cache.isEnabled());
        QVERIFY(!cache.find(QFileInfo(m_photo), {300, 400}));
        cache.store(QFileInfo(m_photo), {300, 400}, m_scaled);
        QCOMPARE(cache.find(QFileInfo(m_photo), {300, 400}), std::optional(m_scaled));
        // One pixel wider is another size and must miss.
        QVERIFY(!cache.find(QFileInfo(m_photo), {301, 400}));
        // The folder is the user's alone.
        QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("cache"))).permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    void changedPhotoIsMadeAnew() {
        const PhotoCache cache(m_dir.filePath(QStringLiteral("cache")));
        cache.store(QFileInfo(m_photo), {300, 400}, m_scaled);
        // Rewriting the file under the same path must make the stored entry unusable, even though
        // the name is unchanged.
        writePhoto("another photo under the same name");
        QVERIFY(!cache.find(QFileInfo(m_photo), {300, 400}));
    }

    void damagedEntryCountsAsMissing_data() {
        QTest::addColumn<int>("keep"); // bytes of the entry left; -1: one byte changed
        QTest::newRow("cut short") << 100;
        QTest::newRow("header only") << 8;
        QTest::newRow("empty") << 0;
        QTest::newRow("one byte changed") << -1;
    }

    void damagedEntryCountsAsMissing() {
        QFETCH(int, keep);
        const PhotoCache cache(m_dir.filePath(QStringLiteral("cache")));
        cache.store(QFileInfo(m_photo), {300, 400}, m_scaled);
        QCOMPARE(entries().size(), 1);
        // Exactly one entry exists after the store, so the first listed is the one just written.
        QFile entry(m_dir.filePath(QStringLiteral("cache/") + entries().first()));
        QVERIFY(entry.open(QIODevice::ReadWrite));
        QByteArray bytes = entry.readAll();
        // A keep of -1 flips the lowest bit of the middle byte; any other value keeps only that
        // many leading bytes.
        if (keep < 0)
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
        else
            bytes.truncate(keep);
        // The file is emptied before writing so it holds exactly the damaged bytes, with no old
        // tail left after a shorter write.
        QVERIFY(entry.resize(0));
        QVERIFY(entry.seek(0));
        QCOMPARE(entry.write(bytes), qint64(bytes.size()));
        entry.close();
        QVERIFY(!cache.find(QFileInfo(m_photo), {300, 400}));
    }

    void trimKeepsWhatWasUsedLast() {
        const PhotoCache cache(m_dir.filePath(QStringLiteral("cache")));
        for (int width = 100; width < 110; ++width)
            cache.store(QFileInfo(m_photo), {width, 400}, m_scaled);
        QCOMPARE(entries().size(), 10);
        // The first one used again is the newest.
        QTest::qWait(1100);
        QVERIFY(cache.find(QFileInfo(m_photo), {100, 400}));
        // The budget holds three entries if each costs the picture plus 8 bytes, so seven of the
        // ten must go, and the entry just used must be among those kept.
        cache.trim(3 * (m_scaled.size() + 8));
        QCOMPARE(entries().size(), 3);
        QVERIFY(cache.find(QFileInfo(m_photo), {100, 400}));
    }

    void withoutFolderNothingIsKept() {
        // Default-constructed with no folder: stores are dropped and finds miss.
        const PhotoCache cache;
        QVERIFY(!cache.isEnabled());
        cache.store(QFileInfo(m_photo), {300, 400}, m_scaled);
        QVERIFY(!cache.find(QFileInfo(m_photo), {300, 400}));
    }
};

QTEST_GUILESS_MAIN(PhotoCacheTest)
#include "tst_photo_cache.moc"
