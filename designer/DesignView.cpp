/*
 * Hosts the design surface in a scroll area with a zoom bar below it. Every way of zooming (bar
 * buttons, the editable percent list, window shortcuts, Ctrl+wheel over the viewport, or the
 * surface's own zoomWheel signal) ends in setZoom(factor, anchor). That call keeps the design
 * point under the anchor fixed, then showZoom makes the list match the zoom the surface actually
 * took. An event filter on both the surface and the viewport re-aligns a small page whenever
 * either one resizes. It also turns Ctrl+wheel into zoom steps, with m_wheelTurn carrying partial
 * wheel turns between events.
 */
#include "designer/DesignView.h"

#include "design/SurfaceZoom.h"
#include "designer/DesignSurface.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {
// Used both for the list items and for the edit text, so the text showZoom writes for a listed
// step matches that item's text.
QString percentText(double factor) {
    return QStringLiteral("%1%").arg(SurfaceZoom(factor).percent());
}
} // namespace

DesignView::DesignView(DesignSurface* surface, QWidget* parent)
    : QWidget(parent), m_surface(surface) {
    setObjectName(QStringLiteral("DesignView"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("DesignScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false); // the surface sizes itself to the page and the zoom
    // The surface changes its own size when the zoom changes, so its resizes must also reach
    // centreSmallPage.
    m_surface->installEventFilter(this);
    m_scroll->setWidget(m_surface);
    m_scroll->viewport()->installEventFilter(this);
    // The surface reports the wheel position in its own coordinates; setZoom's anchor is in
    // viewport coordinates, hence the mapping.
    connect(m_surface, &DesignSurface::zoomWheel, this, [this](int angleDelta, QPointF at) {
        wheelZoom(angleDelta, m_surface->mapTo(m_scroll->viewport(), at));
    });

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ZoomBar"));
    bar->setFixedHeight(BarHeight);
    const auto button = [bar](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(tip);
        // Drawn as buttons at rest, not only when the pointer is over them.
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::NoFocus); // the keyboard stays with the box being edited
        return b;
    };
    QToolButton* fit =
        button("zoomFit", QStringLiteral("适合窗口"), QStringLiteral("缩放到整页可见"));
    QToolButton* actual =
        button("zoomActual", QStringLiteral("100%"), QStringLiteral("实际大小 (Ctrl+0)"));
    QToolButton* smaller = button("zoomOut", QStringLiteral("−"), QStringLiteral("缩小 (Ctrl+-)"));
    QToolButton* larger = button("zoomIn", QStringLiteral("+"), QStringLiteral("放大 (Ctrl++)"));
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    m_zoomBox->setToolTip(QStringLiteral("显示比例"));
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->setFocusPolicy(Qt::ClickFocus); // not a stop of the panel's Tab order
    // Each item keeps its factor as data, which showZoom finds again with findData.
    for (double step : SurfaceZoom::steps())
        m_zoomBox->addItem(percentText(step), step);
    m_zoomBox->setMinimumContentsLength(5);

    m_barLayout = new QHBoxLayout(bar);
    m_barLayout->setContentsMargins(4, 1, 4, 1);
    m_barLayout->setSpacing(2);
    m_barLayout->addWidget(fit);
    m_barLayout->addWidget(actual);
    m_barLayout->addSpacing(8);
    m_barLayout->addWidget(smaller);
    m_barLayout->addWidget(m_zoomBox);
    m_barLayout->addWidget(larger);
    m_barLayout->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(bar);

    connect(fit, &QToolButton::clicked, this, &DesignView::zoomToFit);
    connect(actual, &QToolButton::clicked, this, &DesignView::zoomToActualSize);
    connect(smaller, &QToolButton::clicked, this, &DesignView::zoomOut);
    connect(larger, &QToolButton::clicked, this, &DesignView::zoomIn);
    connect(m_zoomBox, &QComboBox::activated, this, &DesignView::zoomFromBox);
    // Picking an item and finishing typed text both re-read the box's current text in zoomFromBox.
    connect(m_zoomBox->lineEdit(), &QLineEdit::editingFinished, this, &DesignView::zoomFromBox);

    // Window-wide keys, whichever control has the focus.
    const auto shortcut = [this](const QList<QKeySequence>& keys, void (DesignView::*slot)()) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
             &DesignView::zoomIn);
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &DesignView::zoomOut);
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_0)}, &DesignView::zoomToActualSize);

    showZoom();
}

double DesignView::zoom() const {
    return m_surface->zoom().factor();
}

// Records the design point (in twips) under the anchor, zooms, then scrolls so that point lies
// under the anchor again. For example, anchor x 100 over surface x 300; doubling the zoom puts the
// point at x 600, so the horizontal bar goes to 600 − 100 = 500.
void DesignView::setZoom(double factor, QPointF anchor) {
    const double before = zoom();
    const QPointF twips =
        m_surface->screenToTwips(m_surface->mapFrom(m_scroll->viewport(), anchor));
    m_surface->setZoom(factor);
    // The surface may keep its zoom (for instance at a limit). Then nothing scrolls and no
    // zoomChanged is sent, but the box is still refreshed below.
    if (zoom() != before) {
        // The scroll bars have followed the surface's new size; bring the point back.
        const QPointF shown = m_surface->twipsToScreen(twips);
        m_scroll->horizontalScrollBar()->setValue(int(std::lround(shown.x() - anchor.x())));
        m_scroll->verticalScrollBar()->setValue(int(std::lround(shown.y() - anchor.y())));
        emit zoomChanged(zoom());
    }
    // Runs even without a change, so rejected or clamped typed text is replaced by the real zoom.
    showZoom();
}

