#pragma once

#include "design/BoxDrag.h"
#include "scan/BlankFinder.h"

#include <QObject>
#include <QSizeF>
#include <QString>

#include <vector>

class Dialogs;
class DesignSurface;
class DesignerDocument;
class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

// The designer's help with a scanned form. Opening a picture looks for the page in it and, when
// the paper lies turned or on a larger bed, offers to straighten and crop it into a page picture
// of its own beside the settings file. The blanks found on the page are shown as faint guides
// (显示空白), boxes snap onto them while dragged (吸附; Alt holds it off), and 放到空白处 puts
// the selected box, or every box in use, onto the blank it lies near, as one step. A read-out
// shows where a dragged box is, in millimetres, and whether it snapped.
class ScanTools : public QObject {
    Q_OBJECT

public:
    ScanTools(Dialogs& dialogs, DesignerDocument* document, DesignSurface* surface,
              QObject* parent = nullptr);

    // The controls, for the bar under the page.
    QCheckBox* showBlanksCheck;
    QCheckBox* snapCheck;
    QPushButton* placeButton;
    QLabel* readout;
    QList<QWidget*> controls() const;

    // Opens the picture file chosen with 打开 (see the class comment); messages through the
    // dialogs.
    void openPicture(const QString& path);
    // 放到空白处.
    void placeOnBlanks();

    const std::vector<scan::Blank>& blanks() const;

    // "拉正并裁剪为 235×164 毫米的页面吗？"'s answers.
    static const QString StraightenButton;
    static const QString StretchButton;

private:
    // Finds the blanks again when the picture or the page size changed.
    void refreshBlanks();
    void showDrag(int slot, BoxGeometry geometry, bool snapped);
    QSizeF pageMm() const;
    // Writes the page cut out of the picture beside the settings file and makes it the design's
    // picture, with the page size given; false after a message when it could not be written.
    bool takeStraightened(const QImage& page, const QString& source, QSizeF pageMm);

    Dialogs& m_dialogs;
    DesignerDocument* m_document;
    DesignSurface* m_surface;
    QString m_blanksFor; // the picture and page size the blanks were found on
};
