#include "scan/BlankFinder.h"

#include "scan/OpenCvImage.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace scan {
namespace {

// The page is searched at this many pixels to the millimetre (about 200 dpi).
constexpr double PixelsPerMm = 8;

// Lengths in millimetres that tell what a line is.
constexpr double DashGapMm = 1.8;      // gaps of dashed and dotted rules that are bridged
constexpr double ShortestRuleMm = 8;   // a rule to write on is at least this long
constexpr double ThickestLineMm = 1.2; // thicker than this is printing, not a line
constexpr double ShortestEdgeMm = 4;   // a cell's side at least this long
constexpr double InkAboveMm = 6;       // printing this close above a rule is what it underlines
constexpr double SmallestCellWidthMm = 6;
constexpr double SmallestCellHeightMm = 4;

int px(double mm) {
    return std::max(1, static_cast<int>(std::lround(mm * PixelsPerMm)));
}

cv::Mat rect(int width, int height) {
    return cv::getStructuringElement(cv::MORPH_RECT, cv::Size(width, height));
}

// The thin lines along one direction: ink no thicker across than ThickestLineMm, with gaps up to
// `gap` bridged (dashes, dots), in runs at least `length` long.
cv::Mat thinLines(const cv::Mat& ink, bool horizontal, int length, int gap) {
    const int thick = px(ThickestLineMm) + 1;
    cv::Mat broad;
    cv::morphologyEx(ink, broad, cv::MORPH_OPEN, horizontal ? rect(1, thick) : rect(thick, 1));
    cv::dilate(broad, broad, rect(3, 3));
    cv::Mat lines = ink & ~broad;
    if (gap > 1)
        cv::morphologyEx(lines, lines, cv::MORPH_CLOSE, horizontal ? rect(gap, 1) : rect(1, gap));
    cv::morphologyEx(lines, lines, cv::MORPH_OPEN, horizontal ? rect(length, 1) : rect(1, length));
    return lines;
}

QRectF millimetres(const cv::Rect& r) {
    return QRectF(r.x / PixelsPerMm, r.y / PixelsPerMm, r.width / PixelsPerMm,
                  r.height / PixelsPerMm);
}

void sortReadingOrder(std::vector<Blank>& blanks) {
    std::sort(blanks.begin(), blanks.end(),
              [](const Blank& a, const Blank& b) { return a.mm.top() < b.mm.top(); });
    // Blanks whose tops lie within a millimetre or two count as one line, read left to right.
    for (size_t start = 0; start < blanks.size();) {
        size_t end = start + 1;
        while (end < blanks.size() && blanks[end].mm.top() - blanks[start].mm.top() < 2)
            ++end;
        std::sort(blanks.begin() + static_cast<std::ptrdiff_t>(start),
                  blanks.begin() + static_cast<std::ptrdiff_t>(end),
                  [](const Blank& a, const Blank& b) { return a.mm.left() < b.mm.left(); });
        start = end;
    }
}

} // namespace

