// The designer window driven as a user drives it: the mouse on the boxes: press zones, drags and
// resizes, the pointer passing over.

#include "DesignerWindowFixture.h"

class DesignerWindowMouseTest : public QObject, public DesignerWindowFixture {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void pressZones_data();
    void pressZones();
    void narrowBoxFavoursTheLeftBand();
    void dragArithmetic_data();
    void dragArithmetic();
    void resizeStopsAtTheSmallestBox();
    void otherButtonsStartNoDrag();
    void lostReleaseEndsTheDrag();
    void hoverSetsPointerAndReadout();
    void boxFontsFallBackToInstalledFonts();
};

// Mouse protocol. Box 1 is 1095 x 405 twips; mouse positions arrive in whole pixels. The bands
// are 6 pixels (90 twips) on screen, so a position of 75 twips is in a band and 90 is not.

void DesignerWindowMouseTest::pressZones_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("cursor");

    const int none = int(DesignerWindow::DragMode::None);
    QTest::newRow("left band") << 30 << 200 << int(DesignerWindow::DragMode::Move)
                               << int(Qt::SizeAllCursor);
    QTest::newRow("left band, 5 pixels in")
        << 75 << 200 << int(DesignerWindow::DragMode::Move) << int(Qt::SizeAllCursor);
    QTest::newRow("just inside the left band") << 90 << 200 << none << int(Qt::IBeamCursor);
    QTest::newRow("top-left corner is a move")
        << 15 << 15 << int(DesignerWindow::DragMode::Move) << int(Qt::SizeAllCursor);
    QTest::newRow("bottom-left corner is a move")
        << 0 << 390 << int(DesignerWindow::DragMode::Move) << int(Qt::SizeAllCursor);
    QTest::newRow("right band") << 1065 << 200 << int(DesignerWindow::DragMode::SizeRight)
                                << int(Qt::SizeHorCursor);
    QTest::newRow("right band, 5 pixels in")
        << 1020 << 200 << int(DesignerWindow::DragMode::SizeRight) << int(Qt::SizeHorCursor);
    QTest::newRow("just inside the right band") << 1005 << 200 << none << int(Qt::IBeamCursor);
    QTest::newRow("bottom-right corner is a width resize")
        << 1080 << 390 << int(DesignerWindow::DragMode::SizeRight) << int(Qt::SizeHorCursor);
    QTest::newRow("top band") << 500 << 30 << int(DesignerWindow::DragMode::SizeTop)
                              << int(Qt::SizeVerCursor);
    QTest::newRow("bottom band") << 500 << 375 << int(DesignerWindow::DragMode::SizeBottom)
                                 << int(Qt::SizeVerCursor);
    QTest::newRow("bottom band, 5 pixels in")
        << 500 << 330 << int(DesignerWindow::DragMode::SizeBottom) << int(Qt::SizeVerCursor);
    QTest::newRow("just inside the bottom band") << 500 << 315 << none << int(Qt::IBeamCursor);
    QTest::newRow("just inside the top band") << 500 << 90 << none << int(Qt::IBeamCursor);
    QTest::newRow("inside") << 500 << 200 << none << int(Qt::IBeamCursor);
}

void DesignerWindowMouseTest::pressZones() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, mode);
    QFETCH(int, cursor);

    auto window = openDesigner();
    QWidget* box = window->boxes[0]->viewport();
    QTest::mousePress(box, Qt::LeftButton, {}, pixels(x, y));
    QCOMPARE(int(window->dragMode()), mode);
    QCOMPARE(int(box->cursor().shape()), cursor);
    QTest::mouseRelease(box, Qt::LeftButton, {}, pixels(x, y));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::None);
    QCOMPARE(box->cursor().shape(), Qt::IBeamCursor);
    // A press and release without a move leaves the box where it was.
    QCOMPARE(inWindow(window->boxes[0]), pixelRect(2040, 120, 1095, 405));
}

void DesignerWindowMouseTest::narrowBoxFavoursTheLeftBand() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[0];
    placeBox(*window, 0, 2040, 120, 150, 405); // narrower than both bands together
    QTest::mousePress(box->viewport(), Qt::LeftButton, {}, pixels(75, 200));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::Move);
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, pixels(75, 200));
    QTest::mousePress(box->viewport(), Qt::LeftButton, {}, pixels(105, 200));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::SizeRight);
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, pixels(105, 200));
}

