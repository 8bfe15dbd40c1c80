// The designer window driven as a user drives it: zoom, and pictures loaded at the size the screen
// shows.

#include "DesignerWindowFixture.h"

class DesignerWindowZoomTest : public QObject, public DesignerWindowFixture {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void scansLoadAtTheSizeShown();
    void zoomKeepsTheTwipArithmetic_data();
    void zoomKeepsTheTwipArithmetic();
    void zoomControls();
    void opensZoomedToFitTheScreen();
};

void DesignerWindowZoomTest::zoomKeepsTheTwipArithmetic_data() {
    QTest::addColumn<double>("zoom");
    for (double zoom : {0.5, 1.0, 1.5, 2.0, 3.0})
        QTest::addRow("%d %%", int(zoom * 100)) << zoom;
}

void DesignerWindowZoomTest::zoomKeepsTheTwipArithmetic() {
    QFETCH(double, zoom);
    auto window = openDesigner();
    window->view()->setZoom(zoom, QPointF(0, 0));
    QCOMPARE(window->view()->zoom(), zoom);
    BoxEdit* box = window->boxes[0];
    QCOMPARE(box->size(), QSize(qRound(1095 * zoom / 15), qRound(405 * zoom / 15)));

    // Presses a few pixels inside a band, then moves the pointer by whole pixels that make the
    // same twips at every zoom.
    const auto drag = [&](QPoint pressPixels, QPoint travelTwips) {
        QWidget* vp = box->viewport();
        const QPoint pointer = vp->mapTo(window.get(), pressPixels);
        QTest::mousePress(vp, Qt::LeftButton, {}, pressPixels);
        const QPoint to = pointer + (QPointF(travelTwips) * zoom / 15).toPoint();
        QTest::mouseMove(vp, vp->mapFrom(window.get(), to));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, vp->mapFrom(window.get(), to));
    };
    drag({4, box->height() / 2}, {300, 600});
    QCOMPARE(box->leftTwips(), 2340.0f);
    QCOMPARE(box->topTwips(), 720.0f);
    drag({box->width() - 3, box->height() / 2}, {450, 30});
    QCOMPARE(box->widthTwips(), 1545.0f);
    drag({box->width() / 2, 2}, {0, -300});
    QCOMPARE(box->topTwips(), 420.0f);
    QCOMPARE(box->heightTwips(), 705.0f);
    drag({box->width() / 2, box->height() - 3}, {0, 150});
    QCOMPARE(box->heightTwips(), 855.0f);
    // An arrow key is 15 twips at every zoom.
    QTest::keyClick(box, Qt::Key_Right);
    QCOMPARE(box->leftTwips(), 2355.0f);
    QVERIFY(m_dialogs.shown.isEmpty());

    // Only the screen changed with the zoom.
    const SurfaceZoom& shown = window->surface()->zoom();
    QCOMPARE(box->geometry(), shown.toScreen(QRectF(2355, 420, 1545, 855)));
    const QString zoomed = m_elsewhere->filePath("zoomed.txt");
    const QString actual = m_elsewhere->filePath("actual.txt");
    QVERIFY(window->userSave(zoomed));
    window->view()->setZoom(1.0);
    QVERIFY(window->userSave(actual));
    QVERIFY(readSettingsFile(zoomed).contains(
        QStringLiteral("\r\n2355|420|1545|855|1|楷体_GB2312|14.25|2\r\n")));
    QFile a(zoomed);
    QFile b(actual);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), b.readAll());
}

void DesignerWindowZoomTest::zoomControls() {
    auto window = openDesigner();
    DesignView* view = window->view();
    QScrollArea* scroll = view->scrollArea();
    DesignSurface* surface = window->surface();

    // The keys work wherever the focus is.
    window->panel()->rangeEdit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->panel()->rangeEdit, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(view->zoom(), 1.1);
    QTest::keyClick(window->panel()->rangeEdit, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(window->panel()->rangeEdit, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(view->zoom(), 0.9);
    QCOMPARE(view->zoomBox()->currentText(), QStringLiteral("90%"));
    QTest::keyClick(window->panel()->rangeEdit, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(view->zoom(), 1.0);

    // Ctrl+wheel zooms around the pointer: the point of the page under it stays under it.
    QWidget* vp = scroll->viewport();
    const QPoint at(500, 300);
    const auto underPointer = [&] {
        return surface->screenToTwips(surface->mapFrom(vp, QPointF(at)));
    };
    const QPointF before = underPointer();
    turnWheel(vp, at, 120, Qt::ControlModifier);
    QCOMPARE(view->zoom(), 1.1);
    QVERIFY(scroll->horizontalScrollBar()->value() > 0);
    QVERIFY(QLineF(before, underPointer()).length() <= 15);
    // Over a box too, and without Ctrl the wheel scrolls.
    turnWheel(window->boxes[10]->viewport(), {20, 10}, 120, Qt::ControlModifier);
    QCOMPARE(view->zoom(), 1.25);
    const int scrolled = scroll->verticalScrollBar()->value();
    turnWheel(vp, at, -120, Qt::NoModifier);
    QVERIFY(scroll->verticalScrollBar()->value() > scrolled);
    QCOMPARE(view->zoom(), 1.25);

    // Fit to window: the whole page in a smaller window, without scroll bars.
    window->resize(700, 500);
    QTRY_COMPARE(scroll->size(), QSize(700 - 128, 500 - DesignView::BarHeight));
    QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("zoomFit")), Qt::LeftButton);
    QCOMPARE(view->zoom(), 0.62);
    QCOMPARE(view->zoomBox()->currentText(), QStringLiteral("62%"));
    QTRY_VERIFY(!scroll->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(!scroll->verticalScrollBar()->isVisible());
    QVERIFY(vp->rect().contains(QRect(surface->mapTo(vp, QPoint(0, 0)), surface->size())));

    // A zoom typed into the list, then the buttons.
    QLineEdit* typed = view->zoomBox()->lineEdit();
    typed->setFocus(Qt::MouseFocusReason);
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("150"));
    QTest::keyClick(typed, Qt::Key_Return);
    QCOMPARE(view->zoom(), 1.5);
    QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("zoomIn")), Qt::LeftButton);
    QCOMPARE(view->zoom(), 1.75);
    QTest::mouseClick(view->findChild<QToolButton*>(QStringLiteral("zoomActual")), Qt::LeftButton);
    QCOMPARE(view->zoom(), 1.0);
    // Zooming is not a change to the design.
    QVERIFY(!window->hasUnsavedChanges());
    // Undoing a change keeps the size the user gave the window; a page size changes it.
    dragBox(*window, window->boxes[0], {15, 200}, {300, 0});
    window->undoStack()->undo();
    QCOMPARE(window->boxes[0]->leftTwips(), 2040.0f);
    QCOMPARE(window->size(), QSize(700, 500));
    leaveField(*window, window->panel()->pageHeightEdit, QStringLiteral("120"));
    QTRY_COMPARE(window->height(),
                 qRound((window->windowHeightTwips() - 478) / 15.0) + DesignView::BarHeight);
}

