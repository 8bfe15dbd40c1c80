// A scanned form in the designer, as a clerk meets it: the scan becomes the page, the blanks on
// it are found, and the boxes go onto them.

#include "FormScans.h"
#include "SettingsFixtures.h"
#include "UnusedOffice.h"
#include "base/AppContext.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "design/DesignUnits.h"
#include "designer/BoxEdit.h"
#include "designer/DesignSurface.h"
#include "designer/DesignerPanel.h"
#include "designer/DesignerWindow.h"
#include "designer/ScanGuides.h"
#include "designer/ScanTools.h"
#include "scan/BlankPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {

constexpr double TwipsPerMm = TwipsPerMillimetre;

QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The first rule drawn on the form that is at least `minimumMm` long.
scan::Blank longRule(const formscans::DrawnForm& form, double minimumMm, int skip = 0) {
    for (const scan::Blank& blank : form.blanks)
        if (blank.kind == scan::Blank::Kind::Rule && blank.mm.width() >= minimumMm && skip-- == 0)
            return blank;
    return {};
}

// A box's bottom edge on the page, in millimetres.
double bottomMm(const FieldBox& box) {
    return (box.top + box.height - PictureOrigin.y()) / TwipsPerMm;
}

// Places box `slot` through the design at a place in page millimetres.
void placeBox(DesignerWindow& window, int slot, QRectF mm) {
    FieldBox box = window.document().design().boxes[slot];
    const QRectF twips = pageMmToTwips(mm);
    box.left = float(twips.left());
    box.top = float(twips.top());
    box.width = float(twips.width());
    box.height = float(twips.height());
    window.document().setBox(slot, box, QStringLiteral("移动文本框"));
}

// A mouse event on a box's viewport at a point of the surface given in twips.
void mouseOnBox(DesignerWindow& window, int slot, QEvent::Type type, QPointF twips,
                Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* vp = window.boxes[slot]->viewport();
    const QPointF at = vp->mapFrom(window.surface(), window.surface()->twipsToScreen(twips));
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, vp->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(vp, &event);
}

// Drags box `slot` by its left band (a move) by `travelMm`, with the modifiers held.
void moveBox(DesignerWindow& window, int slot, QPointF travelMm,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const FieldBox& box = window.document().design().boxes[slot];
    const double onePixel = window.surface()->zoom().twipsPerPixel();
    const QPointF press(box.left + 2 * onePixel, box.top + box.height / 2);
    mouseOnBox(window, slot, QEvent::MouseButtonPress, press, Qt::LeftButton);
    mouseOnBox(window, slot, QEvent::MouseMove, press + travelMm * TwipsPerMm, Qt::LeftButton,
               modifiers);
    mouseOnBox(window, slot, QEvent::MouseButtonRelease, press + travelMm * TwipsPerMm,
               Qt::NoButton, modifiers);
}

} // namespace

class DesignerBlanksTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void openingAPicture_data();
    void openingAPicture();
    void tiltedScanBecomesThePageAndBoxesSnap();
    void placeOnBlanksIsOneStepAndThePictureStays();

private:
    std::unique_ptr<DesignerWindow> openDesigner();
    // Opens the tilted scan and accepts 拉正裁剪.
    void openTiltedScan(DesignerWindow& window);
    AppContext context() { return {m_dialogs, m_office, nullptr, m_regex, m_appFolder->path()}; }
    QString appFile(const QString& name) const { return m_appFolder->filePath(name); }

    ScriptedDialogs m_dialogs;
    UnusedOffice m_office;
    SharedRegex m_regex;
    std::unique_ptr<QTemporaryDir> m_appFolder;
    std::unique_ptr<QTemporaryDir> m_store;
    QTemporaryDir m_pictures;
    formscans::DrawnForm m_form;
    QString m_tiltedScan;  // the certificate turned 2° on a grey bed, as a JPEG
    QString m_pagePicture; // the certificate itself, nothing around it
    QString m_widePicture; // a picture of nothing with other proportions
};

void DesignerBlanksTest::initTestCase() {
    m_form = formscans::certificate(150);
    formscans::Shot shot;
    shot.dotsPerInch = 150;
    shot.degrees = 2;
    shot.bedMm = QSizeF(260, 195);
    shot.paperAtMm = QPointF(8, 12);
    shot.jpegQuality = 85;
    m_tiltedScan = m_pictures.filePath(QStringLiteral("scan.jpg"));
    QVERIFY(formscans::take(m_form.page, m_form.pageMm, shot).image.save(m_tiltedScan, "JPEG", 90));
    m_pagePicture = m_pictures.filePath(QStringLiteral("page.jpg"));
    QVERIFY(m_form.page.save(m_pagePicture, "JPEG", 90));
    m_widePicture = m_pictures.filePath(QStringLiteral("wide.png"));
    QImage wide(900, 300, QImage::Format_RGB32);
    wide.fill(Qt::white);
    QVERIFY(wide.save(m_widePicture, "PNG"));
}

