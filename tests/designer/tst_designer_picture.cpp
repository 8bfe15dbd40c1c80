// The designer's picture as a clerk meets it: a picture opened from another folder stays with
// the design, and the boxes over it let the form's lines show through.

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

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A picture with the page's proportions (235 x 164 mm at 100 dpi), white with one black rule.
QImage formPicture(QColor ink = Qt::black) {
    // The rule fills rows 14 to 19. boxesLetTheFormShowThrough takes row 17 as its middle when
    // converting to twips.
    QImage image(925, 646, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 14, image.width(), 6), ink);
    return image;
}

// An unreadable or missing file gives an empty hash, so it compares equal only to another missing
// file.
QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class DesignerPictureTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void pictureFromElsewhereIsCopiedOnSave_data();
    void pictureFromElsewhereIsCopiedOnSave();
    void pictureBesideTheSettingsStaysAsItIs();
    void boxesLetTheFormShowThrough();

private:
    std::unique_ptr<DesignerWindow> openDesigner();
    void openPicture(DesignerWindow& window, const QString& path);
    AppContext context() { return {m_dialogs, m_office, nullptr, m_regex, m_appFolder->path()}; }
    QString appFile(const QString& name) const { return m_appFolder->filePath(name); }

    ScriptedDialogs m_dialogs;
    UnusedOffice m_office;
    SharedRegex m_regex;
    std::unique_ptr<QTemporaryDir> m_appFolder;
    std::unique_ptr<QTemporaryDir> m_store;
    std::unique_ptr<QTemporaryDir> m_elsewhere;
};

// Each test starts with fresh scripted dialogs and three new temporary folders: the app folder
// holding the settings, a store for QSettings, and an outside folder for the clerk's pictures.
// QSettings' native user-scope path is pointed at the store.
void DesignerPictureTest::init() {
    m_dialogs = ScriptedDialogs();
    m_appFolder = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<QTemporaryDir>();
    m_elsewhere = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store->path());
}

// The test waits until the window is exposed so that clicks and grabs act on a shown window; if it
// is not shown, the test only warns.
std::unique_ptr<DesignerWindow> DesignerPictureTest::openDesigner() {
    auto window = std::make_unique<DesignerWindow>(context());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the designer window was not shown");
    return window;
}

// The path is queued as the next file-dialog answer before the click, so the scripted dialog
// returns it to Open Picture.
void DesignerPictureTest::openPicture(DesignerWindow& window, const QString& path) {
    m_dialogs.fileAnswers.enqueue(path);
    QTest::mouseClick(window.panel()->openPictureButton, Qt::LeftButton);
}

// Each row says whether the app folder already holds a file of the picture's name, whether that
// file has identical bytes, and the name the saved design should then use.
void DesignerPictureTest::pictureFromElsewhereIsCopiedOnSave_data() {
    QTest::addColumn<bool>("sameNameBeside"); // a file of that name lies beside the settings
    QTest::addColumn<bool>("sameBytes");      // ... and it is the same picture
    QTest::addColumn<QString>("expectedName");

    QTest::newRow("name free") << false << false << QStringLiteral("背景.jpg");
    QTest::newRow("a different file has the name")
        << true << false << QStringLiteral("背景(2).jpg");
    QTest::newRow("the same picture is there already")
        << true << true << QStringLiteral("背景.jpg");
}

