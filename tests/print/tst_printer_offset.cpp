/*
 * Tests PrinterOffset::parse against a table of texts. A valid text must yield x and y in
 * millimetres, a normalised text and a description, and an invalid one must give no value.
 * storedPerPrinter checks that SettingsStore keeps one offset text per printer name in its ini
 * file, separately from the designer's current settings.
 */
#include "design/SettingsStore.h"
#include "print/PrinterOffset.h"

#include <QTemporaryDir>
#include <QTest>

// The printer offset's text, and its place in the per-user store.
class PrinterOffsetTest : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void storedPerPrinter();
};

void PrinterOffsetTest::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("normalised");
    QTest::addColumn<QString>("words"); // each way by its own name, never a negative distance
    QTest::newRow("whole") << QStringLiteral("2,-3") << true << 2.0 << -3.0
                           << QStringLiteral("2,-3") << QStringLiteral("向右 2 毫米，向上 3 毫米");
    QTest::newRow("decimals, spaces, full-width comma")
        << QStringLiteral(" 1.5 ，-0.25 ") << true << 1.5 << -0.25 << QStringLiteral("1.5,-0.25")
        << QStringLiteral("向右 1.5 毫米，向上 0.25 毫米");
    // "-0" parses to 0 and is written as "0", and a zero y gets the same wording as a positive y
    // in the "limit" row.
    QTest::newRow("plus sign and zero")
        << QStringLiteral("+0.50,-0") << true << 0.5 << 0.0 << QStringLiteral("0.5,0")
        << QStringLiteral("向右 0.5 毫米，向下 0 毫米");
    // With -50 and 50 accepted and 50.5 rejected, the bound is inclusive on both sides.
    QTest::newRow("limit") << QStringLiteral("-50,50") << true << -50.0 << 50.0
                           << QStringLiteral("-50,50")
                           << QStringLiteral("向左 50 毫米，向下 50 毫米");
    QTest::newRow("past the limit")
        << QStringLiteral("50.5,0") << false << 0.0 << 0.0 << QString() << QString();
    QTest::newRow("one number") << QStringLiteral("2") << false << 0.0 << 0.0 << QString()
                                << QString();
    // 1.125 is rejected, so at most two decimals are allowed.
    QTest::newRow("three decimals")
        << QStringLiteral("1.125,0") << false << 0.0 << 0.0 << QString() << QString();
    // The comma already separates x from y, so "1,5,2" has three parts and is rejected.
    QTest::newRow("decimal comma")
        << QStringLiteral("1,5,2") << false << 0.0 << 0.0 << QString() << QString();
    QTest::newRow("words") << QStringLiteral("x,y") << false << 0.0 << 0.0 << QString()
                           << QString();
}

void PrinterOffsetTest::parse() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, normalised);
    QFETCH(QString, words);
    const std::optional<PrinterOffset> offset = PrinterOffset::parse(text);
    // Invalid rows stop here, so their zero coordinates and empty strings are never compared.
    QCOMPARE(offset.has_value(), valid);
    if (!offset)
        return;
    QCOMPARE(offset->x, x);
    QCOMPARE(offset->y, y);
    QCOMPARE(offset->text(), normalised);
    QCOMPARE(offset->description(), words);
}

void PrinterOffsetTest::storedPerPrinter() {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("store.ini"));
    // Each write goes through its own store on the same file, so values must reach the file, and
    // the second write must keep the first.
    SettingsStore(file).setPrinterOffset(QStringLiteral("Office-HP"), QStringLiteral("1.5,-0.5"));
    SettingsStore(file).setPrinterOffset(QStringLiteral("Tray_2"), QStringLiteral("0,2"));
    SettingsStore store(file);
    QCOMPARE(store.printerOffset(QStringLiteral("Office-HP")), QStringLiteral("1.5,-0.5"));
    // A printer with no stored offset gives an empty string.
    QCOMPARE(store.printerOffset(QStringLiteral("Other")), QString());
    QCOMPARE(store.printerOffsets(),
             (QMap<QString, QString>{{QStringLiteral("Office-HP"), QStringLiteral("1.5,-0.5")},
                                     {QStringLiteral("Tray_2"), QStringLiteral("0,2")}}));
    // The settings file the designer remembers is not touched.
    QCOMPARE(store.current().folder, QString());
}

QTEST_GUILESS_MAIN(PrinterOffsetTest)
#include "tst_printer_offset.moc"
