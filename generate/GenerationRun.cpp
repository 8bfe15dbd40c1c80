#include "generate/GenerationRun.h"

#include "base/Dialogs.h"
#include "base/FolderRunLock.h"
#include "base/OfficeError.h"
#include "base/SafeFileWriter.h"
#include "generate/ClassPrompt.h"
#include "generate/MergeStage.h"
#include "generate/RunWindow.h"
#include "office/OfficeHost.h"

#include <QFileInfo>

bool isOrdinaryFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

GenerationRun::GenerationRun(Dialogs& dialogs, office::OfficeHost& office,
                             office::SpreadsheetApp* spreadsheet)
    : m_dialogs(dialogs), m_office(office), m_spreadsheet(spreadsheet) {}

bool GenerationRun::run(const GenerationRequest& request, RunWindow& window) {
    m_failure.clear();
    m_handover = WorkbookHandover{};
    m_refusal.reset();
    m_report = MergeReport{};
    auto reportProgress = [&](const RunProgress& progress) {
        if (m_progress)
            m_progress(progress.step);
        window.showProgress(progress);
    };
    auto say = [&](const QString& line) { reportProgress(RunProgress{line}); };

    if (!isOrdinaryFile(request.templatePath) || !isOrdinaryFile(request.workbookPath)) {
        m_dialogs.message(QStringLiteral("在“") + request.appFolder +
                              QStringLiteral("”下未找到套打模板和套打数据!"),
                          Dialogs::Icon::Information);
        m_failure.reportIfAny(m_dialogs);
        return false;
    }

    // One run at a time on a program folder: another run's saved workbook must never become
    // this run's records.
    FolderRunLock lock(request.appFolder);
    if (lock.tryAcquire() == FolderRunLock::Result::HeldByAnother) {
        m_dialogs.message(FolderRunLock::heldByAnotherText(request.appFolder),
                          Dialogs::Icon::Information);
        return false;
    }
    // What a killed run of ours left beside the files it was writing.
    SafeFileWriter::sweepAbandoned(request.appFolder);
    SafeFileWriter::sweepAbandoned(request.outputFolder);

    window.setCaption(window.caption() + BusyCaptionSuffix);

    // An output folder that takes no file fails the run at once, before any office work.
    say(QStringLiteral("检查输出文件夹 ") + request.outputFolder);
    const bool outputWritable = m_failure.step([&] {
        if (const auto failure = SafeFileWriter::checkWritableFolder(request.outputFolder))
            throw office::OfficeError(failure->number, failure->description);
    });
    if (outputWritable && !work(request, window))
        return true; // cancelled: the window stays

    if (m_refusal)
        m_dialogs.message(*m_refusal);
    else
        m_dialogs.message(RunCompletedMessage, Dialogs::Icon::Information);
    // What will not print as the template means it, before any stock is spoiled.
    if (!m_report.isEmpty())
        m_dialogs.message(m_report.text(), Dialogs::Icon::Information);
    window.closeWindow();
    m_failure.reportIfAny(m_dialogs);
    return true;
}

bool GenerationRun::work(const GenerationRequest& request, RunWindow& window) {
    auto reportProgress = [&](const RunProgress& progress) {
        if (m_progress)
            m_progress(progress.step);
        window.showProgress(progress);
    };
    auto say = [&](const QString& line) { reportProgress(RunProgress{line}); };

    std::unique_ptr<office::WordProcessorApp> word;
    say(QStringLiteral("启动文字处理程序"));
    m_failure.step([&] { word = m_office.CreateWordProcessorApp(); });
    // A template that is no document stops the run before the workbook is touched.
    if (word && !m_failure.step([&] { word->CheckDocumentFile(request.templatePath); })) {
        PendingFailure ignored;
        ignored.step([&] { word->Quit(); });
        return true;
    }
    m_failure.step([&] { required(m_spreadsheet).SetScreenUpdating(false); });
    m_failure.step([&] { required(m_spreadsheet).SetVisible(false); });

    std::unique_ptr<office::Workbook> workbook;
    say(QStringLiteral("打开 ") + request.workbookPath);
    const bool opened = m_failure.step(
        [&] { workbook = required(m_spreadsheet).WorkbooksOpen(request.workbookPath); });
    if (!opened && m_spreadsheet) {
        // A workbook the office refused (not a workbook, damaged, not readable) ends the office
        // work here, so the report names it rather than the steps that would fail after it.
        PendingFailure ignored;
        ignored.step([&] { required(word).Quit(); });
        return true;
    }

    DataWorkbookSheets sheets;
    say(QStringLiteral("准备数据工作簿"));
    // A prompt that cannot ask again ends the run before the merge; the print sheet is untouched.
    GraduationPreparation graduation;
    if (m_graduation)
        graduation = [&](const DataWorkbookSheets& s, int lastRow, int lastColumn,
                         PendingFailure& failure) {
            try {
                return m_graduation(s, lastRow, lastColumn, failure);
            } catch (const graduation::ClassSelectionRefused& refused) {
                m_refusal = refused.message();
                return QStringList();
            }
        };
    m_handover =
        PrepareDataWorkbook(workbook.get(), request.graduationMode, graduation, sheets, m_failure);

    if (m_handover.cancelled) {
        m_failure.step([&] { required(word).Quit(); });
        word.reset();
        sheets = DataWorkbookSheets{};
        workbook.reset();
        // Nothing was written; the window stays, ready for another Create.
        window.setCaption(window.caption().chopped(BusyCaptionSuffix.size()));
        m_dialogs.message(graduation::ClassSelectionCancelled::message(),
                          Dialogs::Icon::Information);
        m_failure.reportIfAny(m_dialogs);
        return false;
    }

    if (m_handover.lastRow > 1 && !m_refusal) {
        say(QStringLiteral("合并 %1 条记录").arg(m_handover.recordCount()));
        m_report =
            MergeToDocuments(m_handover, word.get(), request.templatePath, request.workbookPath,
                             request.outputFolder, m_failure, reportProgress, request.shrinkToFit);
    }

    m_failure.step([&] { required(word).Quit(); });
    word.reset();
    sheets = DataWorkbookSheets{};
    workbook.reset();
    return true;
}
