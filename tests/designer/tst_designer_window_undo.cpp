// The designer window driven as a user drives it: undo, the keyboard and the unsaved-changes
// question.

#include "DesignerWindowFixture.h"

class DesignerWindowUndoTest : public QObject, public DesignerWindowFixture {
    Q_OBJECT

private slots:
    // As in the panel test, setUp and tearDown bracket every row.
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void undoRedoRestoresTheDesign_data();
    void undoRedoRestoresTheDesign();
    void keyboardOnTheSelectedBox();
    void unsavedChangesQuestion_data();
    void unsavedChangesQuestion();
    void listsShowWholeEntries();
};

namespace {
// Each value is one kind of user action. Rows carry it as an int, and undoRedoRestoresTheDesign
// casts it back.
enum class Gesture { Move, Resize, Type, BatchEdit, PageWidth, BoxCount, Vertical, Import, Arrows };

// The design as a save would write it, and every slot as the window holds it.
struct DesignBytes {
    // Alongside the saved bytes, a capture keeps the design value, the window and picture widths
    // in twips, and the picture's pixel size. Undo is therefore checked against the window as well
    // as the file.
    QByteArray file;
    TemplateDesign design;
    int windowWidth = 0;
    int pictureWidth = 0;
    QSize picture;
};

// The window's current design is snapshotted, then written to path. The file is read back into
// bytes.file only when write returns false, and the widths and picture size are taken from the
// window. Every capture in the test reuses the same scratch path.
DesignBytes designBytes(const DesignerWindow& window, const QString& path) {
    DesignSnapshot snapshot;
    const TemplateDesign design = window.document().design();
    snapshot.take(design);
    DesignBytes bytes;
    if (!SettingsFile::write(path, snapshot)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes.file = file.readAll();
    }
    bytes.design = design;
    bytes.windowWidth = window.windowWidthTwips();
    bytes.pictureWidth = window.pictureWidthTwips();
    bytes.picture = window.picture().size();
    return bytes;
}

void compareBytes(const DesignBytes& actual, const DesignBytes& expected) {
    // The non-empty check stops two captures that read nothing from comparing equal.
    QVERIFY(!actual.file.isEmpty());
    QCOMPARE(actual.file, expected.file);
    QVERIFY(actual.design == expected.design);
    QCOMPARE(actual.windowWidth, expected.windowWidth);
    QCOMPARE(actual.pictureWidth, expected.pictureWidth);
    QCOMPARE(actual.picture, expected.picture);
}
} // namespace

// Every gesture must add exactly one command, including typing done in two separate runs and three
// arrow presses.
void DesignerWindowUndoTest::undoRedoRestoresTheDesign_data() {
    QTest::addColumn<int>("gesture");
    QTest::addColumn<int>("commands");
    QTest::newRow("move") << int(Gesture::Move) << 1;
    QTest::newRow("resize") << int(Gesture::Resize) << 1;
    QTest::newRow("typing is one command") << int(Gesture::Type) << 1;
    QTest::newRow("batch edit") << int(Gesture::BatchEdit) << 1;
    QTest::newRow("page width") << int(Gesture::PageWidth) << 1;
    QTest::newRow("box count") << int(Gesture::BoxCount) << 1;
    QTest::newRow("vertical") << int(Gesture::Vertical) << 1;
    QTest::newRow("import") << int(Gesture::Import) << 1;
    QTest::newRow("three arrow keys are one step") << int(Gesture::Arrows) << 1;
}

