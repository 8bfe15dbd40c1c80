#pragma once

#include "base/AppContext.h"
#include "generate/NumeralTable.h"
#include "generate/RunWindow.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RunProgressDialog;

// The main window: the output folder, the graduation-certificate tick, the designer and about
// buttons and Create, which starts one generation run. Closing it ends the program.
class Form1 : public QDialog, public RunWindow {
    Q_OBJECT

public:
    // What Create does, when set instead of the generation run. It gets the window to read
    // OutputFolder() and GraduationMode() from, to extend the caption while it works and to close
    // the window when it is done.
    using CreateRun = std::function<void(Form1&)>;

    explicit Form1(const AppContext& context, QWidget* parent = nullptr);

    void setCreateRun(CreateRun run) { m_createRun = std::move(run); }

    // The question asked after a run that wrote documents; Yes opens the output folder.
    static inline const QString OpenOutputQuestion = QStringLiteral("是否打开输出文件夹？");
    // How the output folder is opened; by default with the desktop's file manager.
    using FolderOpener = std::function<void(const QString&)>;
    void setFolderOpener(FolderOpener opener) { m_openFolder = std::move(opener); }

    const AppContext& context() const { return m_context; }
    // Set from the program folder when the window is created; read-only afterwards.
    const QStringList& DocumentPaths() const { return m_documentPaths; }
    // The folder the run writes into; empty until a folder has been chosen.
    const QString& OutputFolder() const { return m_outputFolder; }
    // Check1 ticked: graduation-certificate mode.
    bool GraduationMode() const;
    // The Chinese numerals 一 to 卅一 read by the roster preparation; built with the window.
    const graduation::NumeralTable& NumeralTable() const { return m_numeralTable; }

    // RunWindow
    QString caption() const override { return windowTitle(); }
    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    void showProgress(const RunProgress& progress) override;
    void endProgress() override;
    void closeWindow() override;

    // The controls, named as the window names them.
    QPushButton* cmdSetup;
    QCheckBox* Check1;
    QPushButton* cmdBrowse;
    QPushButton* cmdCreate;
    QPushButton* cmdCancel;
    QPushButton* cmdAbout;
    QLineEdit* Text1;
    QLabel* Label1;
    // In the window's context menu: the per-user choice to shrink values too wide for their
    // boxes (down to 70 %).
    QAction* shrinkToFitAction;

private slots:
    void cmdSetup_Click();
    void cmdBrowse_Click();
    void cmdCreate_Click();
    void cmdCancel_Click();
    void cmdAbout_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void runGeneration();

    AppContext m_context;
    QStringList m_documentPaths;
    QString m_outputFolder;
    graduation::NumeralTable m_numeralTable;
    CreateRun m_createRun;
    FolderOpener m_openFolder;
    RunProgressDialog* m_progressDialog = nullptr; // made at a run's first step
};
