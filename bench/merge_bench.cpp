// The mail merge of issue "Create": 2,000 records x 12 boxes into one .doc, our merge against
// LibreOffice's MailMerge service on the same template and data, with the office's memory.
//
//   merge_bench [--records N] [--scale M] [--small S] [--repeat R] [--no-service] [--plain]
//
// The template holds body text, a picture and a drawn shape besides its boxes (--plain: the
// boxes only).
// Our merge runs on S records, R times on N records (the office's memory run after run) and R
// times on M records (4 x N by default); then the office's own merge runs once on N records.
#include "MergeBenchFixture.h"
#include "OfficeUsage.h"
#include "ServiceMailMerge.h"
#include "base/Failure.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <optional>

namespace {

// One printed table row: the route, the record count, wall-clock merge and save seconds, the
// office CPU spent during the run, the office's memory afterwards, and the output size.
struct Row {
    QString route;
    int records = 0;
    double mergeSeconds = 0;
    double saveSeconds = 0;
    double officeCpuSeconds = 0;
    OfficeUsage after;
    qint64 bytes = 0;
};

// Stencilry's merge of records 1 to records. Office usage is sampled before the template is
// loaded, so the CPU figure includes loading and conversion. The timer starts only after the
// conversion.
Row runOurs(office::WordProcessorApp& word, const QString& templatePath,
            const QString& workbookPath, const QString& outputPath, int records) {
    Row row;
    row.route = QStringLiteral("Stencilry merge");
    row.records = records;
    const OfficeUsage before = officeUsage();
    auto mainDocument = word.DocumentsAdd(templatePath);
    MergeBenchFixture::convertPlaceholders(*mainDocument, MergeBenchFixture::FieldNames);
    QElapsedTimer timer;
    timer.start();
    office::MailMerge& merge = mainDocument->Merge();
    // The same query on the workbook's sheet that photo_merge_bench uses.
    merge.OpenDataSource(workbookPath, QStringLiteral("SELECT * FROM `打印$`"));
    auto merged = merge.Execute(1, records);
    row.mergeSeconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    merged->SaveAs(outputPath);
    row.saveSeconds = timer.nsecsElapsed() / 1e9;
    merged->Close(false);
    mainDocument->Close(false);
    row.after = officeUsage();
    // officeUsage reports cumulative CPU, so the run's share is the difference, e.g. 412.5 − 398.0
    // = 14.5 s.
    row.officeCpuSeconds = row.after.cpuSeconds - before.cpuSeconds;
    row.bytes = QFileInfo(outputPath).size();
    return row;
}

// Unlike runOurs, the CPU delta here also covers the data-source registration and the storing of
// the main document, while the seconds cover only the job's execute call and the save.
Row runService(office::WordProcessorApp& word, const QString& templatePath,
               const QString& workbookPath, const QString& outputPath, const QString& folder,
               int records) {
    Row row;
    row.route = QStringLiteral("LibreOffice MailMerge");
    row.records = records;
    const OfficeUsage before = officeUsage();
    const ServiceMailMerge::Times times =
        ServiceMailMerge::run(word, templatePath, workbookPath, outputPath, folder);
    row.mergeSeconds = times.mergeSeconds;
    row.saveSeconds = times.saveSeconds;
    row.after = officeUsage();
    row.officeCpuSeconds = row.after.cpuSeconds - before.cpuSeconds;
    row.bytes = QFileInfo(outputPath).size();
    return row;
}

// Widths match the header printed in main; the negative width −21 left-aligns the route name.
void print(QTextStream& out, const Row& row) {
    out << QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |")
               .arg(row.route, -21)
               .arg(row.records, 7)
               .arg(row.mergeSeconds, 8, 'f', 2)
               .arg(row.saveSeconds, 8, 'f', 2)
               .arg(row.mergeSeconds + row.saveSeconds, 8, 'f', 2)
               .arg(row.officeCpuSeconds, 8, 'f', 1)
               .arg(row.after.residentMb, 6)
               .arg(row.after.peakResidentMb, 6)
        << Qt::endl;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption recordsOption(QStringLiteral("records"),
                                     QStringLiteral("records of the main run"), QStringLiteral("N"),
                                     QStringLiteral("2000"));
    QCommandLineOption scaleOption(
        QStringLiteral("scale"), QStringLiteral("records of the scaling run"), QStringLiteral("M"));
    QCommandLineOption smallOption(QStringLiteral("small"),
                                   QStringLiteral("records of the small run"), QStringLiteral("S"),
                                   QStringLiteral("500"));
    QCommandLineOption repeatOption(QStringLiteral("repeat"),
                                    QStringLiteral("runs on N and on M records"),
                                    QStringLiteral("R"), QStringLiteral("3"));
    QCommandLineOption noServiceOption(QStringLiteral("no-service"),
                                       QStringLiteral("skip LibreOffice's MailMerge"));
    QCommandLineOption keepOption(QStringLiteral("keep"),
                                  QStringLiteral("write the files into DIR and keep them"),
                                  QStringLiteral("DIR"));
    QCommandLineOption plainOption(QStringLiteral("plain"),
                                   QStringLiteral("a template of boxes only, no body text, "
                                                  "picture or drawn shape"));
    parser.addOptions({recordsOption, scaleOption, smallOption, repeatOption, noServiceOption,
                       keepOption, plainOption});
    parser.process(app);
    // An option that isn't a number reads as 0 through toInt.
    const int records = parser.value(recordsOption).toInt();
    // Without --scale the scaling run has four times the main records, e.g. 2000 gives 8000.
    const int scale = parser.isSet(scaleOption) ? parser.value(scaleOption).toInt() : 4 * records;
    const int small = parser.value(smallOption).toInt();
    // repeat is at least 1, so mainRows and scaleRows are never empty when fastest and leastCpu
    // read their first element.
    const int repeat = std::max(1, parser.value(repeatOption).toInt());

    QTextStream out(stdout);
    QTemporaryDir temporary;
    // With --keep the files go to DIR, which is created if needed; otherwise they go to a
    // temporary folder removed when the program ends.
    const QDir folder(parser.isSet(keepOption) ? parser.value(keepOption) : temporary.path());
    if (parser.isSet(keepOption))
        QDir().mkpath(folder.path());
    try {
        const auto host = office::createLibreOfficeHost();
        const auto spreadsheet = host->CreateSpreadsheetApp();
        const auto word = host->CreateWordProcessorApp();
        const QString templatePath = folder.filePath(QStringLiteral("template.doc"));
        const bool plain = parser.isSet(plainOption);
        if (plain)
            MergeBenchFixture::writeTemplate(*word, templatePath);
        else
            MergeBenchFixture::writeRichTemplate(*word, templatePath);
        // Writes data<n>.xls only when it is missing, so equal sizes share one workbook. The
        // service run reuses the main run's workbook, and a kept folder reuses workbooks across
        // invocations.
        auto workbook = [&](int n) {
            const QString path = folder.filePath(QStringLiteral("data%1.xls").arg(n));
            if (!QFileInfo::exists(path))
                MergeBenchFixture::writeWorkbook(*spreadsheet, path, n);
            return path;
        };
        out << "Template: 235 x 164 mm, 12 boxes (8 fields, 4 fixed texts)"
            << (plain ? "" : ", body text, a picture and a drawn shape with text")
            << "; output .doc (MS Word 97)." << Qt::endl
            << "Seconds are wall-clock; office CPU is soffice's user+system time of the run; "
               "memory is soffice's"
            << Qt::endl
            << "VmRSS after the run and its peak (VmHWM) so far, in MB." << Qt::endl
            << Qt::endl;
        out << "| route                 | records |  merge s |   save s |  total s | office CPU s "
               "| RSS MB | peak MB |"
            << Qt::endl;
        out << "|-----------------------|---------|----------|----------|----------|--------------|"
               "--------|---------|"
            << Qt::endl;
        QList<Row> rows;
        // Each run of ours writes ours<n>_<run>.doc, prints its row at once and keeps it in rows.
        auto ours = [&](int n, int run) {
            const Row row =
                runOurs(*word, templatePath, workbook(n),
                        folder.filePath(QStringLiteral("ours%1_%2.doc").arg(n).arg(run)), n);
            print(out, row);
            rows << row;
            return row;
        };
        // Order: the small run, then repeat runs on records, then repeat runs on scale. The
        // service merge runs last on the same soffice, so the RSS it reports follows all of our
        // runs.
        const Row smallRow = ours(small, 0);
        QList<Row> mainRows;
        for (int run = 0; run < repeat; ++run)
            mainRows << ours(records, run);
        QList<Row> scaleRows;
        for (int run = 0; run < repeat; ++run)
            scaleRows << ours(scale, run);
        // LibreOffice's own merge of the same records, in the same run, under its own call limit.
        Row serviceRow;
        // A service Failure is kept rather than thrown, so our figures are still summarised; any
        // other exception is not caught here.
        std::optional<Failure> serviceFailure;
        if (!parser.isSet(noServiceOption)) {
            try {
                serviceRow =
                    runService(*word, templatePath, workbook(records),
                               folder.filePath(QStringLiteral("service%1.doc").arg(records)),
                               folder.path(), records);
                print(out, serviceRow);
            } catch (const Failure& error) {
                serviceFailure = error;
            }
        }

        // Each size's fastest run: what the machine's other load added least to.
        auto total = [](const Row& r) { return r.mergeSeconds + r.saveSeconds; };
        // Starts from the first run's total and keeps the lowest, e.g. totals 9.8, 9.1 and 9.4
        // give 9.1.
        auto fastest = [&](const QList<Row>& runs) {
            double seconds = total(runs.first());
            for (const Row& r : runs)
                seconds = std::min(seconds, total(r));
            return seconds;
        };
        // The lowest office CPU of a run list, found the same way as fastest but on
        // officeCpuSeconds.
        auto leastCpu = [](const QList<Row>& runs) {
            double seconds = runs.first().officeCpuSeconds;
            for (const Row& r : runs)
                seconds = std::min(seconds, r.officeCpuSeconds);
            return seconds;
        };
        const double best = fastest(mainRows);
        const double bestScale = fastest(scaleRows);
        out << Qt::endl;
        out << QStringLiteral("%1 records: best %2 s (merge + .doc save)")
                   .arg(records)
                   .arg(best, 0, 'f', 2)
            << Qt::endl;
        // Ratios of the fastest runs, e.g. 2000 → 8000 records at 9.1 s and 38.2 s prints "4.0x
        // the records … 4.20x the time". The last ratio compares the main best with the single
        // small run.
        out << QStringLiteral("%1x the records (%2 -> %3): %4x the time (fastest runs), %5x the "
                              "office's CPU time; %6 -> %7: %8x the time")
                   .arg(double(scale) / records, 0, 'f', 1)
                   .arg(records)
                   .arg(scale)
                   .arg(bestScale / best, 0, 'f', 2)
                   .arg(leastCpu(scaleRows) / leastCpu(mainRows), 0, 'f', 2)
                   .arg(small)
                   .arg(records)
                   .arg(best / total(smallRow), 0, 'f', 2)
            << Qt::endl;
        // serviceRow is reported only when the service ran and completed; with --no-service
        // neither line is printed.
        if (serviceFailure)
            out << QStringLiteral("LibreOffice MailMerge on %1 records did not complete: %2-%3")
                       .arg(records)
                       .arg(serviceFailure->number())
                       .arg(serviceFailure->description())
                << Qt::endl;
        else if (!parser.isSet(noServiceOption))
            out << QStringLiteral("LibreOffice MailMerge on the same %1 records: %2 s against our "
                                  "best %3 s: %4x ours")
                       .arg(records)
                       .arg(total(serviceRow), 0, 'f', 2)
                       .arg(best, 0, 'f', 2)
                       .arg(total(serviceRow) / best, 0, 'f', 1)
                << Qt::endl;
        // One resident-memory figure per main run, in run order, shows how soffice's memory grows
        // from run to run.
        out << QStringLiteral("soffice RSS after the %1 runs on %2 records: ")
                   .arg(repeat)
                   .arg(records);
        for (const Row& r : mainRows)
            out << r.after.residentMb << " MB ";
        out << Qt::endl;
    } catch (const Failure& error) {
        out << "office error " << error.number() << ": " << error.description() << Qt::endl;
        // An office Failure outside the service run ends the program with exit code 1.
        return 1;
    }
    return 0;
}
