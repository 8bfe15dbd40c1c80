#pragma once

#include "design/BoxDrag.h"
#include "design/BoxKind.h"
#include "design/FontPoints.h"
#include "design/SurfaceZoom.h"
#include "design/TextAlignment.h"

#include <QTextEdit>

// One text box of the design surface: a multi-line text box whose position, size, font and
// alignment are kept in the design's own units (twips, points, the design's alignment) and shown
// through the surface's zoom. The widget's pixel geometry and the size of its text always follow
// the twips and points; nothing else moves it.
class BoxEdit : public QTextEdit {
    Q_OBJECT

public:
    BoxEdit(int number, QWidget* parent = nullptr);

    int number() const { return m_number; }

    float leftTwips() const { return m_left; }
    float topTwips() const { return m_top; }
    float widthTwips() const { return m_width; }
    float heightTwips() const { return m_height; }
    void setGeometryTwips(float left, float top, float width, float height);
    void setZoom(const SurfaceZoom& zoom);

    QString text() const { return toPlainText(); }
    void setText(const QString& text);

    QString fontName() const { return m_fontName; }
    void setFontName(const QString& name);
    FontPoints fontSize() const { return m_fontSize; }
    void setFontSize(FontPoints points);
    TextAlignment alignment() const { return m_alignment; }
    void setAlignment(TextAlignment alignment);

    // The zone of a position given in twips relative to the box.
    BoxZone zoneAt(double x, double y) const;

    // "NO:3,楷体_GB2312,14.25号,居中": the tool tip shown once the mouse has been inside the box.
    QString readout() const;

    // The box the keyboard acts on is drawn with a stronger border.
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // What the box prints its text as. A photo or code box is outlined in dashes with its kind
    // (照片, 二维码, 条形码) in its top right-hand corner; a text box shows no kind.
    BoxKind kind() const { return m_kind; }
    void setKind(BoxKind kind);

    // Vertical text (竖排) is shown as it prints: columns from right to left, characters top to
    // bottom, Chinese characters upright and other characters turned a quarter clockwise; the
    // alignment places the text at the top, middle or bottom of its column.
    bool isVertical() const { return m_vertical; }
    void setVertical(bool vertical);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showGeometry();
    void showFont();
    void showAlignment();
    void paintVerticalText(QPainter& painter);
    // Gives every line the fixed height the office sets the box's lines in, so the text stands
    // where it prints.
    void applyLineHeight();

    int m_number;
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
    SurfaceZoom m_zoom;
    QString m_fontName;
    FontPoints m_fontSize;
    TextAlignment m_alignment = TextAlignment::Centre;
    bool m_selected = false;
    bool m_vertical = false;
    BoxKind m_kind = BoxKind::Text;
    double m_lineHeight = 0; // pixels
};
