// The whole graduation stage (roster preparation, all classes selected, statistics, print-sheet
// layout) on a generated roster of 2,000 graduates in 60 classes: block reads and writes
// against the same stage going cell by cell through the same office layer.
#include "CellByCellWorksheet.h"
#include "base/Failure.h"
#include "base/PendingFailure.h"
#include "generate/FixedClassPrompt.h"
#include "generate/GraduationPreparation.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

using office::CellBlock;
using office::CellValue;

namespace {
// The roster's size and the class range that both the roster generator and the class prompt use.
constexpr int Graduates = 2000;
constexpr int Classes = 60;
constexpr int Year = 2024;

// One surname is drawn from this string per graduate, and one or two given characters from the
// next.
const QString Surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
const QString Given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华");

// Unsorted, class numbers partly stored as text, a third of the names of three characters.
CellBlock roster() {
    // A fixed seed gives the same roster on every run, so timings from separate runs compare on
    // equal data.
    QRandomGenerator random(20240601);
    CellBlock rows;
    rows << QList<CellValue>{"班级", "学号", "姓名",   "身份证号", "排序",   "专业",
                             "备注", "性别", "出生年", "出生月",   "出生日", "年龄"};
    for (int i = 0; i < Graduates; ++i) {
        // Classes run from 1 to 60: bounded(60) yields 0 to 59.
        const int klass = 1 + int(random.bounded(Classes));
        QString name = Surnames[random.bounded(Surnames.size())];
        name += Given[random.bounded(Given.size())];
        // Every third graduate (i = 0, 3, 6, …) gets a second given character, so a third of the
        // names have three characters.
        if (i % 3 == 0)
            name += Given[random.bounded(Given.size())];
        // Birth dates are yyyyMMdd with years 2000 to 2005, and days capped at 28 so every month
        // gives a valid date, e.g. 20030709.
        const QString birth = QStringLiteral("%1%2%3")
                                  .arg(2000 + random.bounded(6))
                                  .arg(1 + random.bounded(12), 2, 10, QLatin1Char('0'))
                                  .arg(1 + random.bounded(28), 2, 10, QLatin1Char('0'));
        // Six fixed digits, the eight-digit birth date, three random digits and X, for 18
        // characters in all.
        const QString id = QStringLiteral("320102") + birth +
                           QStringLiteral("%1").arg(random.bounded(1000), 3, 10, QLatin1Char('0')) +
                           QLatin1Char('X');
        // Even rows store the class as text and odd rows as a number, e.g. i = 0 gives "12" and i
        // = 1 gives 12.0. The student number pads i to four digits, e.g. i = 7 gives 20240007. The
        // name fills both the name and the sort column, and the last six columns start empty.
        rows << QList<CellValue>{i % 2 ? CellValue(double(klass))
                                       : CellValue(QString::number(klass)),
                                 QStringLiteral("2024%1").arg(i, 4, 10, QLatin1Char('0')),
                                 name,
                                 id,
                                 name,
                                 QStringLiteral("数控技术"),
                                 QVariant(),
                                 QVariant(),
                                 QVariant(),
                                 QVariant(),
                                 QVariant(),
                                 QVariant()};
    }
    return rows;
}

// A route's result: stage time, the batch list the stage returned, the print sheet read back, and
// a failure description that stays empty when nothing failed.
struct Outcome {
    qint64 milliseconds = 0;
    QStringList batches;
    CellBlock print;
    QString failure;
};

// wrap turns each worksheet into the route the stage works through. Each call builds a fresh
// workbook, so the two routes share no sheets, and the roster is written in one block outside the
// timing.
template <class Wrap>
Outcome runStage(office::SpreadsheetApp& app, const CellBlock& rosterRows, Wrap wrap) {
    auto workbook = app.WorkbooksAdd();
    auto print = workbook->AddWorksheet(QStringLiteral("打印"));
    auto attachment = workbook->AddWorksheet(QStringLiteral("附件(毕业证专用)"));
    auto stats = workbook->AddWorksheet(QStringLiteral("分班统计(毕业证专用)"));
    attachment->SetValues(1, 1, rosterRows);

    auto printRoute = wrap(*print);
    auto attachmentRoute = wrap(*attachment);
    auto statsRoute = wrap(*stats);
    graduation::FixedClassPrompt prompt(QStringLiteral("1-%1").arg(Classes));
    const graduation::NumeralTable numerals;
    PendingFailure failure;

    Outcome outcome;
    QElapsedTimer timer;
    timer.start();
    // What the stage itself reads before it hands over, then the graduation preparation.
    const int lastRow = attachmentRoute->LastRowInColumn(1);
    const int lastCol = attachmentRoute->LastColumnInRow(1);
    outcome.batches =
        graduation::prepareGraduation({printRoute, attachmentRoute, statsRoute}, lastRow, lastCol,
                                      prompt, failure, numerals, Year);
    outcome.milliseconds = timer.elapsed();

    // A failure is kept as text rather than thrown, so both routes still run and get compared.
    outcome.failure = failure.isEmpty() ? QString() : failure.description();
    // Reads the print sheet back from its first cell, with bounds taken from Graduates + 1 and the
    // 12 roster columns, to compare the two routes' output.
    outcome.print = print->Values({1, 1, Graduates + 1, 12});
    // Closed without saving; only the values read above are kept.
    workbook->Close(false);
    return outcome;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    try {
        auto host = office::createLibreOfficeHost();
        auto app = host->CreateSpreadsheetApp();
        const CellBlock rosterRows = roster();

        const Outcome blocks = runStage(*app, rosterRows, [](office::Worksheet& sheet) {
            // The no-op deleter lets the shared pointer hand out the sheet without owning it; the
            // workbook still owns it.
            return std::shared_ptr<office::Worksheet>(&sheet, [](office::Worksheet*) {});
        });
        const Outcome cells = runStage(*app, rosterRows, [](office::Worksheet& sheet) {
            return std::make_shared<CellByCellWorksheet>(sheet);
        });
        app->Quit();

        // The routes agree only if both their batch lists and their print sheets are equal.
        const bool same = blocks.batches == cells.batches && blocks.print == cells.print;
        out << "graduation stage, " << Graduates << " graduates in " << Classes << " classes\n"
            << "  block route:        " << blocks.milliseconds << " ms\n"
            << "  cell-by-cell route: " << cells.milliseconds << " ms\n"
            << "  speed-up:           "
            << QString::number(double(cells.milliseconds) / qMax<qint64>(1, blocks.milliseconds),
                               'f', 1)
            << "x (goal: at least 20x)\n"
            << "  class batches:      " << blocks.batches.size() - 1 << ", last "
            << blocks.batches.last() << "\n  same results:       " << (same ? "yes" : "NO") << "\n";
        if (!blocks.failure.isEmpty() || !cells.failure.isEmpty())
            out << "  failures: " << blocks.failure << " / " << cells.failure << "\n";
        // Exit code 0 when the results agree and neither route failed, 1 otherwise, and 2 when an
        // office Failure escapes.
        return same && blocks.failure.isEmpty() && cells.failure.isEmpty() ? 0 : 1;
    } catch (const Failure& e) {
        out << "office failure " << e.number() << ": " << e.description() << "\n";
        return 2;
    }
}