void DesignerWindowUndoTest::undoRedoRestoresTheDesign() {
    QFETCH(int, gesture);
    QFETCH(int, commands);

    // The imported file refers to form.jpg, saved at 300×200. Importing therefore changes the
    // picture, which compareBytes checks through its size.
    const QString imported = m_elsewhere->filePath("imported.txt");
    savePicture(m_elsewhere->filePath("form.jpg"), {300, 200});
    QVERIFY(writeSettingsFile(imported,
                              {SettingsFile::Marker, QStringLiteral("form.jpg|200|150|2|1|3,4"),
                               settingsBoxLine(2400, 300, QStringLiteral("甲")),
                               settingsBoxLine(2400, 900, QStringLiteral("乙"), 0)}));
    auto window = openDesigner();
    const QString scratch = m_elsewhere->filePath("scratch.txt");
    const DesignBytes before = designBytes(*window, scratch);
    QCOMPARE(window->undoStack()->count(), 0);

    switch (Gesture(gesture)) {
    case Gesture::Move:
        // The press at {15, 200} lands on the left band and moves the box. The resize press at
        // {1080, 200} lands near the right edge of the 1095-wide box.
        dragBox(*window, window->boxes[0], {15, 200}, {300, 150});
        break;
    case Gesture::Resize:
        dragBox(*window, window->boxes[0], {1080, 200}, {450, 0});
        break;
    case Gesture::Type:
        // The text goes into box 1 as two separate keyClicks runs, which must still make one
        // command.
        QTest::mouseClick(window->boxes[1]->viewport(), Qt::LeftButton, {}, pixels(500, 200));
        QTest::keyClicks(window->boxes[1], QStringLiteral("abc"));
        QTest::keyClicks(window->boxes[1], QStringLiteral("de"));
        break;
    case Gesture::BatchEdit:
        // With the range set to 1-3, one click adds marks to boxes 1 to 3 together as a single
        // command.
        window->panel()->rangeEdit->setText(QStringLiteral("1-3"));
        QTest::mouseClick(window->panel()->insertMarksButton, Qt::LeftButton);
        break;
    case Gesture::PageWidth:
        leaveField(*window, window->panel()->pageWidthEdit, QStringLiteral("120.5"));
        break;
    case Gesture::BoxCount:
        leaveField(*window, window->panel()->boxCountEdit, QStringLiteral("5"));
        break;
    case Gesture::Vertical:
        QTest::mouseClick(window->panel()->verticalCheck, Qt::LeftButton);
        break;
    case Gesture::Import:
        // This queues the answer for the file dialog that the import button opens.
        m_dialogs.fileAnswers.enqueue(imported);
        QTest::mouseClick(window->panel()->importButton, Qt::LeftButton);
        break;
    case Gesture::Arrows:
        QTest::mouseClick(window->boxes[2]->viewport(), Qt::LeftButton, {}, pixels(15, 200));
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Down})
            QTest::keyClick(window->boxes[2], key);
        break;
    }
    // No message means the gesture was not refused. The design check that follows makes sure the
    // gesture changed something, so the undo check is not vacuous.
    QVERIFY(m_dialogs.messages().isEmpty());
    const DesignBytes after = designBytes(*window, scratch);
    QVERIFY(after.design != before.design);
    QCOMPARE(window->undoStack()->count(), commands);

    // Undo everything and compare byte for byte with the state before the gesture, then redo
    // everything and compare with the state after it.
    while (window->undoStack()->canUndo())
        window->undoStack()->undo();
    compareBytes(designBytes(*window, scratch), before);
    while (window->undoStack()->canRedo())
        window->undoStack()->redo();
    compareBytes(designBytes(*window, scratch), after);
}

void DesignerWindowUndoTest::keyboardOnTheSelectedBox() {
    auto window = openDesigner();
    BoxEdit* box = window->boxes[0];
    // A press and release on the left band selects the box without moving it.
    dragBox(*window, box, {15, 200}, {0, 0});
    QCOMPARE(window->surface()->selectedBox(), 0);
    QCOMPARE(window->undoStack()->count(), 0);

    // A plain arrow moves the box 15 twips and Shift makes it 150: 2040 + 15 = 2055, then 2055 −
    // 150 = 1905. Vertically, 120 + 150 − 15 = 255.
    QTest::keyClick(box, Qt::Key_Right);
    QCOMPARE(box->leftTwips(), 2055.0f);
    QTest::keyClick(box, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(box->leftTwips(), 1905.0f);
    QTest::keyClick(box, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->topTwips(), 255.0f);
    QCOMPARE(inWindow(box), pixelRect(1905, 255, 1095, 405));
    QCOMPARE(box->text(), QStringLiteral("1"));
    // Delete clears the selected box's text as a command of its own, separate from the arrow run.
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->text(), QString());

    // Ctrl+Z undoes the design change, not the box's own typing; the run of arrow keys is one
    // step.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("1"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->leftTwips(), 2040.0f);
    QCOMPARE(box->topTwips(), 120.0f);
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(box->leftTwips(), 1905.0f);
    QCOMPARE(box->topTwips(), 255.0f);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->text(), QString());

    // Tab goes on to the next box and selects it; typing there starts typing in it.
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(window->boxes[1]->hasFocus());
    QCOMPARE(window->surface()->selectedBox(), 1);
    QTest::keyClicks(window->boxes[1], QStringLiteral("x"));
    QVERIFY(window->surface()->isTyping());
    QTest::keyClick(window->boxes[1], Qt::Key_Left);
    // Box 1 sits in the first column, so its left edge is 2040 and stays there. The arrow key
    // moved the text cursor, not the box.
    QCOMPARE(window->boxes[1]->leftTwips(), 2040.0f); // the arrow moved the text cursor
    QVERIFY(m_dialogs.shown.isEmpty());
}

