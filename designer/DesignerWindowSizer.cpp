#include "designer/DesignerWindowSizer.h"

#include "base/OfficeUnits.h"
#include "design/DesignUnits.h"
#include "design/PageGeometry.h"
#include "design/SurfaceZoom.h"
#include "designer/DesignSurface.h"
#include "designer/DesignView.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int PanelWidthTwips = PictureOrigin.x() - SurfaceZoom::MarginPixels * TwipsPerPixel;
// Room for the zoom bar beside the panel when the window is as small as it goes.
constexpr int SmallestViewWidth = 260;
} // namespace

DesignerWindowSizer::DesignerWindowSizer(QWidget* window, DesignView* view)
    : m_window(window), m_view(view) {
    m_view->setRestingSize([this](double zoom) {
        return windowFit().clientAt(zoom) - QSize(panelWidthPixels(), DesignView::BarHeight);
    });
}

DesignerWindowSizer::~DesignerWindowSizer() {
    // The view may outlive the sizer while the window goes.
    m_view->setRestingSize({});
}

int DesignerWindowSizer::panelWidthPixels() {
    return twipsToPixels(PanelWidthTwips);
}

void DesignerWindowSizer::setWindowTwips(int width, int height) {
    // Undo puts the sizes back with every change: a size the user gave the window stays until
    // the page size changes.
    if (width == m_widthTwips && height == m_heightTwips)
        return;
    m_widthTwips = width;
    m_heightTwips = height;
    // The panel's last line sits beside the bar under the page, so the window keeps both.
    m_window->setMinimumSize(panelWidthPixels() + SmallestViewWidth,
                             twipsToPixels(::windowHeightTwips(0) - FrameHeightTwips) +
                                 DesignView::BarHeight);
    fitWindowToPage();
}

DesignerWindowFit DesignerWindowSizer::windowFit() const {
    const QSize pageClient(twipsToPixels(m_widthTwips - FrameWidthTwips),
                           twipsToPixels(m_heightTwips - FrameHeightTwips));
    // The panel's height: the window's height for the lowest page.
    const int panelHeight = twipsToPixels(::windowHeightTwips(0) - FrameHeightTwips);
    const DesignSurface* surface = m_view->surface();
    return DesignerWindowFit(pageClient,
                             QSizeF(surface->pictureWidthTwips(), surface->pictureHeightTwips()),
                             panelHeight, DesignView::BarHeight);
}

QMargins DesignerWindowSizer::frameMargins() const {
    const QRect outer = m_window->frameGeometry();
    const QRect inner = m_window->geometry();
    const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(),
                           outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (!margins.isNull())
        return margins;
    // Not known before the window manager has framed the window: a usual border and title bar.
    const int side = twipsToPixels(FrameWidthTwips) / 2;
    return {side, twipsToPixels(FrameHeightTwips) - side, side, side};
}

void DesignerWindowSizer::fitWindowToPage() {
    QSize client = windowFit().clientAt(m_view->zoom());
    const QScreen* s = m_window->screen();
    if (!s) {
        m_window->resize(client);
        return;
    }
    const QRect available = s->availableGeometry();
    client = client.boundedTo(available.size().shrunkBy(frameMargins()));
    m_window->resize(client);
    if (!m_window->isVisible())
        return; // placed when it is shown
    // A window that grew keeps its place as far as it stays on the screen.
    QRect outer(m_window->frameGeometry().topLeft(), client.grownBy(frameMargins()));
    outer.moveRight(std::min(outer.right(), available.right()));
    outer.moveBottom(std::min(outer.bottom(), available.bottom()));
    outer.moveLeft(std::max(outer.left(), available.left()));
    outer.moveTop(std::max(outer.top(), available.top()));
    m_window->move(outer.topLeft());
}

bool DesignerWindowSizer::placeOnFirstShow() {
    if (m_placed)
        return false;
    m_placed = true;
    const QScreen* s = m_window->screen();
    if (!s)
        return true;
    const DesignerWindowFit fit = windowFit();
    const QMargins frame = frameMargins();
    const double zoom = fit.openingZoom(s->availableGeometry().size(), frame);
    m_view->setZoom(zoom, QPointF(0, 0));
    const QRect outer = fit.openingFrame(zoom, s->availableGeometry(), frame);
    m_window->resize(outer.size().shrunkBy(frame));
    m_window->move(outer.topLeft());
    return true;
}

void DesignerWindowSizer::layoutView() {
    const int panel = panelWidthPixels();
    m_view->setGeometry(panel, 0, std::max(0, m_window->width() - panel), m_window->height());
}
