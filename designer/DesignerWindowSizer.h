#pragma once

#include "design/DesignerWindowFit.h"

#include <QMargins>

class DesignView;
class QWidget;

// How large the designer window is and where it stands. The page size gives the window an outer
// size in twips (at 100 %); the window takes the size the page needs at the view's zoom as far
// as the screen allows, opens at the largest zoom that fits the screen, centred, and keeps the
// page's view beside the panel.
class DesignerWindowSizer {
public:
    // What the window's border and title bar add to the client area, in twips: the outer size of
    // a 235 x 164 mm page (15574 x 10048) around the initial client area, so that page shows the
    // initial client area again (to the pixel).
    static constexpr int FrameWidthTwips = 90;
    static constexpr int FrameHeightTwips = 478;

    DesignerWindowSizer(QWidget* window, DesignView* view);
    ~DesignerWindowSizer();
    DesignerWindowSizer(const DesignerWindowSizer&) = delete;
    DesignerWindowSizer& operator=(const DesignerWindowSizer&) = delete;

    // The outer size the page size gives the window, in twips.
    int windowWidthTwips() const { return m_widthTwips; }
    int windowHeightTwips() const { return m_heightTwips; }
    // A size the user gave the window stays until these change.
    void setWindowTwips(int width, int height);

    // The window takes the size the page needs at the current zoom, as far as the screen allows.
    void fitWindowToPage();
    // The first time the window shows: the page's own size when the window fits the screen,
    // else the largest zoom that fits; centred either way. False when it had been placed.
    bool placeOnFirstShow();
    // The page's view fills the window beside the panel.
    void layoutView();

    // The panel's column, in pixels: the page's view starts where the picture's margin on the
    // surface begins, so at 100 % every box and the picture sit where the window's twips put them.
    static int panelWidthPixels();

private:
    // How large the window is at each zoom, for the page it shows now.
    DesignerWindowFit windowFit() const;
    // What the border and title bar add around the client area.
    QMargins frameMargins() const;

    QWidget* m_window;
    DesignView* m_view;
    int m_widthTwips = 0;
    int m_heightTwips = 0;
    bool m_placed = false;
};
