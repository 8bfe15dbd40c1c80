/*
 * Draws two synthetic forms, a certificate and an enrolment form, into images at a chosen
 * resolution, recording each blank (a rule to write on or an empty cell) in millimetres, and
 * simulates photographing a page with take(). Sheet paints in millimetres through a scaled
 * QPainter and gathers blanks as it draws; finish() ends painting and returns page size, image and
 * blanks as a DrawnForm. take() warps the page onto a bed with rotation and perspective, then
 * darkens, blurs, adds seeded noise and JPEG loss, returning the picture with the page corners'
 * pixel positions. bgra and image move pixels between QImage and OpenCV matrices.
 */
#include "FormScans.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>
#include <numbers>
#include <opencv2/imgproc.hpp>

namespace formscans {
namespace {

using scan::Blank;

constexpr double MmPerInch = 25.4;

// Draws on a page in millimetres and keeps the blanks it draws.
class Sheet {
public:
    // Pixels per millimetre, e.g. 300 dpi gives 11.81, so a 210 mm page is 2480 px wide; the
    // painter scales by the rounded size so millimetres reach the image edges exactly.
    Sheet(QSizeF pageMm, double dotsPerInch) : m_pageMm(pageMm) {
        const double scale = dotsPerInch / MmPerInch;
        m_image = QImage(qRound(pageMm.width() * scale), qRound(pageMm.height() * scale),
                         QImage::Format_RGB32);
        m_image.fill(Qt::white);
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
        m_painter.scale(m_image.width() / pageMm.width(), m_image.height() / pageMm.height());
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(Qt::black);
    }

    // Font size is set in pixels but the painter works in millimetres, so heightMm is the glyph
    // height in mm; the pen goes back to NoPen so later fills have no outline.
    void text(double x, double top, int heightMm, const QString& words, QColor colour = Qt::black) {
        QFont font(QStringLiteral("Noto Serif CJK SC"));
        font.setPixelSize(heightMm);
        m_painter.setFont(font);
        m_painter.setPen(colour);
        m_painter.drawText(QRectF(x, top, 400, heightMm * 1.5), Qt::AlignLeft | Qt::AlignTop,
                           words);
        m_painter.setPen(Qt::NoPen);
    }
    // A horizontal bar of ink from x1 to x2 centred on y.
    void bar(double x1, double x2, double y, double width, QColor colour = Qt::black) {
        m_painter.fillRect(QRectF(x1, y - width / 2, x2 - x1, width), colour);
    }
    void upright(double x, double y1, double y2, double width) {
        m_painter.fillRect(QRectF(x - width / 2, y1, width, y2 - y1), Qt::black);
    }
    // A rectangle's outline centred on the given edges.
    void frame(QRectF r, double width) {
        // The top and bottom bars run half a width past each side so the corners are filled.
        bar(r.left() - width / 2, r.right() + width / 2, r.top(), width);
        bar(r.left() - width / 2, r.right() + width / 2, r.bottom(), width);
        upright(r.left(), r.top(), r.bottom(), width);
        upright(r.right(), r.top(), r.bottom(), width);
    }

