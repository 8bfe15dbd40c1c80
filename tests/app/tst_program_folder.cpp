/*
 * Checks ProgramFolder's static helpers and DocumentPaths against folder layouts built under a
 * fresh temporary root. The cases cover which folder the program keeps its files in, where the
 * samples come from, copying the samples only on the first start, and which data workbook
 * extension wins. init() gives each case a new root. The write() and read() helpers create files
 * together with their parent folders and read them back; read() returns a marker for a missing
 * file, so a failed comparison shows a readable value. The icon case loads the built icon at three
 * sizes and samples its pixels.
 */
#include "base/DocumentPaths.h"
#include "base/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

// Where the program keeps its files: beside a build or unpacked copy, in the user's data folder
// for an installed or read-only copy, seeded once with the samples; which workbook it uses.
class ProgramFolderTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void choice_data();
    void choice();
    void seedsOnce();
    void workbookFormat_data();
    void workbookFormat();
    void icon();

private:
    void write(const QString& path, const QByteArray& contents);
    QByteArray read(const QString& path);

    // Held in a unique_ptr so that init() can replace it before every case or row, giving each an
    // empty tree; the previous tree is removed when its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> m_root;
};

void ProgramFolderTest::init() {
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
}

void ProgramFolderTest::write(const QString& path, const QByteArray& contents) {
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
}

QByteArray ProgramFolderTest::read(const QString& path) {
    QFile file(path);
    // The marker never equals any content written in these cases, so a missing file shows up by
    // name in a failure message and not as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void ProgramFolderTest::choice_data() {
    QTest::addColumn<QString>("executableFolder"); // under the temporary root
    QTest::addColumn<bool>("installedLayout");     // <prefix>/share/stencilry exists
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("userFolder"); // the user's data folder is the program folder

    // How the rows read: a writable folder without share/stencilry is used as it is. A read-only
    // folder, or usr/bin beside share/stencilry even when writable, gives way to the user's data
    // folder. A share tree beside a folder not named bin changes nothing.
    QTest::newRow("build folder") << QStringLiteral("build/bin") << false << true << false;
    QTest::newRow("read-only folder") << QStringLiteral("opt/stencilry") << false << false << true;
    QTest::newRow("installed") << QStringLiteral("usr/bin") << true << false << true;
    QTest::newRow("installed, writable (root)")
        << QStringLiteral("usr/bin") << true << true << true;
    QTest::newRow("share beside a folder not named bin")
        << QStringLiteral("usr/tools") << true << true << false;
}

void ProgramFolderTest::choice() {
    QFETCH(QString, executableFolder);
    QFETCH(bool, installedLayout);
    QFETCH(bool, writable);
    QFETCH(bool, userFolder);
    const QDir root(m_root->path());
    QVERIFY(root.mkpath(executableFolder));
    if (installedLayout)
        QVERIFY(root.mkpath(QStringLiteral("usr/share/stencilry/samples")));
    const QString executable = root.filePath(executableFolder);
    const QString user = root.filePath(QStringLiteral("home/.local/share/Stencilry"));
    // The writable flag is passed in and not probed, so the read-only rows need no permission
    // changes on disk.
    QCOMPARE(ProgramFolder::choose(executable, writable, user), userFolder ? user : executable);
    // Samples come from usr/share/stencilry/samples only when the executable sits in usr/bin and
    // that tree exists; every other row, including usr/tools beside a share tree, takes its
    // samples from the executable's own folder.
    QCOMPARE(ProgramFolder::samplesFolder(executable),
             installedLayout && executableFolder == QLatin1String("usr/bin")
                 ? root.filePath(QStringLiteral("usr/share/stencilry/samples"))
                 : executable);
}