void DesignerWindowZoomTest::opensZoomedToFitTheScreen() {
    // At 100 % a 300 x 300 mm page makes the window higher than this 1600 x 1000 screen.
    QVERIFY(writeSettingsFile(appFile("options.txt"),
                              {QStringLiteral("anything"), QStringLiteral("NULL|300|300|1|0|0,0"),
                               settingsBoxLine(17010, 16500, QStringLiteral("1"))}));
    auto window = openDesigner();
    QVERIFY2(m_dialogs.shown.isEmpty(), qPrintable(m_dialogs.messages().join('\n')));
    QCOMPARE(window->pictureWidthTwips(), 17010);
    const QRect available = window->screen()->availableGeometry();
    QCOMPARE(available.size(), QSize(1600, 1000));
    const double zoom = window->view()->zoom();
    QVERIFY2(zoom < 1.0 && zoom >= 0.75, qPrintable(QString::number(zoom)));
    // Centred, whole, and the whole page in view.
    const QRect frame = window->frameGeometry();
    QVERIFY(available.contains(frame));
    QVERIFY(qAbs(frame.center().x() - available.center().x()) <= 1);
    QVERIFY(qAbs(frame.center().y() - available.center().y()) <= 1);
    QWidget* vp = window->view()->scrollArea()->viewport();
    QVERIFY(window->surface()->width() <= vp->width());
    QVERIFY(window->surface()->height() <= vp->height());
    QVERIFY(vp->rect().contains(inWindow(window->boxes[0]).translated(-inWindow(vp).topLeft())));
    QCOMPARE(window->boxes[0]->leftTwips(), 17010.0f);
}

void DesignerWindowZoomTest::scansLoadAtTheSizeShown() {
    // A 600 dpi scan: larger than Qt reads in one piece by default.
    const QString scan = m_elsewhere->filePath("scan.jpg");
    {
        QImage image(7000, 4900, QImage::Format_RGB32);
        image.fill(Qt::white);
        QVERIFY(image.save(scan, "JPEG", 50));
    }
    auto window = openDesigner();
    m_dialogs.fileAnswers.enqueue(scan);
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton);
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(window->pictureName(), QStringLiteral("scan.jpg"));
    QCOMPARE(window->picture().size(), devicePixels(window->pictureArea));

    // A new page size reads the scan again at the new size.
    leaveField(*window, window->panel()->pageWidthEdit, QStringLiteral("120"));
    QCOMPARE(window->pictureArea->width(), 454);
    QCOMPARE(window->picture().size(), devicePixels(window->pictureArea));
    // So does a zoom, once the zooming has come to rest; zooming is not a change to the design.
    const int commands = window->undoStack()->count();
    window->view()->setZoom(2.0);
    QCOMPARE(window->pictureArea->width(), 907);
    QTRY_COMPARE(window->picture().size(), devicePixels(window->pictureArea));
    window->panel()->rangeEdit->setFocus(Qt::TabFocusReason);
    QCOMPARE(window->undoStack()->count(), commands);

    if (!QImageReader::supportedImageFormats().contains("tiff"))
        QSKIP("Qt's TIFF plugin is not installed");
    const QString tiff = m_elsewhere->filePath("scan.tif");
    savePicture(tiff, {2000, 1400});
    m_dialogs.fileAnswers.enqueue(tiff);
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton);
    QVERIFY(m_dialogs.messages().isEmpty());
    QCOMPARE(window->pictureName(), QStringLiteral("scan.tif"));
    // Never read larger than the scan itself.
    QCOMPARE(window->picture().size(), devicePixels(window->pictureArea).boundedTo({2000, 1400}));
}

QTEST_MAIN(DesignerWindowZoomTest)
#include "tst_designer_window_zoom.moc"
