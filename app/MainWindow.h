#pragma once

#include "base/AppContext.h"
#include "generate/NumeralTable.h"
#include "generate/RunWindow.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RunProgressDialog;

// The main window: the output folder (remembered per user), the graduation-certificate tick, the
// designer and about buttons, Create, which starts one generation run, and Print, for what the
// last run wrote. It stays open after a run, ready for the next; closing it ends the program.
class MainWindow : public QDialog, public RunWindow {
    Q_OBJECT

public:
    // What Create does, when set instead of the generation run. It gets the window to read
    // outputFolder() and graduationMode() from, to extend the caption while it works and to end
    // the run (runEnded()) when it is done.
    using CreateRun = std::function<void(MainWindow&)>;

    explicit MainWindow(const AppContext& context, QWidget* parent = nullptr);

    void setCreateRun(CreateRun run) { m_createRun = std::move(run); }

    // The question asked after a run that wrote documents; Yes opens the output folder.
    static inline const QString OpenOutputQuestion = QStringLiteral("是否打开输出文件夹？");
    // How the output folder and the program folder are opened; by default with the desktop's
    // file manager.
    using FolderOpener = std::function<void(const QString&)>;
    void setFolderOpener(FolderOpener opener) { m_openFolder = std::move(opener); }

    const AppContext& context() const { return m_context; }
    // Set from the program folder when the window is created; read-only afterwards.
    const QStringList& documentPaths() const { return m_documentPaths; }
    // The folder the run writes into; empty until a folder has been chosen (or the one chosen
    // before, when it still exists).
    const QString& outputFolder() const { return m_outputFolder; }
    // The roster a run merges: the one the clerk chose (remembered per user, while it exists),
    // else the program folder's data workbook.
    QString rosterPath() const;
    // The graduation tick: graduation-certificate mode.
    bool graduationMode() const;
    // The folder photo boxes take their photos from: the clerk's choice, kept per user; empty
    // for "照片" beside the data workbook.
    QString photoFolder() const;
    // The Chinese numerals 一 to 卅一 read by the roster preparation; built with the window.
    const graduation::NumeralTable& numeralTable() const { return m_numeralTable; }

    // RunWindow
    QString caption() const override { return windowTitle(); }
    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    void showProgress(const RunProgress& progress) override;
    void endProgress() override;
    // The run is over: the progress goes and the caption is restored; the window stays.
    void runEnded() override;

    // The documents 打印 offers: those Stencilry wrote into the output folder (this run or an
    // earlier one) that are still as written.
    const QStringList& printableDocuments() const { return m_printable; }
    // What the print dialog's 查找 asks: the pages of the records holding a value, by document,
    // from the list of what Stencilry wrote into the output folder.
    QMap<QString, QList<int>> findRecordPages(const QString& text) const;

    // The controls. Their object names are the form's own control names (cmdSetup, Check1,
    // cmdBrowse, cmdCreate, cmdCancel, cmdAbout, Text1, Label1; and cmdPrint), which tests look
    // them up by.
    QPushButton* designerButton;
    QCheckBox* graduationCheck;
    QPushButton* browseButton;
    QPushButton* createButton;
    QPushButton* printButton;
    QPushButton* cancelButton;
    QPushButton* aboutButton;
    QLineEdit* outputFolderEdit;
    QLabel* outputFolderLabel;
    // The roster: its path, the button that chooses another, the one that goes back to the
    // program folder's data workbook.
    QLabel* rosterLabel;
    QLineEdit* rosterEdit;
    QPushButton* rosterButton;
    QPushButton* defaultRosterButton;
    // The program folder, shown, and the button that opens it in the file manager.
    QLabel* programFolderLabel;
    QPushButton* openProgramFolderButton;
    // In the window's context menu: the per-user choice to shrink values too wide for their
    // boxes (down to 70 %).
    QAction* shrinkToFitAction;
    // Also there: choose the photo folder, and go back to the default one.
    QAction* photoFolderAction;
    QAction* defaultPhotoFolderAction;

private slots:
    void openDesigner();
    void chooseOutputFolder();
    void chooseRoster();
    void useDefaultRoster();
    void openProgramFolder();
    void choosePhotoFolder();
    void startRun();
    void printDocuments();
    void cancel();
    void showAbout();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc dismisses messages, not the program: it does nothing here.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void loadDocumentPaths();
    void showRoster();
    void findPrintableDocuments(const QStringList& writtenNow = {});
    void openFolder(const QString& folder);
    void runGeneration();
    void showPhotoFolder();

    AppContext m_context;
    QStringList m_documentPaths;
    QString m_outputFolder;
    QString m_chosenRoster; // empty: the program folder's data workbook
    QStringList m_printable;
    graduation::NumeralTable m_numeralTable;
    CreateRun m_createRun;
    FolderOpener m_openFolder;
    RunProgressDialog* m_progressDialog = nullptr; // made at a run's first step
};
