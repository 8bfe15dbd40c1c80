#include "generate/GenerationRun.h"

#include "base/Dialogs.h"
#include "base/Failure.h"
#include "base/FolderRunLock.h"
#include "base/SafeFileWriter.h"
#include "generate/ClassPrompt.h"
#include "generate/DocumentManifest.h"
#include "generate/InputFileCheck.h"
#include "generate/MergeBatch.h"
#include "generate/MergeStage.h"
#include "generate/RunWindow.h"
#include "generate/TextRoster.h"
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

QString graduationNeedsWorkbookText(const QString& rosterPath) {
    return QStringLiteral("毕业证打印需要数据工作簿（.xls、.xlsx 或 .ods）中的“") + PrintSheetName +
           QStringLiteral("”“") + AttachmentSheetName + QStringLiteral("”“") + ClassStatsSheetName +
           QStringLiteral("”三个工作表；“") + QDir::toNativeSeparators(rosterPath) +
           QStringLiteral(
               "”是文本名单，不能用于毕业证打印。请选用数据工作簿，或取消“毕业证打印”。");
}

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
    m_rosterRecords.reset();
    m_chosenRecords.reset();
    m_outputFolder = request.outputFolder;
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

    // A text roster is read here, without the office: what it lacks stops the run before
    // anything is started or written.
    if (TextRosterReader::isTextRoster(request.workbookPath)) {
        if (request.graduationMode) {
            m_dialogs.message(graduationNeedsWorkbookText(request.workbookPath),
                              Dialogs::Icon::Information);
            return false;
        }
        TextRosterRead read = TextRosterReader::read(request.workbookPath);
        if (!read.roster) {
            m_dialogs.message(read.refusal, Dialogs::Icon::Information);
            return false;
        }
        m_rosterRecords = office::SheetRecords{std::move(read.roster->fieldNames),
                                               std::move(read.roster->records)};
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
        // One box: what was written, and what will not print as the template means it, before
        // any stock is spoiled.
        const QString text = completionText(m_handover, m_outputFolder, m_report);
        if (m_completionReport)
            m_completionReport(text);
        else
            m_dialogs.message(text, Dialogs::Icon::Information);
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

QString GenerationRun::completionText(const WorkbookHandover& handover, const QString& outputFolder,
                                      const MergeReport& report) {
    // Every record is one page of its document.
    QStringList documents;
    int pages = 0;
    for (const MergeBatch& batch :
         mergeBatches(handover.recordCount(), handover.graduationMode, handover.classBatchList)) {
        if (batch.recordCount() == 0)
            continue;
        pages += batch.recordCount();
        documents << QStringLiteral("%1（%2 页）").arg(batch.fileName).arg(batch.recordCount());
    }
    QString text = RunCompletedMessage;
    if (!documents.isEmpty())
        text += QStringLiteral("：共 %1 页，保存在“%2”：\r\n%3")
                    .arg(pages)
                    .arg(QDir::toNativeSeparators(outputFolder),
                         documents.join(QStringLiteral("\r\n")));
    if (!report.isEmpty())
        text += QStringLiteral("\r\n\r\n") + report.text();
    return text;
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
    if (m_rosterRecords)
        return mergeTextRoster(request, word, reportProgress);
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
    // A reprint reads the records the merge would read, and keeps those it names.
    if (!request.records.isEmpty() && m_handover.lastRow > 1 && !m_refusal && recordsOnDisk) {
        say(QStringLiteral("查找要补打的记录"));
        office::SheetRecords all;
        if (m_failure.step([&] {
                all = required(word).ReadMergeRecords(request.workbookPath, PrintSheetName);
            }))
            chooseRecords(request.records, std::move(all));
        else
            m_handover.lastRow = 0; // nothing is merged: the whole run is not what was asked
    }
    if (m_handover.lastRow > 1 && !m_refusal && recordsOnDisk) {
        say(QStringLiteral("合并 %1 条记录").arg(m_handover.recordCount()));
        PendingFailure merge;
        m_report =
            MergeToDocuments(m_handover, word.get(), request.templatePath, request.workbookPath,
                             request.outputFolder, merge, reportProgress, request.shrinkToFit,
                             photoFolderOf(request), m_chosenRecords ? &*m_chosenRecords : nullptr);
        if (!merge.isEmpty()) {
            m_failure.record(merge.number(), merge.description());
            if (isFileWriteFailure(merge.number()))
                setCause(outputCause(merge.number(), request.outputFolder), request.outputFolder);
            // The first look at the template reads only its first bytes; the merge opens it. A
            // template the office cannot open is the clerk's to mend, as a damaged file.
            else if (merge.number() == FailureNumber::FileNotFound &&
                     (InputFileCheck::isPasswordProtected(request.templatePath) ||
                      InputFileCheck::isOldOfficeFormat(request.templatePath) ||
                      merge.description().contains(QDir::toNativeSeparators(request.templatePath))))
                setInputCause(request.templatePath, true);
            else if (merge.number() == FailureNumber::ServerUnavailable)
                setCause(RunFailureCause::OfficeStopped, request.templatePath);
        }
    }

    if (!m_report.documentsSaved.isEmpty()) {
        std::optional<office::SheetRecords> merged = m_chosenRecords;
        if (!merged) {
            // What the merge read, read again for the list of what lies on which page.
            PendingFailure read;
            read.step([&] {
                merged = required(word).ReadMergeRecords(request.workbookPath, PrintSheetName);
            });
            if (!read.isEmpty())
                log(QStringLiteral("未能记下文档中的记录：%1-%2")
                        .arg(read.number())
                        .arg(read.description()));
        }
        if (merged)
            recordDocuments(request.outputFolder, *merged);
    }

    m_failure.step([&] { required(word).Quit(); });
    word.reset();
    sheets = DataWorkbookSheets{};
    workbook.reset();
    return true;
}

bool GenerationRun::mergeTextRoster(const GenerationRequest& request,
                                    std::unique_ptr<office::WordProcessorApp>& word,
                                    const std::function<void(const RunProgress&)>& progress) {
    m_handover.mergeFieldNames = m_rosterRecords->fieldNames;
    m_handover.lastRow = std::int32_t(m_rosterRecords->records.size()) + 1;
    if (!request.records.isEmpty() && !chooseRecords(request.records, *m_rosterRecords)) {
        m_failure.step([&] { required(word).Quit(); });
        word.reset();
        return true;
    }
    progress(RunProgress{QStringLiteral("合并 %1 条记录").arg(m_handover.recordCount())});
    PendingFailure merge;
    m_report = MergeToDocuments(m_handover, word.get(), request.templatePath, request.workbookPath,
                                request.outputFolder, merge, progress, request.shrinkToFit,
                                photoFolderOf(request),
                                m_chosenRecords ? &*m_chosenRecords : &*m_rosterRecords);
    if (!merge.isEmpty()) {
        m_failure.record(merge.number(), merge.description());
        if (isFileWriteFailure(merge.number()))
            setCause(outputCause(merge.number(), request.outputFolder), request.outputFolder);
    }
    recordDocuments(request.outputFolder, m_chosenRecords ? *m_chosenRecords : *m_rosterRecords);
    m_failure.step([&] { required(word).Quit(); });
    word.reset();
    return true;
}

bool GenerationRun::chooseRecords(const RecordChoice& choice, office::SheetRecords all) {
    all.records = all.records.mid(0, m_handover.recordCount());
    const QList<int> numbers = choice.chosen(all.records);
    if (numbers.isEmpty()) {
        QStringList asked;
        if (!choice.find.isEmpty())
            asked << QStringLiteral("没有找到值为“%1”的记录").arg(choice.find);
        if (!choice.numbers.isEmpty())
            asked << QStringLiteral("所选的记录号不在 1 到 %1 之间").arg(all.records.size());
        m_refusal = asked.join(QStringLiteral("，或")) + QStringLiteral("，没有生成文档。");
        return false;
    }
    office::SheetRecords chosen{all.fieldNames, {}};
    for (int number : numbers)
        chosen.records.append(all.records[number - 1]);
    m_handover = chosenHandover(m_handover, numbers);
    m_chosenRecords = std::move(chosen);
    return true;
}

void GenerationRun::recordDocuments(const QString& outputFolder,
                                    const office::SheetRecords& merged) {
    QList<WrittenDocument> documents;
    for (const MergeBatch& batch : mergeBatches(m_handover)) {
        if (!m_report.documentsSaved.contains(batch.fileName))
            continue;
        WrittenDocument document;
        document.fileName = batch.fileName;
        document.pagesPerRecord = m_report.pagesPerRecord;
        document.fieldNames = merged.fieldNames;
        document.records = merged.records.mid(batch.firstRecord - 1, batch.recordCount());
        documents.append(document);
    }
    if (documents.isEmpty())
        return;
    // The documents are written: a list that cannot be kept only means they are not offered
    // for printing after a restart.
    if (const std::optional<Failure> failure = DocumentManifest::record(outputFolder, documents))
        log(QStringLiteral("未能记下写出的文档：") + failure->text());
}
