/*
 * Paints a blank certificate form as an image of any pixel size, and reports where its fill-in
 * lines lie as fractions of the page. Every measure is a multiple of u, a hundredth of the shorter
 * side, so the drawing scales with the image. FormLayout places the printed words and the blanks
 * for both picture() and blanks(). blanks() computes them at 1776 x 1240, so its fractions match a
 * picture only of those proportions. picture() draws the frame, title, photo frame and seal place
 * itself, and FormLayout repeats the title rule and photo positions, so the two must change
 * together.
 */
#include "designer/CanvasBlankForm.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace {
const QColor Paper(251, 246, 232);
const QColor Crimson(150, 28, 32);
const QColor Gold(190, 150, 70);
const QColor Ink(60, 45, 40);

// A four-petal rosette with a ring, centred on c.
void drawRosette(QPainter& p, QPointF c, double r) {
    p.save();
    p.translate(c);
    p.setPen(QPen(Crimson, r * 0.08));
    p.setBrush(Qt::NoBrush);
    // Eight petals 45° apart; the odd ones are tinted gold at alpha 110, and the even ones are
    // only outlined.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.rotate(i * 45);
        QPainterPath petal;
        petal.moveTo(0, 0);
        // Each petal runs from the centre out to r and back, bulging a quarter of r either side of
        // its axis.
        petal.cubicTo(r * 0.35, -r * 0.25, r * 0.85, -r * 0.2, r, 0);
        petal.cubicTo(r * 0.85, r * 0.2, r * 0.35, r * 0.25, 0, 0);
        p.setBrush(i % 2 ? QBrush(QColor(Gold.red(), Gold.green(), Gold.blue(), 110))
                         : QBrush(Qt::NoBrush));
        p.drawPath(petal);
        p.restore();
    }
    // The dot is drawn after the petals so that it covers the point where they all meet.
    p.setBrush(Crimson);
    p.drawEllipse(QPointF(0, 0), r * 0.14, r * 0.14);
    p.restore();
}

