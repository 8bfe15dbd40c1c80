/*
 * Lays out the main window in twips: output folder, graduation tick, Create, Print, roster chooser
 * and program folder, with photo folder and shrink-to-fit choices in the context menu. The output
 * folder, roster, photo folder and shrink-to-fit choices persist per user through SettingsStore;
 * at construction the output folder and roster are restored only while they still exist. A run
 * collects the documents it wrote into m_printable, which enables Print and limits what
 * findRecordPages reports. Progress and close requests come back through the RunWindow methods,
 * and closeEvent and keyPressEvent keep the modal window from ending during a run or on a stray
 * Esc.
 */
#include "app/MainWindow.h"

#include "about/AboutDialog.h"
#include "about/HelpViewer.h"
#include "app/ChooseFolder.h"
#include "app/RunProgressDialog.h"
#include "base/Dialogs.h"
#include "base/DocumentPaths.h"
#include "base/OfficeUnits.h"
#include "base/UserLog.h"
#include "design/SettingsStore.h"
#include "designer/CanvasBlankForm.h"
#include "designer/DesignerWindow.h"
#include "generate/DialogsClassPrompt.h"
#include "generate/DocumentManifest.h"
#include "generate/GenerationRun.h"
#include "generate/GraduationPreparation.h"
#include "generate/WrittenDocuments.h"
#include "print/DocumentExports.h"
#include "printui/PrintDesign.h"
#include "printui/PrintDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace {
// Converts twip positions and sizes to pixels by integer division, dropping any remainder.
void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
                         height / TwipsPerPixel);
}

template <class Control> Control* named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}
} // namespace

