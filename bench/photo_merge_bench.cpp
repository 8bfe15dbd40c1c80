// The merge with a photo and a QR code on every certificate against the same merge without them:
// time, the office's peak memory and the merged document's size per record.
//
//   photo_merge_bench [--records N] [--repeat R] [--photos DIR] [--keep DIR]
//
// Both templates hold the twelve boxes of merge_bench; the second adds a photo box and a QR code
// box. The photos (one JPEG of 1 to 4 MB per record, named by its certificate number) are
// written into DIR once (default: stencilry-bench-photos in the temporary folder) and reused by
// later runs. Each route runs R times on N records, alternating, on the same soffice: the merge
// with photos once with an empty cache of scaled photos (cold) and once again (warm).
#include "BenchPhotos.h"
#include "MergeBenchFixture.h"
#include "OfficeUsage.h"
#include "base/Failure.h"
#include "merge/PhotoCache.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <stdexcept>
#include <sys/resource.h>

namespace {

// This process's user plus system CPU time so far, in seconds: tv_sec plus tv_usec / 1e6 for each.
double ownCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// One printed row per run. peakOfRun records whether the office's peak could be reset before the
// run, which decides how to read after.peakResidentMb.
struct Row {
    QString route;
    double mergeSeconds = 0;
    double saveSeconds = 0;
    double officeCpuSeconds = 0;
    double ownCpuSeconds = 0; // this process: reading the sheet, the photos, writing the document
    OfficeUsage after;
    qint64 bytes = 0;
    int pictureProblems = 0;
    bool peakOfRun = false; // false: the peak is since the office started

