/*
 * Checks the fictional sample roster: the identity check character on four known identities, and
 * that fictionalRoster returns 120 graduates in four classes with valid, unique identities and
 * names. Each identity goes through GraduateDetails::fromIdentity for 2026 and must give a
 * complete result with an age of 十八, 十九 or 二十.
 */
#include "generate/GraduateDetails.h"
#include "generate/NumeralTable.h"
#include "samples/SampleRoster.h"

#include <QSet>
#include <QTest>

class SampleRosterTest : public QObject {
    Q_OBJECT

private slots:
    void checkCharacter_data();
    void checkCharacter();
    void rosterIsFourClassesOfWellFormedGraduates();
};

void SampleRosterTest::checkCharacter_data() {
    QTest::addColumn<QString>("identity");
    // The rows cover check characters X, another digit, 1 and 0; the function gets the first 17
    // characters and must return the 18th.
    QTest::newRow("X") << QStringLiteral("11010519491231002X");
    QTest::newRow("digit") << QStringLiteral("440524188001010014");
    QTest::newRow("one") << QStringLiteral("330106200801010011");
    QTest::newRow("zero") << QStringLiteral("330106200801010070");
}

void SampleRosterTest::checkCharacter() {
    QFETCH(QString, identity);
    QCOMPARE(samples::identityCheckCharacter(QStringView(identity).left(17)), identity[17]);
}

void SampleRosterTest::rosterIsFourClassesOfWellFormedGraduates() {
    const QList<samples::Graduate> roster = samples::fictionalRoster();
    QCOMPARE(roster.size(), 120);

    QList<int> classSizes(4, 0);
    QSet<QString> identities;
    QSet<QString> names;
    int twoCharacterNames = 0;
    const graduation::NumeralTable numerals;
    int previousClass = 1;
    for (const samples::Graduate& graduate : roster) {
        // Class by class, numbered from 1 within each class.
        QVERIFY(graduate.classNumber >= previousClass && graduate.classNumber <= 4);
        previousClass = graduate.classNumber;
        // The counter is increased before the comparison, so the third graduate of class 2 must
        // have sequence 3.
        QCOMPARE(graduate.sequence, ++classSizes[graduate.classNumber - 1]);

        const QString& id = graduate.identity;
        QCOMPARE(id[17], samples::identityCheckCharacter(QStringView(id).left(17)));
        const auto details = graduation::GraduateDetails::fromIdentity(id, 2026, numerals);
        QVERIFY2(details.outcome == graduation::GraduateDetails::Outcome::Complete, qPrintable(id));
        QVERIFY(details.age == QStringLiteral("十八") || details.age == QStringLiteral("十九") ||
                details.age == QStringLiteral("二十"));
        identities.insert(id);
        names.insert(graduate.name);

        QVERIFY(graduate.name.size() >= 2 && graduate.name.size() <= 4);
        twoCharacterNames += graduate.name.size() == 2;
    }
    // 31 + 29 + 32 + 28 = 120, matching the roster size checked above.
    QCOMPARE(classSizes, (QList<int>{31, 29, 32, 28}));
    // Each set reaches the roster's size only if no identity or name repeats.
    QCOMPARE(identities.size(), roster.size());
    QCOMPARE(names.size(), roster.size());
    // A mix of two- and three-character names.
    QVERIFY(twoCharacterNames > 30 && twoCharacterNames < 90);
    // The same roster at every call: the committed samples can be made again.
    QCOMPARE(samples::fictionalRoster().last().identity, roster.last().identity);
}

QTEST_APPLESS_MAIN(SampleRosterTest)
#include "tst_sample_roster.moc"
