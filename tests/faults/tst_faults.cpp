/*
 * Runs the stencilry-batch program as a child process against a per-test copy of the sample
 * folder, with one fault injected per case: a corrupt workbook or template, a read-only folder, a
 * full scratch disk, a held folder lock, a signal, a kill or a stopped office. initTestCase uses a
 * real office once to make an .xlsx copy and a many-record copy of the sample workbook, and init
 * gives each test fresh app, out and tmp folders. startBatch points the child's TMPDIR and
 * XDG_CACHE_HOME at the test's folders, so checkNothingLeft can search the temporary folder and
 * find the child's office by the cache path in its command line. cleanup kills any batch a failed
 * check left running.
 */
#include "SampleProgramFolder.h"
#include "ScratchDisk.h"
#include "TestFiles.h"
#include "base/FolderRunLock.h"
#include "builder/TemplateBuilder.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

const QString WorkbookName = QStringLiteral("套打数据.xls");
const QString SettingsName = QStringLiteral("options.txt");

// Every file under a folder with its content, to tell that nothing changed.
QMap<QString, QByteArray> contents(const QString& folder) {
    // Keys are paths relative to the folder, so snapshots of the same folder taken at different
    // times compare equal when nothing changed. Hidden and system files are included, so stray
    // leftovers also show up as a difference.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readTestFile(path));
    }
    return files;
}

QStringList entries(const QString& folder) {
    // Dot entries are left out, so an empty folder yields an empty list, which the checks compare
    // against.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The office processes whose command line names the given text (our private cache folder).
QList<qint64> officesNaming(const QString& text) {
    // Walks /proc, where each numeric directory is a process. Its cmdline file holds the arguments
    // separated by NUL bytes, and contains() searches across all of them at once.
    QList<qint64> pids;
    const QByteArray needle = text.toUtf8();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        // Entries of /proc that are not process ids are skipped.
        if (!ok)
            continue;
        const QByteArray commandLine = readTestFile(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // Both the office program's name and the given text must appear, so offices that do not
        // name this cache folder are not counted.
        if (commandLine.contains("soffice") && commandLine.contains(needle))
            pids << pid;
    }
    return pids;
}

} // namespace

// Each case breaks one thing and checks the same promises: the failure is reported, the exit
// status is not 0, the user's files are byte for byte what they were, nothing of ours is left
// in the temporary folder or beside the files, and no office is left running.
class FaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void faultIsReportedAndNothingChanges_data();
    void faultIsReportedAndNothingChanges();
    void secondRunOnTheFolderIsRefused();
    void interruptedRunLeavesNothing_data();
    void interruptedRunLeavesNothing();
    void killedRunIsSweptAtTheNextStart();
    void stoppedOfficeEndsTheRunSoon();

private:
    QProcess* startBatch(const QStringList& arguments,
                         const QProcessEnvironment& extra = QProcessEnvironment());
    // Waits until the run has begun merging; its standard error so far.
    QString waitForMerge(QProcess& batch);
    int finish(QProcess& batch, QString* output);
    void checkNothingLeft();

    QTemporaryDir m_root;
    // Created once in initTestCase and shared by every run. It is the text officesNaming looks for
    // in a process's command line.
    QString m_cache; // the batch's own cache folder: its office profile, named in its command line
    QString m_xlsx;  // the sample workbook as .xlsx
    QString
        m_bigWorkbook; // the sample workbook with many records, for runs long enough to interrupt
    // Set in init to the copy of the sample folder for the current test or data row.
    QDir m_app;
    QDir m_out;
    QString m_temp; // the batch's temporary folder
    // Held here so cleanup can kill a run left running by a failed check. Each startBatch replaces
    // it.
    std::unique_ptr<QProcess> m_batch;
};

