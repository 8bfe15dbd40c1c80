// The designer window driven as a user drives it: a clerk's first tries.

#include "DesignerWindowFixture.h"

class DesignerWindowFirstTriesTest : public QObject, public DesignerWindowFixture {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void dragFromInsideMovesAnUnselectedBox();
    void clickSelectsAndDoubleClickEdits();
    void captionMarksUnsavedChanges();
    void zoomBarButtonsLookLikeButtons();
    void pageCentredInALargerWindow();
    void alignmentOptionsShowWholeCaptions();
    void verticalTextPreview();
};

// A drag that starts anywhere inside a box that is not selected moves the box; its text stays
// as it was and the move is one step to undo.
void DesignerWindowFirstTriesTest::dragFromInsideMovesAnUnselectedBox() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[1];
    dragBox(*window, box, {500, 200}, {300, 150});
    QCOMPARE(box->leftTwips(), 2340.0f);
    QCOMPARE(box->topTwips(), 870.0f);
    QCOMPARE(box->widthTwips(), 1095.0f);
    QCOMPARE(box->text(), QStringLiteral("2"));
    QVERIFY(box->textCursor().selectedText().isEmpty());
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::None);
    QCOMPARE(box->viewport()->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(window->surface()->selectedBox(), 1);
    QVERIFY(!window->surface()->isTyping());
    QCOMPARE(window->undoStack()->count(), 1);
    QCOMPARE(window->undoStack()->text(0), QStringLiteral("移动文本框"));

    // Inside the selected box a drag selects text and leaves the box where it is.
    dragBox(*window, box, {200, 200}, {600, 0});
    QCOMPARE(box->leftTwips(), 2340.0f);
    QVERIFY(window->surface()->isTyping());
    QCOMPARE(window->undoStack()->count(), 1);

    // The bands of another box still size it, whether it is selected or not.
    BoxEdit* other = window->boxes[2];
    dragBox(*window, other, {1080, 200}, {300, 0});
    QCOMPARE(other->widthTwips(), 1395.0f);
    QCOMPARE(other->leftTwips(), 2040.0f);
    // A few pixels of wobble in a click do not move a box.
    BoxEdit* third = window->boxes[3];
    dragBox(*window, third, {500, 200}, {15, 0});
    QCOMPARE(third->leftTwips(), 2040.0f);
    QCOMPARE(window->surface()->selectedBox(), 3);
    QVERIFY(m_dialogs.shown.isEmpty());
}

void DesignerWindowFirstTriesTest::clickSelectsAndDoubleClickEdits() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[4];
    QWidget* vp = box->viewport();
    // A click selects; the arrow keys then move the box and typing adds to its text.
    QTest::mouseClick(vp, Qt::LeftButton, {}, pixels(500, 200));
    QCOMPARE(window->surface()->selectedBox(), 4);
    QVERIFY(!window->surface()->isTyping());
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->topTwips(), 2535.0f);
    QTest::keyClicks(box, QStringLiteral("x"));
    QVERIFY(window->surface()->isTyping());
    QCOMPARE(box->text(), QStringLiteral("5x"));

    // A double-click on another box edits its text at once.
    BoxEdit* other = window->boxes[5];
    QTest::mouseDClick(other->viewport(), Qt::LeftButton, {}, pixels(500, 200));
    QCOMPARE(window->surface()->selectedBox(), 5);
    QVERIFY(window->surface()->isTyping());
    QTest::keyClick(other, Qt::Key_Left);
    QCOMPARE(other->leftTwips(), 2040.0f); // the arrow moved the text cursor
    QCOMPARE(other->topTwips(), 3120.0f);
}

// The caption marks a design that holds changes not saved to its file.
void DesignerWindowFirstTriesTest::captionMarksUnsavedChanges() {
    auto window = openDesigner();
    const QString plain = QStringLiteral("模板设计 - options.txt");
    QCOMPARE(window->windowTitle(), plain);
    dragBox(*window, window->boxes[0], {15, 200}, {300, 0});
    QCOMPARE(window->windowTitle(), plain + QStringLiteral("*"));
    window->undoStack()->undo();
    QCOMPARE(window->windowTitle(), plain);
    window->undoStack()->redo();
    QCOMPARE(window->windowTitle(), plain + QStringLiteral("*"));
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QCOMPARE(window->windowTitle(), plain);
    leaveField(*window, window->panel()->boxCountEdit, QStringLiteral("5"));
    QCOMPARE(window->windowTitle(), plain + QStringLiteral("*"));
    // Saved under another name: that name, without the mark.
    m_dialogs.fileAnswers.enqueue(m_elsewhere->filePath("cert"));
    QTest::mouseClick(window->panel()->saveAsButton, Qt::LeftButton);
    QCOMPARE(window->windowTitle(), QStringLiteral("模板设计 - cert.txt"));
    QVERIFY(m_dialogs.messages().isEmpty());
}

