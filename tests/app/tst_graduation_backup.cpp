// A graduation run from the main window over a print sheet that holds the clerk's own records:
// the workbook is copied beside itself first, and the class prompt says so and what it rewrites.
// The next graduation run finds only its own records there and makes no copy.
#include "app/MainWindow.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "generate/PrintSheetBackup.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class GraduationBackupTest : public QObject {
    Q_OBJECT

private slots:
    void clerksRecordsAreCopiedBeforeTheyAreRewritten();
};

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString promptOf(const ScriptedDialogs& dialogs) {
    for (const ScriptedDialogs::Shown& shown : dialogs.shown)
        if (shown.kind == ScriptedDialogs::Shown::Kind::Input)
            return shown.text;
    return QString();
}

} // namespace

void GraduationBackupTest::clerksRecordsAreCopiedBeforeTheyAreRewritten() {
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir store;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
    QTemporaryDir appFolder;
    QTemporaryDir output;
    for (const QString& name : {QStringLiteral("套打模板.doc"), QStringLiteral("套打数据.xls")})
        QVERIFY(QFile::copy(QStringLiteral(STENCILRY_SAMPLES_DIR "/") + name,
                            appFolder.filePath(name)));
    const QString workbook = appFolder.filePath(QStringLiteral("套打数据.xls"));
    const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
    std::unique_ptr<office::SpreadsheetApp> spreadsheet = office->CreateSpreadsheetApp();
    // The sample's print sheet holds graduates as a graduation run writes them; the clerk adds
    // a record of her own under them, as she would for an honour certificate.
    {
        std::unique_ptr<office::Workbook> book = spreadsheet->WorkbooksOpen(workbook);
        std::shared_ptr<office::Worksheet> print = book->Worksheets(QStringLiteral("打印"));
        print->SetValues(
            print->LastUsedRow() + 1, 1,
            {{QStringLiteral("荣誉"), QStringLiteral("2026-07"), QStringLiteral("王　五")}});
        book->Close(true);
    }
    const QByteArray clerksWorkbook = contentOf(workbook);
    QVERIFY(!clerksWorkbook.isEmpty());
    ScriptedDialogs dialogs;
    dialogs.folderAnswers.enqueue(output.path());
    dialogs.inputAnswers.enqueue(QStringLiteral("1"));
    dialogs.yesNoAnswers.enqueue(Dialogs::Answer::No);
    SharedRegex regex;
    MainWindow window(AppContext{dialogs, *office, spreadsheet.get(), regex, appFolder.path()});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.graduationCheck->setChecked(true);
    QTest::mouseClick(window.browseButton, Qt::LeftButton);
    QTest::mouseClick(window.createButton, Qt::LeftButton);

    const QStringList copies =
        QDir(appFolder.path()).entryList({QStringLiteral("套打数据-备份-*.xls")}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^套打数据-备份-\\d{8}-\\d{4}\\.xls$"))
                 .match(copies.first())
                 .hasMatch(),
             qPrintable(copies.first()));
    QVERIFY(contentOf(appFolder.filePath(copies.first())) == clerksWorkbook);
    const QString prompt = promptOf(dialogs);
    QVERIFY2(
        prompt.contains(
            QStringLiteral("不是毕业证打印写入的，已把工作簿备份为“%1”。").arg(copies.first())),
        qPrintable(prompt));
    QVERIFY2(prompt.endsWith(graduation::rewriteNotice()), qPrintable(prompt));
    // The run went on: its workbook holds the graduates, its document was written.
    QVERIFY(contentOf(workbook) != clerksWorkbook);
    QVERIFY(QFile::exists(QDir(output.path()).filePath(QStringLiteral("01.doc"))));

    // The next graduation run rewrites only what the last one wrote: no copy, the same notice.
    dialogs.shown.clear();
    dialogs.inputAnswers.enqueue(QStringLiteral("2"));
    dialogs.yesNoAnswers.enqueue(Dialogs::Answer::No);
    QTest::mouseClick(window.createButton, Qt::LeftButton);
    QVERIFY(QFile::exists(QDir(output.path()).filePath(QStringLiteral("02.doc"))));
    QCOMPARE(QDir(appFolder.path())
                 .entryList({QStringLiteral("套打数据-备份-*.xls")}, QDir::Files)
                 .size(),
             1);
    QVERIFY2(!promptOf(dialogs).contains(QStringLiteral("备份")), qPrintable(promptOf(dialogs)));
    QVERIFY2(promptOf(dialogs).endsWith(graduation::rewriteNotice()),
             qPrintable(promptOf(dialogs)));

    spreadsheet->Quit();
}

QTEST_MAIN(GraduationBackupTest)
#include "tst_graduation_backup.moc"
