/*
 * Tests the about form, whose controls carry generic object names and are reached as members. The
 * tests cover its fixed, centred window, each control's geometry, font and text, the stretched
 * picture and the red notice. They also check that texts are rewritten at every showing and fit
 * their labels, and that the help button hands the program folder's help file to the desktop's
 * file handler. init gives each test function and data row a fresh temporary folder, context and
 * form.
 */
#include "UnusedOffice.h"
#include "about/AboutForm.h"
#include "base/AboutTexts.h"
#include "base/AppContext.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "office/OfficeHost.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Truncating division at 15 twips per pixel: twips(6840, 3840, 975, 375) is QRect(456, 256, 65,
// 25).
QRect twips(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

} // namespace

// Stands in for the desktop's handler of local files, recording what it was asked to open.
class FileOpenRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // A slot because QDesktopServices::setUrlHandler calls the handler by method name; each call
    // appends its URL.
    void open(const QUrl& url) { opened.append(url); }
};

class AboutFormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowIsFixedCaptionedAndCentred();
    void controls_data();
    void controls();
    void pictureIsTheBrushImageStretchedOverTheLeftStrip();
    void noticeIsRed();
    void textsAreSetAtEveryOpening();
    void textsFitTheirLabels_data();
    void textsFitTheirLabels();
    void helpOpensTheProgramFoldersHelpFileAndLeavesTheBoxOpen();

private:
    AboutForm* makeForm();

    ScriptedDialogs m_dialogs;
    UnusedOffice m_office;
    SharedRegex m_regex;
    // A fresh temporary program folder for each test, so no help file exists in it.
    std::unique_ptr<QTemporaryDir> m_appFolder;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<AboutForm> m_form;
};

// Runs before every test function and every data row.
void AboutFormTest::init() {
    m_dialogs.shown.clear();
    m_appFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_appFolder->isValid());
    m_context = std::make_unique<AppContext>(
        AppContext{m_dialogs, m_office, nullptr, m_regex, m_appFolder->path()});
    m_form = std::make_unique<AboutForm>(*m_context);
}

void AboutFormTest::cleanup() {
    m_form.reset();
}

void AboutFormTest::windowIsFixedCaptionedAndCentred() {
    AboutForm& form = *m_form;
    QCOMPARE(form.objectName(), QStringLiteral("AboutForm"));
    QCOMPARE(form.windowTitle(), QStringLiteral("关于 Stencilry"));
    // 7905 × 4305 twips is 527 × 287 pixels; equal minimum and maximum sizes fix it.
    QCOMPARE(form.size(), QSize(7905 / 15, 4305 / 15));
    QCOMPARE(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPoint screenCentre = form.screen()->availableGeometry().center();
    // Frame centre against the available area, with two pixels of x and y together allowed for
    // rounding.
    const QPoint offCentre = form.frameGeometry().center() - screenCentre;
    QVERIFY2(offCentre.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

void AboutFormTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("text");

    const QString hei = QStringLiteral("黑体");
    const QString yahei = QStringLiteral("微软雅黑");
    QTest::newRow("Label01") << "Label01" << twips(2760, 120, 975, 255) << hei
                             << QStringLiteral("功能简介：");
    QTest::newRow("Label11") << "Label11" << twips(2760, 360, 5055, 1335) << yahei
                             << about::aboutText();
    QTest::newRow("Label02") << "Label02" << twips(2760, 1800, 615, 255) << hei
                             << QStringLiteral("告示：");
    QTest::newRow("Label12") << "Label12" << twips(2760, 2040, 5055, 735) << yahei
                             << about::noticeText();
    // Built from the four version macros, so the expected text follows whatever version the build
    // defines.
    QTest::newRow("Label14") << "Label14" << twips(2760, 3960, 1455, 255) << hei
                             << about::versionLine(STENCILRY_VERSION_MAJOR, STENCILRY_VERSION_MINOR,
                                                   STENCILRY_VERSION_PATCH,
                                                   STENCILRY_VERSION_TWEAK);
    QTest::newRow("Label04") << "Label04" << twips(4320, 3960, 1935, 255) << hei
                             << about::authorLine();
    QTest::newRow("CommandButton1") << "CommandButton1" << twips(6840, 3840, 975, 375)
                                    << QStringLiteral("宋体") << QStringLiteral("帮助");
}

void AboutFormTest::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, face);
    QFETCH(QString, text);

    m_form->show();
    QWidget* control = m_form->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->font().families().value(0), face);
    // Every control must be at 9 points; only the first font family is compared.
    QCOMPARE(control->font().pointSize(), 9);
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<QPushButton*>(control)->text(), text);
}

