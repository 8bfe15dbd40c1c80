#include "generate/GenerationRun.h"

#include "base/Dialogs.h"
#include "base/Failure.h"
#include "base/FolderRunLock.h"
#include "base/SafeFileWriter.h"
#include "generate/ClassPrompt.h"
#include "generate/InputFileCheck.h"
#include "generate/MergeStage.h"
#include "generate/RunWindow.h"
#include "office/OfficeHost.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace {

// The failures of a file that could not be written: the disk, the permissions, the path.
bool isFileWriteFailure(std::int32_t number) {
    return number == FailureNumber::DiskFull || number == FailureNumber::PermissionDenied ||
           number == FailureNumber::PathFileAccess || number == FailureNumber::PathNotFound ||
           number == FailureNumber::CannotSave;
}

RunFailureCause outputCause(std::int32_t number, const QString& folder) {
    if (number == FailureNumber::DiskFull)
        return RunFailureCause::OutputDiskFull;
    if (number == FailureNumber::PermissionDenied)
        return RunFailureCause::OutputNotWritable;
    // The office says only that it could not save: a disk with no room left tells why.
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.bytesAvailable() < 64 * 1024)
        return RunFailureCause::OutputDiskFull;
    if (disk.isValid() && disk.isReadOnly())
        return RunFailureCause::OutputNotWritable;
    return RunFailureCause::OutputUnusable;
}

} // namespace

bool isOrdinaryFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

GenerationRun::GenerationRun(Dialogs& dialogs, office::OfficeHost& office,
                             office::SpreadsheetApp* spreadsheet)
    : m_dialogs(dialogs), m_office(office), m_spreadsheet(spreadsheet) {}

void GenerationRun::setCause(RunFailureCause cause, const QString& file) {
    if (m_cause)
        return;
    RunFailure failure;
    failure.cause = cause;
    failure.file = QDir::toNativeSeparators(file);
    m_cause = failure;
}

void GenerationRun::setInputCause(const QString& path, bool isDocument) {
    RunFailureCause cause = RunFailureCause::Damaged;
    if (InputFileCheck::isPasswordProtected(path))
        cause = RunFailureCause::PasswordProtected;
    else if (InputFileCheck::isOldOfficeFormat(path))
        cause = RunFailureCause::OldFormat;
    setCause(cause, path);
    if (m_cause && m_cause->cause == cause)
        m_cause->isDocument = isDocument;
}

void GenerationRun::log(const QString& text) const {
    if (m_log)
        m_log(text);
}

QString photoFolderOf(const GenerationRequest& request) {
    if (!request.photoFolder.isEmpty())
        return request.photoFolder;
    return QDir::toNativeSeparators(
        QFileInfo(request.workbookPath).dir().filePath(QStringLiteral("照片")));
}

bool GenerationRun::run(const GenerationRequest& request, RunWindow& window) {
    m_failure.clear();
    m_handover = WorkbookHandover{};
    m_refusal.reset();
    m_report = MergeReport{};
    m_cause.reset();
    m_runFailure.reset();
    m_cancelled = false;
    m_documentsWritten = 0;
    auto say = [&](const QString& line) {
        if (m_progress)
            m_progress(line);
        window.showProgress(RunProgress{line});
    };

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
    bool ready = m_failure.step([&] {
        if (const auto failure = SafeFileWriter::checkWritableFolder(request.outputFolder))
            throw *failure;
    });
    if (!ready)
        setCause(outputCause(m_failure.number(), request.outputFolder), request.outputFolder);

    // A file another program has open may hold what the clerk has not saved yet, and a
    // graduation run would write over it: the clerk closes it first.
    for (const QString& input : {request.workbookPath, request.templatePath}) {
        if (!ready)
            break;
        if (const QString lockFile = InputFileCheck::lockFileOf(input); !lockFile.isEmpty()) {
            m_failure.record(FailureNumber::PermissionDenied,
                             QStringLiteral("文件正被另一个程序打开（") + lockFile +
                                 QStringLiteral("）"));
            setCause(RunFailureCause::Locked, input);
            m_cause->lockFile = lockFile;
            ready = false;
        }
    }

    if (ready && !work(request, window)) {
        m_cancelled = true;
        return true; // cancelled: the window stays
    }
    finish(window);
    return true;
}

