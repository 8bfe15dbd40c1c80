// Draws the about box picture: two large characters in ink-brush calligraphy over rice paper,
// a pale brush circle behind them, a two-column inscription and a red seal, 225 × 303 pixels.
// Everything is drawn here from the AR PL UKai CN and AR PL UMing CN fonts and a fixed
// random seed, so the picture comes out the same on every run.
//
//   cmake --build <build> --target stencilry_make_about_picture
//   QT_QPA_PLATFORM=offscreen <build>/bin/stencilry_make_about_picture
//   about/resources/about_picture.png

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QtMath>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int OutWidth = 225;
constexpr int OutHeight = 303;
constexpr int Scale = 2; // drawn at twice the size, then scaled down smoothly
constexpr int W = OutWidth * Scale;
constexpr int H = OutHeight * Scale;

// Smooth value noise in [0, 1].
class Noise {
public:
    explicit Noise(quint32 seed) : m_seed(seed) {}

    double at(double x, double y) const {
        const int xi = int(std::floor(x)), yi = int(std::floor(y));
        const double fx = x - xi, fy = y - yi;
        const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const double a = lattice(xi, yi), b = lattice(xi + 1, yi);
        const double c = lattice(xi, yi + 1), d = lattice(xi + 1, yi + 1);
        return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
    }

    double fbm(double x, double y, int octaves) const {
        double sum = 0, amp = 0.5, norm = 0;
        for (int i = 0; i < octaves; ++i) {
            sum += amp * at(x, y);
            norm += amp;
            x *= 2.03;
            y *= 2.03;
            amp *= 0.5;
        }
        return sum / norm;
    }

private:
    double lattice(int x, int y) const {
        quint32 h = quint32(x) * 374761393u + quint32(y) * 668265263u + m_seed * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        h ^= h >> 16;
        return (h & 0xffffff) / double(0xffffff);
    }
    quint32 m_seed;
};

double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A float coverage map of the canvas.
struct Layer {
    std::vector<float> v = std::vector<float>(size_t(W) * H, 0.f);
    float& at(int x, int y) { return v[size_t(y) * W + x]; }
    float at(int x, int y) const { return v[size_t(y) * W + x]; }
    float get(double x, double y) const {
        const int xi = std::clamp(int(x + 0.5), 0, W - 1), yi = std::clamp(int(y + 0.5), 0, H - 1);
        return v[size_t(yi) * W + xi];
    }
};

Layer coverageOf(const QImage& mask) {
    Layer l;
    for (int y = 0; y < H; ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < W; ++x)
            l.at(x, y) = line[x] / 255.f;
    }
    return l;
}

QImage blankMask() {
    QImage m(W, H, QImage::Format_Grayscale8);
    m.fill(0);
    return m;
}

Layer boxBlur(const Layer& in, int r, int passes) {
    Layer a = in, b;
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                float s = 0;
                for (int k = -r; k <= r; ++k)
                    s += a.v[size_t(y) * W + std::clamp(x + k, 0, W - 1)];
                b.at(x, y) = s / (2 * r + 1);
            }
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                float s = 0;
                for (int k = -r; k <= r; ++k)
                    s += b.v[size_t(std::clamp(y + k, 0, H - 1)) * W + x];
                a.at(x, y) = s / (2 * r + 1);
            }
    }
    return a;
}

