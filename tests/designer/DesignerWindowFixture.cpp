/*
 * Gives each designer window test fresh temporary folders and no scripted answers, and points
 * user-scope native settings at the store folder. openDesigner builds the window on those folders
 * and waits for it to become active. leaveField types a value, then moves focus away so the
 * field's leave handling runs.
 */
#include "DesignerWindowFixture.h"

void DesignerWindowFixture::setUp() {
    m_dialogs = ScriptedDialogs();
    m_appFolder = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<QTemporaryDir>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store->path());
}

void DesignerWindowFixture::tearDown() {
    // A failed check may leave the test library's record of buttons held down.
    QWidget any;
    // Releasing every button on a throwaway widget clears the held-button state before the next
    // test.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        QTest::mouseRelease(&any, button);
}

std::unique_ptr<DesignerWindow> DesignerWindowFixture::openDesigner() {
    auto window = std::make_unique<DesignerWindow>(context());
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the designer window did not become active");
    return window;
}

void DesignerWindowFixture::leaveField(DesignerWindow& window, QLineEdit* field,
                                       const QString& text) {
    field->setFocus(Qt::TabFocusReason);
    QVERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, text);
    QCOMPARE(field->text(), text);
    // Focus moves to the range field to trigger leaving.
    window.panel()->rangeEdit->setFocus(Qt::TabFocusReason);
    QVERIFY(!field->hasFocus());
}