// A scroll in a corner; sx, sy (±1) turn it towards the inside of the form.
void drawCornerOrnament(QPainter& p, QPointF corner, double size, int sx, int sy) {
    p.save();
    p.translate(corner);
    // A negative scale mirrors the path, which is built for the top-left corner, so that it turns
    // inward in each of the other corners.
    p.scale(sx, sy);
    p.setPen(QPen(Crimson, size * 0.04, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath scroll;
    scroll.moveTo(size, 0);
    scroll.cubicTo(size * 0.55, 0, size * 0.2, size * 0.1, size * 0.15, size * 0.45);
    scroll.cubicTo(size * 0.1, size * 0.7, size * 0.35, size * 0.75, size * 0.4, size * 0.55);
    p.drawPath(scroll);
    // The same curve with x and y swapped, so the scroll is symmetric about the corner's diagonal,
    // where the gold dot sits.
    QPainterPath mirror;
    mirror.moveTo(0, size);
    mirror.cubicTo(0, size * 0.55, size * 0.1, size * 0.2, size * 0.45, size * 0.15);
    mirror.cubicTo(size * 0.7, size * 0.1, size * 0.75, size * 0.35, size * 0.55, size * 0.4);
    p.drawPath(mirror);
    p.setBrush(Gold);
    p.drawEllipse(QPointF(size * 0.22, size * 0.22), size * 0.09, size * 0.09);
    p.restore();
}

// A row of small diamonds along a line, the band between the outer and inner border.
void drawDiamondBand(QPainter& p, QPointF from, QPointF to, double size) {
    const QLineF line(from, to);
    // Diamonds go at i / count for i = 1..count-1, so neither end (the corners) gets one. A
    // 100-pixel line with size 5 gives count 9 and eight diamonds. With count 1 or less, none is
    // drawn.
    const int count = int(line.length() / (size * 2.2));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Gold);
    for (int i = 1; i < count; ++i) {
        const QPointF c = line.pointAt(double(i) / count);
        QPolygonF d;
        d << c + QPointF(0, -size / 2) << c + QPointF(size / 2, 0) << c + QPointF(0, size / 2)
          << c + QPointF(-size / 2, 0);
        p.drawPolygon(d);
    }
    p.restore();
}

void drawText(QPainter& p, const QRectF& r, const QString& text, double pixelSize,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, int spacing = 0) {
    QFont f(QStringLiteral("楷体"));
    // The pixel size is truncated to a whole pixel. A spacing of 0 keeps the font's own letter
    // spacing.
    f.setPixelSize(int(pixelSize));
    if (spacing)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    p.setFont(f);
    p.drawText(r, int(align), text);
}
// Where the form's printed words and blanks lie at a size: the four fill-in lines right of the
// photo, then the principal's and the certificate number's lines at the foot. The words are
// set in 楷体, whose characters are one em wide.
struct FormLayout {
    struct Words {
        QRectF area;
        QString text;
        double pixelSize;
    };
    QList<Words> words;
    QList<QLineF> blanks; // in CanvasBlankForm::blanks() order
    double footY = 0;

    FormLayout(double w, double h) {
        // u, inner, ruleY and photo must equal what picture() draws: ruleY is 14u to the title,
        // plus 12u of title, plus 1.5u.
        const double u = std::min(w, h) / 100.0;
        const QRectF inner(7 * u, 7 * u, w - 14 * u, h - 14 * u);
        const double ruleY = inner.top() + 27.5 * u;
        const QRectF photo(inner.left() + 8 * u, ruleY + 8 * u, 20 * u, 27 * u);
        const double textLeft = photo.right() + 8 * u;
        const double textRight = inner.right() - 8 * u;
        const double lineGap = 8.5 * u;
        const double em = 3.6 * u;
        const double gap = 0.5 * u; // between a blank and the words beside it
        // Words and blanks in turn; an empty text is a blank, which takes its share of the
        // room the words leave.
        struct Piece {
            QString text;
            double share;
        };
        // Each line alternates printed words with blanks, and a blank's share weighs its part of
        // the line's free room. Every line has at least one blank, so shares is never zero.
        const QList<QList<Piece>> lines = {
            {{QStringLiteral("学生"), 0}, {{}, 3}, {QStringLiteral("性别"), 0}, {{}, 1}},
            {{QStringLiteral("于"), 0},
             {{}, 1},
             {QStringLiteral("年"), 0},
             {{}, 1},
             {QStringLiteral("月"), 0},
             {{}, 1},
             {QStringLiteral("日生，"), 0}},
            {{QStringLiteral("在本校"), 0}, {{}, 1}, {QStringLiteral("专业学习，"), 0}},
            {{{}, 1}, {QStringLiteral("修业期满，成绩合格，准予毕业。"), 0}},
        };
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Lines start 3u below the photo's top and lie 8.5u apart.
            const double y = photo.top() + 3 * u + i * lineGap;
            double wordsWidth = 0;
            double shares = 0;
            // First pass: the words take one em per character, and each blank reserves gap on both
            // sides.
            for (const Piece& piece : lines[i]) {
                if (piece.text.isEmpty()) {
                    shares += piece.share;
                    wordsWidth += 2 * gap;
                } else {
                    wordsWidth += piece.text.size() * em;
                }
            }
            const double room = textRight - textLeft - wordsWidth;
            double x = textLeft;
            for (const Piece& piece : lines[i]) {
                if (piece.text.isEmpty()) {
                    const double length = room * piece.share / shares;
                    // The blank's rule lies 1.2u below the line's y, inset by gap at each end.
                    blanks << QLineF(x + gap, y + 1.2 * u, x + gap + length, y + 1.2 * u);
                    x += length + 2 * gap;
                } else {
                    const double width = piece.text.size() * em;
                    // The word's area spans from 4u above y to 1u below it and carries an extra em
                    // of slack. x advances over the characters only.
                    words << Words{QRectF(x, y - 4 * u, width + em, 5 * u), piece.text, em};
                    x += width;
                }
            }
        }
        // The principal's signature and the certificate number.
        footY = inner.bottom() - 12 * u;
        words << Words{QRectF(inner.left() + 8 * u, footY - 4 * u, 30 * u, 5 * u),
                       QStringLiteral("校长："), 3.4 * u};
        words << Words{QRectF(inner.left() + 8 * u, footY + 3 * u, 30 * u, 5 * u),
                       QStringLiteral("证书编号："), 3.4 * u};
        // Blanks end up in line order, 2 + 3 + 1 + 1, then the two foot blanks: nine in all, the
        // order blanks() reports.
        blanks << QLineF(inner.left() + 19 * u, footY + 1.2 * u, inner.left() + 50 * u,
                         footY + 1.2 * u);
        blanks << QLineF(inner.left() + 25 * u, footY + 8.2 * u, inner.left() + 60 * u,
                         footY + 8.2 * u);
    }
};
} // namespace