void DesignerWindowMouseTest::dragArithmetic_data() {
    QTest::addColumn<QPoint>("pressTwips");
    QTest::addColumn<QList<QPoint>>("movesTwips"); // pointer travel from the press, in twips
    QTest::addColumn<QRect>("expected");           // left, top, width, height in twips

    QTest::newRow("move follows the pointer")
        << QPoint(15, 200) << QList<QPoint>{{150, 75}, {300, 600}} << QRect(2340, 720, 1095, 405);
    // A handle's width (6 pixels) of the box stays over the picture.
    QTest::newRow("move off the picture to the left")
        << QPoint(15, 200) << QList<QPoint>{{-3000, 0}} << QRect(1035, 120, 1095, 405);
    QTest::newRow("move off the picture upwards")
        << QPoint(15, 200) << QList<QPoint>{{300, -600}} << QRect(2340, -195, 1095, 405);
    QTest::newRow("move off the picture to the bottom right")
        << QPoint(15, 200) << QList<QPoint>{{15000, 12000}} << QRect(15270, 9330, 1095, 405);
    QTest::newRow("right edge follows the pointer")
        << QPoint(1080, 200) << QList<QPoint>{{60, 0}, {450, 30}} << QRect(2040, 120, 1545, 405);
    QTest::newRow("right edge back in")
        << QPoint(1080, 200) << QList<QPoint>{{-300, 0}} << QRect(2040, 120, 795, 405);
    QTest::newRow("top band up 300 keeps the bottom")
        << QPoint(500, 15) << QList<QPoint>{{0, -150}, {45, -300}} << QRect(2040, -180, 1095, 705);
    QTest::newRow("top band down")
        << QPoint(500, 15) << QList<QPoint>{{0, 150}} << QRect(2040, 270, 1095, 255);
    QTest::newRow("bottom edge follows the pointer")
        << QPoint(500, 390) << QList<QPoint>{{0, 150}, {0, 600}} << QRect(2040, 120, 1095, 1005);
}

void DesignerWindowMouseTest::dragArithmetic() {
    QFETCH(QPoint, pressTwips);
    QFETCH(QList<QPoint>, movesTwips);
    QFETCH(QRect, expected);

    auto window = openDesigner();
    BoxEdit* box = window->boxes[0];
    // The pointer's place in the window: box-relative positions change as the box moves.
    const QPoint pressAt = pixels(pressTwips.x(), pressTwips.y());
    const QPoint pointer = box->viewport()->mapTo(window.get(), pressAt);
    QTest::mousePress(box->viewport(), Qt::LeftButton, {}, pressAt);
    for (const QPoint& travel : movesTwips) {
        const QPoint to = pointer + pixels(travel.x(), travel.y());
        QTest::mouseMove(box->viewport(), box->viewport()->mapFrom(window.get(), to));
    }
    const QPoint last = pointer + pixels(movesTwips.last().x(), movesTwips.last().y());
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {},
                        box->viewport()->mapFrom(window.get(), last));

    QCOMPARE(box->leftTwips(), float(expected.x()));
    QCOMPARE(box->topTwips(), float(expected.y()));
    QCOMPARE(box->widthTwips(), float(expected.width()));
    QCOMPARE(box->heightTwips(), float(expected.height()));
    QCOMPARE(inWindow(box), QRect(expected.x() / 15, expected.y() / 15, expected.width() / 15,
                                  expected.height() / 15));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::None);

    // After the release the box no longer follows the pointer.
    QTest::mousePress(window->boxes[5]->viewport(), Qt::RightButton, {}, pixels(15, 15));
    QTest::mouseMove(box->viewport(), pixels(300, 300));
    QTest::mouseRelease(window->boxes[5]->viewport(), Qt::RightButton, {}, pixels(15, 15));
    QCOMPARE(box->leftTwips(), float(expected.x()));
    QCOMPARE(box->widthTwips(), float(expected.width()));
    // The other boxes were not touched, and nothing was reported.
    QCOMPARE(inWindow(window->boxes[1]), pixelRect(2040, 720, 1095, 405));
    QVERIFY(m_dialogs.shown.isEmpty());
    // The design read from the window carries the new geometry.
    QCOMPARE(window->document().design().boxes[0].left, float(expected.x()));
}

void DesignerWindowMouseTest::resizeStopsAtTheSmallestBox() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[0];
    QWidget* vp = box->viewport();
    const QPoint pointer = vp->mapTo(window.get(), pixels(1080, 200));
    const auto moveBy = [&](int dxTwips, int dyTwips) {
        QTest::mouseMove(vp, vp->mapFrom(window.get(), pointer + pixels(dxTwips, dyTwips)));
    };

    // Width: the pointer goes far past the left edge and comes back; the edge waits at the
    // smallest width and then follows the pointer again.
    QTest::mousePress(vp, Qt::LeftButton, {}, pixels(1080, 200));
    moveBy(-1500, 0);
    QCOMPARE(box->widthTwips(), DesignerWindow::MinimumBoxTwips);
    moveBy(-600, 0);
    QCOMPARE(box->widthTwips(), 495.0f);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, pixels(480, 200));

    // Top edge dragged below the bottom: the bottom stays and the box keeps the smallest height.
    QTest::mousePress(vp, Qt::LeftButton, {}, pixels(300, 15));
    const QPoint topPointer = vp->mapTo(window.get(), pixels(300, 15));
    QTest::mouseMove(vp, vp->mapFrom(window.get(), topPointer + pixels(0, 1500)));
    QCOMPARE(box->heightTwips(), DesignerWindow::MinimumBoxTwips);
    QCOMPARE(box->topTwips() + box->heightTwips(), 525.0f);
    QTest::mouseMove(vp, vp->mapFrom(window.get(), topPointer + pixels(0, 150)));
    QCOMPARE(box->topTwips(), 270.0f);
    QCOMPARE(box->heightTwips(), 255.0f);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, pixels(300, 15));

    // Bottom edge pushed above the top.
    QTest::mousePress(vp, Qt::LeftButton, {}, pixels(300, 240));
    const QPoint bottomPointer = vp->mapTo(window.get(), pixels(300, 240));
    QTest::mouseMove(vp, vp->mapFrom(window.get(), bottomPointer + pixels(0, -900)));
    QCOMPARE(box->heightTwips(), DesignerWindow::MinimumBoxTwips);
    QCOMPARE(box->topTwips(), 270.0f);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, pixels(300, 240));
    QVERIFY(m_dialogs.shown.isEmpty());
}