    enum class Style { Solid, Dashed, Dotted };
    // Every style records one Rule blank spanning x1 to x2 with the drawn thickness.
    void rule(double x1, double x2, double y, Style style, double width = 0.35) {
        if (style == Style::Solid) {
            bar(x1, x2, y, width);
        } else if (style == Style::Dashed) {
            const double dash = 3, gap = 1.5;
            // E.g. 121 to 151 mm: (30 + 1.5) / 4.5 = 7 dashes, step (30 - 3) / 6 = 4.5, so the
            // last dash ends exactly at x2; never fewer than 2 dashes.
            const int count =
                std::max(2, static_cast<int>(std::round((x2 - x1 + gap) / (dash + gap))));
            const double step = (x2 - x1 - dash) / (count - 1);
            for (int i = 0; i < count; ++i)
                bar(x1 + i * step, x1 + i * step + dash, y, width);
        } else {
            const double dot = 0.5;
            // About one dot per 1.2 mm, e.g. 44 to 96 mm: 43 + 1 = 44 dots, step 51.5 / 43 ≈ 1.2,
            // the last dot ending at x2.
            const int count = static_cast<int>((x2 - x1) / 1.2) + 1;
            const double step = (x2 - x1 - dot) / (count - 1);
            for (int i = 0; i < count; ++i)
                m_painter.drawEllipse(QRectF(x1 + i * step, y - dot / 2, dot, dot));
            // A dotted rule's blank is as tall as one dot, not the requested width.
            width = dot;
        }
        m_blanks.push_back({Blank::Kind::Rule, QRectF(x1, y - width / 2, x2 - x1, width)});
    }
    // A table from column and row edges; `labels` holds one text per cell, row by row (empty: an
    // empty cell, which is a blank).
    void table(const std::vector<double>& xs, const std::vector<double>& ys,
               const QStringList& labels, double width = 0.3) {
        // Cells are taken row by row from the top left, so labels[at] pairs with row * columns +
        // column.
        for (double y : ys)
            bar(xs.front() - width / 2, xs.back() + width / 2, y, width);
        for (double x : xs)
            upright(x, ys.front(), ys.back(), width);
        int at = 0;
        for (size_t row = 0; row + 1 < ys.size(); ++row) {
            for (size_t column = 0; column + 1 < xs.size(); ++column, ++at) {
                // The cell's inside excludes half the line width on every side.
                const QRectF inside(xs[column] + width / 2, ys[row] + width / 2,
                                    xs[column + 1] - xs[column] - width,
                                    ys[row + 1] - ys[row] - width);
                // Labels beyond the list's end count as empty, so those cells become blanks.
                const QString label = at < labels.size() ? labels[at] : QString();
                if (label.isEmpty())
                    m_blanks.push_back({Blank::Kind::Cell, inside});
                else
                    text(inside.left() + 2, inside.top() + 2, 5, label);
            }
        }
    }
    void emptyBox(QRectF r, double width) {
        frame(r, width);
        // The blank is the area inside the frame's line.
        m_blanks.push_back(
            {Blank::Kind::Cell, r.adjusted(width / 2, width / 2, -width / 2, -width / 2)});
    }
    // Fine wavy lines over the whole page in a pale colour.
    void guilloche(QColor colour) {
        QPen pen(colour, 0.2);
        m_painter.setPen(pen);
        m_painter.setBrush(Qt::NoBrush);
        for (int k = 0; k < 60; ++k) {
            QPainterPath path;
            for (double x = 0; x <= m_pageMm.width(); x += 0.5) {
                const double y = k * m_pageMm.height() / 60 + 2.5 * std::sin(x / 6 + k * 0.7);
                if (x == 0)
                    path.moveTo(x, y);
                else
                    path.lineTo(x, y);
            }
            m_painter.drawPath(path);
        }
        // Other drawing calls expect no pen and a black brush.
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(Qt::black);
    }
    // Two rings, a ten-point star alternating 0.6 and 0.25 of the radius from the top, and a bar
    // below the centre; nothing here becomes a blank.
    void emblem(QPointF centre, double radius, QColor colour) {
        m_painter.setPen(QPen(colour, 0.8));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawEllipse(centre, radius, radius);
        m_painter.drawEllipse(centre, radius - 2, radius - 2);
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? radius * 0.25 : radius * 0.6;
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            star << centre + QPointF(r * std::cos(a), r * std::sin(a));
        }
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(colour);
        m_painter.drawPolygon(star);
        bar(centre.x() - radius + 2, centre.x() + radius - 2, centre.y() + radius * 0.55, 0.6,
            colour);
        m_painter.setBrush(Qt::black);
    }
    void watermark(const QString& words, QColor colour) {
        // save/restore keeps the rotation about the page centre from reaching later drawing.
        m_painter.save();
        m_painter.translate(m_pageMm.width() / 2, m_pageMm.height() / 2);
        m_painter.rotate(-30);
        QFont font(QStringLiteral("Noto Serif CJK SC"));
        font.setPixelSize(50);
        m_painter.setFont(font);
        m_painter.setPen(colour);
        m_painter.drawText(QRectF(-80, -30, 160, 60), Qt::AlignCenter, words);
        m_painter.restore();
        m_painter.setPen(Qt::NoPen);
    }

    DrawnForm finish() {
        // Painting ends before the image is handed out.
        m_painter.end();
        return DrawnForm{m_pageMm, m_image, m_blanks};
    }

private:
    QSizeF m_pageMm;
    QImage m_image;
    QPainter m_painter;
    std::vector<Blank> m_blanks;
};

// The view shares the converted image's buffer, which is freed on return, so clone() copies it;
// RGB32 pixels are read as four bytes each.
cv::Mat bgra(const QImage& image) {
    const QImage converted = image.convertToFormat(QImage::Format_RGB32);
    cv::Mat view(converted.height(), converted.width(), CV_8UC4,
                 const_cast<uchar*>(converted.constBits()),
                 static_cast<size_t>(converted.bytesPerLine()));
    return view.clone();
}

// Copies row by row because the matrix and the image can have different row strides; each pixel is
// four bytes.
QImage image(const cv::Mat& m) {
    QImage result(m.cols, m.rows, QImage::Format_RGB32);
    for (int y = 0; y < m.rows; ++y)
        std::memcpy(result.scanLine(y), m.ptr(y), static_cast<size_t>(m.cols) * 4);
    return result;
}

} // namespace

