/*
 * Builds the fixed-size main dialog from twip positions, remembers the chosen output folder and,
 * on Create, either hands the window to an injected CreateRun or drives a GenerationRun itself.
 * The run reports back through the RunWindow methods here. showProgress makes the progress dialog
 * on first use, and closeEvent refuses title-bar closes while that dialog is visible, so
 * closeWindow hides it before closing. The document paths are read from the program folder once,
 * at construction, and the first two feed every run.
 */
#include "app/Form1.h"

#include "about/AboutForm.h"
#include "app/ChooseFolder.h"
#include "app/RunProgressDialog.h"
#include "base/Dialogs.h"
#include "base/DocumentPaths.h"
#include "base/OfficeUnits.h"
#include "design/SettingsStore.h"
#include "designer/DesignerWindow.h"
#include "generate/DialogsClassPrompt.h"
#include "generate/GenerationRun.h"
#include "generate/GraduationStage.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace {
// Takes twips and turns each of the four values into pixels by integer division, so any remainder
// is dropped.
void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel,
                         height / TwipsPerPixel);
}

// Sets the object name and returns the same pointer, so a control is made, named and stored in one
// expression.
template <class Control> Control* named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}
} // namespace

Form1::Form1(const AppContext& context, QWidget* parent) : QDialog(parent), m_context(context) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Stencilry"));
    // Single fixed border: a title bar with the close button only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(3840 / TwipsPerPixel, 1920 / TwipsPerPixel);

    cmdSetup = named(new QPushButton(QStringLiteral("设置"), this), "cmdSetup");
    cmdSetup->setToolTip(QStringLiteral("自定义模板"));
    place(cmdSetup, 240, 240, 735, 375);

    Check1 = named(new QCheckBox(QStringLiteral("毕业证打印"), this), "Check1");
    place(Check1, 1440, 240, 1215, 375);

    cmdBrowse = named(new QPushButton(QStringLiteral("…"), this), "cmdBrowse");
    place(cmdBrowse, 2280, 840, 375, 255);
    cmdBrowse->setToolTip(QStringLiteral("选择套打文档的保存位置"));

    cmdCreate = named(new QPushButton(QStringLiteral("创建"), this), "cmdCreate");
    place(cmdCreate, 2880, 1320, 735, 375);
    cmdCreate->setToolTip(QStringLiteral("把套打数据合并到套打模板，生成套打文档"));
    cmdCreate->setDefault(true);
    // Create stays disabled until cmdBrowse_Click gets a folder, so a run never starts without an
    // output folder.
    cmdCreate->setEnabled(false);

    cmdCancel = named(new QPushButton(QStringLiteral("取消"), this), "cmdCancel");
    place(cmdCancel, 2880, 840, 735, 375);

    cmdAbout = named(new QPushButton(QStringLiteral("关于"), this), "cmdAbout");
    place(cmdAbout, 2880, 240, 735, 375);

    Text1 = named(new QLineEdit(this), "Text1");
    Text1->setReadOnly(true);
    place(Text1, 240, 1320, 2415, 360);

    Label1 = named(new QLabel(QStringLiteral("套打文档保存位置"), this), "Label1");
    place(Label1, 240, 840, 1455, 255);

    shrinkToFitAction = new QAction(QStringLiteral("过宽的内容自动缩小（最小至70%）"), this);
    shrinkToFitAction->setObjectName(QStringLiteral("shrinkToFitAction"));
    shrinkToFitAction->setCheckable(true);
    // Starts from the saved per-user setting; each toggle below writes it back at once, so nothing
    // is saved on close.
    shrinkToFitAction->setChecked(SettingsStore().shrinkToFit());
    addAction(shrinkToFitAction);
    // ActionsContextMenu makes the right-click menu list the window's actions, which is the only
    // way to reach shrinkToFitAction.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(shrinkToFitAction, &QAction::toggled, this,
            [](bool checked) { SettingsStore().setShrinkToFit(checked); });

    // Tab order chains the controls one after another and ends at the read-only path box; focus
    // starts on cmdSetup.
    setTabOrder(cmdSetup, Check1);
    setTabOrder(Check1, cmdBrowse);
    setTabOrder(cmdBrowse, cmdCreate);
    setTabOrder(cmdCreate, cmdCancel);
    setTabOrder(cmdCancel, cmdAbout);
    setTabOrder(cmdAbout, Text1);
    cmdSetup->setFocus();

    connect(cmdSetup, &QPushButton::clicked, this, &Form1::cmdSetup_Click);
    connect(cmdBrowse, &QPushButton::clicked, this, &Form1::cmdBrowse_Click);
    connect(cmdCreate, &QPushButton::clicked, this, &Form1::cmdCreate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Form1::cmdCancel_Click);
    connect(cmdAbout, &QPushButton::clicked, this, &Form1::cmdAbout_Click);

    // Called last, after every control exists, to read the document paths from the program folder.
    Form_Load();
}