// Gives a crisp glyph mask the look of ink laid by a brush: ragged edges, a faint bleed into
// the paper, uneven density and dry streaks where the brush ran out of ink.
Layer brushInk(const Layer& mask, const Noise& noise, double streakAngle, double dryness) {
    Layer ragged;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double dx = (noise.fbm(x * 0.11, y * 0.11, 3) - 0.5) * 6.0;
            const double dy = (noise.fbm(x * 0.11 + 40, y * 0.11 + 17, 3) - 0.5) * 6.0;
            ragged.at(x, y) = mask.get(x + dx, y + dy);
        }
    const Layer bleed = boxBlur(ragged, 3, 2);
    const Layer core = boxBlur(ragged, 1, 1);
    const double ca = std::cos(streakAngle), sa = std::sin(streakAngle);
    Layer ink;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double u = x * ca + y * sa, v = -x * sa + y * ca;
            const double streak = noise.fbm(u * 0.01 + 300, v * 0.18 + 300, 3);
            const double dryZone = smoothstep(0.5, 0.8, noise.fbm(x * 0.006 + 90, y * 0.006, 2));
            const double dry = smoothstep(0.56, 0.64, streak) * dryZone * dryness;
            const double density = 0.84 + 0.16 * noise.fbm(x * 0.02 + 7, y * 0.02 + 3, 3);
            const double body = core.at(x, y) * density * (1.0 - 0.9 * dry);
            ink.at(x, y) = float(std::max(body, 0.22 * bleed.at(x, y)));
        }
    return ink;
}

