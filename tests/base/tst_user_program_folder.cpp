#include "base/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The program folder of an installed copy: visible in the documents folder for a new user, the
// hidden data folder for a user whose files already lie there.
class UserProgramFolderTest : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
};

void UserProgramFolderTest::choice_data() {
    QTest::addColumn<QStringList>("hiddenFiles"); // what the hidden data folder holds
    QTest::addColumn<bool>("keepsHidden");
    QTest::newRow("new user") << QStringList{} << false;
    QTest::newRow("only the log") << QStringList{QStringLiteral("stencilry.log")} << false;
    QTest::newRow("seeded earlier") << QStringList{QStringLiteral(".samples-copied")} << true;
    QTest::newRow("template kept, marker gone")
        << QStringList{QStringLiteral("套打模板.doc")} << true;
    QTest::newRow("roster only") << QStringList{QStringLiteral("套打数据.xls")} << true;
}

void UserProgramFolderTest::choice() {
    QFETCH(QStringList, hiddenFiles);
    QFETCH(bool, keepsHidden);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString documents = home.filePath(QStringLiteral("文档"));
    const QString hidden = home.filePath(QStringLiteral(".local/share/Stencilry"));
    QVERIFY(QDir().mkpath(hidden));
    for (const QString& name : hiddenFiles) {
        QFile file(QDir(hidden).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString chosen = ProgramFolder::userFolder(documents, hidden);
    QCOMPARE(chosen, keepsHidden ? hidden : QDir(documents).filePath(QStringLiteral("Stencilry")));

    // The first start fills a new folder with the samples.
    if (!keepsHidden) {
        const QString samples = home.filePath(QStringLiteral("samples"));
        QVERIFY(QDir().mkpath(samples));
        QFile sample(QDir(samples).filePath(QStringLiteral("套打模板.doc")));
        QVERIFY(sample.open(QIODevice::WriteOnly) && sample.write("doc") == 3);
        sample.close();
        QVERIFY(ProgramFolder::seedOnce(chosen, samples));
        QVERIFY(QFile::exists(QDir(chosen).filePath(QStringLiteral("套打模板.doc"))));
    }
}

QTEST_GUILESS_MAIN(UserProgramFolderTest)
#include "tst_user_program_folder.moc"