void DesignerWindowUndoTest::unsavedChangesQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("written");
    // answer is the queued choice: 0 saves, 1 discards and 2 cancels. closed and written are the
    // expected results.
    QTest::newRow("保存") << 0 << true << true;
    QTest::newRow("不保存") << 1 << true << false;
    QTest::newRow("取消") << 2 << false << false;
}

void DesignerWindowUndoTest::unsavedChangesQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, written);

    // No change, or a change undone: no question.
    {
        auto window = openDesigner();
        QTest::mouseClick(window->panel()->closeButton, Qt::LeftButton);
        QVERIFY(!window->isVisible());
        window = openDesigner();
        window->boxes[0]->setText(QStringLiteral("改"));
        // setText counts as an undoable change, so undoing it leaves nothing to ask about.
        window->undoStack()->undo();
        QTest::mouseClick(window->panel()->closeButton, Qt::LeftButton);
        QVERIFY(!window->isVisible());
        // Saved: no question either.
        window = openDesigner();
        window->boxes[0]->setText(QStringLiteral("存"));
        // Saving writes options.txt, which is removed at the end of the block so that written
        // starts out false for the main part of the test.
        QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
        QTest::mouseClick(window->panel()->closeButton, Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QVERIFY(m_dialogs.shown.isEmpty());
        QVERIFY(QFile::remove(appFile("options.txt")));
    }

    auto window = openDesigner();
    // Box 0 moves 300 twips to the right, from 2040 to 2340, with its top still at 120. This is
    // what the saved line must show.
    dragBox(*window, window->boxes[0], {15, 200}, {300, 0});
    m_dialogs.choiceAnswers.enqueue(answer);
    QTest::mouseClick(window->panel()->closeButton, Qt::LeftButton);
    QCOMPARE(m_dialogs.shown.size(), 1);
    QCOMPARE(m_dialogs.shown.at(0).kind, ScriptedDialogs::Shown::Kind::Choice);
    QCOMPARE(m_dialogs.shown.at(0).text, QStringLiteral("是否保存对“options.txt”的修改？"));
    QCOMPARE(window->isVisible(), !closed);
    QCOMPARE(QFile::exists(appFile("options.txt")), written);
    if (written)
        QCOMPARE(readSettingsFile(appFile("options.txt")).split(QStringLiteral("\r\n")).at(2),
                 settingsBoxLine(2340, 120, QStringLiteral("1")));
}

void DesignerWindowUndoTest::listsShowWholeEntries() {
    auto window = openDesigner();
    // For both lists, entries must not be elided, and the list's minimum width must be wider than
    // the text of every entry.
    for (QComboBox* combo : {window->panel()->fontNameCombo, window->panel()->fontSizeCombo}) {
        QAbstractItemView* list = combo->view();
        QCOMPARE(list->textElideMode(), Qt::ElideNone);
        for (int i = 0; i < combo->count(); ++i)
            QVERIFY2(list->minimumWidth() >
                         QFontMetrics(list->font()).horizontalAdvance(combo->itemText(i)),
                     qPrintable(combo->itemText(i)));
    }
}

QTEST_MAIN(DesignerWindowUndoTest)
#include "tst_designer_window_undo.moc"