void FaultsTest::initTestCase() {
    QVERIFY(m_root.isValid());
    m_cache = m_root.filePath(QStringLiteral("cache"));
    QVERIFY(QDir().mkpath(m_cache));
    const auto office = office::createLibreOfficeHost();
    auto spreadsheet = office->CreateSpreadsheetApp();
    {
        const QString copy = m_root.filePath(QStringLiteral("copy.xls"));
        // The sample is copied first, so it is never saved over.
        QVERIFY(QFile::copy(sampleFile(WorkbookName), copy));
        auto workbook = spreadsheet->WorkbooksOpen(copy);
        m_xlsx = m_root.filePath(QStringLiteral("sample.xlsx"));
        // Saved before any rows are added, so sample.xlsx keeps the sample's own records. It later
        // stands in for an .xlsx named .xls.
        workbook->SaveAs(m_xlsx);
        // Many records on the print sheet: a merge that takes a while.
        auto print = workbook->Worksheets(QStringLiteral("打印"));
        // Row 1 is the header, so the records occupy rows 2 to last and the block read below holds
        // exactly those rows.
        const int last = print->LastRowInColumn(1);
        const int columns = print->LastColumnInRow(1);
        const office::CellBlock records = print->Values({2, 1, last, columns});
        // Copies of the record block are appended from the row after the last until a copy starts
        // at or beyond row 3000. With 10 records in rows 2–11, copies start at 12, 22, …, 2992,
        // and the last one ends at row 3001.
        for (int row = last + 1; row < 3000; row += int(records.size()))
            print->SetValues(row, 1, records);
        m_bigWorkbook = m_root.filePath(QStringLiteral("big.xls"));
        workbook->SaveAs(m_bigWorkbook);
        workbook->Close(false);
    }
    spreadsheet->Quit();
    QVERIFY(QFileInfo(m_xlsx).size() > 0);
    // An .xlsx file is a zip archive, which begins with "PK", so this confirms SaveAs chose the
    // newer format from the file extension.
    QCOMPARE(readTestFile(m_xlsx).left(2), QByteArray("PK"));
}

void FaultsTest::init() {
    // The static counter gives each test and each data row its own runN folder under the shared
    // root, so files from one run never mix with the next.
    static int run = 0;
    const QString base = m_root.filePath(QStringLiteral("run%1").arg(++run));
    QVERIFY(QDir().mkpath(base + QStringLiteral("/app")));
    QVERIFY(QDir().mkpath(base + QStringLiteral("/out")));
    QVERIFY(QDir().mkpath(base + QStringLiteral("/tmp")));
    m_app.setPath(base + QStringLiteral("/app"));
    m_out.setPath(base + QStringLiteral("/out"));
    m_temp = base + QStringLiteral("/tmp");
    QVERIFY(copySamplesTo(m_app.path(), SampleSettings::With));
    // Every copied entry is set to read and write for the owner only, whatever permissions the
    // copy came with.
    for (const QString& name : entries(m_app.path()))
        QFile::setPermissions(m_app.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
}

void FaultsTest::cleanup() {
    // A batch still running is killed and waited for before its QProcess is destroyed.
    if (m_batch && m_batch->state() != QProcess::NotRunning) {
        m_batch->kill();
        m_batch->waitForFinished();
    }
    m_batch.reset();
}

QString FaultsTest::waitForMerge(QProcess& batch) {
    QElapsedTimer timer;
    timer.start();
    QString progress;
    // The loop stops when the progress text appears, after two minutes, or when the batch exits.
    // Callers check the returned text to tell these cases apart.
    while (!progress.contains(QStringLiteral("合并记录")) && timer.elapsed() < 120000 &&
           batch.state() != QProcess::NotRunning) {
        // The 100 ms wait keeps the loop polling, so the timeout and the exit are noticed even
        // while the batch writes nothing.
        batch.waitForReadyRead(100);
        progress += QString::fromUtf8(batch.readAllStandardError());
    }
    return progress;
}

QProcess* FaultsTest::startBatch(const QStringList& arguments, const QProcessEnvironment& extra) {
    m_batch = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Extra entries are inserted first, so they cannot override the TMPDIR and XDG_CACHE_HOME set
    // next.
    for (const QString& name : extra.keys())
        environment.insert(name, extra.value(name));
    environment.insert(QStringLiteral("TMPDIR"), m_temp);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_cache);
    m_batch->setProcessEnvironment(environment);
    m_batch->start(QStringLiteral(STENCILRY_BIN_DIR "/stencilry-batch"), arguments);
    return m_batch.get();
}

// Returns -1 if the batch has not ended within five minutes, 128 if it did not exit normally, and
// its exit code otherwise.
int FaultsTest::finish(QProcess& batch, QString* output) {
    if (!batch.waitForFinished(300000))
        return -1;
    // Only output not already read is gathered: stderr that waitForMerge consumed is not returned
    // again.
    if (output)
        *output = QString::fromUtf8(batch.readAllStandardOutput()) +
                  QString::fromUtf8(batch.readAllStandardError());
    return batch.exitStatus() == QProcess::NormalExit ? batch.exitCode() : 128;
}