MainWindow::MainWindow(const AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context) {
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Stencilry"));
    // Single fixed border: a title bar with the close button only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Taller than the form: 打印 under 创建, then the roster and the program folder.
    setFixedSize(3840 / TwipsPerPixel, 3840 / TwipsPerPixel);
    // Binds the help key for this window to the main-window topic; printDocuments binds the print
    // dialog to the printing topic.
    addHelpKey(this, m_context.appFolder, HelpTopic::MainWindow);

    // The object names differ from the member names (designerButton is "cmdSetup", graduationCheck
    // is "Check1"), so any lookup by name must use the object names.
    designerButton = named(new QPushButton(QStringLiteral("设置"), this), "cmdSetup");
    designerButton->setToolTip(QStringLiteral("自定义模板"));
    place(designerButton, 240, 240, 735, 375);

    graduationCheck = named(new QCheckBox(QStringLiteral("毕业证打印"), this), "Check1");
    place(graduationCheck, 1440, 240, 1215, 375);

    browseButton = named(new QPushButton(QStringLiteral("…"), this), "cmdBrowse");
    place(browseButton, 2280, 840, 375, 255);
    browseButton->setToolTip(QStringLiteral("选择套打文档的保存位置"));

    createButton = named(new QPushButton(QStringLiteral("创建"), this), "cmdCreate");
    place(createButton, 2880, 1320, 735, 375);
    createButton->setToolTip(QStringLiteral("把套打数据合并到套打模板，生成套打文档"));
    createButton->setDefault(true);
    // Enabled later by a chosen folder, or in loadDocumentPaths by a remembered one.
    createButton->setEnabled(false);

    printButton = named(new QPushButton(QStringLiteral("打印"), this), "cmdPrint");
    printButton->setToolTip(QStringLiteral("打印生成的套打文档"));
    place(printButton, 2880, 1800, 735, 375);
    // Enabled only by findPrintableDocuments, and only when it finds at least one document.
    printButton->setEnabled(false);

    cancelButton = named(new QPushButton(QStringLiteral("取消"), this), "cmdCancel");
    place(cancelButton, 2880, 840, 735, 375);

    aboutButton = named(new QPushButton(QStringLiteral("关于"), this), "cmdAbout");
    place(aboutButton, 2880, 240, 735, 375);

    outputFolderEdit = named(new QLineEdit(this), "Text1");
    outputFolderEdit->setReadOnly(true);
    place(outputFolderEdit, 240, 1320, 2415, 360);

    outputFolderLabel = named(new QLabel(QStringLiteral("套打文档保存位置"), this), "Label1");
    place(outputFolderLabel, 240, 840, 1455, 255);

    rosterLabel = named(new QLabel(QStringLiteral("套打数据（名单）"), this), "rosterLabel");
    place(rosterLabel, 240, 2400, 1935, 255);
    rosterButton = named(new QPushButton(QStringLiteral("…"), this), "cmdRoster");
    rosterButton->setToolTip(QStringLiteral("选择要合并的名单（.xls .xlsx .ods .csv .txt）"));
    place(rosterButton, 2280, 2400, 375, 255);
    rosterEdit = named(new QLineEdit(this), "rosterEdit");
    rosterEdit->setReadOnly(true);
    place(rosterEdit, 240, 2760, 2415, 360);
    defaultRosterButton = named(new QPushButton(QStringLiteral("默认"), this), "cmdDefaultRoster");
    defaultRosterButton->setToolTip(QStringLiteral("改用程序文件夹中的套打数据"));
    place(defaultRosterButton, 2880, 2760, 735, 375);

    programFolderLabel = named(new QLabel(this), "programFolderLabel");
    place(programFolderLabel, 240, 3360, 2535, 255);
    openProgramFolderButton =
        named(new QPushButton(QStringLiteral("打开"), this), "cmdOpenProgramFolder");
    openProgramFolderButton->setToolTip(
        QStringLiteral("在文件管理器中打开程序文件夹（套打模板、套打数据和 options.txt 所在处）"));
    place(openProgramFolderButton, 2880, 3300, 735, 375);
    {
        // The label shows the path after its prefix, elided in the middle to the label's pixel
        // width less 70; the tooltip keeps the full native path.
        const QString folder = QDir::toNativeSeparators(m_context.appFolder);
        programFolderLabel->setToolTip(folder);
        programFolderLabel->setText(QStringLiteral("程序文件夹：") +
                                    programFolderLabel->fontMetrics().elidedText(
                                        folder, Qt::ElideMiddle, 2535 / TwipsPerPixel - 70));
    }

    shrinkToFitAction = new QAction(QStringLiteral("过宽的内容自动缩小（最小至70%）"), this);
    shrinkToFitAction->setObjectName(QStringLiteral("shrinkToFitAction"));
    shrinkToFitAction->setCheckable(true);
    shrinkToFitAction->setChecked(SettingsStore().shrinkToFit());
    addAction(shrinkToFitAction);
    // Photo boxes take their photos from "照片" beside the data workbook, or from the folder
    // chosen here (kept per user).
    photoFolderAction = new QAction(QStringLiteral("照片文件夹…"), this);
    photoFolderAction->setObjectName(QStringLiteral("photoFolderAction"));
    addAction(photoFolderAction);
    defaultPhotoFolderAction =
        new QAction(QStringLiteral("照片文件夹恢复为数据工作簿旁的“照片”"), this);
    defaultPhotoFolderAction->setObjectName(QStringLiteral("defaultPhotoFolderAction"));
    addAction(defaultPhotoFolderAction);
    connect(photoFolderAction, &QAction::triggered, this, &MainWindow::choosePhotoFolder);
    connect(defaultPhotoFolderAction, &QAction::triggered, this, [this] {
        // An empty setting stands for the "照片" folder beside the data workbook; showPhotoFolder
        // then disables this action.
        SettingsStore().setPhotoFolder(QString());
        showPhotoFolder();
    });
    // Sets both actions' texts and states before the menu is first shown.
    showPhotoFolder();
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(shrinkToFitAction, &QAction::toggled, this,
            [](bool checked) { SettingsStore().setShrinkToFit(checked); });

    setTabOrder(designerButton, graduationCheck);
    setTabOrder(graduationCheck, browseButton);
    setTabOrder(browseButton, createButton);
    setTabOrder(createButton, printButton);
    setTabOrder(printButton, cancelButton);
    setTabOrder(cancelButton, aboutButton);
    setTabOrder(aboutButton, outputFolderEdit);
    setTabOrder(outputFolderEdit, rosterButton);
    setTabOrder(rosterButton, rosterEdit);
    setTabOrder(rosterEdit, defaultRosterButton);
    setTabOrder(defaultRosterButton, openProgramFolderButton);
    // Focus starts on the designer button; the tab chain above ends at the program folder button.
    designerButton->setFocus();

    connect(designerButton, &QPushButton::clicked, this, &MainWindow::openDesigner);
    connect(browseButton, &QPushButton::clicked, this, &MainWindow::chooseOutputFolder);
    connect(createButton, &QPushButton::clicked, this, &MainWindow::startRun);
    connect(printButton, &QPushButton::clicked, this, &MainWindow::printDocuments);
    connect(cancelButton, &QPushButton::clicked, this, &MainWindow::cancel);
    connect(aboutButton, &QPushButton::clicked, this, &MainWindow::showAbout);
    connect(rosterButton, &QPushButton::clicked, this, &MainWindow::chooseRoster);
    connect(defaultRosterButton, &QPushButton::clicked, this, &MainWindow::useDefaultRoster);
    connect(openProgramFolderButton, &QPushButton::clicked, this, &MainWindow::openProgramFolder);

    // Runs last because it fills the output box, enables Create and Print and sets the roster box,
    // all made above.
    loadDocumentPaths();
}