// One brush stroke along a path, drawn as separate bristles that fade and break apart towards
// the end of the stroke.
void drawBristleStroke(QImage& mask, const QPainterPath& path, double width,
                       QRandomGenerator& rng) {
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    const int bristles = 70;
    const int steps = 400;
    for (int b = 0; b < bristles; ++b) {
        const double across = (rng.generateDouble() - 0.5) * 2.0; // -1 .. 1 across the brush
        const double inkLeft = 0.55 + 0.45 * rng.generateDouble();
        const double thickness = (0.7 + 1.6 * rng.generateDouble()) * Scale;
        QPointF prev;
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            // The brush presses down at the start and lifts towards the end.
            const double press = std::sin(std::min(t * 6.0, 1.0) * M_PI / 2) * (1.0 - 0.55 * t);
            const QPointF pt = path.pointAtPercent(t);
            const double ang = qDegreesToRadians(path.angleAtPercent(t));
            const QPointF normal(std::sin(ang), std::cos(ang));
            const QPointF at = pt + normal * (across * width * 0.5 * press);
            const bool dry = t > inkLeft && rng.generateDouble() < (t - inkLeft) * 6.0;
            if (i > 0 && !dry) {
                const int alpha =
                    int(255 * std::clamp(1.0 - std::max(0.0, t - inkLeft) * 2.2, 0.0, 1.0));
                p.setPen(QPen(QColor(alpha, alpha, alpha), thickness, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(prev, at);
            }
            prev = at;
        }
    }
}

// Each character centred on x, one below the other; weight thickens the font's thin strokes
// to the body a loaded brush gives them.
void drawVerticalText(QImage& mask, const QString& text, const QFont& font, double x, double y,
                      double step, double weight) {
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(weight > 0 ? QPen(Qt::white, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                        : QPen(Qt::NoPen));
    p.setBrush(Qt::white);
    for (const QChar ch : text) {
        QPainterPath glyph;
        glyph.addText(0, 0, font, QString(ch));
        const QRectF r = glyph.boundingRect();
        p.drawPath(glyph.translated(x - r.center().x(), y - r.top()));
        y += step;
    }
}

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s output.png\n", argv[0]);
        return 2;
    }
    const Noise noise(20240613u);
    QRandomGenerator rng(167u);

    // Rice paper: warm off-white with clouds of fibre and a darker rim.
    QImage canvas(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const double cloud = noise.fbm(x * 0.01, y * 0.01, 4) - 0.5;
            const double fibre = noise.fbm(x * 0.25 + 500, y * 0.04 + 500, 2) - 0.5;
            const double ex = double(x) / W - 0.5, ey = double(y) / H - 0.5;
            const double rim = std::clamp((ex * ex + ey * ey) * 0.5, 0.0, 1.0);
            const double shade = 1.0 + cloud * 0.07 + fibre * 0.035 - rim * 0.18;
            line[x] =
                qRgb(std::clamp(int(240 * shade), 0, 255), std::clamp(int(230 * shade), 0, 255),
                     std::clamp(int(206 * shade), 0, 255));
        }
    }
    auto laydown = [&](const Layer& ink, const QColor& colour, double strength) {
        for (int y = 0; y < H; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
            for (int x = 0; x < W; ++x) {
                const double a = std::clamp(double(ink.v[size_t(y) * W + x]) * strength, 0.0, 1.0);
                if (a > 0)
                    line[x] = mix(QColor(line[x]), colour, a).rgb();
            }
        }
    };

    // A pale brush circle behind the large characters, left open at the upper right.
    {
        QImage mask = blankMask();
        QPainterPath circle;
        const QPointF c(122 * Scale, 112 * Scale);
        const double r = 86 * Scale;
        const double start = -55, sweep = -318; // degrees, clockwise from the upper right
        circle.moveTo(c + QPointF(r * std::cos(qDegreesToRadians(start)),
                                  -r * std::sin(qDegreesToRadians(start))));
        for (int i = 1; i <= 180; ++i) {
            const double a = qDegreesToRadians(start + sweep * i / 180.0);
            const double wobble = 1.0 + 0.03 * std::sin(i * 0.09);
            circle.lineTo(c + QPointF(r * wobble * std::cos(a), -r * wobble * std::sin(a)));
        }
        drawBristleStroke(mask, circle, 26 * Scale, rng);
        laydown(brushInk(coverageOf(mask), noise, 0.3, 0.0), QColor(70, 66, 62), 0.32);
    }

    // The two large characters, in one vertical column.
    {
        QFont kai("AR PL UKai CN");
        kai.setPixelSize(104 * Scale);
        QImage mask = blankMask();
        drawVerticalText(mask, QStringLiteral("套打"), kai, 132 * Scale, 22 * Scale, 128 * Scale,
                         4.5 * Scale);
        laydown(brushInk(coverageOf(mask), noise, -0.35, 0.7), QColor(22, 20, 19), 0.97);
    }

    // Inscription in two small columns, read from right to left.
    {
        QFont kai("AR PL UKai CN");
        kai.setPixelSize(15 * Scale);
        QImage mask = blankMask();
        drawVerticalText(mask, QStringLiteral("模板自定义"), kai, 46 * Scale, 122 * Scale,
                         18 * Scale, 0.6 * Scale);
        drawVerticalText(mask, QStringLiteral("编辑可视化"), kai, 27 * Scale, 130 * Scale,
                         18 * Scale, 0.6 * Scale);
        laydown(brushInk(coverageOf(mask), noise, 0.1, 0.0), QColor(40, 36, 33), 0.9);
    }

    // The seal: a worn red square with the characters left white, read right column first.
    {
        const QRectF square(17 * Scale, 226 * Scale, 40 * Scale, 40 * Scale);
        QImage mask = blankMask();
        {
            QPainter p(&mask);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(square, 3 * Scale, 3 * Scale);
            QFont ming("AR PL UMing CN");
            ming.setPixelSize(17 * Scale);
            ming.setBold(true);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            const double cell = square.width() / 2;
            const QString chars = QStringLiteral("套打之印");
            for (int i = 0; i < 4; ++i) {
                const int column = 1 - i / 2, row = i % 2; // right column first, top to bottom
                QPainterPath glyph;
                glyph.addText(0, 0, ming, QString(chars[i]));
                const QRectF g = glyph.boundingRect();
                const QPointF centre(square.left() + cell * (column + 0.5),
                                     square.top() + cell * (row + 0.5));
                p.drawPath(glyph.translated(centre - g.center()));
            }
        }
        Layer seal = coverageOf(mask);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const double wear = noise.fbm(x * 0.2 + 900, y * 0.2 + 900, 3);
                seal.at(x, y) *= float(smoothstep(0.2, 0.3, wear) * (0.85 + 0.15 * wear));
            }
        laydown(seal, QColor(178, 34, 30), 0.92);
    }

    const QImage out =
        canvas.scaled(OutWidth, OutHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB888);
    if (!out.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
