// Create pressed in the main window runs the whole generation on the sample files; the window
// stays for the next run, which works the same.
#include "app/MainWindow.h"
#include "app/RunProgressDialog.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Scripted dialogs that look at the progress dialog when the run says it is done, and count the
// paint events the progress dialog gets while the run works.
class ProgressWatchingDialogs : public ScriptedDialogs, public QObject {
public:
    ProgressWatchingDialogs() { qApp->installEventFilter(this); }
    ~ProgressWatchingDialogs() override { qApp->removeEventFilter(this); }

    void message(const QString& text, Icon icon = Icon::None) override {
        if (!atCompletion.has_value()) {
            const RunProgressDialog* dialog = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<RunProgressDialog*>(top))
                    dialog = found;
            if (dialog)
                atCompletion =
                    State{dialog->isVisible(), dialog->recordsBar->value(),
                          dialog->recordsBar->maximum(), dialog->countsLabel->text(), paints};
        }
        ScriptedDialogs::message(text, icon);
    }

    struct State {
        bool visible;
        int value;
        int maximum;
        QString counts;
        int paints;
    };
    std::optional<State> atCompletion;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<RunProgressDialog*>(watched))
            ++paints;
        return false;
    }
};

// The documents in name order (the run lists them in the order the classes were chosen).
QStringList sorted(QStringList documents) {
    documents.sort();
    return documents;
}

} // namespace

class CreateFromWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void createWritesTheDocumentAndStaysForTheNextRun_data();
    void createWritesTheDocumentAndStaysForTheNextRun();

private:
    QTemporaryDir m_store;
};

void CreateFromWindowTest::initTestCase() {
    // The window remembers the output folder per user: keep the user's own store.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
}

void CreateFromWindowTest::createWritesTheDocumentAndStaysForTheNextRun_data() {
    QTest::addColumn<bool>("graduation");
    QTest::addColumn<QStringList>("classAnswers");
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<int>("records");     // records merged: the print sheet's, or the classes'
    QTest::addColumn<bool>("openFolder"); // the answer to the question after the run

    QTest::newRow("all records") << false << QStringList{}
                                 << QStringList{QStringLiteral("套打文档(OK).doc")} << 12 << true;
    // An answer that does not follow the grammar brings the prompt back.
    QTest::newRow("graduation, classes 2 and 1")
        << true << QStringList{QStringLiteral("2;1"), QStringLiteral("2，1")}
        << QStringList{QStringLiteral("01.doc"), QStringLiteral("02.doc")} << 31 + 29 << false;
}

void CreateFromWindowTest::createWritesTheDocumentAndStaysForTheNextRun() {
    QFETCH(bool, graduation);
    QFETCH(QStringList, classAnswers);
    QFETCH(QStringList, documents);
    QFETCH(int, records);
    QFETCH(bool, openFolder);

    QTemporaryDir appFolder;
    QTemporaryDir output;
    for (const QString& name : {QStringLiteral("套打模板.doc"), QStringLiteral("套打数据.xls")})
        QVERIFY(QFile::copy(QStringLiteral(STENCILRY_SAMPLES_DIR "/") + name,
                            appFolder.filePath(name)));

    const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
    std::unique_ptr<office::SpreadsheetApp> spreadsheet = office->CreateSpreadsheetApp();
    ProgressWatchingDialogs dialogs;
    dialogs.folderAnswers.enqueue(output.path());
    dialogs.yesNoAnswers.enqueue(openFolder ? Dialogs::Answer::Yes : Dialogs::Answer::No);
    for (const QString& answer : classAnswers)
        dialogs.inputAnswers.enqueue(answer);
    SharedRegex regex;

    MainWindow window(AppContext{dialogs, *office, spreadsheet.get(), regex, appFolder.path()});
    QStringList opened;
    window.setFolderOpener([&opened](const QString& folder) { opened.append(folder); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.graduationCheck->setChecked(graduation);
    QTest::mouseClick(window.browseButton, Qt::LeftButton);
    QVERIFY(window.createButton->isEnabled());
    QTest::mouseClick(window.createButton, Qt::LeftButton);

    QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("打印数据已生成")});
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Stencilry"));
    QVERIFY(window.printButton->isEnabled());
    QStringList written;
    for (const QString& name : documents)
        written << QDir::toNativeSeparators(QDir(output.path()).absoluteFilePath(name));
    QCOMPARE(sorted(window.printableDocuments()), written);
    QCOMPARE(QDir(output.path()).entryList(QDir::Files, QDir::Name), documents);
    int prompts = 0;
    for (const ScriptedDialogs::Shown& shown : dialogs.shown)
        prompts += shown.kind == ScriptedDialogs::Shown::Kind::Input;
    QCOMPARE(prompts, classAnswers.size());
    // After the completion message, the window offers to open the output folder.
    QCOMPARE(dialogs.shown.last().kind, ScriptedDialogs::Shown::Kind::Question);
    QCOMPARE(dialogs.shown.last().text, MainWindow::OpenOutputQuestion);
    QCOMPARE(opened,
             openFolder ? QStringList{QDir::toNativeSeparators(output.path())} : QStringList{});

    // The progress dialog stood at its totals when the run said it was done, was repainted
    // while the run worked, and went when the run ended.
    QVERIFY(dialogs.atCompletion.has_value());
    QVERIFY(dialogs.atCompletion->visible);
    QCOMPARE(dialogs.atCompletion->maximum, records);
    QCOMPARE(dialogs.atCompletion->value, records);
    QCOMPARE(dialogs.atCompletion->counts,
             QStringLiteral("已合并记录 %1 / %1    已写出文档 %2 / %2")
                 .arg(records)
                 .arg(documents.size()));
    QVERIFY(dialogs.atCompletion->paints > 0);
    QVERIFY(!window.findChild<RunProgressDialog*>()->isVisible());

    // A second run from the same window, without starting the program again, writes the
    // documents again.
    const QDateTime firstWritten =
        QFileInfo(QDir(output.path()).filePath(documents.first())).lastModified();
    dialogs.shown.clear();
    dialogs.yesNoAnswers.enqueue(Dialogs::Answer::No);
    for (const QString& answer : classAnswers)
        dialogs.inputAnswers.enqueue(answer);
    QTest::mouseClick(window.createButton, Qt::LeftButton);
    QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("打印数据已生成")});
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Stencilry"));
    QCOMPARE(QDir(output.path()).entryList(QDir::Files, QDir::Name), documents);
    QVERIFY(QFileInfo(QDir(output.path()).filePath(documents.first())).lastModified() >
            firstWritten);
    QCOMPARE(sorted(window.printableDocuments()), written);

    spreadsheet->Quit();
}

QTEST_MAIN(CreateFromWindowTest)
#include "tst_create_from_window.moc"
