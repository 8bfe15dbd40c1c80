#include "CupsTestServer.h"
#include "PrintedInk.h"
#include "SampleProgramFolder.h"
#include "app/MainWindow.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "design/SettingsStore.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"
#include "print/DocumentExports.h"
#include "printui/LineUpDialog.h"
#include "printui/PrintDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// The clerk's way to the printer without a terminal: Create in the main window, 打印 there, the
// print dialog's documents, preview and job numbers, the line-up dialog's test sheet and offset,
// and the warnings about a printer that will not print now. Against a CUPS server of the test's
// own whose cups-pdf queue writes what it prints, and the real office.
class PrintDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void printFromTheMainWindow();
    void lineUpOffsetMovesTheNextPrint();
    void stoppedOrRefusingPrinterIsSaidBeforePrinting();

private:
    // The office's own PDF of the document the run wrote, for comparing with what printed.
    QString officeExport() const;

    CupsTestServer m_cups;
    QTemporaryDir m_temporary;
    QDir m_app;
    QDir m_out;
    std::unique_ptr<office::OfficeHost> m_office;
    std::unique_ptr<office::SpreadsheetApp> m_spreadsheet;
    std::unique_ptr<DocumentExports> m_export;
};

namespace {

// Runs `drive` on the modal dialog of type T once it is up (the window may first do office work
// with the event loop turning); gives up after two minutes.
template <class T> void whenModal(std::function<void(T*)> drive) {
    auto* poll = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [poll, drive, started] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            drive(dialog);
        } else if (started->elapsed() > 120000) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(50);
}

} // namespace