    double total() const { return mergeSeconds + saveSeconds; }
};

// One merge of records 1 to records on one template. An empty photoFolder is passed for the
// boxes-only route.
Row run(office::WordProcessorApp& word, const QString& route, const QString& templatePath,
        const QString& workbookPath, const QString& photoFolder, const QString& outputPath,
        int records) {
    Row row;
    row.route = route;
    // The peak is reset before usage is sampled, so VmHWM afterwards covers only this run when the
    // reset succeeds.
    row.peakOfRun = resetOfficePeak();
    const OfficeUsage before = officeUsage();
    // Own CPU is sampled alongside the office's, so both deltas cover the same stretch from
    // template load to save.
    const double ownBefore = ownCpuSeconds();
    auto mainDocument = word.DocumentsAdd(templatePath);
    MergeBenchFixture::convertPlaceholders(*mainDocument, MergeBenchFixture::FieldNames);
    QElapsedTimer timer;
    timer.start();
    office::MailMerge& merge = mainDocument->Merge();
    merge.OpenDataSource(workbookPath, QStringLiteral("SELECT * FROM `打印$`"));
    merge.SetPhotoFolder(photoFolder);
    auto merged = merge.Execute(1, records);
    row.mergeSeconds = timer.nsecsElapsed() / 1e9;
    // The count of photos or codes that weren't printed, read right after Execute; a nonzero count
    // in the photo route makes main warn that the figures don't hold.
    row.pictureProblems = int(merge.PictureProblems().size());
    timer.restart();
    merged->SaveAs(outputPath);
    row.saveSeconds = timer.nsecsElapsed() / 1e9;
    // Usage is sampled before the documents are closed, so the figures include the merged document
    // still open in the office.
    row.after = officeUsage();
    merged->Close(false);
    mainDocument->Close(false);
    row.officeCpuSeconds = row.after.cpuSeconds - before.cpuSeconds;
    row.ownCpuSeconds = ownCpuSeconds() - ownBefore;
    row.bytes = QFileInfo(outputPath).size();
    return row;
}

// KB per record divides the output's bytes by 1024 and by records, e.g. 204,800,000 bytes over
// 2000 records gives 100.0; the .doc MB column divides by 1e6.
void print(QTextStream& out, const Row& row, int records) {
    out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 | %10 |")
               .arg(row.route, -16)
               .arg(row.mergeSeconds, 8, 'f', 2)
               .arg(row.saveSeconds, 8, 'f', 2)
               .arg(row.total(), 8, 'f', 2)
               .arg(row.ownCpuSeconds, 9, 'f', 1)
               .arg(row.officeCpuSeconds, 12, 'f', 1)
               .arg(row.after.peakResidentMb, 7)
               .arg(row.bytes / 1e6, 8, 'f', 1)
               .arg(row.bytes / 1024.0 / records, 9, 'f', 1)
               .arg(row.pictureProblems, 8)
        << Qt::endl;
}

// The fastest of the runs: the one the machine's other load added least to.
const Row& fastest(const QList<Row>& runs) {
    // min_element returns the first row with the lowest total. The lists are non-empty because
    // repeat is at least 1, and the returned reference stays valid only while the list lives.
    return *std::min_element(runs.begin(), runs.end(),
                             [](const Row& a, const Row& b) { return a.total() < b.total(); });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption recordsOption(QStringLiteral("records"), QStringLiteral("records merged"),
                                     QStringLiteral("N"), QStringLiteral("2000"));
    QCommandLineOption repeatOption(QStringLiteral("repeat"), QStringLiteral("runs per route"),
                                    QStringLiteral("R"), QStringLiteral("2"));
    QCommandLineOption photosOption(
        QStringLiteral("photos"), QStringLiteral("the photo folder, filled on first use"),
        QStringLiteral("DIR"), QDir::temp().filePath(QStringLiteral("stencilry-bench-photos")));
    QCommandLineOption keepOption(QStringLiteral("keep"),
                                  QStringLiteral("write the files into DIR and keep them"),
                                  QStringLiteral("DIR"));
    parser.addOptions({recordsOption, repeatOption, photosOption, keepOption});
    parser.process(app);
    // records is at least 1, so the per-record averages and sizes below never divide by zero.
    const int records = std::max(1, parser.value(recordsOption).toInt());
    const int repeat = std::max(1, parser.value(repeatOption).toInt());
    // The default photo folder lies outside the temporary folder, so photos written once are
    // reused by later invocations.
    const QString photoFolder = parser.value(photosOption);

    QTextStream out(stdout);
    QTemporaryDir temporary;
    // The cache of scaled photos (and the office's profile) in a folder of the bench's own, so
    // that a cold run finds nothing and the user's cache is left alone.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(temporary.filePath(QStringLiteral("cache"))));
    const QDir folder(parser.isSet(keepOption) ? parser.value(keepOption) : temporary.path());
    if (parser.isSet(keepOption))
        QDir().mkpath(folder.path());
    try {
        QStringList names;
        for (int i = 0; i < records; ++i)
            names << MergeBenchFixture::certificateNumber(i);
        QElapsedTimer timer;
        timer.start();
        // ensure returns how many photos it had to write; on a folder already filled this can be
        // 0.
        const int written = BenchPhotos::ensure(photoFolder, names, out);
        qint64 photoBytes = 0, smallest = 0, largest = 0;
        for (const QString& name : names) {
            const qint64 size =
                QFileInfo(QDir(photoFolder).filePath(name + QStringLiteral(".jpg"))).size();
            photoBytes += size;
            // A smallest of 0 stands for no size seen yet, so the first file's size is taken as it
            // is.
            smallest = smallest ? std::min(smallest, size) : size;
            largest = std::max(largest, size);
        }
        // The seconds shown cover ensure and the size scan, since the timer is read only here.
        out << QStringLiteral("Photos: %1 in %2 (%3 written now, in %4 s), %5 to %6 MB, %7 MB on "
                              "average")
                   .arg(records)
                   .arg(photoFolder)
                   .arg(written)
                   .arg(timer.elapsed() / 1000.0, 0, 'f', 0)
                   .arg(smallest / 1e6, 0, 'f', 2)
                   .arg(largest / 1e6, 0, 'f', 2)
                   .arg(photoBytes / 1e6 / records, 0, 'f', 2)
            << Qt::endl;

        const auto host = office::createLibreOfficeHost();
        const auto spreadsheet = host->CreateSpreadsheetApp();
        const auto word = host->CreateWordProcessorApp();
        const QString plainTemplate = folder.filePath(QStringLiteral("boxes.doc"));
        const QString pictureTemplate = folder.filePath(QStringLiteral("photo_qr.doc"));
        MergeBenchFixture::writeTemplate(*word, plainTemplate);
        // Both templates come from the same writer; the second adds the photo and QR code boxes.
        MergeBenchFixture::writeTemplate(*word, pictureTemplate,
                                         MergeBenchFixture::ExtraBoxes::PhotoAndQrCode);
        const QString workbook = folder.filePath(QStringLiteral("data%1.xls").arg(records));
        // Unlike merge_bench, the workbook is written on every invocation.
        MergeBenchFixture::writeWorkbook(*spreadsheet, workbook, records);

        out << Qt::endl
            << "Template: 235 x 164 mm, 12 boxes (8 fields, 4 fixed texts); with photo and QR: "
               "and a 25 x 35 mm"
            << Qt::endl
            << "photo box and a 25 x 25 mm QR code box. " << records
            << " records, output .doc (MS Word 97). Seconds are wall-clock;" << Qt::endl
            << "our CPU and office CPU are this process's and soffice's user+system time of the "
               "run; "
               "peak is"
            << Qt::endl
            << "soffice's VmHWM during the run." << Qt::endl
            << Qt::endl;
        out << "| route            |  merge s |   save s |  total s | our CPU s | office CPU s | "
               "peak MB "
               "| .doc MB | KB/record | problems |"
            << Qt::endl;
        out << "|------------------|----------|----------|----------|-----------|--------------|---"
               "------"
               "|---------|-----------|----------|"
            << Qt::endl;
        QList<Row> plainRuns, pictureRuns, warmRuns;
        // Read after XDG_CACHE_HOME is set, so the folder cleared below is the bench's own.
        const QString photoCache = merge::PhotoCache::defaultFolder();
        // Each repetition runs all three routes in turn, so slow drift in the machine's load
        // reaches each route alike.
        for (int r = 0; r < repeat; ++r) {
            plainRuns << run(*word, QStringLiteral("boxes only"), plainTemplate, workbook, {},
                             folder.filePath(QStringLiteral("boxes_%1.doc").arg(r)), records);
            print(out, plainRuns.last(), records);
            // Cold: every photo decoded; warm: the same run again, its photos in the cache.
            QDir(photoCache).removeRecursively();
            pictureRuns << run(*word, QStringLiteral("photo + QR, cold"), pictureTemplate, workbook,
                               photoFolder,
                               folder.filePath(QStringLiteral("photo_qr_%1.doc").arg(r)), records);
            print(out, pictureRuns.last(), records);
            warmRuns << run(
                *word, QStringLiteral("photo + QR, warm"), pictureTemplate, workbook, photoFolder,
                folder.filePath(QStringLiteral("photo_qr_warm_%1.doc").arg(r)), records);
            print(out, warmRuns.last(), records);
        }

        const Row& plain = fastest(plainRuns);
        const Row& pictures = fastest(pictureRuns);
        const Row& warm = fastest(warmRuns);
        // The highest peak over every photo run, cold and warm, is held against the 1024 MB goal.
        long peak = 0;
        for (const QList<Row>* runs : {&pictureRuns, &warmRuns})
            for (const Row& r : *runs)
                peak = std::max(peak, r.after.peakResidentMb);
        // The ratios set the fastest photo runs against the fastest boxes-only run, e.g. 21.0 s
        // against 8.4 s gives 2.50x.
        out << Qt::endl
            << QStringLiteral("With photo and QR code: %1 s against %2 s without (fastest runs): "
                              "%3x the time, %4x our CPU time, %5x the office's CPU time (goal: "
                              "at most 3x)")
                   .arg(pictures.total(), 0, 'f', 2)
                   .arg(plain.total(), 0, 'f', 2)
                   .arg(pictures.total() / plain.total(), 0, 'f', 2)
                   .arg(pictures.ownCpuSeconds / plain.ownCpuSeconds, 0, 'f', 2)
                   .arg(pictures.officeCpuSeconds / plain.officeCpuSeconds, 0, 'f', 2)
            << Qt::endl
            << QStringLiteral(
                   "With the photos scaled before, in the cache: %1 s, %2x the time, %3x "
                   "our CPU time, %4x the office's CPU time")
                   .arg(warm.total(), 0, 'f', 2)
                   .arg(warm.total() / plain.total(), 0, 'f', 2)
                   .arg(warm.ownCpuSeconds / plain.ownCpuSeconds, 0, 'f', 2)
                   .arg(warm.officeCpuSeconds / plain.officeCpuSeconds, 0, 'f', 2)
            << Qt::endl
            << QStringLiteral("soffice's peak memory with photos: %1 MB (goal: under 1024 MB)")
                   .arg(peak)
            << Qt::endl
            << QStringLiteral("Merged document: %1 KB per record (goal: under 150 KB)")
                   .arg(pictures.bytes / 1024.0 / records, 0, 'f', 1)
            << Qt::endl;
        // When the reset failed, the peak also covers earlier runs and whatever the office did
        // before them.
        if (!pictures.peakOfRun)
            out << "(The office's peak could not be reset: it is its peak since it started.)"
                << Qt::endl;
        if (pictures.pictureProblems)
            out << "Some photos or codes were not printed: the figures do not hold." << Qt::endl;
    } catch (const Failure& error) {
        // A Failure or any standard exception, e.g. one raised while writing the photos, ends the
        // program with exit code 1.
        out << "office error " << error.number() << ": " << error.description() << Qt::endl;
        return 1;
    } catch (const std::exception& error) {
        out << error.what() << Qt::endl;
        return 1;
    }
    return 0;
}