void AboutFormTest::pictureIsTheBrushImageStretchedOverTheLeftStrip() {
    const QLabel* image = m_form->findChild<QLabel*>(QStringLiteral("Image1"));
    QVERIFY(image);
    // The label covers 177 × 287 pixels while its pixmap is 225 × 303, so scaled contents do the
    // stretch.
    QCOMPARE(image->geometry(), twips(0, 0, 2655, 4305));
    QVERIFY(image->hasScaledContents());
    QCOMPARE(image->pixmap().size(), QSize(225, 303));
}

void AboutFormTest::noticeIsRed() {
    const QLabel* notice = m_form->Label12;
    QCOMPARE(notice->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The red must be on the notice alone; the summary label must have a different colour.
    QVERIFY(m_form->Label11->palette().color(QPalette::WindowText) != QColor(255, 0, 0));
}

void AboutFormTest::textsAreSetAtEveryOpening() {
    AboutForm& form = *m_form;
    form.show();
    const QString aboutText = form.Label11->text();
    const QString notice = form.Label12->text();
    const QString version = form.Label14->text();
    QVERIFY(!aboutText.isEmpty() && !notice.isEmpty() && !version.isEmpty());

    // Each label is spoiled differently, so showing again must rewrite all three.
    form.Label11->clear();
    form.Label12->setText(QStringLiteral("stale"));
    form.Label14->setText(QStringLiteral("版本：0.0.0"));
    form.close();
    form.show();
    QCOMPARE(form.Label11->text(), aboutText);
    QCOMPARE(form.Label12->text(), notice);
    QCOMPARE(form.Label14->text(), version);

    // A box opened afresh reads the same.
    AboutForm second(*m_context);
    second.show();
    QCOMPARE(second.Label11->text(), aboutText);
    QCOMPARE(second.Label12->text(), notice);
    QCOMPARE(second.Label14->text(), version);
}

void AboutFormTest::textsFitTheirLabels_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"Label01", "Label11", "Label02", "Label12", "Label14", "Label04"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The texts carry their own line breaks; a line wider than its label, or more lines than it
// is high, would be cut off.
void AboutFormTest::textsFitTheirLabels() {
    QFETCH(QString, name);
    m_form->show();
    const QLabel* label = m_form->findChild<QLabel*>(name);
    QVERIFY(label);
    const QFontMetrics metrics(label->font());
    const QStringList lines = label->text().split(QChar(10));
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= label->width(), qPrintable(line));
    // n explicit line breaks need n + 1 line spacings of label height.
    QVERIFY(metrics.lineSpacing() * lines.size() <= label->height());
}

void AboutFormTest::helpOpensTheProgramFoldersHelpFileAndLeavesTheBoxOpen() {
    FileOpenRecorder viewer;
    // The scope guard unregisters the recorder even when a check fails early.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
    const auto unsetHandler =
        qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    const QString helpFile = QDir(m_appFolder->path()).filePath(QStringLiteral("Stencilry.chm"));
    QVERIFY(!QFileInfo::exists(helpFile));

    AboutForm& form = *m_form;
    bool openAfterHelp = false;
    // Queued to run inside exec's loop: click, let 50 ms of events pass, record visibility, then
    // close to end exec.
    QTimer::singleShot(0, &form, [&] {
        QTest::mouseClick(form.CommandButton1, Qt::LeftButton);
        QTest::qWait(50);
        openAfterHelp = form.isVisible();
        form.close();
    });
    form.exec();

    QVERIFY(openAfterHelp);
    // Exactly one URL, the help file in the program folder, must reach the file handler.
    QCOMPARE(viewer.opened, QList<QUrl>{QUrl::fromLocalFile(helpFile)});
    // No message box may appear although the help file is missing.
    QVERIFY(m_dialogs.shown.isEmpty());
}

QTEST_MAIN(AboutFormTest)
#include "tst_about_form.moc"
