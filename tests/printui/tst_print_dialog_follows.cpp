// The print dialog follows what the clerk does and what the printer does while it is open: the
// preview shows the first page of the page range over the designer's form, and the printer's
// line follows its queue, in the queue's own words too.
#include "CupsTestServer.h"
#include "base/ScriptedDialogs.h"
#include "designer/CanvasBlankForm.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"
#include "print/DocumentExports.h"
#include "printui/PrintDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int Pages = 3;
constexpr double PageWidthMm = 235;
constexpr double PageHeightMm = 164;

// Page k carries one black square, 20 mm wide, its left edge at 40 × k mm, 60 mm down.
QRectF squareOfPage(int page) {
    return QRectF(40.0 * page, 60, 20, 20);
}

void writePages(const QString& path) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(PageWidthMm, PageHeightMm), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(254); // ten dots a millimetre
    QPainter painter(&writer);
    for (int page = 1; page <= Pages; ++page) {
        if (page > 1)
            writer.newPage();
        const QRectF mm = squareOfPage(page);
        painter.fillRect(QRectF(mm.x() * 10, mm.y() * 10, mm.width() * 10, mm.height() * 10),
                         Qt::black);
    }
}

// How dark the preview is in the middle of a square given in millimetres of the page.
int greyAt(const QLabel* preview, const QRectF& mm) {
    const QImage image = preview->pixmap().toImage();
    if (image.isNull())
        return -1;
    const double perMm = image.width() / PageWidthMm;
    return qGray(image.pixel(QPoint(int(mm.center().x() * perMm), int(mm.center().y() * perMm))));
}

} // namespace

class PrintDialogFollowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void previewShowsTheFirstPageOfTheRange_data();
    void previewShowsTheFirstPageOfTheRange();
    void previewIsOverTheBuiltInForm();
    void printerLineFollowsTheQueue();

private:
    PrintDesign design(const QImage& builtInForm) const;

    CupsTestServer m_cups;
    QString m_noCups; // why the test's CUPS server does not run; empty when it does
    QTemporaryDir m_folder;
    QDir m_app;
    std::unique_ptr<office::OfficeHost> m_office = office::createLibreOfficeHost();
    std::unique_ptr<DocumentExports> m_pages;
};

void PrintDialogFollowsTest::initTestCase() {
    // Every CUPS call of this process goes to the test's server, from the first one on.
    m_noCups = m_cups.start();
    if (m_noCups.isEmpty())
        qputenv("CUPS_SERVER", m_cups.socket().toLocal8Bit());
    QVERIFY(m_folder.isValid());
    const QDir root(m_folder.path());
    root.mkpath(QStringLiteral("app"));
    root.mkpath(QStringLiteral("store"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       root.filePath(QStringLiteral("store")));
    m_app = QDir(root.filePath(QStringLiteral("app")));
    // The sample design names no picture: the designer shows its built-in form.
    QVERIFY(QFile::copy(QStringLiteral(STENCILRY_SAMPLES_DIR "/options.txt"),
                        m_app.filePath(QStringLiteral("options.txt"))));
    const QString pdf = root.filePath(QStringLiteral("pages.pdf"));
    writePages(pdf);
    // A PDF is printed as it is: no office is started.
    m_pages = std::make_unique<DocumentExports>(*m_office, QStringList{pdf});
    QCOMPARE(m_pages->entries().value(0).pages, Pages);
}

PrintDesign PrintDialogFollowsTest::design(const QImage& builtInForm) const {
    return PrintDesign::current(m_app.path(), builtInForm);
}

void PrintDialogFollowsTest::previewShowsTheFirstPageOfTheRange_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("page"); // the page shown; 0 when there is none to show
    QTest::addColumn<QString>("title");
    QTest::newRow("every page") << QString() << 1
                                << QStringLiteral("打印预览（第 1 页，叠在证书上）：");
    QTest::newRow("from page 2") << QStringLiteral("2-3") << 2
                                 << QStringLiteral("打印预览（第 2 页，叠在证书上）：");
    QTest::newRow("the lowest page first")
        << QStringLiteral("3，2") << 2 << QStringLiteral("打印预览（第 2 页，叠在证书上）：");
    QTest::newRow("mistyped: page 1")
        << QStringLiteral("2-") << 1 << QStringLiteral("打印预览（第 1 页，叠在证书上）：");
    QTest::newRow("past the end") << QStringLiteral("5") << 0
                                  << QStringLiteral("打印预览（第 5 页，叠在证书上）：");
}

