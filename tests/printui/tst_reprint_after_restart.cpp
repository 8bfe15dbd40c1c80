/*
 * Sets up a throwaway app folder, settings store, sample template and four-student roster in a
 * temporary directory, runs the batch tool in a process of its own to fill an output folder, then
 * builds a MainWindow as a fresh start would. The print dialog opens modally from the button's
 * click, so a polling timer waits for it, reads its document list, runs a search and closes it.
 * The assertions after the click check what the timer's lambda stored.
 */
#include "BatchRun.h"
#include "TestFiles.h"
#include "app/MainWindow.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "design/SettingsStore.h"
#include "office/libreoffice/LibreOfficeHost.h"
#include "printui/PrintDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The everyday reprint: a certificate came out crooked. After a restart, 打印 offers the
// documents an earlier run wrote into the output folder (and nothing else lying there), and the
// print dialog's 查找 picks exactly the page of one student.
class ReprintAfterRestartTest : public QObject {
    Q_OBJECT

private slots:
    void printOffersEarlierDocumentsAndFindsAPage();
};

void ReprintAfterRestartTest::printOffersEarlierDocumentsAndFindsAPage() {
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QDir root(temporary.path());
    QVERIFY(root.mkpath(QStringLiteral("app")) && root.mkpath(QStringLiteral("store")));
    // Points user-scope settings at the temporary store, so SettingsStore and the window read and
    // write the test's settings rather than the user's; it has to come before either of them
    // touches settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       root.filePath(QStringLiteral("store")));
    const QString app = root.filePath(QStringLiteral("app"));
    const QString out = root.filePath(QStringLiteral("out"));
    QVERIFY(QFile::copy(
        QDir(QStringLiteral(STENCILRY_SAMPLES_DIR)).filePath(QStringLiteral("套打模板.doc")),
        QDir(app).filePath(QStringLiteral("套打模板.doc"))));
    const QString roster = root.filePath(QStringLiteral("名单.csv"));
    // Four students in order, so the document has four pages and 0013, the third row, is page 3.
    QVERIFY(writeTestFile(roster, "姓名,学号\n甲一,0011\n乙二,0012\n丙三,0013\n丁四,0014\n"));

    // The earlier run, in a process of its own.
    const BatchRun earlier =
        runBatch({QStringLiteral("create"), QStringLiteral("--out"), out,
                  QStringLiteral("--app-folder"), app, QStringLiteral("--data"), roster});
    QVERIFY2(earlier.exitCode == 0, qPrintable(earlier.output + earlier.errors));
    // A document someone else put there is never offered.
    QVERIFY(writeTestFile(QDir(out).filePath(QStringLiteral("别人的.doc")), "not ours"));
    // Written after the batch run and before the window is built, so the restarted window finds
    // the output folder.
    SettingsStore().setOutputFolder(QDir::toNativeSeparators(out));

    // The restart.
    const auto office = office::createLibreOfficeHost();
    ScriptedDialogs dialogs;
    SharedRegex regex;
    MainWindow window(AppContext{dialogs, *office, nullptr, regex, app});
    const QString document =
        QDir::toNativeSeparators(QDir(out).absoluteFilePath(QStringLiteral("套打文档(OK).doc")));
    QVERIFY(window.printButton->isEnabled());
    // Exactly one entry: the stray 别人的.doc in the same folder is left out.
    QCOMPARE(window.printableDocuments(), QStringList{document});

    QStringList listed;
    QString pages;
    bool ticked = false;
    bool searched = false;
    auto* poll = new QTimer(&window);
    QElapsedTimer waited;
    waited.start();
    // The assertions after click() read what this lambda stores, so they rely on the dialog
    // running its own event loop within click(), where this timer keeps firing.
    connect(poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<PrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // Gives up after three minutes without a dialog; listed then stays empty and the size
            // check below fails.
            if (waited.elapsed() > 180000)
                poll->stop();
            return;
        }
        // Stopped first so the dialog is handled only once.
        poll->stop();
        for (int row = 0; row < dialog->documentList->count(); ++row)
            listed << dialog->documentList->item(row)->text();
        searched = dialog->findEdit->isVisibleTo(dialog);
        dialog->findEdit->setText(QStringLiteral("0013"));
        dialog->findButton->click();
        pages = dialog->pagesToPrint(0);
        ticked = dialog->documentList->item(0)->checkState() == Qt::Checked;
        // Closing the dialog ends its loop and lets click() return.
        dialog->closeButton->click();
    });
    poll->start(50);
    window.printButton->click();

    QCOMPARE(listed.size(), 1);
    QVERIFY2(listed.first().startsWith(QStringLiteral("套打文档(OK).doc（4 页）")),
             qPrintable(listed.first()));
    QVERIFY(searched);
    QCOMPARE(pages, QStringLiteral("3"));
    QVERIFY(ticked);
    QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(u'\n')));
}

QTEST_MAIN(ReprintAfterRestartTest)
#include "tst_reprint_after_restart.moc"