void ProgramFolderTest::seedsOnce() {
    const QDir root(m_root->path());
    const QString samples = root.filePath(QStringLiteral("share/samples"));
    const QString data = root.filePath(QStringLiteral("home/Stencilry"));
    write(samples + QStringLiteral("/options.txt"), "sample options");
    write(samples + QStringLiteral("/套打数据.xls"), "sample roster");
    write(samples + QStringLiteral("/套打模板.doc"), "sample template");
    // The sample template is made owner-read-only so that the case can check the seeded copy is
    // writable anyway.
    QFile(samples + QStringLiteral("/套打模板.doc")).setPermissions(QFileDevice::ReadOwner);
    // A file the user put there before the first start is kept.
    write(data + QStringLiteral("/options.txt"), "my options");

    // seedOnce returns true both for the first seeding and for the later call that copies nothing.
    QVERIFY(ProgramFolder::seedOnce(data, samples));
    QCOMPARE(read(data + QStringLiteral("/options.txt")), QByteArray("my options"));
    QCOMPARE(read(data + QStringLiteral("/套打数据.xls")), QByteArray("sample roster"));
    QCOMPARE(read(data + QStringLiteral("/套打模板.doc")), QByteArray("sample template"));
    // The copy gains owner write permission even though its sample was read-only, so the user can
    // edit the template.
    QVERIFY(QFileInfo(data + QStringLiteral("/套打模板.doc")).permissions() &
            QFileDevice::WriteOwner);

    // Later starts leave the folder as the user left it: a changed roster stays, a deleted
    // template is not brought back.
    write(data + QStringLiteral("/套打数据.xls"), "my roster");
    QVERIFY(QFile::remove(data + QStringLiteral("/套打模板.doc")));
    QVERIFY(ProgramFolder::seedOnce(data, samples));
    QCOMPARE(read(data + QStringLiteral("/套打数据.xls")), QByteArray("my roster"));
    // The deleted template staying gone shows that the second call does not fill in files that are
    // missing.
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("/套打模板.doc")));
}

void ProgramFolderTest::workbookFormat_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("used");
    // The rows give the preference order: .xls before .xlsx before .ods whatever else is present,
    // and .xls when none exists.
    QTest::newRow("none") << QStringList{} << QStringLiteral("套打数据.xls");
    QTest::newRow("xls first") << QStringList{QStringLiteral("套打数据.ods"),
                                              QStringLiteral("套打数据.xlsx"),
                                              QStringLiteral("套打数据.xls")}
                               << QStringLiteral("套打数据.xls");
    QTest::newRow("xlsx before ods")
        << QStringList{QStringLiteral("套打数据.ods"), QStringLiteral("套打数据.xlsx")}
        << QStringLiteral("套打数据.xlsx");
    QTest::newRow("ods") << QStringList{QStringLiteral("套打数据.ods")}
                         << QStringLiteral("套打数据.ods");
    // A directory named like a workbook is not taken as one, so the default .xls name is used.
    QTest::newRow("a folder is no workbook")
        << QStringList{QStringLiteral("套打数据.xlsx/")} << QStringLiteral("套打数据.xls");
}

void ProgramFolderTest::workbookFormat() {
    QFETCH(QStringList, present);
    QFETCH(QString, used);
    const QString folder = QDir::toNativeSeparators(m_root->path());
    for (const QString& name : present) {
        // A trailing slash in a row marks a directory to create instead of a file.
        if (name.endsWith(QLatin1Char('/')))
            QVERIFY(QDir(m_root->path()).mkpath(name));
        else
            write(m_root->filePath(name), "x");
    }
    // DocumentPaths takes the native-separator folder and returns full paths indexed by entry
    // constants; the template entry stays .doc whichever workbook exists.
    const QStringList paths = DocumentPaths(folder);
    QCOMPARE(paths.at(DataWorkbookEntry), folder + QDir::separator() + used);
    QCOMPARE(paths.at(TemplateDocumentEntry),
             folder + QDir::separator() + QStringLiteral("套打模板.doc"));
}

void ProgramFolderTest::icon() {
    // The program's icon stays recognisable from menu to window size.
    const QIcon icon(QStringLiteral(STENCILRY_ICON));
    // The sizes run from largest to smallest; only the 256 image is also written to the temp
    // folder, and nothing here reads it back.
    for (const int size : {256, 32, 16}) {
        const QImage image = icon.pixmap(size, size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        bool crosshair = false; // red at the middle
        // Checks the 3×3 block around the centre, for example x and y from 7 to 9 at size 16, and
        // passes if any pixel there is strongly red (red above 180, green below 80).
        for (int x = size / 2 - 1; x <= size / 2 + 1; ++x)
            for (int y = size / 2 - 1; y <= size / 2 + 1; ++y)
                crosshair = crosshair || (image.pixelColor(x, y).red() > 180 &&
                                          image.pixelColor(x, y).green() < 80);
        QVERIFY2(crosshair, qPrintable(QString::number(size)));
        if (size == 256)
            image.save(QDir::temp().filePath(QStringLiteral("stencilry-icon-256.png")));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0); // round corners stay transparent
    }
}

QTEST_MAIN(ProgramFolderTest)
#include "tst_program_folder.moc"