void PrintDialogFollowsTest::previewShowsTheFirstPageOfTheRange() {
    QFETCH(QString, range);
    QFETCH(int, page);
    QFETCH(QString, title);
    ScriptedDialogs dialogs;
    PrintDialog dialog(dialogs, *m_office, *m_pages, design(QImage()));
    dialog.pageRangeEdit->setText(range); // as typed: the preview follows each change
    QCOMPARE(dialog.previewTitleLabel->text(), title);
    if (page == 0) {
        QVERIFY(dialog.previewLabel->pixmap().isNull());
        QCOMPARE(dialog.previewLabel->text(), QStringLiteral("这份文档只有 3 页，没有第 5 页"));
        return;
    }
    for (int other = 1; other <= Pages; ++other) {
        const int grey = greyAt(dialog.previewLabel, squareOfPage(other));
        QVERIFY2(other == page ? grey < 64 : grey > 192,
                 qPrintable(QStringLiteral("square of page %1: grey %2").arg(other).arg(grey)));
    }
}

void PrintDialogFollowsTest::previewIsOverTheBuiltInForm() {
    ScriptedDialogs dialogs;
    const QImage form = CanvasBlankForm::picture();
    PrintDialog plain(dialogs, *m_office, *m_pages, design(QImage()));
    PrintDialog over(dialogs, *m_office, *m_pages, design(form));
    const QImage without = plain.previewLabel->pixmap().toImage();
    const QImage with = over.previewLabel->pixmap().toImage();
    QCOMPARE(with.size(), without.size());
    // The form's border, ornaments and lines show where the page has no ink; the ink stays.
    int formPixels = 0;
    for (int y = 0; y < with.height(); y += 2)
        for (int x = 0; x < with.width(); x += 2)
            formPixels += qGray(without.pixel(x, y)) > 240 && qGray(with.pixel(x, y)) < 200;
    QVERIFY2(formPixels > with.width() * with.height() / 400,
             qPrintable(QString::number(formPixels)));
    QVERIFY(greyAt(over.previewLabel, squareOfPage(1)) < 64);
}

void PrintDialogFollowsTest::printerLineFollowsTheQueue() {
    if (!m_noCups.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no CUPS server: ") + m_noCups));
    CupsTestServer& cups = m_cups;
    ScriptedDialogs dialogs;
    PrintDialog dialog(dialogs, *m_office, *m_pages, design(QImage()));
    QCOMPARE(dialog.printerBox->currentText(), cups.queue());
    QCOMPARE(dialog.printerStatusLabel->text(), QStringLiteral("就绪"));

    // Paused by the administrator with a reason, while the dialog is open: the line says so in
    // the word the dialog uses for a stopped queue, with the queue's own words.
    QVERIFY(cups.tool(QStringLiteral("cupsdisable"),
                      {QStringLiteral("-r"), QStringLiteral("更换硒鼓，午后恢复"), cups.queue()}));
    const QString paused = QStringLiteral("打印机“%1”已暂停：作业会在队列中等待，直到它重新启用\n"
                                          "打印队列的说明：更换硒鼓，午后恢复")
                               .arg(cups.queue());
    QTRY_COMPARE_WITH_TIMEOUT(dialog.printerStatusLabel->text(), paused,
                              3 * PrintDialog::StatusIntervalMilliseconds);
    QVERIFY(cups.tool(QStringLiteral("cupsenable"), {cups.queue()}));
    QTRY_COMPARE_WITH_TIMEOUT(dialog.printerStatusLabel->text(), QStringLiteral("就绪"),
                              3 * PrintDialog::StatusIntervalMilliseconds);
}

QTEST_MAIN(PrintDialogFollowsTest)
#include "tst_print_dialog_follows.moc"