void PrintDialogsTest::initTestCase() {
    const QString reason = m_cups.start();
    if (!reason.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no CUPS server for the print dialogs: ") + reason));
    // Every CUPS call of this process goes to the test's server; the per-user store to a folder
    // of the test's.
    qputenv("CUPS_SERVER", m_cups.socket().toLocal8Bit());
    QVERIFY(m_temporary.isValid());
    const QDir root(m_temporary.path());
    root.mkpath(QStringLiteral("app"));
    root.mkpath(QStringLiteral("out"));
    root.mkpath(QStringLiteral("store"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       root.filePath(QStringLiteral("store")));
    m_app = QDir(root.filePath(QStringLiteral("app")));
    m_out = QDir(root.filePath(QStringLiteral("out")));
    QVERIFY(copySamplesTo(m_app.path(), SampleSettings::With));
    m_office = office::createLibreOfficeHost();
    m_spreadsheet = m_office->CreateSpreadsheetApp();
}

void PrintDialogsTest::cleanupTestCase() {
    m_export.reset();
    if (m_spreadsheet)
        m_spreadsheet->Quit();
}

QString PrintDialogsTest::officeExport() const {
    return m_export && !m_export->entries().isEmpty() ? m_export->entries().first().pdf : QString();
}

void PrintDialogsTest::printFromTheMainWindow() {
    ScriptedDialogs dialogs;
    dialogs.folderAnswers.enqueue(m_out.absolutePath());
    dialogs.yesNoAnswers.enqueue(Dialogs::Answer::No); // do not open the output folder
    SharedRegex regex;
    MainWindow window(AppContext{dialogs, *m_office, m_spreadsheet.get(), regex, m_app.path()});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.printButton->isEnabled());
    window.browseButton->click();
    window.createButton->click();
    const QString document =
        QDir::toNativeSeparators(m_out.absoluteFilePath(QStringLiteral("套打文档(OK).doc")));
    QCOMPARE(window.printableDocuments(), QStringList{document});
    QVERIFY(window.printButton->isEnabled());
    QVERIFY(window.isVisible());

    m_export = std::make_unique<DocumentExports>(*m_office, QStringList{document});
    const int pages = PrintedInk::pageCount(officeExport());
    QVERIFY(pages > 0);

    m_cups.clearPrinted();
    dialogs.shown.clear();
    QStringList seen;
    QList<int> jobs;
    whenModal<PrintDialog>([&](PrintDialog* dialog) {
        seen << dialog->printerBox->currentText() << dialog->printerStatusLabel->text()
             << dialog->documentList->item(0)->text()
             << (dialog->documentList->item(0)->checkState() == Qt::Checked ? "ticked" : "")
             << (dialog->previewLabel->pixmap().isNull() ? "no preview" : "preview");
        dialog->printButton->click();
        seen << dialog->jobsLabel->text();
        jobs = dialog->jobs();
        dialog->closeButton->click();
    });
    window.printButton->click();

    QCOMPARE(seen.mid(0, 5), (QStringList{m_cups.queue(), QStringLiteral("就绪"),
                                          QStringLiteral("套打文档(OK).doc（%1 页）").arg(pages),
                                          QStringLiteral("ticked"), QStringLiteral("preview")}));
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(seen.value(5), QStringLiteral("已送出的作业：%1").arg(jobs.first()));
    QCOMPARE(dialogs.messages(),
             QStringList{QStringLiteral("已送往打印机“%1”：套打文档(OK).doc（作业 %2）")
                             .arg(m_cups.queue())
                             .arg(jobs.first())});
    const QString printed = m_cups.waitForPrinted();
    QVERIFY(!printed.isEmpty());
    const QString mismatch = PrintedInk::mismatch(officeExport(), printed, {1, pages});
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void PrintDialogsTest::lineUpOffsetMovesTheNextPrint() {
    if (officeExport().isEmpty())
        QSKIP("needs the document of the run from the main window");
    ScriptedDialogs dialogs;
    dialogs.yesNoAnswers.enqueue(Dialogs::Answer::No); // no second test sheet
    PrintDialog dialog(dialogs, *m_office, *m_export, PrintDesign::current(m_app.path()));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.printerOffsetLabel->text(), QStringLiteral("向右 0 毫米，向下 0 毫米"));

    // The test sheet prints at the current offset; the marks stood 2 mm right of their place
    // and 1.5 mm above it.
    m_cups.clearPrinted();
    QString before, after;
    whenModal<LineUpDialog>([&](LineUpDialog* lineUp) {
        lineUp->printTestSheetButton->click();
        lineUp->rightBox->setValue(2);
        lineUp->downBox->setValue(-1.5);
        before = lineUp->newOffsetLabel->text();
        lineUp->saveButton->click();
        after = lineUp->currentOffsetLabel->text();
        lineUp->closeButton->click();
    });
    dialog.lineUpButton->click();
    QCOMPARE(before, QStringLiteral("向左 2 毫米，向下 1.5 毫米"));
    QCOMPARE(after, before);
    QCOMPARE(SettingsStore().printerOffset(m_cups.queue()), QStringLiteral("-2,1.5"));
    QCOMPARE(dialog.printerOffsetLabel->text(), before);
    QVERIFY2(dialogs.messages().value(0).startsWith(
                 QStringLiteral("已送往打印机“%1”：对位测试页").arg(m_cups.queue())),
             qPrintable(dialogs.messages().join('\n')));
    QCOMPARE(dialogs.shown.last().text,
             QStringLiteral("打印机“%1”的偏移已设为向左 2 毫米，向下 1.5 毫米。\n"
                            "是否再打印一张测试页核对？")
                 .arg(m_cups.queue()));
    QVERIFY(!m_cups.waitForPrinted().isEmpty());

    // The next print moves by exactly that much the other way: 2 mm left, 1.5 mm down.
    m_cups.clearPrinted();
    dialog.printButton->click();
    QCOMPARE(dialog.jobs().size(), 1);
    const QString printed = m_cups.waitForPrinted();
    QVERIFY(!printed.isEmpty());
    const QString mismatch = PrintedInk::mismatch(officeExport(), printed, {1}, QPointF(-2, 1.5));
    SettingsStore().setPrinterOffset(m_cups.queue(), QStringLiteral("0,0"));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void PrintDialogsTest::stoppedOrRefusingPrinterIsSaidBeforePrinting() {
    if (officeExport().isEmpty())
        QSKIP("needs the document of the run from the main window");
    m_cups.clearPrinted();
    QVERIFY(m_cups.tool(QStringLiteral("cupsdisable"), {m_cups.queue()}));
    const QString stopped =
        QStringLiteral("打印机“%1”已暂停：作业会在队列中等待，直到它重新启用").arg(m_cups.queue());
    {
        ScriptedDialogs dialogs;
        dialogs.yesNoAnswers << Dialogs::Answer::No << Dialogs::Answer::Yes;
        PrintDialog dialog(dialogs, *m_office, *m_export, PrintDesign::current(m_app.path()));
        QCOMPARE(dialog.printerStatusLabel->text(), stopped);

        // No: nothing is sent.
        dialog.printButton->click();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, ScriptedDialogs::Shown::Kind::Question);
        QCOMPARE(dialogs.shown.first().text, stopped + QStringLiteral("\n\n仍要打印吗？"));
        QVERIFY(dialog.jobs().isEmpty());

        // Yes: the job is sent, and the report says it waits.
        dialog.printButton->click();
        QCOMPARE(dialog.jobs().size(), 1);
        QVERIFY2(
            dialogs.messages().last().endsWith(
                QStringLiteral("\n警告：打印机“%1”已暂停，作业在队列中等待，直到打印机重新启用")
                    .arg(m_cups.queue())),
            qPrintable(dialogs.messages().last()));
    }
    QVERIFY(m_cups.tool(QStringLiteral("cupsenable"), {m_cups.queue()}));
    QVERIFY(!m_cups.waitForPrinted().isEmpty()); // the held job prints once enabled

    QVERIFY(m_cups.tool(QStringLiteral("cupsreject"), {m_cups.queue()}));
    ScriptedDialogs dialogs;
    PrintDialog dialog(dialogs, *m_office, *m_export, PrintDesign::current(m_app.path()));
    QVERIFY(m_cups.tool(QStringLiteral("cupsaccept"), {m_cups.queue()}));
    QCOMPARE(dialog.printerStatusLabel->text(),
             QStringLiteral("打印机“%1”不接受新的作业").arg(m_cups.queue()));
}

QTEST_MAIN(PrintDialogsTest)
#include "tst_print_dialogs.moc"
