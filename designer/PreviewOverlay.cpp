/*
 * Draws a record preview over the design surface so each box in use shows what it prints. setItems
 * stores the items and, once per item, works out the photo or code a picture box will show,
 * keeping m_pictures parallel to m_items by index. paintEvent repaints the surface's picture, then
 * outlines each visible box (red when marked) and draws its value in twips by scaling the painter
 * with the surface's zoom. toolTipAt reads the same per-item state to explain the red marks. The
 * event filter on the surface, its boxes and its picture area keeps the overlay sized and
 * repainted, and the mouse handlers keep clicks from the design underneath.
 */
#include "designer/PreviewOverlay.h"

#include "base/OfficeUnits.h"
#include "codes/CodeDrawing.h"
#include "codes/CodeEncoder.h"
#include "design/DesignUnits.h"
#include "designer/BoxEdit.h"
#include "designer/DesignSurface.h"
#include "designer/HorizontalText.h"
#include "designer/VerticalText.h"
#include "merge/BoxPictures.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <variant>

namespace {
// A photo is kept no larger than this for the preview: sharp at the largest zoom of a box.
constexpr int LargestPhotoPixels = 1200;
// These convert a box's twips to the millimetres the code drawing checks fit against: 1440 twips
// make 1 inch, which is 25.4 mm.
constexpr double TwipsPerInch = 1440;
constexpr double MillimetresPerInch = 25.4;

// The part of a box a picture may take (twips), as the merge leaves it.
QRectF pictureArea(const QRectF& box) {
    // Each side loses the merge's edge. Width and height stay at least 1 twip, so a box narrower
    // than two edges still gives a small positive area instead of a negative one.
    const double edge = merge::BoxPictures::EdgeTwips;
    return QRectF(box.left() + edge, box.top() + edge, std::max(1.0, box.width() - 2 * edge),
                  std::max(1.0, box.height() - 2 * edge));
}

// The result shares the centre of `area`; a size larger than the area overhangs it equally on both
// sides.
QRectF centredIn(const QRectF& area, const QSizeF& size) {
    return QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2,
                  size.width(), size.height());
}
} // namespace

// The overlay covers the surface's whole rect. The filter goes on the surface, on each box the
// surface returns at this point, and on its picture area, so that eventFilter hears when any of
// them moves or resizes.
PreviewOverlay::PreviewOverlay(DesignSurface* surface) : QWidget(surface), m_surface(surface) {
    setObjectName(QStringLiteral("PreviewOverlay"));
    setGeometry(surface->rect());
    surface->installEventFilter(this);
    for (BoxEdit* box : surface->boxes())
        box->installEventFilter(this);
    surface->pictureArea()->installEventFilter(this);
}

void PreviewOverlay::setItems(const QList<Item>& items, bool vertical, const QString& photoFolder) {
    m_items = items;
    m_vertical = vertical;
    // Pictures are rebuilt from scratch so that entry i always belongs to item i. The photo folder
    // is read only here, so a different folder takes another setItems call.
    m_pictures.clear();
    for (const Item& item : m_items)
        m_pictures.append(pictureOf(item, photoFolder));
    update();
}