void Form1::Form_Load() {
    m_documentPaths = ::DocumentPaths(m_context.appFolder);
}

bool Form1::GraduationMode() const {
    return Check1->isChecked();
}

void Form1::cmdSetup_Click() {
    DesignerWindow designer(m_context, this);
    designer.exec();
}

void Form1::cmdAbout_Click() {
    AboutForm about(m_context, this);
    about.exec();
}

void Form1::cmdBrowse_Click() {
    m_outputFolder = ChooseFolder(m_context.dialogs);
    if (m_outputFolder != FolderCancelled) {
        Text1->setText(m_outputFolder);
        cmdCreate->setEnabled(true);
    }
    // Reading the box back restores the previous folder after a cancel, so m_outputFolder never
    // keeps the FolderCancelled value; after a choice it equals the new folder.
    m_outputFolder = Text1->text();
}

void Form1::cmdCreate_Click() {
    // An injected CreateRun replaces the generation run completely; runGeneration is then never
    // called.
    if (m_createRun)
        m_createRun(*this);
    else
        runGeneration();
}

void Form1::runGeneration() {
    GenerationRun run(m_context.dialogs, m_context.office, m_context.spreadsheet);
    graduation::DialogsClassPrompt prompt(m_context.dialogs);
    run.setGraduationPreparation(
        graduationStage(prompt, m_numeralTable, QDate::currentDate().year()));
    // Needs at least two document paths. The window goes in as the RunWindow that receives
    // progress, caption changes and the close request, and the result decides whether the question
    // below is asked.
    const bool pastFileCheck =
        run.run({m_context.appFolder, m_documentPaths.at(0), m_documentPaths.at(1), m_outputFolder,
                 GraduationMode(), shrinkToFitAction->isChecked()},
                *this);
    // The clerk's next step is the folder with the documents.
    if (pastFileCheck && m_context.dialogs.askYesNo(OpenOutputQuestion) == Dialogs::Answer::Yes) {
        // An injected opener takes the place of the desktop file manager.
        if (m_openFolder)
            m_openFolder(m_outputFolder);
        else
            QDesktopServices::openUrl(QUrl::fromLocalFile(m_outputFolder));
    }
}

void Form1::cmdCancel_Click() {
    close();
}

void Form1::showProgress(const RunProgress& progress) {
    // Made on a run's first step and parented to this window, which deletes it; later steps reuse
    // it.
    if (!m_progressDialog)
        m_progressDialog = new RunProgressDialog(this);
    m_progressDialog->showProgress(progress);
    // The run holds this thread: let the windows repaint between its steps, but take no input,
    // so that nothing can start a second run or close the window under this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Form1::closeWindow() {
    // Hidden first, because closeEvent ignores every close while the progress dialog is visible.
    if (m_progressDialog)
        m_progressDialog->hide();
    close();
}

void Form1::closeEvent(QCloseEvent* event) {
    // A close from the title bar while a run works waits for the run to close the window.
    if (m_progressDialog && m_progressDialog->isVisible()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