void DesignerBlanksTest::init() {
    m_dialogs = ScriptedDialogs();
    m_appFolder = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store->path());
}

std::unique_ptr<DesignerWindow> DesignerBlanksTest::openDesigner() {
    auto window = std::make_unique<DesignerWindow>(context());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the designer window was not shown");
    return window;
}

void DesignerBlanksTest::openTiltedScan(DesignerWindow& window) {
    m_dialogs.fileAnswers.enqueue(m_tiltedScan);
    m_dialogs.choiceAnswers.enqueue(0);
    QTest::mouseClick(window.panel()->openPictureButton, Qt::LeftButton);
}

void DesignerBlanksTest::openingAPicture_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("answer"); // to the question, when one is asked
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("pictureName");

    QTest::newRow("a page picture is used as it is")
        << QStringLiteral("page.jpg") << -1 << QString() << QString() << QStringLiteral("page.jpg");
    QTest::newRow("a tilted scan kept as it is")
        << QStringLiteral("scan.jpg") << 1 << QStringLiteral("拉正并裁剪为 235×164 毫米的页面吗？")
        << QStringLiteral("长宽比相差") << QStringLiteral("scan.jpg");
    QTest::newRow("no page found")
        << QStringLiteral("wide.png") << -1 << QString()
        << QStringLiteral("没有在图片中找到纸张的边缘") << QStringLiteral("wide.png");
}