// Saving copies an outside picture into the app folder. A free name is kept; a different file with
// that name makes the copy take "(2)"; identical bytes reuse the file already there. The second
// line of options.txt must record that name followed by the fields shown.
void DesignerPictureTest::pictureFromElsewhereIsCopiedOnSave() {
    QFETCH(bool, sameNameBeside);
    QFETCH(bool, sameBytes);
    QFETCH(QString, expectedName);

    const QString source = m_elsewhere->filePath(QStringLiteral("背景.jpg"));
    QVERIFY(formPicture().save(source, "JPEG"));
    const QString beside = appFile(QStringLiteral("背景.jpg"));
    if (sameNameBeside) {
        if (sameBytes)
            QVERIFY(QFile::copy(source, beside));
        else
            QVERIFY(formPicture(Qt::darkRed).save(beside, "JPEG"));
    }
    // The hash is taken before saving, so any overwrite of the existing file would change it.
    const QByteArray besideBefore = fileHash(beside);

    auto window = openDesigner();
    openPicture(*window, source);
    QCOMPARE(window->pictureName(), QStringLiteral("背景.jpg"));
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QCOMPARE(window->pictureName(), expectedName);
    QCOMPARE(readSettingsFile(appFile(QStringLiteral("options.txt")))
                 .split(QStringLiteral("\r\n"))
                 .at(1),
             expectedName + QStringLiteral("|235|164|18|0|0,0"));
    QCOMPARE(fileHash(appFile(expectedName)), fileHash(source));
    // The clerk's files are as they were.
    QVERIFY(QFileInfo::exists(source));
    if (sameNameBeside)
        QCOMPARE(fileHash(beside), besideBefore);

    // A second save makes no second copy.
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    // A second save must keep the name and add no file. The folder then holds one picture, or two
    // when a different file already had the name.
    QCOMPARE(window->pictureName(), expectedName);
    QCOMPARE(QDir(m_appFolder->path()).entryList({QStringLiteral("背景*")}, QDir::Files).size(),
             sameNameBeside && !sameBytes ? 2 : 1);

    // The next opening finds the picture.
    window.reset();
    // Recorded dialogs are cleared before reopening, so any message raised while loading the saved
    // settings fails the next check.
    m_dialogs.shown.clear();
    auto reopened = openDesigner();
    QVERIFY2(m_dialogs.messages().isEmpty(), qPrintable(m_dialogs.messages().join(u'\n')));
    QCOMPARE(reopened->pictureName(), expectedName);
    QVERIFY(!reopened->picture().isNull());
}

// A picture already in the app folder is used where it is. Saving keeps its name, and the folder
// holds only it and options.txt.
void DesignerPictureTest::pictureBesideTheSettingsStaysAsItIs() {
    const QString beside = appFile(QStringLiteral("scan.bmp"));
    QVERIFY(formPicture().save(beside, "BMP"));
    auto window = openDesigner();
    openPicture(*window, beside);
    QTest::mouseClick(window->panel()->saveButton, Qt::LeftButton);
    QCOMPARE(window->pictureName(), QStringLiteral("scan.bmp"));
    QCOMPARE(QDir(m_appFolder->path()).entryList(QDir::Files),
             (QStringList{QStringLiteral("options.txt"), QStringLiteral("scan.bmp")}));
}

void DesignerPictureTest::boxesLetTheFormShowThrough() {
    const QString path = m_elsewhere->filePath(QStringLiteral("form.png"));
    QVERIFY(formPicture().save(path, "PNG"));
    auto window = openDesigner();
    openPicture(*window, path);
    // Box 1 lies over the rule; without text, so only its outline is drawn.
    FieldBox box = window->document().design().boxes[0];
    // The text is cleared so only the box outline is drawn. The rule's middle must lie more than
    // 60 twips inside the box's top and bottom, clear of that outline.
    box.text.clear();
    window->document().setBox(0, box, QStringLiteral("输入文字"));
    // Row 17 of 646 is scaled to the picture's height in twips and offset by the picture origin's
    // y.
    const double ruleTwips =
        PictureOrigin.y() + 17.0 / 646 * window->pictureHeightTwips(); // the rule's middle
    QVERIFY(ruleTwips > box.top + 60 && ruleTwips < box.top + box.height - 60);

    DesignSurface* surface = window->surface();
    const QImage shown = surface->grab().toImage();
    const QPoint onRule =
        surface->twipsToScreen(QPointF(box.left + box.width / 2, ruleTwips)).toPoint();
    const QPoint besideRule =
        surface->twipsToScreen(QPointF(box.left + box.width / 2, ruleTwips + 120)).toPoint();
    // Screen points are scaled by the device pixel ratio to index the grabbed image. Under the box
    // the rule must show dark (gray below 60), and 120 twips lower the page must show white (above
    // 200).
    const double dpr = shown.devicePixelRatio();
    QVERIFY2(qGray(shown.pixel(onRule * dpr)) < 60,
             qPrintable(QString::number(qGray(shown.pixel(onRule * dpr)))));
    QVERIFY(qGray(shown.pixel(besideRule * dpr)) > 200);
}

QTEST_MAIN(DesignerPictureTest)
#include "tst_designer_picture.moc"
