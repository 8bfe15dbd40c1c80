#pragma once

#include "base/PendingFailure.h"
#include "generate/DataWorkbookStage.h"
#include "generate/MergeReport.h"

#include <QString>

#include <functional>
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
    QString workbookPath; // DocumentPaths entry 1
    QString outputFolder;
    bool graduationMode = false;
    bool shrinkToFit = false; // values too wide for their boxes are set smaller
};

// One click of Create: the file check, both office stages, the completion message, closing
// the window and the final failure report. Failing steps do not stop the run; the last failure
// is reported at its end.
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

    // Returns false when the run was stopped before any office work: a file is missing, or
    // another run holds the program folder.
    bool run(const GenerationRequest& request, RunWindow& window);

    // The class prompt's refusal when it ended the run before the merge (no completion
    // message then: the refusal is said in its place).
    const std::optional<QString>& refusal() const { return m_refusal; }

    const PendingFailure& failure() const { return m_failure; }
    const WorkbookHandover& handover() const { return m_handover; }
    const MergeReport& mergeReport() const { return m_report; }

private:
    // The office stages; false when the user cancelled the class prompt.
    bool work(const GenerationRequest& request, RunWindow& window);

    Dialogs& m_dialogs;
    office::OfficeHost& m_office;
    office::SpreadsheetApp* m_spreadsheet;
    GraduationPreparation m_graduation;
    std::function<void(const QString&)> m_progress;
    PendingFailure m_failure;
    WorkbookHandover m_handover;
    std::optional<QString> m_refusal;
    MergeReport m_report;
};

// An ordinary file at exactly this path: not a folder, not hidden.
bool isOrdinaryFile(const QString& path);
