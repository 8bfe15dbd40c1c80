/*
 * Tests PrinterStatus values filled in by hand. hasMediaFor decides whether a page in millimetres
 * fits any of the named media sizes, and warnings builds the lines shown for printer "P" from the
 * state, reasons, accepting flag and queue message.
 */
#include "print/PrinterStatus.h"

#include <QTest>

// What the print dialog says of a printer before printing, from what CUPS reports of it.
class PrinterStatusTest : public QObject {
    Q_OBJECT

private slots:
    void mediaForThePage_data();
    void mediaForThePage();
    void warnings_data();
    void warnings();
};

void PrinterStatusTest::mediaForThePage_data() {
    QTest::addColumn<QStringList>("media");
    // The page is given as width by height in millimetres.
    QTest::addColumn<QSizeF>("page"); // millimetres
    QTest::addColumn<bool>("fits");

    const QStringList a4 = {QStringLiteral("iso_a4_210x297mm"), QStringLiteral("iso_a5_148x210mm")};
    QTest::newRow("A4 page on A4") << a4 << QSizeF(210, 297) << true;
    QTest::newRow("a smaller page on A4") << a4 << QSizeF(200, 140) << true;
    // Turned a quarter turn, 280×200 becomes 200×280, which fits within 210×297.
    QTest::newRow("a wide page on a tall sheet") << a4 << QSizeF(280, 200) << true;
    // 0.4 mm over 210 is still accepted.
    QTest::newRow("half a millimetre over") << a4 << QSizeF(210.4, 297) << true;
    // 235×310 is larger than A4 both ways round, and A5 is smaller still.
    QTest::newRow("a page no sheet takes") << a4 << QSizeF(235, 310) << false;
    // Letter is 8.5×11 in, which is 215.9×279.4 mm, so 215×279 fits once inches are converted.
    QTest::newRow("inches") << QStringList{QStringLiteral("na_letter_8.5x11in")} << QSizeF(215, 279)
                            << true;
    // The custom_min and custom_max names bound a range; 235×310 lies within 50×50 to 330×1200
    // even though A4 does not take it.
    QTest::newRow("custom range takes it")
        << QStringList{QStringLiteral("iso_a4_210x297mm"), QStringLiteral("custom_min_50x50mm"),
                       QStringLiteral("custom_max_330x1200mm")}
        << QSizeF(235, 310) << true;
    // Neither side of 235×400 fits the 216 mm maximum width.
    QTest::newRow("custom range too small")
        << QStringList{QStringLiteral("custom_min_50x50mm"), QStringLiteral("custom_max_216x356mm")}
        << QSizeF(235, 400) << false;
    // With no sizes named, any page is taken to fit.
    QTest::newRow("no sizes named") << QStringList{} << QSizeF(235, 164) << true;
}

void PrinterStatusTest::mediaForThePage() {
    QFETCH(QStringList, media);
    QFETCH(QSizeF, page);
    QFETCH(bool, fits);
    PrinterStatus status;
    status.answered = true;
    status.mediaSupported = media;
    QCOMPARE(status.hasMediaFor(page), fits);
}

void PrinterStatusTest::warnings_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<bool>("accepting");
    QTest::addColumn<QString>("message"); // the queue's printer-state-message
    QTest::addColumn<QStringList>("expected");

    // The states pass through the table as int and are cast back in warnings().
    const int idle = int(PrinterStatus::State::Idle);
    const int stopped = int(PrinterStatus::State::Stopped);
    const QString paused = QStringLiteral("打印机“P”已暂停：作业会在队列中等待，直到它重新启用");
    QTest::newRow("ready") << idle << QStringList{} << true << QString() << QStringList{};
    // A message from an idle queue that accepts jobs adds no warning.
    QTest::newRow("ready, the queue talks of its work")
        << idle << QStringList{} << true << QStringLiteral("Printing page 2") << QStringList{};
    QTest::newRow("paused by cupsdisable")
        << stopped << QStringList{QStringLiteral("paused")} << true << QStringLiteral("Paused")
        << QStringList{paused};
    // The paused line comes first, and a queue message other than "Paused" follows on its own
    // line.
    QTest::newRow("paused with the administrator's reason")
        << stopped << QStringList{QStringLiteral("paused")} << true
        << QStringLiteral("更换硒鼓，午后恢复")
        << QStringList{paused, QStringLiteral("打印队列的说明：更换硒鼓，午后恢复")};
    // Stopped by the printer itself: the same word as paused by hand.
    QTest::newRow("stopped after an error")
        << stopped << QStringList{QStringLiteral("media-empty-error")} << true
        << QStringLiteral("Tray 1 empty")
        << QStringList{paused, QStringLiteral("打印机“P”报告：缺纸"),
                       QStringLiteral("打印队列的说明：Tray 1 empty")};
    QTest::newRow("rejecting jobs")
        << idle << QStringList{} << false << QStringLiteral("Rejecting Jobs")
        << QStringList{QStringLiteral("打印机“P”不接受新的作业")};
    // The two known reasons share one line, the unknown vendor reason adds nothing, and there is
    // no message.
    QTest::newRow("jam and open door, unknown reason left out")
        << idle
        << QStringList{QStringLiteral("media-jam-warning"), QStringLiteral("door-open-report"),
                       QStringLiteral("com.vendor-thing")}
        << true << QString() << QStringList{QStringLiteral("打印机“P”报告：卡纸、机盖打开")};
}

void PrinterStatusTest::warnings() {
    QFETCH(int, state);
    QFETCH(QStringList, reasons);
    QFETCH(bool, accepting);
    QFETCH(QString, message);
    QFETCH(QStringList, expected);
    PrinterStatus status;
    status.answered = true;
    status.state = PrinterStatus::State(state);
    status.reasons = reasons;
    status.acceptingJobs = accepting;
    status.message = message;
    // A4 is the only medium, so the 200×140 page in the first comparison adds no paper line to the
    // expected lists.
    status.mediaSupported = {QStringLiteral("iso_a4_210x297mm")};
    QCOMPARE(status.warnings(QStringLiteral("P"), QSizeF(200, 140)), expected);
    // A page that no paper takes adds its own line.
    QVERIFY(status.warnings(QStringLiteral("P"), QSizeF(235, 310))
                .contains(QStringLiteral("打印机“P”没有放得下 235×310 毫米页面的纸张")));
}

QTEST_APPLESS_MAIN(PrinterStatusTest)
#include "tst_printer_status.moc"