void DesignerWindowMouseTest::otherButtonsStartNoDrag() {
    auto window = openDesigner();
    QWidget* vp = window->boxes[2]->viewport();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mousePress(vp, button, {}, pixels(15, 200));
        QCOMPARE(window->dragMode(), DesignerWindow::DragMode::None);
        QTest::mouseMove(vp, pixels(600, 300));
        QTest::mouseRelease(vp, button, {}, pixels(600, 300));
        QCOMPARE(inWindow(window->boxes[2]), pixelRect(2040, 1320, 1095, 405));
    }
    // A left drag is not ended by another button's release.
    QTest::mousePress(vp, Qt::LeftButton, {}, pixels(15, 200));
    QTest::mousePress(vp, Qt::RightButton, {}, pixels(15, 200));
    QTest::mouseRelease(vp, Qt::RightButton, {}, pixels(15, 200));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::Move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, pixels(15, 200));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::None);
}

void DesignerWindowMouseTest::lostReleaseEndsTheDrag() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[0];
    QTest::mousePress(box->viewport(), Qt::LeftButton, {}, pixels(15, 200));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::Move);
    // The release never came; the next move has no button down.
    hover(box->viewport(), pixels(615, 500));
    QCOMPARE(window->dragMode(), DesignerWindow::DragMode::None);
    hover(box->viewport(), pixels(900, 300));
    QCOMPARE(inWindow(box), pixelRect(2040, 120, 1095, 405));
    QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, pixels(15, 200));
}

void DesignerWindowMouseTest::hoverSetsPointerAndReadout() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[2];
    QWidget* vp = box->viewport();
    hover(vp, pixels(15, 200));
    QCOMPARE(vp->cursor().shape(), Qt::SizeAllCursor);
    hover(vp, pixels(1080, 200));
    QCOMPARE(vp->cursor().shape(), Qt::SizeHorCursor);
    hover(vp, pixels(500, 15));
    QCOMPARE(vp->cursor().shape(), Qt::SizeVerCursor);
    hover(vp, pixels(500, 390));
    QCOMPARE(vp->cursor().shape(), Qt::SizeVerCursor);
    QCOMPARE(box->toolTip(), QStringLiteral("3")); // no visit to the inside yet
    hover(vp, pixels(500, 200));
    QCOMPARE(vp->cursor().shape(), Qt::IBeamCursor);
    QCOMPARE(box->toolTip(), QStringLiteral("NO:3,楷体_GB2312,14.25磅,居中"));

    // The read-out follows later changes of the box.
    window->panel()->rangeEdit->setText(QStringLiteral("3"));
    QTest::mouseClick(window->panel()->settingOptions[4], Qt::LeftButton);
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    hover(vp, pixels(500, 200));
    QCOMPARE(box->toolTip(), QStringLiteral("NO:3,楷体_GB2312,14.25磅,右对齐"));
    QTest::mouseClick(window->panel()->settingOptions[2], Qt::LeftButton);
    QTest::mouseClick(window->panel()->settingButton, Qt::LeftButton);
    hover(vp, pixels(500, 200));
    QCOMPARE(box->toolTip(), QStringLiteral("NO:3,楷体_GB2312,14.25磅,左对齐"));

    // With a button down and no drag, nothing changes: inside the selected box the press acts
    // on its text.
    QTest::mouseClick(vp, Qt::LeftButton, {}, pixels(500, 200));
    QCOMPARE(window->surface()->selectedBox(), 2);
    QTest::mousePress(vp, Qt::LeftButton, {}, pixels(500, 200));
    QTest::mouseMove(vp, pixels(15, 200));
    QCOMPARE(vp->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, pixels(15, 200));
}

void DesignerWindowMouseTest::boxFontsFallBackToInstalledFonts() {
    if (!QFontDatabase::families().contains(QStringLiteral("AR PL UKai CN")))
        QSKIP("AR PL UKai CN is not installed");
    auto window = openDesigner();
    const QFontInfo info(window->boxes[0]->font());
    QCOMPARE(info.family(), QStringLiteral("AR PL UKai CN"));
    // 14.25 points at 96 dots per inch, the scale of the box geometry.
    QCOMPARE(qRound(info.pixelSize() * 4.0), qRound(14.25 * 96 / 72 * 4));
}

QTEST_MAIN(DesignerWindowMouseTest)
#include "tst_designer_window_mouse.moc"