void MainWindow::loadDocumentPaths() {
    m_documentPaths = ::DocumentPaths(m_context.appFolder);
    // The folder of the last session, when it is still there.
    const QString remembered = SettingsStore().outputFolder();
    // Example: a remembered folder that has since been deleted fails isDir, so the box stays empty
    // and Create stays disabled.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) {
        m_outputFolder = remembered;
        outputFolderEdit->setText(remembered);
        createButton->setEnabled(true);
        findPrintableDocuments();
    }
    // The roster chosen last time, when it is still there.
    const QString roster = SettingsStore().dataFile();
    // A remembered roster that no longer exists as a file is dropped, and the default roster is
    // shown.
    if (!roster.isEmpty() && QFileInfo(roster).isFile())
        m_chosenRoster = roster;
    showRoster();
}

QString MainWindow::rosterPath() const {
    // An empty choice means the data workbook entry of the program folder's document paths.
    return m_chosenRoster.isEmpty() ? m_documentPaths.at(DataWorkbookEntry) : m_chosenRoster;
}

void MainWindow::showRoster() {
    rosterEdit->setText(rosterPath());
    rosterEdit->setToolTip(rosterPath());
    // Enabled only while a chosen roster overrides the default.
    defaultRosterButton->setEnabled(!m_chosenRoster.isEmpty());
}

void MainWindow::chooseRoster() {
    const QString start = QFileInfo(rosterPath()).absolutePath();
    const QString chosen = m_context.dialogs.openFile(
        QStringLiteral("选择套打数据"),
        QStringLiteral("套打数据|*.xls;*.xlsx;*.ods;*.csv;*.txt|所有文件|*"), start);
    // An empty answer is a cancelled dialog: the current roster and its setting stay.
    if (chosen.isEmpty())
        return;
    // Stored as an absolute native path, so the box, tooltip and setting all show the same form.
    m_chosenRoster = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
    SettingsStore().setDataFile(m_chosenRoster);
    showRoster();
}

void MainWindow::useDefaultRoster() {
    m_chosenRoster.clear();
    SettingsStore().setDataFile(QString());
    showRoster();
}