void DesignView::addToBar(QWidget* widget) {
    m_barLayout->addSpacing(6);
    m_barLayout->addWidget(widget);
}

void DesignView::setZoom(double factor) {
    setZoom(factor, QRectF(m_scroll->viewport()->rect()).center());
}

void DesignView::zoomIn() {
    setZoom(SurfaceZoom::larger(zoom()));
}

void DesignView::zoomOut() {
    setZoom(SurfaceZoom::smaller(zoom()));
}

void DesignView::zoomToActualSize() {
    setZoom(1.0);
}

void DesignView::zoomToFit() {
    const QSizeF picture(m_surface->pictureWidthTwips(), m_surface->pictureHeightTwips());
    // Fits the whole picture into the viewport as it would be without scroll bars, keeping the
    // design point at the viewport's top-left corner in place.
    setZoom(SurfaceZoom::fitting(m_scroll->maximumViewportSize(), picture), QPointF(0, 0));
}

// A touchpad sending 40, 40, 40 steps once on the third event and leaves 0. A delta of 250 steps
// twice and keeps 10 for later. With no whole step, setZoom gets the current factor and only the
// box is refreshed.
void DesignView::wheelZoom(int angleDelta, QPointF anchor) {
    // One step per notch of a wheel (120 eighths of a degree); a touchpad's small turns add up.
    m_wheelTurn += angleDelta;
    double factor = zoom();
    for (; m_wheelTurn >= 120; m_wheelTurn -= 120)
        factor = SurfaceZoom::larger(factor);
    for (; m_wheelTurn <= -120; m_wheelTurn += 120)
        factor = SurfaceZoom::smaller(factor);
    setZoom(factor, anchor);
}

void DesignView::showZoom() {
    // Keeps the box's own signals quiet while its index and text are set from code.
    const QSignalBlocker quiet(m_zoomBox);
    // findData compares the exact factor; a zoom between steps gives −1, which leaves no item
    // selected.
    const int step = m_zoomBox->findData(zoom());
    m_zoomBox->setCurrentIndex(step);
    // Set after the index, because selecting an item replaces the edit text with that item's text.
    m_zoomBox->setEditText(percentText(zoom()));
}

void DesignView::zoomFromBox() {
    // Accepts "150", "150%", "150 %" or a full-width sign. For example, "150 %" is chopped to "150
    // ", trimmed, and gives a factor of 1.5; zero, negatives and non-numbers are refused.
    QString text = m_zoomBox->currentText().trimmed();
    if (text.endsWith(QLatin1Char('%')) || text.endsWith(QChar(0xFF05))) // % or ％
        text.chop(1);
    bool ok = false;
    const double percent = text.trimmed().toDouble(&ok);
    if (ok && percent > 0)
        setZoom(percent / 100.0);
    else
        showZoom(); // not a zoom: show the one there is
}

void DesignView::setRestingSize(std::function<QSize(double zoom)> restingSize) {
    m_restingSize = std::move(restingSize);
    centreSmallPage();
}

void DesignView::centreSmallPage() {
    // A page smaller than a view that the user made larger than the window's own size sits in
    // its middle.
    const QSize view = m_scroll->maximumViewportSize();
    // Without a resting size the resting size equals the view, so the view is never larger than it
    // and nothing is centred.
    const QSize resting = m_restingSize ? m_restingSize(zoom()) : view;
    // For example, a view 800 wide, a resting width of 700 and a surface 600 wide centres
    // horizontally. With a view only 700 wide the page stays at the left.
    const QSize spare = view - m_surface->size();
    Qt::Alignment alignment;
    alignment |=
        spare.width() > 0 && view.width() > resting.width() ? Qt::AlignHCenter : Qt::AlignLeft;
    alignment |=
        spare.height() > 0 && view.height() > resting.height() ? Qt::AlignVCenter : Qt::AlignTop;
    // Leaves the scroll area alone when the alignment is already right.
    if (m_scroll->alignment() != alignment)
        m_scroll->setAlignment(alignment);
}

bool DesignView::eventFilter(QObject* watched, QEvent* event) {
    // The surface resizes on a zoom, and the viewport resizes with the window; either can change
    // whether the page fits.
    if (event->type() == QEvent::Resize &&
        (watched == m_surface || watched == m_scroll->viewport()))
        centreSmallPage();
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Only Ctrl+wheel is taken here; a plain wheel falls through and scrolls.
        if (wheel->modifiers() & Qt::ControlModifier) {
            wheelZoom(wheel->angleDelta().y(), wheel->position());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