void GenerationRun::finish(RunWindow& window) {
    const bool everyDocumentWritten = m_failure.isEmpty() && !m_refusal && !m_cause;
    if (!m_failure.isEmpty())
        log(QStringLiteral("运行失败：%1-%2").arg(m_failure.number()).arg(m_failure.description()));

    if (m_refusal) {
        m_dialogs.message(*m_refusal);
    } else if (everyDocumentWritten) {
        m_dialogs.message(RunCompletedMessage, Dialogs::Icon::Information);
        // What will not print as the template means it, before any stock is spoiled.
        if (!m_report.isEmpty())
            m_dialogs.message(m_report.text(), Dialogs::Icon::Information);
    } else {
        RunFailure failure = m_cause.value_or(RunFailure{});
        failure.number = m_failure.number();
        failure.description = m_failure.description();
        m_runFailure = failure;
        const QString text = failure.text();
        if (m_failureReport)
            m_failureReport(text);
        else
            m_dialogs.message(text, Dialogs::Icon::None);
    }
    window.endProgress();
    window.runEnded();
}

bool GenerationRun::work(const GenerationRequest& request, RunWindow& window) {
    auto reportProgress = [&](const RunProgress& progress) {
        if (m_progress)
            m_progress(progress.step);
        m_documentsWritten = std::max(m_documentsWritten, progress.documentsWritten);
        window.showProgress(progress);
    };
    auto say = [&](const QString& line) { reportProgress(RunProgress{line}); };

    std::unique_ptr<office::WordProcessorApp> word;
    say(QStringLiteral("启动文字处理程序"));
    if (!m_failure.step([&] { word = m_office.CreateWordProcessorApp(); })) {
        // Nothing can be merged without it; the workbook is not touched.
        setCause(RunFailureCause::OfficeCannotStart);
        return true;
    }
    // A template that is no document stops the run before the workbook is touched.
    if (!m_failure.step([&] { word->CheckDocumentFile(request.templatePath); })) {
        setInputCause(request.templatePath, true);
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
        setInputCause(request.workbookPath, false);
        PendingFailure ignored;
        ignored.step([&] { word->Quit(); });
        return true;
    }

    DataWorkbookSheets sheets;
    say(QStringLiteral("准备数据工作簿"));
    m_handover = PrepareDataWorkbook(workbook.get(), request.graduationMode, m_graduation, sheets,
                                     m_failure);
    m_refusal = m_handover.refusal;

    if (m_handover.cancelled) {
        m_failure.step([&] { required(word).Quit(); });
        word.reset();
        sheets = DataWorkbookSheets{};
        workbook.reset();
        // Nothing was written; the window stays, ready for another Create. The cancel is the
        // only thing said: what failed before it is in the log.
        window.setCaption(window.caption().chopped(BusyCaptionSuffix.size()));
        if (!m_failure.isEmpty())
            log(QStringLiteral("取消前的失败：%1-%2")
                    .arg(m_failure.number())
                    .arg(m_failure.description()));
        m_dialogs.message(graduation::ClassSelectionCancelled::message(),
                          Dialogs::Icon::Information);
        window.endProgress();
        return false;
    }

    if (!m_handover.missingSheets.isEmpty()) {
        setCause(RunFailureCause::MissingSheet, request.workbookPath);
        if (m_cause && m_cause->cause == RunFailureCause::MissingSheet) {
            m_cause->sheet = m_handover.missingSheets.first();
            m_cause->sheets = m_handover.sheetNames;
        }
    } else if (m_handover.saveFailed) {
        setCause(RunFailureCause::WorkbookNotSaved, request.workbookPath);
    } else if (m_failure.isEmpty() && !m_refusal && m_handover.lastRow <= 1) {
        m_failure.record(FailureNumber::NoCurrentRecord, QStringLiteral("“打印”工作表没有记录"));
        setCause(RunFailureCause::NoRecords, request.workbookPath);
    }

    // A graduation run merges only records it saved: the file on disk is what the merge reads.
    const bool recordsOnDisk = !request.graduationMode || m_handover.workbookSaved;
    if (m_handover.lastRow > 1 && !m_refusal && recordsOnDisk) {
        say(QStringLiteral("合并 %1 条记录").arg(m_handover.recordCount()));
        PendingFailure merge;
        m_report = MergeToDocuments(m_handover, word.get(), request.templatePath,
                                    request.workbookPath, request.outputFolder, merge,
                                    reportProgress, request.shrinkToFit, photoFolderOf(request));
        if (!merge.isEmpty()) {
            m_failure.record(merge.number(), merge.description());
            if (isFileWriteFailure(merge.number()))
                setCause(outputCause(merge.number(), request.outputFolder), request.outputFolder);
            // The first look at the template reads only its first bytes; the merge opens it.
            else if (merge.number() == FailureNumber::FileNotFound &&
                     (InputFileCheck::isPasswordProtected(request.templatePath) ||
                      InputFileCheck::isOldOfficeFormat(request.templatePath)))
                setInputCause(request.templatePath, true);
        }
    }

    m_failure.step([&] { required(word).Quit(); });
    word.reset();
    sheets = DataWorkbookSheets{};
    workbook.reset();
    return true;
}