QImage CanvasBlankForm::picture(int width, int height) {
    // A new QImage holds no defined pixels, so the paper gradient must cover the whole image
    // before anything else is drawn.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const double w = width, h = height;
    const double u = std::min(w, h) / 100.0; // one unit: a hundredth of the shorter side

    QRadialGradient paper(QPointF(w / 2, h / 2), std::max(w, h) * 0.7);
    paper.setColorAt(0, Paper);
    paper.setColorAt(1, Paper.darker(106));
    p.fillRect(image.rect(), paper);

    // Borders: a heavy outer frame, a band of diamonds, a fine inner frame.
    const QRectF outer(3 * u, 3 * u, w - 6 * u, h - 6 * u);
    const QRectF inner = outer.adjusted(4 * u, 4 * u, -4 * u, -4 * u);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Crimson, 1.6 * u));
    p.drawRect(outer);
    p.setPen(QPen(Crimson, 0.3 * u));
    p.drawRect(outer.adjusted(1.4 * u, 1.4 * u, -1.4 * u, -1.4 * u));
    p.setPen(QPen(Gold, 0.4 * u));
    p.drawRect(inner);
    const QRectF band = outer.adjusted(2.7 * u, 2.7 * u, -2.7 * u, -2.7 * u);
    drawDiamondBand(p, band.topLeft(), band.topRight(), 1.1 * u);
    drawDiamondBand(p, band.bottomLeft(), band.bottomRight(), 1.1 * u);
    drawDiamondBand(p, band.topLeft(), band.bottomLeft(), 1.1 * u);
    drawDiamondBand(p, band.topRight(), band.bottomRight(), 1.1 * u);

    const double corner = 9 * u;
    // Each ornament sits 1u inside its corner of the inner frame, 9u across, mirrored towards the
    // middle.
    drawCornerOrnament(p, inner.topLeft() + QPointF(u, u), corner, 1, 1);
    drawCornerOrnament(p, inner.topRight() + QPointF(-u, u), corner, -1, 1);
    drawCornerOrnament(p, inner.bottomLeft() + QPointF(u, -u), corner, 1, -1);
    drawCornerOrnament(p, inner.bottomRight() + QPointF(-u, -u), corner, -1, -1);

    // Emblem and title.
    drawRosette(p, QPointF(w / 2, inner.top() + 9 * u), 5 * u);
    p.setPen(Crimson);
    const QRectF titleRect(inner.left(), inner.top() + 14 * u, inner.width(), 12 * u);
    // The letter spacing is 4u truncated to whole pixels.
    drawText(p, titleRect, QStringLiteral("毕业证书"), 9 * u, Qt::AlignCenter, int(4 * u));
    p.setPen(QPen(Gold, 0.5 * u));
    const double ruleY = titleRect.bottom() + 1.5 * u;
    p.drawLine(QPointF(w / 2 - 22 * u, ruleY), QPointF(w / 2 + 22 * u, ruleY));
    p.setPen(QPen(Gold, 0.2 * u));
    p.drawLine(QPointF(w / 2 - 18 * u, ruleY + u), QPointF(w / 2 + 18 * u, ruleY + u));

    // Photo frame on the left.
    const QRectF photo(inner.left() + 8 * u, ruleY + 8 * u, 20 * u, 27 * u);
    p.setPen(QPen(Ink, 0.25 * u, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(photo);
    p.setPen(QColor(Ink.red(), Ink.green(), Ink.blue(), 130));
    drawText(p, photo, QStringLiteral("照片"), 3 * u, Qt::AlignCenter);

    // Fill-in lines with their printed words.
    const FormLayout layout(w, h);
    for (const FormLayout::Words& words : layout.words) {
        p.setPen(Ink);
        drawText(p, words.area, words.text, words.pixelSize);
    }
    p.setPen(QPen(Ink, 0.18 * u));
    for (const QLineF& blank : layout.blanks)
        p.drawLine(blank);

    // The date of issue and the seal's place on the right.
    const double footY = layout.footY;
    p.setPen(Ink);
    // The date goes right-aligned on the certificate-number row. The seal's place is a faint
    // dotted circle of radius 8u, centred 30u in from the right.
    drawText(p, QRectF(inner.right() - 52 * u, footY + 3 * u, 44 * u, 5 * u),
             QStringLiteral("年    月    日"), 3.4 * u, Qt::AlignRight | Qt::AlignVCenter);
    p.setPen(
        QPen(QColor(Crimson.red(), Crimson.green(), Crimson.blue(), 70), 0.4 * u, Qt::DotLine));
    p.drawEllipse(QPointF(inner.right() - 30 * u, footY + 1 * u), 8 * u, 8 * u);

    // The painter is ended before the image is returned, so that all painting is finished on it.
    p.end();
    return image;
}

QList<QLineF> CanvasBlankForm::blanks() {
    // The fixed reference size. Dividing by it gives each end of a blank as a fraction of the
    // width and height, from 0 to 1.
    constexpr double Width = 1776, Height = 1240;
    QList<QLineF> scaled;
    for (const QLineF& blank : FormLayout(Width, Height).blanks)
        scaled << QLineF(blank.x1() / Width, blank.y1() / Height, blank.x2() / Width,
                         blank.y2() / Height);
    return scaled;
}
