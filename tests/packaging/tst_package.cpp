/*
 * Builds the Debian package once with cpack in initTestCase, then unpacks it with dpkg-deb into a
 * temporary root. Each test then reads either the .deb itself (control fields, conffiles, lintian)
 * or the unpacked tree (links, fonts, help file, desktop entry, programs). run starts a tool in a
 * chosen environment and gathers its exit code and output. withoutDesktop and the tests' own fake
 * home folders set what the programs see. If any tool in Tools is missing from PATH, the whole
 * test case is skipped.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// The Debian package as a user's apt would install it: its control data, its files and links,
// what lintian says of it, the font aliases it installs, its help file, the desktop entry, and
// the unpacked programs answering from a terminal and merging the unpacked samples.
class PackageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void declaresItsDependencies();
    void dependsOnWhatItsBinariesLink();
    void holdsTheProgramAndItsFiles();
    void everyLinkLeadsToAFileOfThePackage();
    void fontAliasesWorkWhereTheSetUpNeverRan();
    void lintianFindsNoErrorOrWarning();
    void helpFileDeclaresChineseHtmlPages();
    void programAnswersWithoutADisplay();
    void desktopEntryIsValid();
    void unpackedCopyRunsOnItsSamples();
    void earlierUsersKeepTheirHiddenFolder();

private:
    // Holds the built package and the unpacked root; both are removed with the test object.
    QTemporaryDir m_temporary;
    QString m_package;
    QDir m_root; // where the package is unpacked
};

namespace {

// A finished run's exit code and its outputs decoded as UTF-8. exitCode stays -1 when the process
// timed out or did not exit normally.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

bool writeFile(const QString& path, const QByteArray& contents) {
    QFile file(path);
    // False if the open fails, if fewer bytes are written than given, or if the flush fails.
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() &&
           file.flush();
}

Run run(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    // Waits up to 600000 ms, ten minutes. On timeout the Run keeps -1 and empty outputs.
    if (!process.waitForFinished(600000))
        return result;
    // A crashed process also reports -1, so a test checking for 0 or 1 cannot mistake a crash for
    // an answer.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Every external program the tests start. initTestCase skips the whole test case when one of them
// is not on PATH.
const QString Tools[] = {QStringLiteral("cpack"),
                         QStringLiteral("dpkg-deb"),
                         QStringLiteral("desktop-file-validate"),
                         QStringLiteral("dpkg-shlibdeps"),
                         QStringLiteral("lintian"),
                         QStringLiteral("fc-match"),
                         QStringLiteral("extract_chmLib")};

// A comma-separated control field as its items, e.g. "libc6 (>= 2.34)", "xchm | kchmviewer".
QStringList fieldItems(const QString& field) {
    // Splitting on commas keeps an alternative such as "a | b" as one item, and simplified() trims
    // and collapses the whitespace around each item.
    QStringList items;
    for (const QString& item : field.split(QLatin1Char(','), Qt::SkipEmptyParts))
        items.append(item.simplified());
    return items;
}

// The environment of a terminal where no desktop session runs.
QProcessEnvironment withoutDesktop() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing these leaves Qt no display server to reach and no runtime folder to use.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

} // namespace

void PackageTest::initTestCase() {
    // QSKIP in initTestCase skips every test, so a machine without the tools reports skips, not
    // failures.
    for (const QString& tool : Tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(
                qPrintable(tool + QStringLiteral(" is not installed; the package is not tested")));
    QVERIFY(m_temporary.isValid());
    const QString packages = m_temporary.filePath(QStringLiteral("packages"));
    // STENCILRY_BUILD_DIR and STENCILRY_PACKAGE_VERSION are string-literal macros pasted into the
    // paths. cpack writes into a folder inside the temporary dir.
    const Run cpack =
        run(QStringLiteral("cpack"),
            {QStringLiteral("--config"), QStringLiteral(STENCILRY_BUILD_DIR "/CPackConfig.cmake"),
             QStringLiteral("-B"), packages});
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
    m_package = QDir(packages).filePath(
        QStringLiteral("stencilry_" STENCILRY_PACKAGE_VERSION "_amd64.deb"));
    QVERIFY2(QFileInfo(m_package).isFile(), qPrintable(cpack.out));

    m_root = QDir(m_temporary.filePath(QStringLiteral("root")));
    // dpkg-deb -x unpacks the package's files into m_root without running any maintainer script.
    const Run unpack =
        run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_package, m_root.absolutePath()});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.err));
}

void PackageTest::declaresItsDependencies() {
    // Each dependency is matched as a substring of the raw field, so an alternative must appear
    // with exactly this spacing and order.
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

// What the binaries link comes from dpkg-shlibdeps, with the versions the binaries need; the
// rest is named by hand.
void PackageTest::dependsOnWhatItsBinariesLink() {
    QTemporaryDir work;
    // dpkg-shlibdeps reads debian/control from its working directory; this minimal one names just
    // the source and binary package.
    QVERIFY(QDir(work.path()).mkpath(QStringLiteral("debian")));
    QFile control(QDir(work.path()).filePath(QStringLiteral("debian/control")));
    QVERIFY(control.open(QIODevice::WriteOnly));
    control.write("Source: stencilry\n\nPackage: stencilry\nArchitecture: any\n");
    control.close();
    QProcess shlibdeps;
    shlibdeps.setWorkingDirectory(work.path());
    shlibdeps.start(QStringLiteral("dpkg-shlibdeps"),
                    {QStringLiteral("-O"), m_root.filePath(QStringLiteral("usr/bin/stencilry")),
                     m_root.filePath(QStringLiteral("usr/bin/stencilry-batch"))});
    // With -O the result is printed to stdout as shlibs:Depends=…, which is split into items after
    // the first '='.
    QVERIFY(shlibdeps.waitForFinished(120000));
    const QString out = QString::fromUtf8(shlibdeps.readAllStandardOutput()).trimmed();
    QVERIFY2(shlibdeps.exitCode() == 0 && out.startsWith(QStringLiteral("shlibs:Depends=")),
             qPrintable(out + QString::fromUtf8(shlibdeps.readAllStandardError())));
    const QStringList linked = fieldItems(out.mid(out.indexOf(QLatin1Char('=')) + 1));

    const Run field = run(QStringLiteral("dpkg-deb"),
                          {QStringLiteral("-f"), m_package, QStringLiteral("Depends")});
    const QStringList depends = fieldItems(field.out);
    // Each computed item, version included, must appear unchanged among the package's Depends
    // items.
    for (const QString& library : linked)
        QVERIFY2(depends.contains(library),
                 qPrintable(library + QStringLiteral(" in ") + field.out));
    // Qt came out as >= 6.2 when it was named by hand; the binaries need the Qt they were built
    // against.
    QVERIFY(linked.filter(QStringLiteral("libqt6widgets6 (>= 6.")).size() == 1);
    QVERIFY(!depends.contains(QStringLiteral("libqt6widgets6 (>= 6.2)")));
    // The picture work's OpenCV libraries, the code boxes' libzint, the glyph check's fontconfig
    // and the merge package's zlib come the same way.
    QCOMPARE(depends.filter(QStringLiteral("libopencv-imgproc")).size(), 1);
    QCOMPARE(depends.filter(QStringLiteral("libopencv-core")).size(), 1);
    QCOMPARE(depends.filter(QStringLiteral("libzint")).size(), 1);
    QCOMPARE(depends.filter(QStringLiteral("libfontconfig")).size(), 1);
    QCOMPARE(depends.filter(QStringLiteral("zlib1g")).size(), 1);

    const Run recommends = run(QStringLiteral("dpkg-deb"),
                               {QStringLiteral("-f"), m_package, QStringLiteral("Recommends")});
    // Recommends must hold bash-completion and nothing else.
    QCOMPARE(fieldItems(recommends.out), QStringList{QStringLiteral("bash-completion")});
    const Run maintainer = run(QStringLiteral("dpkg-deb"),
                               {QStringLiteral("-f"), m_package, QStringLiteral("Maintainer")});
    QVERIFY(!maintainer.out.contains(QStringLiteral("@localhost")));
}

void PackageTest::holdsTheProgramAndItsFiles() {
    // Each path must be a regular file in the unpacked tree; only the main binary is also checked
    // for the executable bit.
    for (const QString& file :
         {QStringLiteral("usr/bin/stencilry"), QStringLiteral("usr/bin/stencilry-batch"),
          QStringLiteral("usr/share/stencilry/Stencilry.chm"),
          QStringLiteral("usr/share/stencilry/samples/options.txt"),
          QStringLiteral("usr/share/stencilry/samples/套打数据.xls"),
          QStringLiteral("usr/share/stencilry/samples/套打模板.doc"),
          QStringLiteral("usr/share/applications/invalid.stencilry.Stencilry.desktop"),
          QStringLiteral("usr/share/icons/hicolor/scalable/apps/stencilry.svg"),
          QStringLiteral("usr/share/man/man1/stencilry-batch.1.gz"),
          QStringLiteral("usr/share/man/man1/stencilry.1.gz"),
          QStringLiteral("usr/share/doc/stencilry/copyright"),
          QStringLiteral("usr/share/doc/stencilry/changelog.Debian.gz"),
          QStringLiteral("etc/fonts/conf.avail/64-stencilry-stand-ins.conf"),
          QStringLiteral("usr/share/bash-completion/completions/stencilry-batch")})
        QVERIFY2(QFileInfo(m_root.filePath(file)).isFile(), qPrintable(file));
    QVERIFY(QFileInfo(m_root.filePath(QStringLiteral("usr/bin/stencilry"))).isExecutable());
}

// Every symbolic link in the package is relative and leads, inside the unpacked package, to a
// file the package holds: so it leads to that file wherever the package is installed.
void PackageTest::everyLinkLeadsToAFileOfThePackage() {
    QStringList links;
    // Hidden and system entries are included, so no link escapes the checks wherever it lies.
    QDirIterator entries(m_root.absolutePath(),
                         QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (!entry.isSymLink())
            continue;
        const QString name = m_root.relativeFilePath(entry.filePath());
        links.append(name);
        // symLinkTarget gives the resolved absolute path, while readlink gives the raw text stored
        // in the link, which shows whether it is relative.
        const QString target = QFile::symLinkTarget(entry.filePath());
        const QByteArray written = QFile::encodeName(entry.filePath());
        char buffer[4096];
        // One byte of the buffer is held back, and only the first byte of the text is read, to
        // reject a leading '/'.
        const ssize_t size = ::readlink(written.constData(), buffer, sizeof buffer - 1);
        QVERIFY2(size > 0, qPrintable(name));
        QVERIFY2(buffer[0] != '/', qPrintable(name + QStringLiteral(" is absolute")));
        QVERIFY2(QFileInfo(target).isFile(), qPrintable(name + QStringLiteral(" leads nowhere")));
        // The trailing '/' stops a sibling folder whose name merely starts with the root's name
        // from passing.
        QVERIFY2(QFileInfo(target).canonicalFilePath().startsWith(m_root.canonicalPath() +
                                                                  QLatin1Char('/')),
                 qPrintable(name + QStringLiteral(" leads out of the package")));
    }
    // The font aliases are enabled by a link to the file that holds them, a configuration file
    // dpkg keeps an administrator's changes to.
    const Run conffiles = run(QStringLiteral("dpkg-deb"),
                              {QStringLiteral("-I"), m_package, QStringLiteral("conffiles")});
    // dpkg-deb -I prints the conffiles member, which must list exactly the one file under
    // conf.avail.
    QCOMPARE(conffiles.out, QStringLiteral("/etc/fonts/conf.avail/64-stencilry-stand-ins.conf\n"));
    // The only link in the whole tree is the conf.d entry, and it resolves to the same canonical
    // file as the conf.avail one.
    QCOMPARE(links, QStringList{QStringLiteral("etc/fonts/conf.d/64-stencilry-stand-ins.conf")});
    QCOMPARE(QFileInfo(m_root.filePath(links.first())).canonicalFilePath(),
             QFileInfo(m_root.filePath(
                           QStringLiteral("etc/fonts/conf.avail/64-stencilry-stand-ins.conf")))
                 .canonicalFilePath());
}

// fontconfig as Debian sets it up, with only the package's link added (not the set-up's): the
// design's Windows names are drawn in their stand-ins. Without the link they are not.
void PackageTest::fontAliasesWorkWhereTheSetUpNeverRan() {
    QTemporaryDir work;
    const QDir fontconfig(work.path());
    // debian.conf.d mirrors the files the system enables, and cache is this test's own cache
    // folder.
    QVERIFY(fontconfig.mkpath(QStringLiteral("debian.conf.d")));
    QVERIFY(fontconfig.mkpath(QStringLiteral("cache")));
    // Debian's own configuration: every file /etc/fonts/conf.d enables, except ours.
    const QDir system(QStringLiteral("/etc/fonts/conf.d"));
    // The package's own file is skipped, so a copy already installed on the test machine cannot
    // leak into either configuration.
    for (const QFileInfo& file : system.entryInfoList({QStringLiteral("*.conf")}, QDir::Files)) {
        if (file.fileName() == QLatin1String("64-stencilry-stand-ins.conf"))
            continue;
        QVERIFY(
            QFile::link(file.canonicalFilePath(),
                        fontconfig.filePath(QStringLiteral("debian.conf.d/") + file.fileName())));
    }
    // Writes a top-level fontconfig file with the system fonts, the private cache and the mirrored
    // system files. When withPackage is set, it also includes the unpacked package's conf.d.
    const auto writeConfig = [&](const QString& name, bool withPackage) {
        QFile config(fontconfig.filePath(name));
        QVERIFY(config.open(QIODevice::WriteOnly));
        QByteArray text = "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                          "<fontconfig>\n  <dir>/usr/share/fonts</dir>\n"
                          "  <cachedir>" +
                          QFile::encodeName(fontconfig.filePath(QStringLiteral("cache"))) +
                          "</cachedir>\n  <cachedir>/var/cache/fontconfig</cachedir>\n"
                          "  <include>" +
                          QFile::encodeName(fontconfig.filePath(QStringLiteral("debian.conf.d"))) +
                          "</include>\n";
        if (withPackage)
            text += "  <include>" +
                    QFile::encodeName(m_root.filePath(QStringLiteral("etc/fonts/conf.d"))) +
                    "</include>\n";
        text += "</fontconfig>\n";
        QCOMPARE(config.write(text), text.size());
    };
    // The two configurations differ only in the package's include, so any difference in the
    // matches comes from the package's file.
    writeConfig(QStringLiteral("installed.conf"), true);
    writeConfig(QStringLiteral("without.conf"), false);
    // FONTCONFIG_FILE makes fc-match read the given file in place of the system one, and -f
    // %{family[0]} prints only the best match's first family.
    const auto match = [&](const QString& config, const QString& family) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), fontconfig.filePath(config));
        return run(QStringLiteral("fc-match"),
                   {QStringLiteral("-f"), QStringLiteral("%{family[0]}"), family}, environment)
            .out;
    };
    QCOMPARE(match(QStringLiteral("installed.conf"), QStringLiteral("宋体")),
             QStringLiteral("Noto Serif CJK SC"));
    QCOMPARE(match(QStringLiteral("installed.conf"), QStringLiteral("楷体_GB2312")),
             QStringLiteral("AR PL UKai CN"));
    QCOMPARE(match(QStringLiteral("installed.conf"), QStringLiteral("Times New Roman")),
             QStringLiteral("Liberation Serif"));
    QVERIFY(match(QStringLiteral("without.conf"), QStringLiteral("宋体")) !=
            QStringLiteral("Noto Serif CJK SC"));
}

void PackageTest::lintianFindsNoErrorOrWarning() {
    // --fail-on error,warning makes lintian exit non-zero on such tags. The lines are also
    // checked, so a failure names the offending line.
    const Run lintian =
        run(QStringLiteral("lintian"),
            {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), m_package});
    QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.out + lintian.err));
    for (const QString& line : lintian.out.split(QLatin1Char('\n')))
        QVERIFY2(!line.startsWith(QStringLiteral("E: ")) && !line.startsWith(QStringLiteral("W: ")),
                 qPrintable(line));
}

// What a help viewer relies on, read out of the installed help file with the CHM library: the
// Chinese (PRC) locale in the file's system data, and every page an HTML document that declares
// the code page it is written in and reads in it.
void PackageTest::helpFileDeclaresChineseHtmlPages() {
    QTemporaryDir unpacked;
    // extract_chmLib unpacks the help file's internal files, #SYSTEM among them, into a temporary
    // folder.
    const Run extract = run(
        QStringLiteral("extract_chmLib"),
        {m_root.filePath(QStringLiteral("usr/share/stencilry/Stencilry.chm")), unpacked.path()});
    QVERIFY2(extract.exitCode == 0, qPrintable(extract.out + extract.err));
    const QDir pages(unpacked.path());

    // #SYSTEM: a version, then records of code, length and data; code 4 holds the locale id.
    QFile system(pages.filePath(QStringLiteral("#SYSTEM")));
    QVERIFY(system.open(QIODevice::ReadOnly));
    const QByteArray data = system.readAll();
    // Reads a little-endian 16-bit word at the given offset, widening each byte as unsigned first.
    const auto word = [&](qsizetype at) {
        return quint16(quint8(data[at])) | quint16(quint8(data[at + 1])) << 8;
    };
    quint32 locale = 0;
    // After the 4-byte version, each record is a code word, a length word and length bytes of
    // data, so the next record starts 4 + length further on. A code-4 record with at least 4 data
    // bytes gives the locale as two words, low word first.
    for (qsizetype at = 4; at + 4 <= data.size();) {
        const quint16 code = word(at);
        const quint16 length = word(at + 2);
        if (code == 4 && length >= 4)
            locale = word(at + 4) | quint32(word(at + 6)) << 16;
        at += 4 + length;
    }
    QCOMPARE(locale, quint32(0x0804));

    const QStringList names = pages.entryList({QStringLiteral("*.htm")}, QDir::Files);
    // At least ten pages, so an extraction that found almost nothing fails.
    QVERIFY(names.size() >= 10);
    const QRegularExpression declared(
        QStringLiteral(
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=([^\"]+)\">"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : names) {
        QFile file(pages.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01"),
                 qPrintable(name));
        // The meta tag is ASCII, so reading the raw bytes as Latin-1 finds it before the page is
        // decoded.
        const QRegularExpressionMatch charset = declared.match(QString::fromLatin1(bytes));
        QVERIFY2(charset.hasMatch(), qPrintable(name));
        QCOMPARE(charset.captured(1).toLower(), QStringLiteral("gb2312"));
        // Decoding the whole page as GB2312 must raise no error, so every byte has to fit the
        // declared code page.
        QStringDecoder decoder("GB2312");
        const QString text = decoder(bytes);
        QVERIFY2(!decoder.hasError(), qPrintable(name));
        // An HTML document with a Chinese title and a body.
        const QRegularExpression title(
            QStringLiteral("<title>([^<]*[\\x{4e00}-\\x{9fff}][^<]*)</title>"));
        // The title must contain at least one character from U+4E00 to U+9FFF, the CJK Unified
        // Ideographs block.
        QVERIFY2(title.match(text).hasMatch(), qPrintable(name));
        // The structural tags are checked case-insensitively and only for presence, not for order.
        for (const QString& tag :
             {QStringLiteral("<html>"), QStringLiteral("<head>"), QStringLiteral("</head>"),
              QStringLiteral("<body>"), QStringLiteral("</body>"), QStringLiteral("</html>")})
            QVERIFY2(text.contains(tag, Qt::CaseInsensitive),
                     qPrintable(name + QLatin1Char(' ') + tag));
    }
}

// From a terminal with no desktop: --help and --version print and exit before any window, and
// a run says nothing about a missing runtime folder.
void PackageTest::programAnswersWithoutADisplay() {
    const QString program = m_root.filePath(QStringLiteral("usr/bin/stencilry"));
    // --version must print exactly the name and STENCILRY_VERSION on stdout, with nothing on
    // stderr.
    const Run version = run(program, {QStringLiteral("--version")}, withoutDesktop());
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QStringLiteral("stencilry " STENCILRY_VERSION "\n"));
    QCOMPARE(version.err, QString());
    const Run help = run(program, {QStringLiteral("--help")}, withoutDesktop());
    QCOMPARE(help.exitCode, 0);
    QVERIFY2(help.out.startsWith(QStringLiteral("用法：stencilry")), qPrintable(help.out));
    QCOMPARE(help.err, QString());

    // The line-up sheet starts Qt's GUI side, which looks for the runtime folder.
    const Run print = run(m_root.filePath(QStringLiteral("usr/bin/stencilry-batch")),
                          {QStringLiteral("print"), QStringLiteral("--printer"),
                           QStringLiteral("无此打印机"), QStringLiteral("--test-sheet")},
                          withoutDesktop());
    QVERIFY2(print.exitCode == 1, qPrintable(print.out + print.err));
    QVERIFY2(!print.err.contains(QStringLiteral("XDG_RUNTIME_DIR")), qPrintable(print.err));
}

void PackageTest::desktopEntryIsValid() {
    const QString entry = m_root.filePath(
        QStringLiteral("usr/share/applications/invalid.stencilry.Stencilry.desktop"));
    // The validator must both succeed and print nothing, so its hints count as failures too.
    const Run validate = run(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY2(validate.exitCode == 0 && validate.out.isEmpty(), qPrintable(validate.out));
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Entries ending in a newline must hold exactly these values. "\nComment=" needs a plain
    // Comment key at the start of a line, which Comment[zh_CN]= alone would not satisfy.
    for (const QString& line :
         {QStringLiteral("Name=套打 Stencilry\n"), QStringLiteral("Exec=stencilry\n"),
          QStringLiteral("Icon=stencilry\n"), QStringLiteral("Categories=Office;\n"),
          QStringLiteral("Comment[zh_CN]="), QStringLiteral("\nComment=")})
        QVERIFY2(text.contains(line), qPrintable(line));
}

void PackageTest::unpackedCopyRunsOnItsSamples() {
    // A new user of a Chinese desktop: the first start makes the program folder in the documents
    // folder the desktop names, where a file manager shows it, and gives it the samples.
    const QDir home(m_temporary.filePath(QStringLiteral("home")));
    // A fresh home with its own data and config folders. HOME and the XDG variables below point
    // the program there, away from the real user's files.
    QVERIFY(home.mkpath(QStringLiteral(".local/share")));
    QVERIFY(home.mkpath(QStringLiteral(".config")));
    QVERIFY(home.mkpath(QStringLiteral("文档")));
    // user-dirs.dirs names the documents folder relative to $HOME.
    QVERIFY(writeFile(home.filePath(QStringLiteral(".config/user-dirs.dirs")),
                      "XDG_DOCUMENTS_DIR=\"$HOME/\xE6\x96\x87\xE6\xA1\xA3\"\n"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.absolutePath());
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    const QString tool = m_root.filePath(QStringLiteral("usr/bin/stencilry-batch"));
    const QDir data(home.filePath(QStringLiteral("文档/Stencilry")));
    const QString out = m_temporary.filePath(QStringLiteral("输出"));

    // The first create must exit 0, write a non-empty .doc into out and leave the three samples in
    // the data folder. It also prints the data file's path on stderr, which shows the folder it
    // used.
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
    // No .xls landed at the unpacked root, and usr/bin still holds only the two programs.
    QCOMPARE(m_root.entryList({QStringLiteral("*.xls")}, QDir::Files), QStringList());
    QCOMPARE(QDir(m_root.filePath(QStringLiteral("usr/bin"))).entryList(QDir::Files).size(), 2);

    // Seeded once: a template the user removed is not brought back, and the run says where it
    // looked.
    QVERIFY(QFile::remove(data.filePath(QStringLiteral("套打模板.doc"))));
    const Run second =
        run(tool, {QStringLiteral("create"), QStringLiteral("--out"), out}, environment);
    QCOMPARE(second.exitCode, 1);
    // The message quotes the data folder's absolute path in native separators.
    QVERIFY2(second.out.contains(QStringLiteral("在“") +
                                 QDir::toNativeSeparators(data.absolutePath()) +
                                 QStringLiteral("”下未找到套打模板和套打数据!")),
             qPrintable(second.out));
    QVERIFY(!data.exists(QStringLiteral("套打模板.doc")));

    // --version in the same environment names stencilry-batch. The last check shows that nothing
    // was seeded into the hidden data folder either.
    const Run help = run(tool, {QStringLiteral("--version")}, environment);
    QCOMPARE(help.out, QStringLiteral("stencilry-batch " STENCILRY_VERSION "\n"));
    QVERIFY(!home.exists(QStringLiteral(".local/share/Stencilry/套打模板.doc")));
}

void PackageTest::earlierUsersKeepTheirHiddenFolder() {
    // A user of an earlier version has the program's files in the hidden data folder: they stay
    // the program folder, and no second one appears in the documents folder.
    const QDir home(m_temporary.filePath(QStringLiteral("earlier-home")));
    const QDir data(home.filePath(QStringLiteral(".local/share/Stencilry")));
    // mkpath(".") creates the data folder with all its parents.
    QVERIFY(data.mkpath(QStringLiteral(".")));
    QVERIFY(QFile::copy(m_root.filePath(QStringLiteral("usr/share/stencilry/samples/套打模板.doc")),
                        data.filePath(QStringLiteral("套打模板.doc"))));
    // Only the template and the data sample are copied, and no config folder or user-dirs.dirs is
    // made for this home.
    QVERIFY(QFile::copy(m_root.filePath(QStringLiteral("usr/share/stencilry/samples/套打数据.xls")),
                        data.filePath(QStringLiteral("套打数据.xls"))));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.absolutePath());
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       home.filePath(QStringLiteral(".local/share")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    const QString out = m_temporary.filePath(QStringLiteral("earlier-out"));
    const Run first = run(m_root.filePath(QStringLiteral("usr/bin/stencilry-batch")),
                          {QStringLiteral("create"), QStringLiteral("--out"), out}, environment);
    QVERIFY2(first.exitCode == 0, qPrintable(first.out + first.err));
    // stderr names the data file in the hidden folder, which shows the run worked there.
    QVERIFY(first.err.contains(
        QDir::toNativeSeparators(data.filePath(QStringLiteral("套打数据.xls")))));
    QVERIFY(!home.exists(QStringLiteral("Documents/Stencilry")));
}

QTEST_GUILESS_MAIN(PackageTest)
#include "tst_package.moc"
