/*
 * Checks mergeBatches, which splits a run's records into numbered ranges, each merged into one
 * named document. Outside graduation mode every record goes to a single document and the class
 * list is ignored. In graduation mode, each entry after the leading one pairs a two-character
 * class code with the last record number of that class, counted through the whole run, and yields
 * one range.
 */
#include "generate/MergeBatch.h"

#include <QTest>

Q_DECLARE_METATYPE(QList<MergeBatch>)

class MergeBatchesTest : public QObject {
    Q_OBJECT
private slots:
    void batches_data();
    void batches();
};

void MergeBatchesTest::batches_data() {
    QTest::addColumn<int>("recordCount");
    QTest::addColumn<bool>("graduation");
    QTest::addColumn<QStringList>("classBatchList");
    QTest::addColumn<QList<MergeBatch>>("expected");

    QTest::newRow("all records in one document")
        << 100 << false << QStringList{}
        << QList<MergeBatch>{{1, 100, QStringLiteral("套打文档(OK).doc")}};
    QTest::newRow("class batches ignored outside graduation mode")
        << 5 << false << QStringList{"000", "0305"}
        << QList<MergeBatch>{{1, 5, QStringLiteral("套打文档(OK).doc")}};
    // Entry 0340 ends class 03 at record 40, so its range is 1-40; 0170 then covers 41-70 for
    // class 01.
    QTest::newRow("worked example 3,1") << 70 << true << QStringList{"000", "0340", "0170"}
                                        << QList<MergeBatch>{{1, 40, "03.doc"}, {41, 70, "01.doc"}};
    QTest::newRow("class selected twice")
        << 20 << true << QStringList{"000", "0310", "0320"}
        << QList<MergeBatch>{{1, 10, "03.doc"}, {11, 20, "03.doc"}};
    QTest::newRow("two-digit class codes")
        << 9 << true << QStringList{"000", "129"} << QList<MergeBatch>{{1, 9, "12.doc"}};
    QTest::newRow("no class selected") << 0 << true << QStringList{"000"} << QList<MergeBatch>{};
}

void MergeBatchesTest::batches() {
    QFETCH(int, recordCount);
    QFETCH(bool, graduation);
    QFETCH(QStringList, classBatchList);
    QFETCH(QList<MergeBatch>, expected);
    QCOMPARE(mergeBatches(recordCount, graduation, classBatchList), expected);
}

QTEST_APPLESS_MAIN(MergeBatchesTest)
#include "tst_merge_batches.moc"