namespace {
// The share of a widget's outermost ring of pixels that differs from `background`: a button
// drawn with its frame at rest has most of it; a flat one that waits for the pointer has none.
double framedShare(QWidget* widget, QColor background) {
    const QImage image = widget->grab().toImage();
    int ring = 0;
    int framed = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (x > 0 && y > 0 && x < image.width() - 1 && y < image.height() - 1)
                continue;
            ++ring;
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - background.red()) + qAbs(c.green() - background.green()) +
                    qAbs(c.blue() - background.blue()) >
                24)
                ++framed;
        }
    return ring == 0 ? 0 : double(framed) / ring;
}
} // namespace

void DesignerWindowFirstTriesTest::zoomBarButtonsLookLikeButtons() {
    auto window = openDesigner();
    QWidget* bar = window->view()->findChild<QWidget*>(QStringLiteral("ZoomBar"));
    QVERIFY(bar);
    const QColor background = bar->palette().color(bar->backgroundRole());
    for (const char* name : {"zoomFit", "zoomActual", "zoomOut", "zoomIn"}) {
        auto* button = window->view()->findChild<QToolButton*>(QLatin1String(name));
        QVERIFY(button);
        QVERIFY(!button->underMouse());
        const double share = framedShare(button, background);
        QVERIFY2(share > 0.5, qPrintable(QStringLiteral("%1: %2").arg(name).arg(share)));
    }
}

void DesignerWindowFirstTriesTest::pageCentredInALargerWindow() {
    auto window = openDesigner();
    QWidget* vp = window->view()->scrollArea()->viewport();
    // At its own size the window shows the page where its twips put it.
    QCOMPARE(inWindow(window->pictureArea), pixelRect(2040, 120, 13320, 9300));
    // Made larger, the page sits in the middle of the view, at 100 % and zoomed out.
    window->resize(1500, 900);
    for (double zoom : {1.0, 0.5}) {
        window->view()->setZoom(zoom);
        QTRY_COMPARE(vp->size(), QSize(1500 - 128, 900 - DesignView::BarHeight));
        const QRect page(window->surface()->mapTo(vp, QPoint(0, 0)), window->surface()->size());
        QVERIFY2(qAbs(page.left() - (vp->width() - page.right() - 1)) <= 1,
                 qPrintable(QStringLiteral("%1 %2").arg(page.left()).arg(page.right())));
        QVERIFY2(qAbs(page.top() - (vp->height() - page.bottom() - 1)) <= 1,
                 qPrintable(QStringLiteral("%1 %2").arg(page.top()).arg(page.bottom())));
        QVERIFY(page.left() > 0 && page.top() > 0);
    }
    // The mouse keeps its twips on a centred page.
    window->view()->setZoom(1.0);
    dragBox(*window, window->boxes[0], {15, 200}, {300, 150});
    QCOMPARE(window->boxes[0]->leftTwips(), 2340.0f);
    QCOMPARE(window->boxes[0]->topTwips(), 270.0f);
}

// The captions of the alignment and font options show whole within their rectangles.
void DesignerWindowFirstTriesTest::alignmentOptionsShowWholeCaptions() {
    auto window = openDesigner();
    for (QRadioButton* option : window->panel()->settingOptions) {
        QVERIFY2(option->sizeHint().width() <= option->width(),
                 qPrintable(QStringLiteral("%1: %2 > %3")
                                .arg(option->text())
                                .arg(option->sizeHint().width())
                                .arg(option->width())));
        QVERIFY(option->sizeHint().height() <= option->height());
    }
}

namespace {
// The bounding box of the dark pixels of a box's text, as it is drawn.
QRect inkOf(BoxEdit* box) {
    const QImage image = box->viewport()->grab().toImage();
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 40)
                ink |= QRect(x, y, 1, 1);
    return ink;
}
} // namespace

void DesignerWindowFirstTriesTest::verticalTextPreview() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[0];
    placeBox(*window, 0, 2040, 120, 1095, 1500);
    box->setText(QStringLiteral("一二三"));
    const QRect across = inkOf(box);
    QVERIFY(across.width() > across.height());

    QTest::mouseClick(window->panel()->verticalCheck, Qt::LeftButton);
    QVERIFY(box->isVertical());
    const QRect down = inkOf(box);
    QVERIFY2(down.height() > 2 * down.width(),
             qPrintable(QStringLiteral("%1x%2").arg(down.width()).arg(down.height())));
    // Centred in its column, the column at the right of the box.
    QVERIFY(down.right() > box->width() / 2);
    // Undo turns the preview back.
    window->undoStack()->undo();
    QVERIFY(!box->isVertical());
}

QTEST_MAIN(DesignerWindowFirstTriesTest)
#include "tst_designer_window_first_tries.moc"