void FaultsTest::checkNothingLeft() {
    // The batch's temporary folder must be empty, and no name beginning with .~ may remain in the
    // app or output folder.
    QCOMPARE(entries(m_temp), QStringList());
    for (const QString& folder : {m_app.path(), m_out.path()})
        for (const QString& name : entries(folder))
            QVERIFY2(!name.startsWith(QLatin1String(".~")), qPrintable(folder + '/' + name));
    // The office goes with the run; give the kernel a moment to take it down.
    QElapsedTimer timer;
    timer.start();
    // Waits up to five seconds for the office to vanish before the final comparison, polling every
    // 100 ms.
    while (!officesNaming(m_cache).isEmpty() && timer.elapsed() < 5000)
        QTest::qWait(100);
    QCOMPARE(officesNaming(m_cache), QList<qint64>());
}

void FaultsTest::faultIsReportedAndNothingChanges_data() {
    // Each fault is written as where:what, for example out:read-only, and split apart in the test.
    QTest::addColumn<QString>("command"); // create or apply
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reported");

    // Workbooks that are not what their name says.
    QTest::newRow("workbook is CSV") << "create"
                                     << "workbook:csv"
                                     << "不是Excel 97-2003 工作簿";
    QTest::newRow("workbook is HTML") << "create"
                                      << "workbook:html"
                                      << "不是Excel 97-2003 工作簿";
    QTest::newRow("workbook is random bytes") << "create"
                                              << "workbook:random"
                                              << "不是Excel 97-2003 工作簿";
    QTest::newRow("workbook truncated") << "create"
                                        << "workbook:truncated"
                                        << "无法作为电子表格打开";
    QTest::newRow("workbook empty") << "create"
                                    << "workbook:empty"
                                    << "是空文件";
    QTest::newRow("workbook is .xlsx named .xls") << "create"
                                                  << "workbook:xlsx"
                                                  << "实际是 Excel 2007 文件";
    // Templates that are not documents: no blank pages reported as success.
    QTest::newRow("template empty") << "create"
                                    << "template:empty"
                                    << "是空文件";
    QTest::newRow("template is text") << "create"
                                      << "template:text"
                                      << "不是Word 97-2003 文档";
    // Folders that take no file: told at once, with the cause.
    QTest::newRow("output folder read-only") << "create"
                                             << "out:read-only"
                                             << "70-拒绝的权限";
    QTest::newRow("output disk full") << "create"
                                      << "out:full"
                                      << "61-磁盘已满";
    QTest::newRow("template folder read-only") << "apply"
                                               << "app:read-only"
                                               << "70-拒绝的权限";
    QTest::newRow("settings disk full") << "apply"
                                        << "settings:full"
                                        << "61-磁盘已满";
}

