#include "printui/LineUpDialog.h"
#include "printui/PrintDialog.h"

#include <QTest>

// What the print dialog takes as a page range, and the offset the line-up dialog stores.
class PrintRulesTest : public QObject {
    Q_OBJECT

private slots:
    void pageRanges_data();
    void pageRanges();
    void correctedOffset_data();
    void correctedOffset();
};

void PrintRulesTest::pageRanges_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("ranges");

    QTest::newRow("empty: every page") << "" << true << "";
    QTest::newRow("spaces only") << "  " << true << "";
    QTest::newRow("one page") << "3" << true << "3";
    QTest::newRow("ranges and pages") << " 1-3, 5 ,7-7" << true << "1-3,5,7-7";
    QTest::newRow("full-width comma") << "1-2，4" << true << "1-2,4";
    QTest::newRow("backwards range") << "5-3" << false << "";
    QTest::newRow("page 0") << "0-2" << false << "";
    QTest::newRow("open range") << "3-" << false << "";
    QTest::newRow("empty part") << "1,,2" << false << "";
    QTest::newRow("words") << "all" << false << "";
}

void PrintRulesTest::pageRanges() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, ranges);
    const std::optional<QString> result = PrintDialog::pageRanges(text);
    QCOMPARE(result.has_value(), accepted);
    if (accepted)
        QCOMPARE(*result, ranges);
}

void PrintRulesTest::correctedOffset_data() {
    QTest::addColumn<double>("printedX");
    QTest::addColumn<double>("printedY");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("down");
    QTest::addColumn<QString>("stored"); // empty: refused

    // Marks 2 mm right and 1.5 mm up of their place: the print moves 2 mm left, 1.5 mm down.
    QTest::newRow("first line-up") << 0.0 << 0.0 << 2.0 << -1.5 << "-2,1.5";
    QTest::newRow("a second, finer one") << -2.0 << 1.5 << -0.25 << 0.5 << "-1.75,1";
    QTest::newRow("in place") << 1.5 << 1.5 << 0.0 << 0.0 << "1.5,1.5";
    QTest::newRow("to the limit") << -49.0 << 0.0 << 1.0 << 0.0 << "-50,0";
    QTest::newRow("beyond the limit") << -49.0 << 0.0 << 1.5 << 0.0 << "";
}

void PrintRulesTest::correctedOffset() {
    QFETCH(double, printedX);
    QFETCH(double, printedY);
    QFETCH(double, right);
    QFETCH(double, down);
    QFETCH(QString, stored);
    const std::optional<PrinterOffset> offset =
        LineUpDialog::corrected(PrinterOffset{printedX, printedY}, right, down);
    QCOMPARE(offset.has_value(), !stored.isEmpty());
    if (offset)
        QCOMPARE(offset->text(), stored);
}

QTEST_APPLESS_MAIN(PrintRulesTest)
#include "tst_print_rules.moc"
