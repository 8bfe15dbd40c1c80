/*
 * Locates the blank form's page inside a scanned or photographed picture, then cuts it out
 * upright. findPage tries three ways in order. First it looks for paper edges against a darker
 * surround, on a grey copy scaled down to at most 1600 pixels on the long side. Next it accepts
 * the whole picture if its proportions already match the page. Last, given a recorded resolution,
 * it takes a page of known size from the picture's top-left corner. Otherwise the page is not
 * found and the corners stay on the whole picture. pageDotsPerInch turns the chosen corners into
 * an output resolution, and straightenPage warps those corners onto an upright page image of that
 * size.
 */
#include "scan/PageFinder.h"

#include "scan/OpenCvImage.h"
#include "scan/PictureReader.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace scan {
namespace {

constexpr double MmPerInch = 25.4;
// Proportions this close to the page's are the page itself.
constexpr double SameProportions = 0.01;
// The longest side of the picture the edges are looked for on.
constexpr int EdgeSearchSide = 1600;

double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Outer edges of a width-by-height rectangle, starting top-left and going clockwise, the order
// PageFinding::corners uses.
std::array<QPointF, 4> rectangleCorners(double width, double height) {
    return {QPointF(0, 0), QPointF(width, 0), QPointF(width, height), QPointF(0, height)};
}

// The mismatch between the proportions of the quadrilateral (mean of opposite sides) and the page.
double mismatchOf(const std::array<QPointF, 4>& c, QSizeF pageMm) {
    // Averaging opposite sides evens out perspective. A 2480 by 3508 picture against 210 by 297 mm
    // gives a ratio of 0.70696 against 0.70707, a mismatch of about 0.0002.
    const double width = (distance(c[0], c[1]) + distance(c[3], c[2])) / 2;
    const double height = (distance(c[0], c[3]) + distance(c[1], c[2])) / 2;
    if (width <= 0 || height <= 0 || pageMm.isEmpty())
        return 0;
    return std::abs((width / height) / (pageMm.width() / pageMm.height()) - 1);
}

// Average direction of the top and bottom edges. With y pointing down, a right end lower than the
// left gives a positive angle, that is, clockwise as shown.
double angleOf(const std::array<QPointF, 4>& c) {
    const double top = std::atan2(c[1].y() - c[0].y(), c[1].x() - c[0].x());
    const double bottom = std::atan2(c[2].y() - c[3].y(), c[2].x() - c[3].x());
    return degrees((top + bottom) / 2);
}

// Orders four points top-left, top-right, bottom-right, bottom-left.
std::array<QPointF, 4> ordered(const std::vector<cv::Point2f>& points) {
    std::array<QPointF, 4> result;
    std::vector<cv::Point2f> p = points;
    // The two points with the smallest y form the top pair; each pair is then split by x.
    std::sort(p.begin(), p.end(), [](auto a, auto b) { return a.y < b.y; });
    const auto [tl, tr] = p[0].x < p[1].x ? std::pair(p[0], p[1]) : std::pair(p[1], p[0]);
    const auto [bl, br] = p[2].x < p[3].x ? std::pair(p[2], p[3]) : std::pair(p[3], p[2]);
    result[0] = QPointF(tl.x, tl.y);
    result[1] = QPointF(tr.x, tr.y);
    result[2] = QPointF(br.x, br.y);
    result[3] = QPointF(bl.x, bl.y);
    return result;
}

// Line through the points of a contour stretch, as a, b, c with a x + b y = c.
cv::Vec3d fittedLine(const std::vector<cv::Point>& points) {
    cv::Vec4f line;
    // The Huber distance lessens the pull of stray contour points. The result is a direction (vx,
    // vy) and a point (x0, y0) on the line.
    cv::fitLine(points, line, cv::DIST_HUBER, 0, 0.01, 0.01);
    // (−vy, vx) is the line's normal, and c is the normal's product with the known point.
    const double a = -line[1], b = line[0];
    return {a, b, a * line[2] + b * line[3]};
}

std::optional<cv::Point2f> intersection(const cv::Vec3d& l, const cv::Vec3d& m) {
    // Cramer's rule; nearly parallel sides give no corner, and the search fails.
    const double det = l[0] * m[1] - l[1] * m[0];
    if (std::abs(det) < 1e-9)
        return std::nullopt;
    return cv::Point2f(static_cast<float>((l[2] * m[1] - l[1] * m[2]) / det),
                       static_cast<float>((l[0] * m[2] - l[2] * m[0]) / det));
}

// The paper's corners where it is lighter than its surround, in the scaled picture's pixels.
std::optional<std::vector<cv::Point2f>> paperCorners(const cv::Mat& gray) {
    cv::Mat blurred, light;
    cv::GaussianBlur(gray, blurred, cv::Size(5, 5), 0);
    // Otsu picks the level that best separates light from dark; `light` is white where the blurred
    // picture is above it.
    const double level = cv::threshold(blurred, light, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    // A surround must be clearly darker than the paper, not just the form's own printing.
    cv::Scalar paperMean, surroundMean;
    paperMean = cv::mean(blurred, light);
    cv::Mat dark;
    cv::bitwise_not(light, dark);
    surroundMean = cv::mean(blurred, dark);
    // Paper and surround must differ by at least 40 grey levels on average, and the split itself
    // must lie at 40 or above.
    if (paperMean[0] - surroundMean[0] < 40 || level < 40)
        return std::nullopt;
    // The printing inside the paper must not split it: close small dark marks.
    cv::morphologyEx(light, light, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(9, 9)));
    std::vector<std::vector<cv::Point>> contours;
    // Only outer outlines are kept, with every point (no chain compression), so the side fitting
    // below has dense points.
    cv::findContours(light, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (contours.empty())
        return std::nullopt;
    const auto largest = std::max_element(contours.begin(), contours.end(), [](auto& a, auto& b) {
        return cv::contourArea(a) < cv::contourArea(b);
    });
    const double pictureArea = static_cast<double>(gray.total());
    const double area = cv::contourArea(*largest);
    // Under 15 % of the picture is too small to be the page; over 97 % leaves no surround to see.
    if (area < 0.15 * pictureArea || area > 0.97 * pictureArea)
        return std::nullopt;
    // The paper must have a surround: it may touch the picture's edge on two sides at most.
    const cv::Rect bounds = cv::boundingRect(*largest);
    // A side counts as touching when the box comes within a pixel of the picture's border; br()
    // lies one past the last column and row.
    const int touching = (bounds.x <= 1) + (bounds.y <= 1) + (bounds.br().x >= gray.cols - 1) +
                         (bounds.br().y >= gray.rows - 1);
    if (touching > 2)
        return std::nullopt;

    std::vector<cv::Point> hull;
    // The hull fills dents along the outline before it is reduced to corners, with a tolerance of
    // 2 % of the perimeter.
    cv::convexHull(*largest, hull);
    std::vector<cv::Point> quad;
    cv::approxPolyDP(hull, quad, 0.02 * cv::arcLength(hull, true), true);
    if (quad.size() != 4 || !cv::isContourConvex(quad))
        return std::nullopt;
    // The four-sided shape must cover 90 % of the outline, so blobs that are not roughly
    // quadrilateral are rejected.
    if (cv::contourArea(quad) < 0.9 * area)
        return std::nullopt;

    // Refine each side: fit a line through the contour points near it, away from the corners.
    std::array<cv::Vec3d, 4> sides;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f a = quad[i], b = quad[(i + 1) % 4];
        const cv::Point2f along = b - a;
        const double length = cv::norm(along);
        std::vector<cv::Point> near;
        for (const cv::Point& p : *largest) {
            const cv::Point2f d = cv::Point2f(p) - a;
            // t is the position along the side, 0 at a and 1 at b; off is the perpendicular
            // distance in pixels. On a 1000-pixel side, points from 100 to 900 pixels along it and
            // within 4 pixels are kept.
            const double t = (d.x * along.x + d.y * along.y) / (length * length);
            const double off = std::abs(d.x * along.y - d.y * along.x) / length;
            if (t > 0.1 && t < 0.9 && off < 4)
                near.push_back(p);
        }
        // Fewer than ten points cannot give a reliable line.
        if (near.size() < 10)
            return std::nullopt;
        sides[i] = fittedLine(near);
    }
    std::vector<cv::Point2f> corners;
    for (int i = 0; i < 4; ++i) {
        // Corner i joins the side ending there and the side starting there, so it lands near
        // quad[i].
        const auto corner = intersection(sides[(i + 3) % 4], sides[i]);
        if (!corner)
            return std::nullopt;
        corners.push_back(*corner);
    }
    return corners;
}

// How far the form's long horizontal lines are turned, in degrees; 0 when none is found.
double angleOfLongLines(const cv::Mat& gray, double pixelsPerMm) {
    cv::Mat ink;
    // Ink is any pixel more than 25 levels darker than the mean of its 31 by 31 neighbourhood; the
    // inverted output makes ink white.
    cv::adaptiveThreshold(gray, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV, 31,
                          25);
    std::vector<cv::Vec4i> lines;
    const double minLength = 40 * pixelsPerMm;
    // 0.1° steps, 100 votes, segments at least 40 mm long, and gaps up to 2 mm bridged.
    cv::HoughLinesP(ink, lines, 1, std::numbers::pi / 1800, 100, minLength, 2 * pixelsPerMm);
    std::vector<double> angles;
    std::vector<double> weights;
    for (const cv::Vec4i& l : lines) {
        const double angle = std::atan2(l[3] - l[1], l[2] - l[0]);
        // Only segments within 6° of horizontal are taken as the form's rules.
        if (std::abs(angle) < 6 * std::numbers::pi / 180)
            angles.push_back(degrees(angle));
    }
    if (angles.empty())
        return 0;
    // The median resists a few stray lines; with an even count it takes the upper middle.
    std::nth_element(angles.begin(), angles.begin() + angles.size() / 2, angles.end());
    return angles[angles.size() / 2];
}

// Whether there is printing in the picture outside the rectangle of the given size at its origin.
bool inkBeyond(const cv::Mat& gray, double width, double height) {
    cv::Mat ink;
    cv::threshold(gray, ink, 128, 255, cv::THRESH_BINARY_INV);
    const int w = std::clamp(static_cast<int>(width), 0, gray.cols);
    const int h = std::clamp(static_cast<int>(height), 0, gray.rows);
    // A margin of a few pixels for the straightening's slack.
    const int margin = std::max(3, gray.cols / 200);
    long long outside = 0;
    // One strip lies right of the page for the full height. The second lies below the page and
    // stops where the first starts, so the corner region is not counted twice.
    if (w + margin < gray.cols)
        outside +=
            cv::countNonZero(ink(cv::Rect(w + margin, 0, gray.cols - w - margin, gray.rows)));
    if (h + margin < gray.rows)
        outside += cv::countNonZero(
            ink(cv::Rect(0, h + margin, std::min(w + margin, gray.cols), gray.rows - h - margin)));
    // More than 0.05 % of the picture must be dark: about 905 pixels on a 1131 by 1600 picture.
    return outside > 0.0005 * static_cast<double>(gray.total());
}

// Whole millimetres, width by height, for the clerk's messages.
QString sizeText(QSizeF mm) {
    return QStringLiteral("%1×%2 毫米").arg(qRound(mm.width())).arg(qRound(mm.height()));
}

} // namespace