void FaultsTest::faultIsReportedAndNothingChanges() {
    QFETCH(QString, command);
    QFETCH(QString, fault);
    QFETCH(QString, reported);
    const QString where = fault.section(QLatin1Char(':'), 0, 0);
    const QString what = fault.section(QLatin1Char(':'), 1);

    const QString workbook = m_app.filePath(WorkbookName);
    const QByteArray sample = readTestFile(workbook);
    if (where == QLatin1String("workbook")) {
        QByteArray bytes;
        if (what == QLatin1String("csv"))
            bytes = QStringLiteral("姓名,身份证号\r\n张三,110101200001011234\r\n").toUtf8();
        else if (what == QLatin1String("html"))
            bytes = "<html><body><table><tr><td>110101200001011234</td></tr></table></body></html>";
        else if (what == QLatin1String("random"))
            for (int i = 0; i < 5000; ++i)
                bytes += char((i * 7919 + 13) % 251);
        else if (what == QLatin1String("truncated"))
            bytes = sample.left(sample.size() / 3);
        else if (what == QLatin1String("xlsx"))
            bytes = readTestFile(m_xlsx);
        // For workbook:empty no branch above matches, so bytes stays empty and an empty file is
        // written.
        QVERIFY(writeTestFile(workbook, bytes));
    } else if (where == QLatin1String("template")) {
        // template:text writes two placeholder lines as plain text; template:empty writes an empty
        // file.
        QVERIFY(writeTestFile(m_app.filePath(TemplateDocumentName),
                              what == QLatin1String("text") ? QByteArray("《姓名》\n《班级》\n")
                                                            : QByteArray()));
    }

    std::unique_ptr<ReadOnlyFolder> readOnly;
    std::unique_ptr<ScratchDisk> disk;
    QString output = m_out.path();
    QString appFolder = m_app.path();
    QString settings = m_app.filePath(SettingsName);
    if (what == QLatin1String("read-only")) {
        // For the app folder, ReadOnlyFolder is given the workbook, template and settings files;
        // for the output folder it is given none. An empty path means no read-only folder could be
        // made, and the row is skipped with the reason.
        readOnly = std::make_unique<ReadOnlyFolder>(
            where == QLatin1String("app")
                ? QStringList{workbook, m_app.filePath(TemplateDocumentName), settings}
                : QStringList{});
        if (readOnly->path().isEmpty())
            QSKIP(qPrintable(readOnly->whyNot()));
        (where == QLatin1String("app") ? appFolder : output) = readOnly->path();
        // The settings path follows the app folder into its read-only place.
        if (where == QLatin1String("app"))
            settings = QDir(appFolder).filePath(SettingsName);
    } else if (what == QLatin1String("full")) {
        QString whyNot;
        // A 256 KiB scratch disk. The row is skipped with the reason when it cannot be mounted.
        disk = ScratchDisk::mount(256 * 1024, &whyNot);
        if (!disk)
            QSKIP(qPrintable(whyNot));
        // For settings:full the settings file is copied onto the disk before it is filled, so
        // apply has to write there. For out:full the output folder is put on the disk.
        if (where == QLatin1String("settings")) {
            settings = QDir(disk->path()).filePath(SettingsName);
            QVERIFY(QFile::copy(m_app.filePath(SettingsName), settings));
        } else {
            output = disk->path();
        }
        disk->fill();
    }

    // Snapshots are taken after the fault is injected, so the comparisons afterwards show only
    // what the run itself changed.
    const QMap<QString, QByteArray> appBefore = contents(appFolder);
    const QMap<QString, QByteArray> settingsBefore = contents(QFileInfo(settings).path());
    QStringList arguments{command, QStringLiteral("--app-folder"), appFolder};
    if (command == QLatin1String("create"))
        arguments << QStringLiteral("--out") << output;
    else
        arguments << QStringLiteral("--settings") << settings;
    QElapsedTimer timer;
    timer.start();
    QString said;
    const int exitCode = finish(*startBatch(arguments), &said);
    QVERIFY2(exitCode != 0, qPrintable(said));
    QVERIFY2(said.contains(reported), qPrintable(said));
    // A bound of 60 seconds against finish's five-minute limit: a hang fails this check even if
    // the batch ends in time.
    QVERIFY2(timer.elapsed() < 60000, "a fault must end the run within seconds");

    QCOMPARE(contents(appFolder), appBefore);
    QCOMPARE(contents(QFileInfo(settings).path()), settingsBefore);
    // filter() matches substrings, so any name containing .doc counts, including .docx.
    const QStringList written = entries(output).filter(QStringLiteral(".doc"));
    QCOMPARE(written, QStringList());
    checkNothingLeft();
}

void FaultsTest::secondRunOnTheFolderIsRefused() {
    const QMap<QString, QByteArray> before = contents(m_app.path());
    // The lock is held by this test process, so the batch sees the folder as taken by another run.
    FolderRunLock first(m_app.path());
    QCOMPARE(first.tryAcquire(), FolderRunLock::Result::Acquired);

    QString said;
    const int exitCode =
        finish(*startBatch({QStringLiteral("create"), QStringLiteral("--app-folder"), m_app.path(),
                            QStringLiteral("--out"), m_out.path()}),
               &said);
    QCOMPARE(exitCode, 1);
    QVERIFY2(said.contains(FolderRunLock::heldByAnotherText(m_app.path())), qPrintable(said));
    QCOMPARE(contents(m_app.path()), before);
    QCOMPARE(entries(m_out.path()), QStringList());
    checkNothingLeft();
}

void FaultsTest::interruptedRunLeavesNothing_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void FaultsTest::interruptedRunLeavesNothing() {
    QFETCH(int, signal);
    // The many-record workbook replaces the sample, so the merge lasts long enough to be
    // interrupted.
    QFile::remove(m_app.filePath(WorkbookName));
    QVERIFY(QFile::copy(m_bigWorkbook, m_app.filePath(WorkbookName)));
    QFile::setPermissions(m_app.filePath(WorkbookName), QFile::ReadOwner | QFile::WriteOwner);
    const QMap<QString, QByteArray> before = contents(m_app.path());

    QProcess* batch = startBatch({QStringLiteral("create"), QStringLiteral("--app-folder"),
                                  m_app.path(), QStringLiteral("--out"), m_out.path()});
    // Interrupted while the merged records lie in the temporary folder.
    const QString progress = waitForMerge(*batch);
    QVERIFY2(progress.contains(QStringLiteral("合并记录")), qPrintable(progress));
    // A short pause after the progress text, while the merge is under way; the run must still be
    // going when the signal is sent.
    QTest::qWait(300);
    QVERIFY(batch->state() == QProcess::Running);
    ::kill(pid_t(batch->processId()), signal);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(batch->waitForFinished(10000));
    QVERIFY2(timer.elapsed() < 5000, "an interrupted run ends within seconds");
    // The batch must end with 128 plus the signal number, for example 130 for SIGINT (2) or 143
    // for SIGTERM (15).
    QCOMPARE(batch->exitCode(), 128 + signal);

    // The workbook was saved before the merge began; the template and settings are as they were.
    QCOMPARE(readTestFile(m_app.filePath(TemplateDocumentName)),
             before.value(TemplateDocumentName));
    QCOMPARE(readTestFile(m_app.filePath(SettingsName)), before.value(SettingsName));
    QCOMPARE(entries(m_out.path()).filter(QStringLiteral(".doc")), QStringList());
    checkNothingLeft();
}