// A text item gives an empty Picture. A photo or code item gives either a photo or a symbol ready
// to draw, or else a problem text that marks the box and feeds its tool tip.
PreviewOverlay::Picture PreviewOverlay::pictureOf(const Item& item,
                                                  const QString& photoFolder) const {
    Picture picture;
    const QString& value = item.value.text;
    const BoxEdit* box = m_surface->box(item.slot);
    switch (item.value.kind) {
    case BoxKind::Text:
        break;
    case BoxKind::Photo: {
        // An empty path means the folder holds no file for this value, and the problem names the
        // value looked for.
        const QString path = merge::BoxPictures::photoFile(photoFolder, value);
        if (path.isEmpty()) {
            picture.problem =
                QStringLiteral("照片文件夹中没有 %1 的照片（.jpg/.png/.bmp）").arg(value);
            break;
        }
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize stored = reader.size();
        // A photo wider or taller than 1200 pixels is decoded already scaled with its aspect kept,
        // so a 4000×3000 photo reads as 1200×900.
        if (stored.width() > LargestPhotoPixels || stored.height() > LargestPhotoPixels)
            reader.setScaledSize(
                stored.scaled(LargestPhotoPixels, LargestPhotoPixels, Qt::KeepAspectRatio));
        picture.photo = reader.read();
        if (picture.photo.isNull())
            picture.problem = QStringLiteral("照片 %1 无法读取").arg(QFileInfo(path).fileName());
        break;
    }
    case BoxKind::QrCode:
    case BoxKind::Barcode: {
        // QR boxes encode as QR Code and barcode boxes as Code 128.
        const codes::CodeType type =
            item.value.kind == BoxKind::QrCode ? codes::CodeType::QrCode : codes::CodeType::Code128;
        const QString name = boxKindName(item.value.kind);
        const auto encoded = codes::CodeEncoder::encode(type, value);
        // The encoder returns a variant holding either a refusal text or a symbol. A refusal
        // becomes the problem, with the kind's name in front.
        if (const QString* refusal = std::get_if<QString>(&encoded)) {
            picture.problem = QStringLiteral("%1未印出：%2").arg(name, *refusal);
            break;
        }
        const codes::CodeSymbol& symbol = std::get<codes::CodeSymbol>(encoded);
        // Fit is judged on the box's own size less the edge, in millimetres. A box 2880 twips wide
        // allows at most 2880 / 1440 × 25.4 = 50.8 mm before the edge is taken off.
        const QSizeF areaMm =
            pictureArea(QRectF(0, 0, box->widthTwips(), box->heightTwips())).size() / TwipsPerInch *
            MillimetresPerInch;
        // A symbol too dense for that area is not kept, and the box is marked instead.
        if (!codes::CodeDrawing::fits(symbol, areaMm)) {
            picture.problem =
                QStringLiteral("%1未印出：内容太多，框内印出的%1太密，无法扫描").arg(name);
            break;
        }
        picture.code = symbol;
        break;
    }
    }
    return picture;
}

void PreviewOverlay::paintPicture(QPainter& painter, const Picture& picture,
                                  const QRectF& box) const {
    // `box` is in twips here, because paintEvent has already scaled the painter.
    const QRectF area = pictureArea(box);
    if (!picture.photo.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // fitted scales the photo's size into the area, and centring it splits the leftover space
        // evenly.
        const QSizeF size = merge::BoxPictures::fitted(QSizeF(picture.photo.size()), area.size());
        painter.drawImage(centredIn(area, size), picture.photo);
    } else if (picture.code) {
        // Module edges kept sharp, as they print.
        painter.setRenderHint(QPainter::Antialiasing, false);
        QRectF codeArea = area;
        // A QR square's side is the module width times the columns plus a quiet zone on each side.
        // For example, 21 columns, a quiet zone of 4 and 20-twip modules give 20 × 29 = 580 twips.
        // A barcode takes the whole area.
        if (picture.code->type == codes::CodeType::QrCode) {
            // A square with its quiet zone, centred.
            const double side = codes::CodeDrawing::moduleWidth(*picture.code, area.size()) *
                                (picture.code->columns + 2.0 * picture.code->quietZone());
            codeArea = centredIn(area, QSizeF(side, side));
        }
        codes::CodeDrawing::paint(painter, *picture.code, codeArea);
    }
}

// The span colour #dc0000 is the same 220,0,0 that paintEvent uses for marked boxes.
QString PreviewOverlay::legend() {
    return QStringLiteral("<span style=\"color:#dc0000\">红色实线框</span>：内容过宽　"
                          "<span style=\"color:#dc0000\">红色虚线框</span>：字段名不在“打印”表中，"
                          "或照片、条码印不出");
}

// Items are searched in order, and the first visible box under the point with something to report
// wins. A box with nothing to report lets the search go on to later items.
QString PreviewOverlay::toolTipAt(QPoint at) const {
    for (const Item& item : m_items) {
        const BoxEdit* box = m_surface->box(item.slot);
        if (box->isHidden() || !box->geometry().contains(at))
            continue;
        const PreviewValue& value = item.value;
        QStringList lines;
        // The item's index comes from its address in the list and reaches its m_pictures entry.
        // The bounds check covers a shorter picture list.
        const qsizetype index = &item - m_items.constData();
        if (index < m_pictures.size() && !m_pictures[index].problem.isEmpty())
            lines << QStringLiteral("第 %1 号文本框：%2，打印时此框空白")
                         .arg(item.slot + 1)
                         .arg(m_pictures[index].problem);
        // The overflow is turned from twips to millimetres with one decimal. The word for the
        // direction follows m_vertical.
        if (value.tooWide)
            lines << QStringLiteral("第 %1 号文本框：“%2”比文本框%3出 %4 毫米，打印时超出文本框")
                         .arg(item.slot + 1)
                         .arg(value.text, m_vertical ? QStringLiteral("长") : QStringLiteral("宽"),
                              QString::number(value.overflowTwips / TwipsPerMillimetre, 'f', 1));
        for (const QString& name : value.unknownPlaceholders)
            lines << QStringLiteral("第 %1 号文本框：“打印”表中没有“%2”这一列，《%2》将原样打印")
                         .arg(item.slot + 1)
                         .arg(name);
        if (!lines.isEmpty())
            return lines.join(QLatin1Char('\n'));
    }
    return QString();
}