std::vector<Blank> findBlanks(const QImage& pagePicture, QSizeF pageMm) {
    std::vector<Blank> blanks;
    if (pagePicture.isNull() || pageMm.width() < 1 || pageMm.height() < 1 ||
        pageMm.width() > 2000 || pageMm.height() > 2000)
        return blanks;

    // The page at the working resolution, whatever the picture's own.
    QImage holder;
    const cv::Mat source = bgraView(pagePicture, holder);
    const cv::Size size(px(pageMm.width()), px(pageMm.height()));
    cv::Mat page;
    cv::resize(source, page, size, 0, 0, cv::INTER_AREA);
    holder = QImage();

    cv::Mat gray;
    cv::cvtColor(page, gray, cv::COLOR_BGRA2GRAY);
    cv::GaussianBlur(gray, gray, cv::Size(3, 3), 0);
    // Printing is what is clearly darker than the paper around it; a faint background pattern and
    // uneven light are not.
    // The paper's own lightness, taken on a quarter-size copy (it changes slowly).
    cv::Mat small, paper;
    cv::resize(gray, small, cv::Size(std::max(1, gray.cols / 4), std::max(1, gray.rows / 4)), 0, 0,
               cv::INTER_AREA);
    cv::dilate(small, small, rect(px(1), px(1)));
    cv::blur(small, small, cv::Size(px(1), px(1)));
    cv::resize(small, paper, gray.size(), 0, 0, cv::INTER_LINEAR);
    cv::Mat ink = (paper - gray) > 70;
    cv::morphologyEx(ink, ink, cv::MORPH_OPEN, rect(2, 2));

    // Lines are black or grey: coloured printing (emblems, seals) draws none.
    std::vector<cv::Mat> channels;
    cv::split(page, channels);
    cv::Mat most = cv::max(cv::max(channels[0], channels[1]), channels[2]);
    cv::Mat least = cv::min(cv::min(channels[0], channels[1]), channels[2]);
    cv::Mat colourful = (most - least) > 60;
    cv::dilate(colourful, colourful, rect(3, 3));
    const cv::Mat lineInk = ink & ~colourful;

    const cv::Mat rules = thinLines(lineInk, true, px(ShortestRuleMm * 0.75), px(DashGapMm));
    const cv::Mat edges = thinLines(lineInk, false, px(ShortestEdgeMm), 1);

    // Printing that is not one of the lines.
    // Where lines cross, each is cut by the other's thickness: the ink there joins them again.
    cv::Mat crossings, nearEdges;
    cv::dilate(rules, crossings, rect(7, 7));
    cv::dilate(edges, nearEdges, rect(7, 7));
    cv::Mat lines = rules | edges | (lineInk & crossings & nearEdges);
    cv::Mat grownLines;
    cv::dilate(lines, grownLines, rect(5, 5));
    const cv::Mat printing = ink & ~grownLines;

    // Cells: the closed areas the lines leave, with nothing printed inside.
    {
        cv::Mat grid;
        cv::dilate(lines, grid, rect(3, 3));
        cv::Mat open = ~grid;
        cv::Mat labels, stats, centroids;
        const int count = cv::connectedComponentsWithStats(open, labels, stats, centroids, 4);
        const double pageArea = static_cast<double>(page.total());
        for (int i = 1; i < count; ++i) {
            cv::Rect r(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                       stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
            const double area = stats.at<int>(i, cv::CC_STAT_AREA);
            if (r.x <= 0 || r.y <= 0 || r.br().x >= page.cols || r.br().y >= page.rows)
                continue;
            if (r.width < px(SmallestCellWidthMm) || r.height < px(SmallestCellHeightMm))
                continue;
            if (area < 0.85 * r.area() || r.area() > 0.4 * pageArea)
                continue;
            // Back to the inside of the lines (the grid was grown by a pixel).
            r = cv::Rect(r.x - 1, r.y - 1, r.width + 2, r.height + 2) &
                cv::Rect(0, 0, page.cols, page.rows);
            const int margin = px(0.6);
            const cv::Rect inner(r.x + margin, r.y + margin, r.width - 2 * margin,
                                 r.height - 2 * margin);
            if (inner.width <= 0 || inner.height <= 0)
                continue;
            if (cv::countNonZero(ink(inner)) > std::max(12.0, 0.002 * inner.area()))
                continue;
            blanks.push_back({Blank::Kind::Cell, millimetres(r)});
        }
    }

    // Rules: long thin horizontal lines that close no cell and underline no printing.
    {
        cv::Mat labels, stats, centroids;
        const int count = cv::connectedComponentsWithStats(rules, labels, stats, centroids, 8);
        const int endReach = px(1.0), edgeReach = px(2.0);
        const cv::Rect bounds(0, 0, page.cols, page.rows);
        for (int i = 1; i < count; ++i) {
            cv::Rect r(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                       stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
            if (r.width < px(ShortestRuleMm))
                continue;
            // The line's own rows: those that most of its length runs along (a character's
            // stroke joined at an end adds rows of its own).
            {
                cv::Mat own = labels(r) == i, perRow;
                cv::reduce(own, perRow, 1, cv::REDUCE_SUM, CV_32S);
                double most = 0;
                cv::minMaxLoc(perRow, nullptr, &most);
                int from = 0, to = r.height - 1;
                while (from < to && perRow.at<int>(from) < 0.5 * most)
                    ++from;
                while (to > from && perRow.at<int>(to) < 0.5 * most)
                    --to;
                r = cv::Rect(r.x, r.y + from, r.width, to - from + 1);
            }
            // Columns with printing close above or below the line (a stroke of printed words, or
            // a label's character the bridging reached), and columns where the line has ink.
            const int reach = px(2.0);
            const cv::Rect above = cv::Rect(r.x, r.y - reach, r.width, reach - 2) & bounds;
            const cv::Rect below = cv::Rect(r.x, r.br().y + 2, r.width, reach) & bounds;
            cv::Mat crowdedAbove, crowdedBelow, inked;
            if (above.area() > 0)
                cv::reduce(ink(above), crowdedAbove, 0, cv::REDUCE_MAX);
            if (below.area() > 0)
                cv::reduce(ink(below), crowdedBelow, 0, cv::REDUCE_MAX);
            cv::reduce(lineInk(r), inked, 0, cv::REDUCE_MAX);
            const auto crowded = [&](int column) {
                return (above.area() > 0 && crowdedAbove.at<uchar>(0, column)) ||
                       (below.area() > 0 && crowdedBelow.at<uchar>(0, column));
            };
            const auto keeps = [&](int column) {
                return inked.at<uchar>(0, column) && !crowded(column);
            };
            // The line ends where its own ink ends, not in the printing beside it.
            int first = 0, last = r.width - 1;
            bool printingBefore = false, printingAfter = false;
            while (first < last && !keeps(first))
                printingBefore |= crowded(first++);
            while (last > first && !keeps(last))
                printingAfter |= crowded(last--);
            // A scrap beside the printing cut off there (the tail of a character's stroke
            // reaching down to the line) ends at a gap: the line ends before it.
            const int scrap = px(1.5);
            if (printingAfter) {
                for (int c = last; c > first && c > last - scrap; --c) {
                    if (!inked.at<uchar>(0, c)) {
                        last = c;
                        while (last > first && !inked.at<uchar>(0, last))
                            --last;
                        break;
                    }
                }
            }
            if (printingBefore) {
                for (int c = first; c < last && c < first + scrap; ++c) {
                    if (!inked.at<uchar>(0, c)) {
                        first = c;
                        while (first < last && !inked.at<uchar>(0, first))
                            ++first;
                        break;
                    }
                }
            }
            int crowdedColumns = 0;
            for (int c = first; c <= last; ++c)
                crowdedColumns += crowded(c) ? 1 : 0;
            r = cv::Rect(r.x + first, r.y, last - first + 1, r.height);
            if (r.width < px(ShortestRuleMm) || crowdedColumns > 0.1 * r.width)
                continue;
            // A line met by an upright line at an end is the side of a box or table.
            bool closesBox = false;
            for (int x : {r.x, r.br().x}) {
                const cv::Rect end = cv::Rect(x - endReach, r.y - edgeReach, 2 * endReach,
                                              r.height + 2 * edgeReach) &
                                     bounds;
                if (end.area() > 0 && cv::countNonZero(edges(end)) > px(1.5))
                    closesBox = true;
            }
            if (closesBox)
                continue;
            // Printing above the line: it underlines words.
            const int top = std::max(0, r.y - px(InkAboveMm));
            const int bottom = std::max(0, r.y - px(0.6));
            if (bottom > top) {
                cv::Mat columns;
                cv::reduce(printing(cv::Rect(r.x, top, r.width, bottom - top)), columns, 0,
                           cv::REDUCE_MAX);
                if (cv::countNonZero(columns) > 0.15 * r.width)
                    continue;
            }
            blanks.push_back({Blank::Kind::Rule, millimetres(r)});
        }
    }

    // Millimetres of the page as given: the working picture is exactly pageMm at PixelsPerMm
    // up to rounding, which is taken out here.
    const double fx = pageMm.width() * PixelsPerMm / page.cols;
    const double fy = pageMm.height() * PixelsPerMm / page.rows;
    for (Blank& blank : blanks)
        blank.mm = QRectF(blank.mm.x() * fx, blank.mm.y() * fy, blank.mm.width() * fx,
                          blank.mm.height() * fy);
    sortReadingOrder(blanks);
    return blanks;
}

} // namespace scan