// A 235 × 164 mm certificate with 14 blanks: 9 rules, the 4 empty table cells and the photo box.
DrawnForm certificate(double dotsPerInch) {
    using Style = Sheet::Style;
    Sheet s(QSizeF(235, 164), dotsPerInch);
    s.guilloche(QColor(214, 226, 240));
    s.frame(QRectF(5, 5, 225, 154), 1.0);
    s.frame(QRectF(7.5, 7.5, 220, 149), 0.3);
    s.text(90, 13, 10, QStringLiteral("毕业证书"));
    s.bar(88, 148, 27, 0.5); // the heading's underline
    s.text(18, 39, 5, QStringLiteral("姓名"));
    s.rule(36, 96, 45, Style::Solid);
    s.text(104, 39, 5, QStringLiteral("性别"));
    s.rule(121, 151, 45, Style::Dashed);
    s.text(18, 52, 5, QStringLiteral("出生日期"));
    s.rule(44, 96, 58, Style::Dotted);
    s.text(104, 52, 5, QStringLiteral("民族"));
    s.rule(121, 151, 58, Style::Solid);
    s.text(18, 65, 5, QStringLiteral("专业"));
    s.rule(36, 151, 71, Style::Solid);
    // Two rows of four cells, labels in the first and third columns, the cells after them empty.
    s.table({18, 46, 74, 102, 130}, {80, 92, 104},
            {QStringLiteral("班级"), QString(), QStringLiteral("学号"), QString(),
             QStringLiteral("成绩"), QString(), QStringLiteral("等级"), QString()});
    s.emptyBox(QRectF(172, 38, 30, 40), 0.4);
    s.emblem(QPointF(190, 112), 15, QColor(210, 30, 30));
    s.text(18, 128, 5, QStringLiteral("校长"));
    s.rule(36, 80, 134, Style::Solid);
    s.rule(140, 156, 134, Style::Solid);
    s.text(157, 128, 5, QStringLiteral("年"));
    s.rule(164, 176, 134, Style::Solid);
    s.text(177, 128, 5, QStringLiteral("月"));
    s.rule(184, 196, 134, Style::Solid);
    s.text(197, 128, 5, QStringLiteral("日"));
    s.text(60, 143, 5, QStringLiteral("注：本证书须加盖学校公章方为有效"));
    // Drawn with bar, so like the heading's underline it is ink but not a blank.
    s.bar(60, 140, 149.3, 0.3); // printed words underlined
    return s.finish();
}

// An A4 form with 18 blanks: 4 rules alternating solid and dashed, 12 empty table cells and the
// signature and date rules.
DrawnForm registrationForm(double dotsPerInch) {
    using Style = Sheet::Style;
    Sheet s(QSizeF(210, 297), dotsPerInch);
    s.watermark(QStringLiteral("样本"), QColor(228, 228, 228));
    s.frame(QRectF(10, 10, 190, 277), 0.5);
    s.text(80, 18, 10, QStringLiteral("入学登记表"));
    s.text(20, 36, 5, QStringLiteral("请用黑色墨水笔填写"));
    // Ink that is not a blank, like the one on the certificate.
    s.bar(20, 65, 42, 0.3);
    const QStringList labels{QStringLiteral("姓名"), QStringLiteral("住址"), QStringLiteral("电话"),
                             QStringLiteral("监护人")};
    for (int i = 0; i < labels.size(); ++i) {
        const double y = 60 + 12 * i;
        s.text(20, y - 6, 5, labels[i]);
        s.rule(45, 190, y, i % 2 ? Style::Dashed : Style::Solid);
    }
    // Five rows of four: a header of four labels, then a subject label followed by three empty
    // cells in each row.
    s.table({20, 60, 100, 140, 190}, {110, 120, 130, 140, 150, 160},
            {QStringLiteral("课程"),
             QStringLiteral("成绩"),
             QStringLiteral("教师"),
             QStringLiteral("备注"),
             QStringLiteral("语文"),
             {},
             {},
             {},
             QStringLiteral("数学"),
             {},
             {},
             {},
             QStringLiteral("英语"),
             {},
             {},
             {},
             QStringLiteral("体育"),
             {},
             {},
             {}});
    s.text(20, 254, 5, QStringLiteral("签名"));
    s.rule(40, 100, 260, Style::Solid);
    s.text(110, 254, 5, QStringLiteral("日期"));
    s.rule(130, 180, 260, Style::Dotted);
    return s.finish();
}

