#pragma once

#include "scan/BlankFinder.h"

#include <QPointF>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

// Drawn over the form's picture and under the boxes, never taking the mouse: the blanks found on
// the page as faint guides, and while the clerk is asked about it, the outline of the page found
// in a newly opened picture. It covers the picture area exactly.
class ScanGuides : public QWidget {
    Q_OBJECT

public:
    explicit ScanGuides(QWidget* parent = nullptr);

    // The blanks in page millimetres, on a page of pageMm stretched over the picture area.
    void setBlanks(const std::vector<scan::Blank>& blanks, QSizeF pageMm);
    void setBlanksShown(bool shown);
    bool blanksShown() const { return m_blanksShown; }
    // The page's corners as fractions of the picture (0..1: top-left, top-right, bottom-right,
    // bottom-left); none: no outline.
    void setPageOutline(const std::optional<std::array<QPointF, 4>>& corners);
    bool showsPageOutline() const { return m_outline.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<scan::Blank> m_blanks;
    QSizeF m_pageMm;
    bool m_blanksShown = false;
    std::optional<std::array<QPointF, 4>> m_outline;
};