PageFinding findPage(const QImage& picture, QSizeF pageMm) {
    return findPage(picture, pageMm, recordedDotsPerInch(picture));
}

PageFinding findPage(const QImage& picture, QSizeF pageMm,
                     std::optional<double> recordedDotsPerInch) {
    // Corners start on the whole picture and are returned that way on every exit that does not set
    // them.
    PageFinding found;
    const double width = picture.width(), height = picture.height();
    found.corners = rectangleCorners(width, height);
    if (picture.isNull() || pageMm.width() <= 0 || pageMm.height() <= 0) {
        found.description = QStringLiteral("图片是空的，没有找到纸张。");
        return found;
    }
    const double pictureMismatch = mismatchOf(found.corners, pageMm);

    // A 4960 by 7016 picture gives a scale of 1600/7016, about 0.228, so the gray copy is about
    // 1131 by 1600.
    const double scale = std::min(1.0, EdgeSearchSide / std::max(width, height));
    const cv::Mat gray = grayScaled(picture, scale);
    // Full-picture pixels per gray pixel, about 4.39 in the example above.
    const double scaleX = width / gray.cols, scaleY = height / gray.rows;

    // Paper edges are tried first, so a visible surround wins even when the whole picture has the
    // page's proportions.
    if (const auto paper = paperCorners(gray)) {
        std::vector<cv::Point2f> full;
        for (const cv::Point2f& p : *paper)
            full.emplace_back(static_cast<float>((p.x + 0.5) * scaleX),
                              static_cast<float>((p.y + 0.5) * scaleY));
        found.source = PageSource::PaperEdges;
        found.corners = ordered(full);
        found.angleDegrees = angleOf(found.corners);
        found.proportionMismatch = mismatchOf(found.corners, pageMm);
        found.description = QStringLiteral("在图片中找到了纸张（倾斜 %1°）。")
                                .arg(QString::number(std::abs(found.angleDegrees), 'f', 1));
        return found;
    }

    // Within 1 % of the page's proportions, the picture itself is the page.
    if (pictureMismatch <= SameProportions) {
        found.source = PageSource::WholePicture;
        found.proportionMismatch = pictureMismatch;
        found.description = QStringLiteral("图片就是整个页面。");
        return found;
    }

    // At 300 dpi, a 210 mm page is 2480 pixels wide; the page must fit the picture with 1 % slack.
    if (recordedDotsPerInch && *recordedDotsPerInch > 0) {
        const double pixelsPerMm = *recordedDotsPerInch / MmPerInch;
        const double pageWidth = pageMm.width() * pixelsPerMm;
        const double pageHeight = pageMm.height() * pixelsPerMm;
        if (pageWidth <= width * 1.01 && pageHeight <= height * 1.01) {
            // Dividing by scaleX gives pixels per millimetre in the gray copy, where the lines are
            // searched.
            const double angle = angleOfLongLines(gray, pixelsPerMm / scaleX);
            const double a = angle * std::numbers::pi / 180;
            // The turned page lies in the corner: its outline's box starts at the origin.
            const double boxWidth = pageWidth * std::cos(a) + pageHeight * std::abs(std::sin(a));
            const double boxHeight = pageWidth * std::abs(std::sin(a)) + pageHeight * std::cos(a);
            const QPointF centre(boxWidth / 2, boxHeight / 2);
            const auto corners = rectangleCorners(pageWidth, pageHeight);
            // Each corner is turned about the page's centre, then placed about the box's centre.
            for (int i = 0; i < 4; ++i) {
                const QPointF d = corners[i] - QPointF(pageWidth / 2, pageHeight / 2);
                found.corners[i] = centre + QPointF(d.x() * std::cos(a) - d.y() * std::sin(a),
                                                    d.x() * std::sin(a) + d.y() * std::cos(a));
            }
            found.source = PageSource::ScannerCorner;
            found.angleDegrees = angle;
            // The page is taken at its exact size, so its proportions cannot differ.
            found.proportionMismatch = 0;
            found.description =
                QStringLiteral("按图片记录的分辨率（%1 dpi）从左上角取出了 %2 的页面（倾斜 %3°）。")
                    .arg(qRound(*recordedDotsPerInch))
                    .arg(sizeText(pageMm))
                    .arg(QString::number(std::abs(angle), 'f', 1));
            if (inkBeyond(gray, boxWidth / scaleX, boxHeight / scaleY)) {
                // The suggested size is the whole picture at the recorded resolution.
                found.suggestedPageMm = QSizeF(width / pixelsPerMm, height / pixelsPerMm);
                found.description += QStringLiteral("页面以外还有印刷内容，页面尺寸也许应为 %1。")
                                         .arg(sizeText(*found.suggestedPageMm));
            }
            return found;
        }
    }

    found.source = PageSource::NotFound;
    found.proportionMismatch = pictureMismatch;
    found.description = QStringLiteral("没有在图片中找到纸张的边缘。");
    // Only a difference above 2 % is worth warning about.
    if (pictureMismatch > 0.02)
        found.description +=
            QStringLiteral("图片与页面的长宽比相差 %1%，文本框不会落在画出的位置。")
                .arg(QString::number(100 * pictureMismatch, 'f', 1));
    return found;
}

