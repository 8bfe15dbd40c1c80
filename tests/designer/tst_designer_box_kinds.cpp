// Box kinds in the designer: the kind list in the bar under the page sets what the selected box
// prints, as one undoable step kept by the settings file, each box shows its kind, and the record
// preview shows the real photo and the real code of the record, as the page prints them.

#include "CodeReader.h"
#include "SettingsFixtures.h"
#include "base/AppContext.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "design/SettingsFile.h"
#include "design/SettingsStore.h"
#include "designer/BoxEdit.h"
#include "designer/DesignPreview.h"
#include "designer/DesignSurface.h"
#include "designer/DesignView.h"
#include "designer/DesignerWindow.h"
#include "designer/PreviewOverlay.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace {

const QColor PhotoColour(20, 160, 60);
const QColor ChosenPhotoColour(160, 40, 150);

// A photo of one colour, `size` pixels, written as a clerk's camera folder would hold it.
bool savePhoto(const QString& path, QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path);
}

bool near(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) < 24 &&
           std::abs(qGreen(pixel) - colour.green()) < 24 &&
           std::abs(qBlue(pixel) - colour.blue()) < 24;
}

// The rectangle of the pixels of `colour` inside `region`; empty when there are none.
QRect inkOf(const QImage& image, const QRect& region, const QColor& colour) {
    QRect found;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (near(image.pixel(x, y), colour))
                found = found.united(QRect(x, y, 1, 1));
    return found;
}

// Picks an entry of a list as a clerk does: opens it, goes to the entry with the arrow keys and
// presses Enter.
void choose(QComboBox* combo, const QString& entry) {
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* list = combo->view();
    QTRY_VERIFY(list->isVisible());
    QTest::keyClick(list, Qt::Key_Home);
    for (int row = 0; row < combo->findText(entry); ++row)
        QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
}

} // namespace

class DesignerBoxKindsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void kindIsSetThroughTheBar_data();
    void kindIsSetThroughTheBar();
    void previewShowsPhotosAndCodes();

private:
    std::unique_ptr<DesignerWindow> openDesigner();
    void writeWorkbook(const office::CellBlock& rows);
    AppContext context() { return {m_dialogs, *m_host, nullptr, m_regex, m_appFolder->path()}; }
    QString appFile(const QString& name) const { return m_appFolder->filePath(name); }

    std::unique_ptr<office::OfficeHost> m_host;
    std::unique_ptr<office::SpreadsheetApp> m_spreadsheet;
    ScriptedDialogs m_dialogs;
    SharedRegex m_regex;
    std::unique_ptr<QTemporaryDir> m_appFolder;
    std::unique_ptr<QTemporaryDir> m_store;
};

void DesignerBoxKindsTest::initTestCase() {
    m_host = office::createLibreOfficeHost();
    m_spreadsheet = m_host->CreateSpreadsheetApp();
}

void DesignerBoxKindsTest::init() {
    m_dialogs = ScriptedDialogs();
    m_appFolder = std::make_unique<QTemporaryDir>();
    m_store = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store->path());
}

void DesignerBoxKindsTest::cleanupTestCase() {
    m_spreadsheet.reset();
    m_host.reset();
}

std::unique_ptr<DesignerWindow> DesignerBoxKindsTest::openDesigner() {
    auto window = std::make_unique<DesignerWindow>(context());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the designer window was not shown");
    return window;
}

void DesignerBoxKindsTest::writeWorkbook(const office::CellBlock& rows) {
    auto workbook = m_spreadsheet->WorkbooksAdd();
    auto sheet = workbook->AddWorksheet(QStringLiteral("打印"));
    sheet->SetValues(1, 1, rows);
    workbook->SaveAs(appFile(QStringLiteral("套打数据.xls")));
    workbook->Close(false);
}

void DesignerBoxKindsTest::kindIsSetThroughTheBar_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("photo") << QStringLiteral("照片");
    QTest::newRow("qr code") << QStringLiteral("二维码");
    QTest::newRow("barcode") << QStringLiteral("条形码");
}