void FaultsTest::killedRunIsSweptAtTheNextStart() {
    QFile::remove(m_app.filePath(WorkbookName));
    QVERIFY(QFile::copy(m_bigWorkbook, m_app.filePath(WorkbookName)));
    QProcess* batch = startBatch({QStringLiteral("create"), QStringLiteral("--app-folder"),
                                  m_app.path(), QStringLiteral("--out"), m_out.path()});
    const QString progress = waitForMerge(*batch);
    QVERIFY2(progress.contains(QStringLiteral("合并记录")), qPrintable(progress));
    // Killed once the merged records lie in its private folder.
    QElapsedTimer timer;
    timer.start();
    // Waits, up to a minute, for the run's private folder to appear in the temporary folder before
    // killing it.
    while (entries(m_temp).isEmpty() && timer.elapsed() < 60000)
        QTest::qWait(50);
    const qint64 pid = batch->processId();
    batch->kill(); // SIGKILL: nothing of ours runs any more
    QVERIFY(batch->waitForFinished(10000));
    const QStringList left = entries(m_temp);
    QVERIFY2(!left.isEmpty(), "the killed run left its private folder");
    for (const QString& name : left)
        QVERIFY2(name.startsWith(QStringLiteral("stencilry-%1-").arg(pid)), qPrintable(name));

    // Any next start of the tool sweeps it.
    QString said;
    // No arguments: the run is expected to exit with 2, and the leftovers must be gone once it
    // has.
    QCOMPARE(finish(*startBatch({}), &said), 2);
    checkNothingLeft();
}

// A stopped office makes no progress: the run says that it waits, and the office is ended long
// before the call limit, the run reporting the failure as an office that ended in the merge.
void FaultsTest::stoppedOfficeEndsTheRunSoon() {
    QFile::remove(m_app.filePath(WorkbookName));
    QVERIFY(QFile::copy(m_bigWorkbook, m_app.filePath(WorkbookName)));
    QProcessEnvironment stall;
    // Passed only to this run, through the extra environment.
    stall.insert(QStringLiteral("STENCILRY_OFFICE_STALL_TIMEOUT"), QStringLiteral("12"));
    QProcess* batch = startBatch({QStringLiteral("create"), QStringLiteral("--app-folder"),
                                  m_app.path(), QStringLiteral("--out"), m_out.path()},
                                 stall);
    QString said = waitForMerge(*batch);
    QVERIFY2(said.contains(QStringLiteral("合并记录")), qPrintable(said));
    // Exactly one office names this run's cache folder, and it is the one stopped next.
    const QList<qint64> offices = officesNaming(m_cache);
    QCOMPARE(offices.size(), 1);
    ::kill(pid_t(offices.first()), SIGSTOP);
    QElapsedTimer timer;
    timer.start();
    const int exitCode = finish(*batch, &said);
    // Any standard output still unread is put before what was gathered so far.
    said = QString::fromUtf8(batch->readAllStandardOutput()) + said;
    QVERIFY2(exitCode == 1, qPrintable(said));
    QVERIFY2(timer.elapsed() < 60000, "a stopped office must not hold the run for long");
    QVERIFY2(said.contains(QStringLiteral("仍在等待办公软件")), qPrintable(said));
    QVERIFY2(said.contains(QStringLiteral("462-")), qPrintable(said));
    // Told in a clerk's words, not as a fault of the program.
    QVERIFY2(said.contains(QStringLiteral("时意外退出，没有生成套打文档。")), qPrintable(said));
    // The report must not include the line asking the user to contact the author.
    QVERIFY2(!said.contains(QStringLiteral("请联系作者")), qPrintable(said));
    checkNothingLeft();
}

QTEST_GUILESS_MAIN(FaultsTest)
#include "tst_faults.moc"
