#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The Debian package as a user's apt would install it: its control data, its files, the desktop
// entry, and the unpacked stencilry-batch merging the unpacked samples.
class PackageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void declaresItsDependencies();
    void holdsTheProgramAndItsFiles();
    void desktopEntryIsValid();
    void unpackedCopyRunsOnItsSamples();

private:
    QTemporaryDir m_temporary;
    QString m_package;
    QDir m_root; // where the package is unpacked
};

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(600000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

const QString Tools[] = {QStringLiteral("cpack"), QStringLiteral("dpkg-deb"),
                         QStringLiteral("desktop-file-validate")};

} // namespace

void PackageTest::initTestCase() {
    for (const QString& tool : Tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(
                qPrintable(tool + QStringLiteral(" is not installed; the package is not tested")));
    QVERIFY(m_temporary.isValid());
    const QString packages = m_temporary.filePath(QStringLiteral("packages"));
    const Run cpack =
        run(QStringLiteral("cpack"),
            {QStringLiteral("--config"), QStringLiteral(STENCILRY_BUILD_DIR "/CPackConfig.cmake"),
             QStringLiteral("-B"), packages});
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
    m_package = QDir(packages).filePath(
        QStringLiteral("stencilry_" STENCILRY_PACKAGE_VERSION "_amd64.deb"));
    QVERIFY2(QFileInfo(m_package).isFile(), qPrintable(cpack.out));

    m_root = QDir(m_temporary.filePath(QStringLiteral("root")));
    const Run unpack =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_package, m_root.absolutePath()});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.err));
}

void PackageTest::declaresItsDependencies() {
    const Run field = run(QStringLiteral("dpkg-deb"),
                          {QStringLiteral("-f"), m_package, QStringLiteral("Depends")});
    QCOMPARE(field.exitCode, 0);
    for (const QString& dependency :
         {QStringLiteral("libreoffice-writer-nogui | libreoffice-writer"),
          QStringLiteral("libreoffice-calc-nogui | libreoffice-calc"),
          QStringLiteral("libqt6widgets6"), QStringLiteral("qt6-qpa-plugins"),
          QStringLiteral("libqt6svg6"), QStringLiteral("libuno-cppu3"),
          QStringLiteral("fonts-arphic-uming"), QStringLiteral("xchm")})
        QVERIFY2(field.out.contains(dependency), qPrintable(dependency));
}

void PackageTest::holdsTheProgramAndItsFiles() {
    for (const QString& file :
         {QStringLiteral("usr/bin/stencilry"), QStringLiteral("usr/bin/stencilry-batch"),
          QStringLiteral("usr/share/stencilry/Stencilry.chm"),
          QStringLiteral("usr/share/stencilry/samples/options.txt"),
          QStringLiteral("usr/share/stencilry/samples/套打数据.xls"),
          QStringLiteral("usr/share/stencilry/samples/套打模板.doc"),
          QStringLiteral("usr/share/applications/stencilry.desktop"),
          QStringLiteral("usr/share/icons/hicolor/scalable/apps/stencilry.svg"),
          QStringLiteral("usr/share/man/man1/stencilry-batch.1.gz"),
          QStringLiteral("usr/share/bash-completion/completions/stencilry-batch")})
        QVERIFY2(QFileInfo(m_root.filePath(file)).isFile(), qPrintable(file));
    QVERIFY(QFileInfo(m_root.filePath(QStringLiteral("usr/bin/stencilry"))).isExecutable());
}

void PackageTest::desktopEntryIsValid() {
    const QString entry =
        m_root.filePath(QStringLiteral("usr/share/applications/stencilry.desktop"));
    const Run validate = run(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY2(validate.exitCode == 0 && validate.out.isEmpty(), qPrintable(validate.out));
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString& line :
         {QStringLiteral("Name=套打 Stencilry\n"), QStringLiteral("Exec=stencilry\n"),
          QStringLiteral("Icon=stencilry\n"), QStringLiteral("Categories=Office;\n"),
          QStringLiteral("Comment[zh_CN]="), QStringLiteral("\nComment=")})
        QVERIFY2(text.contains(line), qPrintable(line));
}

void PackageTest::unpackedCopyRunsOnItsSamples() {
    // A user whose data folder does not exist yet: the first start gives it the samples.
    const QDir home(m_temporary.filePath(QStringLiteral("home")));
    QVERIFY(home.mkpath(QStringLiteral(".local/share")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.absolutePath());
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    const QString tool = m_root.filePath(QStringLiteral("usr/bin/stencilry-batch"));
    const QDir data(home.filePath(QStringLiteral(".local/share/Stencilry")));
    const QString out = m_temporary.filePath(QStringLiteral("输出"));

    const Run first =
        run(tool, {QStringLiteral("create"), QStringLiteral("--out"), out}, environment);
    QVERIFY2(first.exitCode == 0, qPrintable(first.out + first.err));
    QVERIFY(first.out.contains(QStringLiteral("打印数据已生成")));
    QVERIFY(QFileInfo(QDir(out).filePath(QStringLiteral("套打文档(OK).doc"))).size() > 0);
    for (const QString& name : {QStringLiteral("options.txt"), QStringLiteral("套打数据.xls"),
                                QStringLiteral("套打模板.doc")})
        QVERIFY2(data.exists(name), qPrintable(name));
    // The run worked in the user's folder; the unpacked program folder was not written.
    QVERIFY(first.err.contains(
        QDir::toNativeSeparators(data.filePath(QStringLiteral("套打数据.xls")))));
    QCOMPARE(m_root.entryList({QStringLiteral("*.xls")}, QDir::Files), QStringList());
    QCOMPARE(QDir(m_root.filePath(QStringLiteral("usr/bin"))).entryList(QDir::Files).size(), 2);

    // Seeded once: a template the user removed is not brought back, and the run says where it
    // looked.
    QVERIFY(QFile::remove(data.filePath(QStringLiteral("套打模板.doc"))));
    const Run second =
        run(tool, {QStringLiteral("create"), QStringLiteral("--out"), out}, environment);
    QCOMPARE(second.exitCode, 1);
    QVERIFY2(second.out.contains(QStringLiteral("在“") +
                                 QDir::toNativeSeparators(data.absolutePath()) +
                                 QStringLiteral("”下未找到套打模板和套打数据!")),
             qPrintable(second.out));
    QVERIFY(!data.exists(QStringLiteral("套打模板.doc")));

    const Run help = run(tool, {QStringLiteral("--version")}, environment);
    QCOMPARE(help.out, QStringLiteral("stencilry-batch 2.0.167\n"));
}

QTEST_GUILESS_MAIN(PackageTest)
#include "tst_package.moc"
