#pragma once

#include "base/PendingFailure.h"
#include "generate/DataWorkbookStage.h"
#include "generate/MergeReport.h"
#include "generate/RecordChoice.h"
#include "generate/RunFailure.h"
#include "generate/RunProgress.h"
#include "office/WordProcessor.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Dialogs;
class RunWindow;
namespace office {
class OfficeHost;
class SpreadsheetApp;
} // namespace office

inline const QString BusyCaptionSuffix = QStringLiteral("--请稍候……");
inline const QString RunCompletedMessage = QStringLiteral("打印数据已生成");

struct GenerationRequest {
    QString appFolder;
    QString templatePath; // DocumentPaths entry 0
    QString workbookPath; // DocumentPaths entry 1, or the roster the clerk chose (.csv, .txt too)
    QString outputFolder;
    bool graduationMode = false;
    bool shrinkToFit = false; // values too wide for their boxes are set smaller
    RecordChoice records;     // a reprint merges only these records (empty: every record)
    QString photoFolder;      // where photo boxes find their photos; empty: the default
};

// The folder photo boxes take their photos from: the request's, or "照片" beside the workbook.
QString photoFolderOf(const GenerationRequest& request);

// One click of Create: the file check, both office stages, and one closing message: the
// completion message when every document of the run was written, otherwise the failure in the
// clerk's words with its number. Failing steps do not stop the run unless nothing useful can
// follow them; the number of the last failure is the one reported.
class GenerationRun {
public:
    GenerationRun(Dialogs& dialogs, office::OfficeHost& office,
                  office::SpreadsheetApp* spreadsheet);

    void setGraduationPreparation(GraduationPreparation preparation) {
        m_graduation = std::move(preparation);
    }
    // One line per step of the work; the window hears the same, with counts, in showProgress.
    void setProgress(std::function<void(const QString&)> progress) {
        m_progress = std::move(progress);
    }

    // How the failure message of a failed run is told; by default in a message box.
    void setFailureReport(std::function<void(const QString&)> report) {
        m_failureReport = std::move(report);
    }
    // How the closing message of a run that wrote every document is told; by default in an
    // information box.
    void setCompletionReport(std::function<void(const QString&)> report) {
        m_completionReport = std::move(report);
    }
    // Where what the clerk is not shown goes: the failure as recorded, with the office's own
    // words. Nothing is logged when this is not set.
    void setLog(std::function<void(const QString&)> log) { m_log = std::move(log); }

    // Returns false when the run was stopped before any office work: a file is missing, or
    // another run holds the program folder.
    bool run(const GenerationRequest& request, RunWindow& window);

    // The class prompt's refusal when it ended the run before the merge (no completion
    // message then: the refusal is said in its place).
    const std::optional<QString>& refusal() const { return m_refusal; }
    // The user cancelled the class prompt: nothing was written and the window stays.
    bool cancelled() const { return m_cancelled; }
    // Why the run failed, when it did; its text() is the message the run gave.
    const std::optional<RunFailure>& runFailure() const { return m_runFailure; }
    // The output documents this run saved.
    int documentsWritten() const { return m_documentsWritten; }

    const PendingFailure& failure() const { return m_failure; }
    const WorkbookHandover& handover() const { return m_handover; }
    const MergeReport& mergeReport() const { return m_report; }

    // The closing message of a run that wrote every document: the completion, how many pages
    // went into which documents and where, then what will not print as the template means it.
    static QString completionText(const WorkbookHandover& handover, const QString& outputFolder,
                                  const MergeReport& report);

private:
    // The office stages; false when the user cancelled the class prompt.
    bool work(const GenerationRequest& request, RunWindow& window);
    // The merge of a text roster's records: no spreadsheet is involved.
    bool mergeTextRoster(const GenerationRequest& request,
                         std::unique_ptr<office::WordProcessorApp>& word,
                         const std::function<void(const RunProgress&)>& progress);
    // The first cause the clerk can put right wins: what fails after it follows from it.
    void setCause(RunFailureCause cause, const QString& file = QString());
    // An input file the office would not open: locked, password, old format or damaged.
    void setInputCause(const QString& path, bool isDocument);
    // Narrows the run to the records `choice` names among `all` (the print sheet's records);
    // false, with the refusal set, when it names none.
    bool chooseRecords(const RecordChoice& choice, office::SheetRecords all);
    // Lists the documents this run saved, with their records, beside them.
    void recordDocuments(const QString& outputFolder, const office::SheetRecords& merged);
    // The run's one closing message.
    void finish(RunWindow& window);
    void log(const QString& text) const;

    Dialogs& m_dialogs;
    office::OfficeHost& m_office;
    office::SpreadsheetApp* m_spreadsheet;
    GraduationPreparation m_graduation;
    std::function<void(const QString&)> m_progress;
    PendingFailure m_failure;
    WorkbookHandover m_handover;
    std::optional<QString> m_refusal;
    MergeReport m_report;
    std::function<void(const QString&)> m_failureReport;
    std::function<void(const QString&)> m_completionReport;
    QString m_outputFolder;
    std::function<void(const QString&)> m_log;
    std::optional<RunFailure> m_cause; // number and description filled in at the end
    std::optional<RunFailure> m_runFailure;
    bool m_cancelled = false;
    int m_documentsWritten = 0;
    // The records of a text roster, read before any office work.
    std::optional<office::SheetRecords> m_rosterRecords;
    // A reprint's records, once chosen; the handover then names only them.
    std::optional<office::SheetRecords> m_chosenRecords;
};

// Why a text roster cannot serve graduation mode, naming it.
QString graduationNeedsWorkbookText(const QString& rosterPath);

// An ordinary file at exactly this path: not a folder, not hidden.
bool isOrdinaryFile(const QString& path);