bool PreviewOverlay::event(QEvent* event) {
    // Each tool-tip event recomputes the text for the point under the cursor, and an empty text
    // hides any tip showing. Returning true keeps the base class from showing a tip of its own.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

// Only a resize of the surface changes the overlay's geometry. Box moves, resizes, shows and hides
// just repaint, because paintEvent reads each box's geometry again. Events still go on to the
// watched objects.
bool PreviewOverlay::eventFilter(QObject* watched, QEvent* event) {
    // Follow the surface: its size, and where it puts the picture and the boxes.
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_surface)
            setGeometry(m_surface->rect());
        update();
        break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The window colour hides the design widgets beneath, then the surface's picture is drawn
    // where its picture area sits.
    painter.fillRect(rect(), palette().window());
    const QRect picture = m_surface->pictureArea()->geometry();
    painter.drawImage(picture, m_surface->picture());
    // Pixels per twip at the surface's zoom.
    const double scale = 1.0 / m_surface->zoom().twipsPerPixel();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    for (qsizetype index = 0; index < m_items.size(); ++index) {
        const Item& item = m_items[index];
        const BoxEdit* box = m_surface->box(item.slot);
        if (box->isHidden())
            continue;
        const PreviewValue& value = item.value;
        // A non-text item draws its picture only when it has an entry in m_pictures. A text item
        // always draws text.
        const Picture* picture =
            value.kind != BoxKind::Text && index < m_pictures.size() ? &m_pictures[index] : nullptr;
        const bool empty = picture && !picture->problem.isEmpty();
        // A marked box gets a 2-pixel red pen, solid when the value is too wide and dashed for the
        // other reasons. An unmarked box gets a faint dotted blue outline.
        const bool marked = value.tooWide || !value.unknownPlaceholders.isEmpty() || empty;
        const QColor ink = marked ? QColor(220, 0, 0) : QColor(Qt::black);
        // The half-pixel inset keeps the pen's line inside the box's pixels.
        const QRectF outline = QRectF(box->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(marked ? QPen(ink, 2, value.tooWide ? Qt::SolidLine : Qt::DashLine)
                              : QPen(QColor(0, 120, 215, 110), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(outline);

        // The box's text in twips, the page's own units: a font of N points is 20 N twips high.
        painter.save();
        // After the translate and the scale, (0,0) is the box's top-left and one unit is one twip.
        painter.translate(box->geometry().topLeft());
        painter.scale(scale, scale);
        const QRectF area(0, 0, box->widthTwips(), box->heightTwips());
        if (picture) {
            // A photo or a code in place of the text, as it prints.
            paintPicture(painter, *picture, area);
            // Restoring before `continue` keeps each save matched by a restore.
            painter.restore();
            continue;
        }
        QFont font(box->fontName());
        // The pixel size is in twips: 12 pt × 20 = 240, rounded and at least 1.
        font.setPixelSize(std::max(1, int(std::lround(value.fontPoints * TwipsPerPoint))));
        painter.setFont(font);
        painter.setPen(ink);
        const TextAlignment alignment = box->alignment();
        if (m_vertical) {
            // A merged value stays in its one column, as it prints.
            paintVerticalText(painter, area, font, value.text, alignment, !value.merged);
        } else {
            // In the lines the office sets; a merged value stays on one line, and one wider
            // than its box runs on past it as it prints.
            const double lineHeight = horizontalLineEms(font) * value.fontPoints * TwipsPerPoint;
            paintHorizontalText(painter, area, font, value.text, alignment, !value.merged,
                                lineHeight);
        }
        painter.restore();
    }
}

// Each mouse handler accepts its event, so presses, releases, double clicks and moves do not pass
// on to the surface beneath.
void PreviewOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void PreviewOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void PreviewOverlay::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void PreviewOverlay::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}