// Corners start as the page's own pixel corners, top left, top right, bottom right, bottom left,
// and stay so for a flat shot.
ShotPicture take(const QImage& page, QSizeF pageMm, const Shot& shot) {
    const double scale = shot.dotsPerInch / MmPerInch;
    const double w = page.width(), h = page.height();
    std::array<QPointF, 4> corners{QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)};
    cv::Mat picture = bgra(page);
    const bool flat = shot.degrees == 0 && shot.bedMm.isEmpty() &&
                      shot.perspective == std::array<double, 4>{0, 0, 0, 0};
    if (!flat) {
        // Without a bed size the bed is as large as the page.
        const QSizeF bed = shot.bedMm.isEmpty() ? pageMm : shot.bedMm;
        const cv::Size bedSize(qRound(bed.width() * scale), qRound(bed.height() * scale));
        const double a = shot.degrees * std::numbers::pi / 180;
        // The rotated page's bounding box, e.g. at 90° a 1000 × 2000 px page gives 2000 × 1000;
        // paperAtMm places the box's top left on the bed, so the centre lies half a box further.
        const double boxW = w * std::cos(a) + h * std::abs(std::sin(a));
        const double boxH = w * std::abs(std::sin(a)) + h * std::cos(a);
        const QPointF centre = shot.paperAtMm * scale + QPointF(boxW / 2, boxH / 2);
        for (QPointF& c : corners) {
            // Turns each corner about the page centre by the shot's angle.
            const QPointF d = c - QPointF(w / 2, h / 2);
            c = centre + QPointF(d.x() * std::cos(a) - d.y() * std::sin(a),
                                 d.x() * std::sin(a) + d.y() * std::cos(a));
        }
        // Positive values move each corner toward the middle in bed x by that fraction of the page
        // width: left corners right, right corners left.
        const double inward[4] = {shot.perspective[0], -shot.perspective[1], -shot.perspective[2],
                                  shot.perspective[3]};
        for (int i = 0; i < 4; ++i)
            corners[i].rx() += inward[i] * w;
        // OpenCV puts pixel centres at whole numbers, so the 0.5 shifts map pixel edges onto the
        // corners rather than centres.
        cv::Point2f from[4] = {{-0.5f, -0.5f},
                               {static_cast<float>(w - 0.5), -0.5f},
                               {static_cast<float>(w - 0.5), static_cast<float>(h - 0.5)},
                               {-0.5f, static_cast<float>(h - 0.5)}};
        cv::Point2f to[4];
        for (int i = 0; i < 4; ++i)
            to[i] = cv::Point2f(static_cast<float>(corners[i].x() - 0.5),
                                static_cast<float>(corners[i].y() - 0.5));
        // The bed is painted in the bed colour first; BORDER_TRANSPARENT leaves its pixels outside
        // the page untouched.
        cv::Mat onBed(bedSize, CV_8UC4,
                      cv::Scalar(shot.bed.blue(), shot.bed.green(), shot.bed.red(), 255));
        cv::warpPerspective(picture, onBed, cv::getPerspectiveTransform(from, to), bedSize,
                            cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
        picture = onBed;
    }
    if (shot.unevenLight > 0) {
        for (int y = 0; y < picture.rows; ++y) {
            auto* row = picture.ptr<cv::Vec4b>(y);
            for (int x = 0; x < picture.cols; ++x) {
                // Brightness falls linearly from 1 at the top left to about 1 - unevenLight at the
                // bottom right, e.g. 0.6 for 0.4; the alpha channel is left as is.
                const double f = 1 - shot.unevenLight *
                                         (double(x) / picture.cols + double(y) / picture.rows) / 2;
                for (int c = 0; c < 3; ++c)
                    row[x][c] = cv::saturate_cast<uchar>(row[x][c] * f);
            }
        }
    }
    if (shot.blurSigmaPx > 0)
        cv::GaussianBlur(picture, picture, cv::Size(), shot.blurSigmaPx);
    if (shot.noiseSigma > 0) {
        cv::Mat noise(picture.size(), CV_16SC4);
        // A fixed seed gives the same noise on every run; 16-bit signed values keep negative noise
        // from wrapping, and the conversion back clamps to 0..255.
        cv::RNG rng(27);
        rng.fill(noise, cv::RNG::NORMAL, 0, shot.noiseSigma);
        cv::Mat widened;
        picture.convertTo(widened, CV_16SC4);
        widened += noise;
        widened.convertTo(picture, CV_8UC4);
    }
    QImage result = image(picture);
    if (shot.jpegQuality > 0) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        result.save(&buffer, "JPG", shot.jpegQuality);
        // A JPEG round trip in memory adds compression artefacts; the result is brought back to
        // RGB32.
        result = QImage::fromData(buffer.data(), "JPG").convertToFormat(QImage::Format_RGB32);
    }
    return ShotPicture{result, corners};
}

} // namespace formscans
