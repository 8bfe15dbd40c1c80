#pragma once

// What the designer window's tests share: a program folder, a settings store and a folder
// elsewhere for each test, the window opened on them, and the gestures that drive it.

#include "SettingsFixtures.h"
#include "UnusedOffice.h"
#include "base/AppContext.h"
#include "base/OfficeUnits.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "design/DesignSnapshot.h"
#include "design/SettingsFile.h"
#include "design/SettingsStore.h"
#include "design/SurfaceZoom.h"
#include "designer/BoxEdit.h"
#include "designer/DesignSurface.h"
#include "designer/DesignView.h"
#include "designer/DesignerPanel.h"
#include "designer/DesignerWindow.h"
#include "office/OfficeHost.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <QWheelEvent>

#include <memory>

inline QPoint pixels(int xTwips, int yTwips) {
    return {xTwips / TwipsPerPixel, yTwips / TwipsPerPixel};
}

inline QRect pixelRect(int left, int top, int width, int height) {
    return {left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
            height / TwipsPerPixel};
}

// Where a widget of the design surface is in the window's client area.
inline QRect inWindow(const QWidget* widget) {
    return {widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()};
}

inline void savePicture(const QString& path, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(path));
}

// The size of a widget in device pixels: what a picture must have to show sharp in it.
inline QSize devicePixels(const QWidget* widget) {
    return (QSizeF(widget->size()) * widget->devicePixelRatioF()).toSize();
}

inline void turnWheel(QWidget* widget, QPoint position, int angle,
                      Qt::KeyboardModifiers modifiers) {
    QWheelEvent wheel(QPointF(position), widget->mapToGlobal(QPointF(position)), QPoint(),
                      QPoint(0, angle), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// A left-button drag on a box from a box-relative press, by a travel in twips (at 100 %).
inline void dragBox(DesignerWindow& window, BoxEdit* box, QPoint pressTwips, QPoint travelTwips) {
    QWidget* vp = box->viewport();
    const QPoint pressAt = pixels(pressTwips.x(), pressTwips.y());
    const QPoint pointer = vp->mapTo(&window, pressAt);
    QTest::mousePress(vp, Qt::LeftButton, {}, pressAt);
    const QPoint to = pointer + pixels(travelTwips.x(), travelTwips.y());
    QTest::mouseMove(vp, vp->mapFrom(&window, to));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, vp->mapFrom(&window, to));
}

// Places box `slot` through the design, as one change.
inline void placeBox(DesignerWindow& window, int slot, float left, float top, float width,
                     float height) {
    FieldBox box = window.document().design().boxes[slot];
    box.left = left;
    box.top = top;
    box.width = width;
    box.height = height;
    window.document().setBox(slot, box, QStringLiteral("调整文本框大小"));
}

// A mouse move with no button down, as the pointer passing over a box.
inline void hover(QWidget* widget, QPoint position) {
    QMouseEvent move(QEvent::MouseMove, QPointF(position), widget->mapToGlobal(QPointF(position)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

class DesignerWindowFixture {
protected:
    // Each test starts with a fresh program folder and settings store, and no scripted answers.
    void setUp();
    void tearDown();

    std::unique_ptr<DesignerWindow> openDesigner();
    void leaveField(DesignerWindow& window, QLineEdit* field, const QString& text);
    AppContext context() { return {m_dialogs, m_office, nullptr, m_regex, m_appFolder->path()}; }
    QString appFile(const QString& name) const { return m_appFolder->filePath(name); }

    ScriptedDialogs m_dialogs;
    UnusedOffice m_office;
    SharedRegex m_regex;
    std::unique_ptr<QTemporaryDir> m_appFolder;
    std::unique_ptr<QTemporaryDir> m_store;
    std::unique_ptr<QTemporaryDir> m_elsewhere;
};