double pageDotsPerInch(const PageFinding& found, QSizeF pageMm) {
    const auto& c = found.corners;
    // With no page width to divide by, the lowest resolution is used.
    if (pageMm.width() <= 0)
        return 200;
    const double width = (distance(c[0], c[1]) + distance(c[3], c[2])) / 2;
    // To the nearest ten: a scan at 300 dpi gives a page at 300 dpi, not at 299.7.
    const double measured = std::round(width / pageMm.width() * MmPerInch / 10) * 10;
    return std::clamp(measured, 200.0, 300.0);
}

QImage straightenPage(const QImage& picture, const PageFinding& found, QSizeF pageMm,
                      double dotsPerInch) {
    if (picture.isNull() || pageMm.width() <= 0 || pageMm.height() <= 0)
        return QImage();
    // 210 mm at 200 dpi gives an output width of 1654 pixels.
    dotsPerInch = std::max(dotsPerInch, 200.0);
    const int outWidth = std::max(1, qRound(pageMm.width() / MmPerInch * dotsPerInch));
    const int outHeight = std::max(1, qRound(pageMm.height() / MmPerInch * dotsPerInch));

    QImage holder;
    cv::Mat source = bgraView(picture, holder);
    std::array<QPointF, 4> corners = found.corners;
    // Pictures more than twice as fine as the page are first averaged down, so that the warp,
    // which samples, does not skip over thin lines.
    const double sourceWidth =
        (distance(corners[0], corners[1]) + distance(corners[3], corners[2])) / 2;
    // A page 4000 pixels wide with a 1654-pixel output gives 1.1 × 1654 / 4000 ≈ 0.455, under 0.5,
    // so the picture is shrunk first.
    const double reduce = std::min(1.0, 1.1 * outWidth / std::max(1.0, sourceWidth));
    cv::Mat reduced = source;
    if (reduce < 0.5) {
        const cv::Size size(std::max(1, static_cast<int>(std::lround(source.cols * reduce))),
                            std::max(1, static_cast<int>(std::lround(source.rows * reduce))));
        cv::resize(source, reduced, size, 0, 0, cv::INTER_AREA);
        // The actual ratios after rounding scale the corners, so they stay on the same paper
        // points.
        const double sx = static_cast<double>(reduced.cols) / source.cols;
        const double sy = static_cast<double>(reduced.rows) / source.rows;
        for (QPointF& c : corners)
            c = QPointF(c.x() * sx, c.y() * sy);
    }
    // Pixel centres: a corner at the picture's edge maps to the page's edge.
    const cv::Point2f from[4] = {
        {static_cast<float>(corners[0].x() - 0.5), static_cast<float>(corners[0].y() - 0.5)},
        {static_cast<float>(corners[1].x() - 0.5), static_cast<float>(corners[1].y() - 0.5)},
        {static_cast<float>(corners[2].x() - 0.5), static_cast<float>(corners[2].y() - 0.5)},
        {static_cast<float>(corners[3].x() - 0.5), static_cast<float>(corners[3].y() - 0.5)}};
    const cv::Point2f to[4] = {{-0.5f, -0.5f},
                               {outWidth - 0.5f, -0.5f},
                               {outWidth - 0.5f, outHeight - 0.5f},
                               {-0.5f, outHeight - 0.5f}};
    // The perspective transform from four point pairs also corrects keystone distortion from
    // photographs.
    const cv::Mat transform = cv::getPerspectiveTransform(from, to);
    cv::Mat page;
    // Anything taken from outside the picture comes out white.
    cv::warpPerspective(reduced, page, transform, cv::Size(outWidth, outHeight), cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT, cv::Scalar(255, 255, 255, 255));
    QImage result = imageFromBgra(page);
    // 200 dpi divided by 0.0254 gives 7874 dots per metre, the unit QImage stores.
    const int dotsPerMetre = qRound(dotsPerInch / 0.0254);
    result.setDotsPerMeterX(dotsPerMetre);
    result.setDotsPerMeterY(dotsPerMetre);
    return result;
}

} // namespace scan