void MainWindow::openFolder(const QString& folder) {
    // The injected opener comes first, else the desktop's file manager; used for both the output
    // and the program folder.
    if (m_openFolder)
        m_openFolder(folder);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void MainWindow::openProgramFolder() {
    openFolder(m_context.appFolder);
}

bool MainWindow::graduationMode() const {
    return graduationCheck->isChecked();
}

void MainWindow::openDesigner() {
    DesignerWindow designer(m_context, this);
    designer.exec();
}

void MainWindow::showAbout() {
    AboutDialog about(m_context, this);
    about.exec();
}

void MainWindow::chooseOutputFolder() {
    m_outputFolder = ChooseFolder(m_context.dialogs);
    if (m_outputFolder != FolderCancelled) {
        outputFolderEdit->setText(m_outputFolder);
        createButton->setEnabled(true);
        SettingsStore().setOutputFolder(m_outputFolder);
    }
    // Restores the previous folder after a cancel, so FolderCancelled is never kept; only a real
    // choice is saved to the settings.
    m_outputFolder = outputFolderEdit->text();
    // Rescanned even after a cancel, since the list depends only on m_outputFolder.
    findPrintableDocuments();
}

void MainWindow::findPrintableDocuments(const QStringList& writtenNow) {
    QStringList documents;
    // Manifest entries become absolute native paths; findRecordPages builds the same form, so its
    // contains() check matches them.
    for (const WrittenDocument& document : DocumentManifest::recognised(m_outputFolder))
        documents << QDir::toNativeSeparators(
            QDir(m_outputFolder).absoluteFilePath(document.fileName));
    // What this run wrote, even when its list could not be kept.
    for (const QString& path : writtenNow)
        if (!documents.contains(path))
            documents << path;
    m_printable = documents;
    printButton->setEnabled(!m_printable.isEmpty());
}

void MainWindow::choosePhotoFolder() {
    const QString folder = ChooseFolder(m_context.dialogs);
    // A cancel leaves the setting unchanged; the menu texts are refreshed either way.
    if (folder != FolderCancelled)
        SettingsStore().setPhotoFolder(folder);
    showPhotoFolder();
}

QString MainWindow::photoFolder() const {
    return SettingsStore().photoFolder();
}

void MainWindow::showPhotoFolder() {
    const QString chosen = photoFolder();
    photoFolderAction->setText(chosen.isEmpty()
                                   ? QStringLiteral("照片文件夹…（数据工作簿旁的“照片”）")
                                   : QStringLiteral("照片文件夹…（%1）").arg(chosen));
    defaultPhotoFolderAction->setEnabled(!chosen.isEmpty());
}

void MainWindow::startRun() {
    if (m_createRun)
        m_createRun(*this);
    else
        runGeneration();
}

void MainWindow::runGeneration() {
    GenerationRun run(m_context.dialogs, m_context.office, m_context.spreadsheet);
    graduation::DialogsClassPrompt prompt(m_context.dialogs);
    // The chosen or default roster goes to the graduation stage here and to the run itself below.
    run.setGraduationPreparation(
        graduationStage(prompt, m_numeralTable, QDate::currentDate().year(), rosterPath()));
    // The office's own words for a failure go to the log, never into a message box.
    run.setLog([](const QString& text) { UserLog::append(text); });
    // The closing box of a run that wrote every document asks about the folder too, so the
    // clerk meets one box, with what was written and where.
    std::optional<Dialogs::Answer> openAnswer;
    // Captures openAnswer by reference, which holds because the run lives only in this method;
    // once this fires, the separate question below is skipped.
    run.setCompletionReport([&](const QString& text) {
        openAnswer =
            m_context.dialogs.askYesNo(text + QStringLiteral("\r\n\r\n") + OpenOutputQuestion);
    });
    // A snapshot of the folder's document times before the run, compared with the run's handover
    // by writtenDocuments afterwards.
    const DocumentTimes before = documentTimes(m_outputFolder);
    // The first document path is the template and rosterPath() the data; a default-constructed
    // RecordChoice and the per-user photo folder go in too.
    run.run({m_context.appFolder, m_documentPaths.at(0), rosterPath(), m_outputFolder,
             graduationMode(), shrinkToFitAction->isChecked(), RecordChoice{}, photoFolder()},
            *this);
    findPrintableDocuments(writtenDocuments(run.handover(), m_outputFolder, before));
    // The clerk's next step is the folder with the documents, when the run wrote any.
    if (run.documentsWritten() > 0 && !openAnswer)
        openAnswer = m_context.dialogs.askYesNo(OpenOutputQuestion);
    // Example: a run writing 3 documents with no completion report asks the plain question; with a
    // report, that answer is used. With 0 written the folder never opens, whatever was answered.
    if (run.documentsWritten() > 0 && openAnswer == Dialogs::Answer::Yes)
        openFolder(m_outputFolder);
}

// Maps each printable document whose pages contain the text to those page numbers; documents
// outside m_printable, or with no match, are left out, so an empty map means nothing was found.
QMap<QString, QList<int>> MainWindow::findRecordPages(const QString& text) const {
    QMap<QString, QList<int>> found;
    for (const WrittenDocument& document : DocumentManifest::recognised(m_outputFolder)) {
        const QString path =
            QDir::toNativeSeparators(QDir(m_outputFolder).absoluteFilePath(document.fileName));
        const QList<int> pages = document.pagesOf(text);
        if (!pages.isEmpty() && m_printable.contains(path))
            found.insert(path, pages);
    }
    return found;
}

void MainWindow::printDocuments() {
    // The office makes the PDFs that print (and that the dialog previews) first.
    const QString caption = windowTitle();
    // The busy suffix and the disabled window cover the export, which the DocumentExports
    // constructor finishes before it returns.
    setWindowTitle(caption + BusyCaptionSuffix);
    setEnabled(false);
    const DocumentExports documents(m_context.office, m_printable, [](const QString&) {
        // Called for each document, with its path unused, to repaint without taking input while
        // the office works.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    setEnabled(true);
    // Restored before the print dialog opens, so it appears over a normal, usable window.
    setWindowTitle(caption);
    PrintDialog dialog(m_context.dialogs, m_context.office, documents,
                       PrintDesign::current(m_context.appFolder, CanvasBlankForm::picture()), this);
    // Lets the dialog search the written documents for a record's text through findRecordPages.
    dialog.setRecordFinder([this](const QString& text) { return findRecordPages(text); });
    addHelpKey(&dialog, m_context.appFolder, HelpTopic::Printing);
    dialog.exec();
}

void MainWindow::cancel() {
    close();
}

void MainWindow::showProgress(const RunProgress& progress) {
    if (!m_progressDialog)
        m_progressDialog = new RunProgressDialog(this);
    m_progressDialog->showProgress(progress);
    // The run holds this thread: let the windows repaint between its steps, but take no input,
    // so that nothing can start a second run or close the window under this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MainWindow::endProgress() {
    if (m_progressDialog)
        m_progressDialog->hide();
}

void MainWindow::runEnded() {
    endProgress();
    // Removes the busy suffix once, and only when the title ends with it; any other title is left
    // alone.
    if (windowTitle().endsWith(BusyCaptionSuffix))
        setWindowTitle(windowTitle().chopped(BusyCaptionSuffix.size()));
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // One Esc too many while dismissing messages would otherwise end the program.
    if (event->matches(QKeySequence::Cancel)) {
        // Esc is consumed here; every other key, such as Enter for the default Create button, goes
        // on to QDialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A close from the title bar while a run works is refused: the run holds the office.
    if (m_progressDialog && m_progressDialog->isVisible()) {
        // Ignored while the progress dialog is visible; runEnded and endProgress hide it, after
        // which a close goes through.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