void DesignerBoxKindsTest::kindIsSetThroughTheBar() {
    QFETCH(QString, kind);
    QVERIFY(writeSettingsFile(appFile(QStringLiteral("options.txt")),
                              {SettingsFile::Marker, QStringLiteral("NULL|235|164|2|0|0,0"),
                               settingsBoxLine(2400, 300, QStringLiteral("《学号》")),
                               settingsBoxLine(2400, 1500, QStringLiteral("《姓名》"))}));
    auto window = openDesigner();
    QComboBox* kinds = window->boxKindCombo;
    // It stands in the bar under the page, and acts on a selected box only.
    QVERIFY(window->view()->isAncestorOf(kinds));
    QVERIFY(!kinds->isEnabled());

    QTest::mouseClick(window->boxes[0]->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(window->surface()->selectedBox(), 0);
    QVERIFY(kinds->isEnabled());
    QCOMPARE(kinds->currentText(), QStringLiteral("文本"));
    QCOMPARE(window->boxes[0]->kind(), BoxKind::Text);

    choose(kinds, kind);
    const BoxKind chosen = *boxKindOfName(kind);
    QCOMPARE(window->document().design().boxes[0].kind, chosen);
    QCOMPARE(window->document().design().boxes[1].kind, BoxKind::Text);
    QCOMPARE(window->boxes[0]->kind(), chosen);
    // The box's text stays: it names the photo or holds the code's content.
    QCOMPARE(window->boxes[0]->text(), QStringLiteral("《学号》"));
    QCOMPARE(window->undoStack()->count(), 1);
    QVERIFY(window->hasUnsavedChanges());

    // The list follows the selection.
    QTest::mouseClick(window->boxes[1]->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(kinds->currentText(), QStringLiteral("文本"));
    QTest::mouseClick(window->boxes[0]->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
    QCOMPARE(kinds->currentText(), kind);

    // One step back and forth, the box and the list showing it.
    window->undoStack()->undo();
    QCOMPARE(window->document().design().boxes[0].kind, BoxKind::Text);
    QCOMPARE(window->boxes[0]->kind(), BoxKind::Text);
    QCOMPARE(kinds->currentText(), QStringLiteral("文本"));
    QVERIFY(!window->hasUnsavedChanges());
    window->undoStack()->redo();
    QCOMPARE(window->boxes[0]->kind(), chosen);
    QCOMPARE(kinds->currentText(), kind);

    // Saved as the box line's ninth field, and read back by a designer opened afresh.
    QVERIFY(window->userSave(appFile(QStringLiteral("options.txt"))));
    const QStringList lines =
        readSettingsFile(appFile(QStringLiteral("options.txt"))).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.value(2).split(QLatin1Char('|')).value(8), kind);
    QCOMPARE(lines.value(3).split(QLatin1Char('|')).size(), 8); // a text box as before
    window.reset();
    window = openDesigner();
    QCOMPARE(window->document().design().boxes[0].kind, chosen);
    QCOMPARE(window->boxes[0]->kind(), chosen);
    QCOMPARE(window->boxes[1]->kind(), BoxKind::Text);
    QVERIFY(m_dialogs.messages().isEmpty());
}

void DesignerBoxKindsTest::previewShowsPhotosAndCodes() {
    // A photo box named by the record's number, a QR code of it, and a barcode of it inside
    // words.
    QVERIFY(writeSettingsFile(
        appFile(QStringLiteral("options.txt")),
        {SettingsFile::Marker, QStringLiteral("NULL|235|164|3|0|0,0"),
         QStringLiteral("2400|300|1500|1800|《学号》|楷体_GB2312|14.25|2|照片"),
         QStringLiteral("4200|300|1500|1500|《学号》|楷体_GB2312|14.25|2|二维码"),
         QStringLiteral("2400|2400|4200|900|NO《学号》|楷体_GB2312|14.25|2|条形码")}));
    writeWorkbook({{QStringLiteral("学号"), QStringLiteral("姓名")},
                   {QStringLiteral("20230101"), QStringLiteral("张三")},
                   {QStringLiteral("20230102"), QStringLiteral("李四")}});
    // Record 1's photo is a portrait beside the workbook; record 2 has none.
    QVERIFY(QDir(m_appFolder->path()).mkdir(QStringLiteral("照片")));
    QVERIFY(savePhoto(appFile(QStringLiteral("照片/20230101.png")), QSize(300, 400), PhotoColour));

    auto window = openDesigner();
    window->view()->setZoom(2.0);
    QTest::mouseClick(window->previewCheck, Qt::LeftButton);
    QVERIFY(m_dialogs.messages().isEmpty());
    PreviewOverlay* overlay = window->preview()->overlay();
    QVERIFY(overlay);
    const QRect photoBox = window->boxes[0]->geometry();
    const QRect qrBox = window->boxes[1]->geometry();
    const QRect barcodeBox = window->boxes[2]->geometry();

    QImage shown = overlay->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The photo fitted whole into the box, centred, its proportions kept (3 : 4 in a 5 : 6 box:
    // as high as the box allows, free space left and right alike).
    const QRect photo = inkOf(shown, photoBox, PhotoColour);
    QVERIFY(!photo.isEmpty());
    QVERIFY(photoBox.contains(photo));
    QVERIFY(photo.height() >= photoBox.height() - 6);
    QVERIFY(std::abs(photo.width() * 4 - photo.height() * 3) <= 12);
    QVERIFY(std::abs((photo.left() - photoBox.left()) - (photoBox.right() - photo.right())) <= 2);
    // The codes read back as the record's values.
    const auto readIn = [&shown](const QRect& box) {
        const QList<ReadCode> codes = readCodes(shown, box.adjusted(-4, -4, 4, 4));
        return codes.size() == 1 ? codes[0].format + QLatin1Char(':') + codes[0].text : QString();
    };
    QCOMPARE(readIn(qrBox), QStringLiteral("QRCode:20230101"));
    QCOMPARE(readIn(barcodeBox), QStringLiteral("Code128:NO20230101"));
    QVERIFY(overlay->toolTipAt(photoBox.center()).isEmpty());

    // Record 2: no photo, so its box prints empty and says why; the codes follow the record.
    window->previewRecordSpin->setValue(2);
    shown = overlay->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(inkOf(shown, photoBox, PhotoColour).isEmpty());
    QVERIFY(overlay->toolTipAt(photoBox.center())
                .contains(QStringLiteral("照片文件夹中没有 20230102 的照片")));
    QCOMPARE(readIn(qrBox), QStringLiteral("QRCode:20230102"));
    QCOMPARE(readIn(barcodeBox), QStringLiteral("Code128:NO20230102"));

    // The photo folder chosen for the merge is the one the preview looks in.
    QTemporaryDir chosen;
    QVERIFY(savePhoto(chosen.filePath(QStringLiteral("20230102.jpg")), QSize(500, 500),
                      ChosenPhotoColour));
    SettingsStore().setPhotoFolder(chosen.path());
    window->preview()->refresh();
    shown = overlay->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect square = inkOf(shown, photoBox, ChosenPhotoColour);
    QVERIFY(!square.isEmpty());
    QVERIFY(std::abs(square.width() - square.height()) <= 2);
    QVERIFY(std::abs((square.top() - photoBox.top()) - (photoBox.bottom() - square.bottom())) <= 2);

    // Turned back into text, the box shows its value again and no picture.
    window->previewCheck->click();
    QTest::mouseClick(window->boxes[0]->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
    choose(window->boxKindCombo, QStringLiteral("文本"));
    window->previewCheck->click();
    overlay = window->preview()->overlay();
    QVERIFY(overlay);
    QCOMPARE(overlay->items()[0].value.kind, BoxKind::Text);
    QCOMPARE(overlay->items()[0].value.text, QStringLiteral("20230101"));
    shown = overlay->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(inkOf(shown, photoBox, PhotoColour).isEmpty());
}

QTEST_MAIN(DesignerBoxKindsTest)
#include "tst_designer_box_kinds.moc"