void DesignerBlanksTest::openingAPicture() {
    QFETCH(QString, picture);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(QString, message);
    QFETCH(QString, pictureName);

    auto window = openDesigner();
    m_dialogs.fileAnswers.enqueue(m_pictures.filePath(picture));
    if (answer >= 0)
        m_dialogs.choiceAnswers.enqueue(answer);
    QTest::mouseClick(window->panel()->openPictureButton, Qt::LeftButton);

    QStringList questions;
    for (const ScriptedDialogs::Shown& shown : m_dialogs.shown)
        if (shown.kind == ScriptedDialogs::Shown::Kind::Choice)
            questions << shown.text;
    QCOMPARE(questions.size(), question.isEmpty() ? 0 : 1);
    if (!question.isEmpty())
        QVERIFY2(questions.first().endsWith(question), qPrintable(questions.first()));
    const QStringList messages = m_dialogs.messages();
    QCOMPARE(messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QVERIFY2(messages.first().contains(message), qPrintable(messages.first()));
    QCOMPARE(window->pictureName(), pictureName);
    QVERIFY(!window->surface()->guides()->showsPageOutline());
    // Nothing is written beside the settings file unless the clerk straightens the scan.
    QVERIFY(QDir(m_appFolder->path()).entryList(QDir::Files).isEmpty());
}

void DesignerBlanksTest::tiltedScanBecomesThePageAndBoxesSnap() {
    const QByteArray scanBefore = fileHash(m_tiltedScan);
    auto window = openDesigner();
    const QString pictureBefore = window->pictureName();
    openTiltedScan(*window);

    QCOMPARE(m_dialogs.shown.size(), 2); // the file dialog and the question
    const QString question = m_dialogs.shown.at(1).text;
    QVERIFY2(question.startsWith(QStringLiteral("在图片中找到了纸张（倾斜 2.0°）")) ||
                 question.startsWith(QStringLiteral("在图片中找到了纸张（倾斜 1.9°）")) ||
                 question.startsWith(QStringLiteral("在图片中找到了纸张（倾斜 2.1°）")),
             qPrintable(question));
    QVERIFY(question.endsWith(QStringLiteral("拉正并裁剪为 235×164 毫米的页面吗？")));
    // The page picture lies beside the settings file under a name of its own; the scan is as
    // it was.
    QCOMPARE(window->pictureName(), QStringLiteral("scan-拉正.jpg"));
    QVERIFY(QFile::exists(appFile(QStringLiteral("scan-拉正.jpg"))));
    QCOMPARE(fileHash(m_tiltedScan), scanBefore);
    QVERIFY(!window->surface()->guides()->showsPageOutline());
    ScanTools* tools = window->scanTools();
    QVERIFY(!tools->blanks().empty());
    QVERIFY(tools->showBlanksCheck->isChecked());

    // A box brought within a millimetre and a half above a rule sits on its line.
    const scan::Blank rule = longRule(m_form, 40);
    QVERIFY(!rule.mm.isEmpty());
    placeBox(*window, 0, QRectF(rule.mm.left() + 5, rule.mm.top() - 3 - 7, 30, 7));
    moveBox(*window, 0, QPointF(0, 1.8));
    QVERIFY2(tools->readout->text().contains(QStringLiteral("已吸附")),
             qPrintable(tools->readout->text()));
    const FieldBox snapped = window->document().design().boxes[0];
    QVERIFY2(std::abs(bottomMm(snapped) - rule.mm.top()) < 0.5,
             qPrintable(QString::number(bottomMm(snapped) - rule.mm.top())));
    QCOMPARE(window->boxes[0]->topTwips(), snapped.top);

    // With Alt held the box goes where the pointer takes it.
    moveBox(*window, 0, QPointF(0, -0.6), Qt::AltModifier);
    QVERIFY(std::abs(bottomMm(window->document().design().boxes[0]) - (bottomMm(snapped) - 0.6)) <
            0.1);
    // And with snapping turned off.
    tools->snapCheck->click();
    moveBox(*window, 0, QPointF(0, 0.3));
    QVERIFY(std::abs(bottomMm(window->document().design().boxes[0]) - (bottomMm(snapped) - 0.3)) <
            0.1);

    // Undo takes the page picture back, in one step.
    QUndoStack* undo = window->undoStack();
    while (undo->canUndo() && undo->undoText() != QStringLiteral("拉正裁剪"))
        undo->undo();
    undo->undo();
    QCOMPARE(window->pictureName(), pictureBefore);
    QVERIFY(tools->blanks().empty());
}

void DesignerBlanksTest::placeOnBlanksIsOneStepAndThePictureStays() {
    auto window = openDesigner();
    openTiltedScan(*window);
    ScanTools* tools = window->scanTools();

    // Two boxes near two rules, a third far from any blank.
    const scan::Blank first = longRule(m_form, 40);
    const scan::Blank second = longRule(m_form, 40, 1);
    QVERIFY(!second.mm.isEmpty());
    placeBox(*window, 0, QRectF(first.mm.left() + 2, first.mm.top() - 8, 25, 7));
    placeBox(*window, 1, QRectF(second.mm.left() - 1, second.mm.top() - 7.5, 30, 7));
    const TemplateDesign before = window->document().design();
    window->surface()->selectBox(-1);
    const int steps = window->undoStack()->count();
    QTest::mouseClick(tools->placeButton, Qt::LeftButton);
    QCOMPARE(window->undoStack()->count(), steps + 1);

    const TemplateDesign& placed = window->document().design();
    for (const auto& [slot, rule] : {std::pair{0, first}, std::pair{1, second}}) {
        const FieldBox& box = placed.boxes[size_t(slot)];
        QVERIFY2(std::abs(bottomMm(box) - rule.mm.top()) < 0.5, qPrintable(QString::number(slot)));
        QVERIFY(std::abs((box.left - PictureOrigin.x()) / TwipsPerMm - rule.mm.left()) < 1);
        QVERIFY(std::abs(box.width / TwipsPerMm - rule.mm.width()) < 2);
        QCOMPARE(box.height, before.boxes[size_t(slot)].height);
    }

    window->undoStack()->undo();
    QCOMPARE(window->document().design(), before);
    window->undoStack()->redo();

    // Saved and opened again: the picture is found, and its blanks with it.
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QVERIFY(readSettingsFile(appFile(QStringLiteral("options.txt")))
                .split(QStringLiteral("\r\n"))
                .at(1)
                .startsWith(QStringLiteral("scan-拉正.jpg|235|164|")));
    window.reset();
    m_dialogs.shown.clear();
    auto reopened = openDesigner();
    QVERIFY2(m_dialogs.messages().isEmpty(), qPrintable(m_dialogs.messages().join(u'\n')));
    QCOMPARE(reopened->pictureName(), QStringLiteral("scan-拉正.jpg"));
    QVERIFY(!reopened->picture().isNull());
    QVERIFY(reopened->scanTools()->showBlanksCheck->isChecked());
}

QTEST_MAIN(DesignerBlanksTest)
#include "tst_designer_blanks.moc"
