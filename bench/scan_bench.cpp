// The picture work on scans of an A4 form: finding the page, straightening it and finding its
// blanks, timed per picture size on one core, with the process's peak memory.
#include "FormScans.h"
#include "scan/BlankFinder.h"
#include "scan/PageFinder.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <opencv2/core.hpp>
#include <sys/resource.h>
#include <time.h>

namespace {

// The time this thread has run: on a busy machine the wall clock counts other programs' turns.
qint64 cpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // The seconds are cast to 64 bits before the multiplication, so the product cannot overflow
    // where time_t is 32 bits.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// ru_maxrss is the process's peak so far, in kilobytes on Linux, so rows can only keep or raise it
// and the division truncates to whole megabytes.
long peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    // A non-numeric argument reads as 0 and is raised to 1 run; no argument gives 3.
    const int repeat = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    // One core, as the figures are quoted.
    cv::setNumThreads(1);
    QTextStream out(stdout);
    out << "CPU milliseconds of one core (the fastest of the runs), wall clock of the whole\n"
           "dpi\tpixels\tfind page\tstraighten\tfind blanks\ttotal\twall\tblanks\tpeak MB"
        << Qt::endl;
    for (const double dpi : {150.0, 200.0, 300.0, 600.0}) {
        const formscans::DrawnForm form = formscans::registrationForm(dpi);
        formscans::Shot shot;
        shot.dotsPerInch = dpi;
        // The same tilt, bed and placement at every dpi, so the rows differ only in resolution.
        shot.degrees = 1.5;
        shot.bedMm = QSizeF(216, 305);
        shot.paperAtMm = QPointF(1, 1);
        const formscans::ShotPicture picture = formscans::take(form.page, form.pageMm, shot);
        // -1 means no run yet: keep takes the first value and then the minimum, so runs of 12, 9
        // and 11 keep 9.
        qint64 bestFind = -1, bestStraighten = -1, bestBlanks = -1, bestTotal = -1, bestWall = -1;
        auto keep = [](qint64& best, qint64 value) {
            best = best < 0 ? value : std::min(best, value);
        };
        // Overwritten on each run, so the printed count is the last run's.
        size_t blanks = 0;
        for (int run = 0; run < repeat; ++run) {
            QElapsedTimer timer;
            timer.start();
            const qint64 start = cpuNanoseconds();
            const scan::PageFinding found = scan::findPage(picture.image, form.pageMm);
            const qint64 find = cpuNanoseconds() - start;
            const QImage page = scan::straightenPage(picture.image, found, form.pageMm,
                                                     scan::pageDotsPerInch(found, form.pageMm));
            // Each phase is measured against the one start: find, then the remainder after find,
            // then the total less both.
            const qint64 straighten = cpuNanoseconds() - start - find;
            blanks = scan::findBlanks(page, form.pageMm).size();
            const qint64 total = cpuNanoseconds() - start;
            keep(bestWall, timer.nsecsElapsed());
            const qint64 blankTime = total - find - straighten;
            // Each column keeps its own minimum, so the best phases may come from different runs
            // and need not add up to the best total.
            keep(bestFind, find);
            keep(bestStraighten, straighten);
            keep(bestBlanks, blankTime);
            keep(bestTotal, total);
        }
        // Integer division truncates to whole milliseconds: 9,999,999 ns prints as 9.
        out << dpi << '\t' << picture.image.width() << 'x' << picture.image.height() << '\t'
            << bestFind / 1000000 << '\t' << bestStraighten / 1000000 << '\t'
            << bestBlanks / 1000000 << '\t' << bestTotal / 1000000 << '\t' << bestWall / 1000000
            << '\t' << blanks << '\t' << peakMegabytes() << Qt::endl;
    }
    return 0;
}
