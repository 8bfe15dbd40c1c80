/*
 * Installs the build once into a temporary staging folder with cmake, then checks the installed
 * tree with outside tools: appstreamcli validates the metainfo, QImage loads the icons, groff
 * renders the manual pages and readelf inspects the executables. initTestCase must run first,
 * because every test function reads files under m_root, which it points at the staged usr folder.
 * If any of the four tools in Tools is missing, it skips the whole test case. The run helper
 * starts one tool, waits for it and collects its exit code and both output streams.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// What an installed copy tells the desktop, the software centres and a packager's tools: the
// AppStream description and its icons, manual pages that render without a troff warning, and
// executables built with Debian's hardening.
class PackageMetadataTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void softwareCentreMetadataValidates();
    void iconsAtTheThemeSizes_data();
    void iconsAtTheThemeSizes();
    void manualPagesRenderCleanly_data();
    void manualPagesRenderCleanly();
    void executablesAreHardened_data();
    void executablesAreHardened();

private:
    // Owns the staging folder, which QTemporaryDir removes when the test object is destroyed, so
    // the installed files last only for this run.
    QTemporaryDir m_temporary;
    // Set by initTestCase; each test function joins a relative path such as share/metainfo/...
    // onto it.
    QDir m_root; // the installed copy
};

namespace {

// The exit code stays -1 when the tool fails to start, times out or crashes, so every check for 0
// fails in each of those cases.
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
    // The wait is 300000 ms, five minutes. On timeout both output strings are left empty.
    if (!process.waitForFinished(300000))
        return result;
    // After a crash the exit code carries no meaning, so it is mapped to -1 like a timeout.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// initTestCase checks that each of these can be found on PATH. gzip, which
// manualPagesRenderCleanly also starts, is not in this list.
const QString Tools[] = {QStringLiteral("cmake"), QStringLiteral("appstreamcli"),
                         QStringLiteral("groff"), QStringLiteral("readelf")};

const QString AppId = QStringLiteral("invalid.stencilry.Stencilry");

} // namespace

void PackageMetadataTest::initTestCase() {
    // A QSKIP in initTestCase skips every test function, and all of them depend on the install
    // below.
    for (const QString& tool : Tools)
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(tool + QStringLiteral(" is not installed; nothing is checked")));
    QVERIFY(m_temporary.isValid());
    // DESTDIR is put in front of the /usr prefix, so the installed tree lands at <temporary>/usr.
    m_root = QDir(m_temporary.filePath(QStringLiteral("usr")));
    // Installed as the package installs it: stripped, under /usr, into a staging folder (the font
    // aliases go to /etc whatever the prefix; DESTDIR keeps them in the staging folder too).
    QProcessEnvironment staging = QProcessEnvironment::systemEnvironment();
    // Only the child process gets DESTDIR; the test's own environment is left unchanged.
    staging.insert(QStringLiteral("DESTDIR"), m_temporary.path());
    const Run install =
        run(QStringLiteral("cmake"),
            {QStringLiteral("--install"), QStringLiteral(STENCILRY_BUILD_DIR),
             QStringLiteral("--prefix"), QStringLiteral("/usr"), QStringLiteral("--strip")},
            staging);
    // On failure, the message carries both of cmake's output streams so the install error can be
    // seen.
    QVERIFY2(install.exitCode == 0, qPrintable(install.out + install.err));
}

void PackageMetadataTest::softwareCentreMetadataValidates() {
    const QString metainfo = m_root.filePath(QStringLiteral("share/metainfo/") + AppId +
                                             QStringLiteral(".metainfo.xml"));
    // --no-net limits validation to checks that need no network access, and --explain adds
    // explanations to the issues reported. A nonzero exit fails the test and prints the report.
    const Run validate =
        run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"),
                                             QStringLiteral("--explain"), metainfo});
    QVERIFY2(validate.exitCode == 0, qPrintable(validate.out + validate.err));

    // The id names the desktop entry the package installs.
    QVERIFY(QFile::exists(m_root.filePath(QStringLiteral("share/applications/") + AppId +
                                          QStringLiteral(".desktop"))));
    QFile file(metainfo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Each fragment is matched as literal text, so a change in attribute order or spacing in the
    // metainfo fails here even when the XML means the same.
    for (const QString& part :
         {QStringLiteral("<id>") + AppId + QStringLiteral("</id>"),
          QStringLiteral("<launchable type=\"desktop-id\">") + AppId +
              QStringLiteral(".desktop</launchable>"),
          QStringLiteral("<project_license>GPL-3.0-or-later</project_license>"),
          QStringLiteral("<summary xml:lang=\"zh_CN\">"), QStringLiteral("<p xml:lang=\"zh_CN\">"),
          QStringLiteral("<content_rating type=\"oars-1.1\"")})
        QVERIFY2(text.contains(part), qPrintable(part));
}

void PackageMetadataTest::iconsAtTheThemeSizes_data() {
    QTest::addColumn<int>("size");
    // Gives four rows, named for example "48 px".
    for (int size : {48, 64, 128, 256})
        QTest::addRow("%d px", size) << size;
}

void PackageMetadataTest::iconsAtTheThemeSizes() {
    QFETCH(int, size);
    const QImage icon(
        m_root.filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps/stencilry.png").arg(size)));
    // A missing or unreadable file loads as a null image, so this comparison fails before any
    // pixel is read.
    QCOMPARE(icon.size(), QSize(size, size));
    // The certificate drawn, on a clear ground.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    // The centre pixel must be nearly opaque, with alpha above 200 out of 255; for 48 px that is
    // pixel (24, 24).
    QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) > 200);
}

void PackageMetadataTest::manualPagesRenderCleanly_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("usages");
    // usages is the number of SYNOPSIS lines that must start with the program's name.
    QTest::newRow("stencilry") << QStringLiteral("stencilry.1.gz") << QStringLiteral("stencilry")
                               << 1;
    QTest::newRow("stencilry-batch")
        << QStringLiteral("stencilry-batch.1.gz") << QStringLiteral("stencilry-batch") << 7;
}

void PackageMetadataTest::manualPagesRenderCleanly() {
    QFETCH(QString, page);
    QFETCH(QString, program);
    QFETCH(int, usages);
    const QString path = m_root.filePath(QStringLiteral("share/man/man1/") + page);
    QProcess unzip;
    // gzip is started directly rather than through run, with a 60 s wait.
    unzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
    QVERIFY(unzip.waitForFinished(60000));
    QCOMPARE(unzip.exitCode(), 0);
    // chopped(3) drops ".gz", so stencilry.1.gz is written as stencilry.1 in the temporary folder.
    const QString source = m_temporary.filePath(page.chopped(3));
    QFile out(source);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // A page that decompresses to nothing fails here.
    QVERIFY(out.write(unzip.readAllStandardOutput()) > 0);
    out.close();

    // -ww: every warning troff has; -P-cbou: plain text, no overstriking.
    const Run groff = run(QStringLiteral("groff"),
                          {QStringLiteral("-k"), QStringLiteral("-man"), QStringLiteral("-ww"),
                           QStringLiteral("-Tutf8"), QStringLiteral("-P-cbou"), source});
    // -k passes the source through preconv so its non-ASCII text is read in the right encoding,
    // and -Tutf8 keeps that text in the output. Any warning on standard error fails the next check
    // even when the exit code is 0.
    QCOMPARE(groff.exitCode, 0);
    QVERIFY2(groff.err.isEmpty(), qPrintable(groff.err));

    // The SYNOPSIS comes before the DESCRIPTION, one usage a line: each starts with the program's
    // name, and what does not fit on its line hangs below it.
    const QStringList lines = groff.out.split(u'\n');
    // indexOf matches whole lines, so each heading must stand alone on its line. A missing heading
    // gives -1, and the check for > 0 also rejects a heading on the very first line.
    const qsizetype synopsis = lines.indexOf(QStringLiteral("SYNOPSIS"));
    const qsizetype description = lines.indexOf(QStringLiteral("DESCRIPTION"));
    QVERIFY(synopsis > 0);
    QVERIFY(description > synopsis);
    // Seven spaces is the indent of a usage line. The name is escaped so its hyphen is taken
    // literally, and it must be followed by a space or the line end, so "stencilry" does not match
    // a line that starts "stencilry-batch".
    const QRegularExpression usageStart(
        QStringLiteral("^ {7}") + QRegularExpression::escape(program) + QStringLiteral("( |$)"));
    int starts = 0;
    // Every other line between the two headings must be blank or indented by at least eight
    // spaces, as a continuation of the usage above it.
    for (qsizetype i = synopsis + 1; i < description; ++i) {
        if (usageStart.match(lines[i]).hasMatch())
            ++starts;
        else
            QVERIFY2(lines[i].trimmed().isEmpty() ||
                         lines[i].startsWith(QStringLiteral("        ")),
                     qPrintable(lines[i]));
    }
    // For example, stencilry-batch must show exactly 7 usage lines.
    QCOMPARE(starts, usages);
    // The usage does not also stand at the top of the description.
    QVERIFY(!groff.out.contains(QStringLiteral("用法：")));
}

void PackageMetadataTest::executablesAreHardened_data() {
    QTest::addColumn<QString>("program");
    QTest::newRow("stencilry") << QStringLiteral("stencilry");
    QTest::newRow("stencilry-batch") << QStringLiteral("stencilry-batch");
}

void PackageMetadataTest::executablesAreHardened() {
    QFETCH(QString, program);
    const QString path = m_root.filePath(QStringLiteral("bin/") + program);
    // -l lists the program headers, and -W keeps each entry on one line so the patterns below
    // match within a line.
    const Run segments = run(QStringLiteral("readelf"), {QStringLiteral("-lW"), path});
    QCOMPARE(segments.exitCode, 0);
    QVERIFY2(segments.out.contains(QStringLiteral("GNU_RELRO")), "relocations read-only (relro)");
    // The flags column must read RW followed by spaces, so a stack marked RWE does not match.
    const QRegularExpression stack(QStringLiteral("GNU_STACK.* RW  "));
    QVERIFY2(stack.match(segments.out).hasMatch(), "stack not executable");

    const Run dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-dW"), path});
    QCOMPARE(dynamic.exitCode, 0);
    // Either form is accepted: a BIND_NOW listed inside the FLAGS entry, or a separate BIND_NOW
    // tag.
    QVERIFY2(dynamic.out.contains(QRegularExpression(QStringLiteral("\\(FLAGS\\).*BIND_NOW"))) ||
                 dynamic.out.contains(QStringLiteral("(BIND_NOW)")),
             "bound at start (bindnow)");

    const Run symbols =
        run(QStringLiteral("readelf"), {QStringLiteral("--dyn-syms"), QStringLiteral("-W"), path});
    QCOMPARE(symbols.exitCode, 0);
    // These names are looked for among the dynamic symbols, which list the library functions the
    // executable imports.
    QVERIFY2(symbols.out.contains(QStringLiteral("__stack_chk_fail")), "stack protector");
    QVERIFY2(symbols.out.contains(QRegularExpression(QStringLiteral("__\\w+_chk@"))),
             "fortified functions (_FORTIFY_SOURCE)");

    const Run sections = run(QStringLiteral("readelf"), {QStringLiteral("-SW"), path});
    QCOMPARE(sections.exitCode, 0);
    // This is a plain substring test, so any section whose name contains .comment fails it.
    QVERIFY2(!sections.out.contains(QStringLiteral(".comment")), "no .comment section");
}

QTEST_GUILESS_MAIN(PackageMetadataTest)
#include "tst_package_metadata.moc"
