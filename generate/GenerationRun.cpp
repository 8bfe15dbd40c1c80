#include "generate/GenerationRun.h"

#include "base/Dialogs.h"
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

    window.setCaption(window.caption() + BusyCaptionSuffix);

    std::unique_ptr<office::WordProcessorApp> word;
    say(QStringLiteral("启动文字处理程序"));
    m_failure.step([&] { word = m_office.CreateWordProcessorApp(); });
    m_failure.step([&] { required(m_spreadsheet).SetScreenUpdating(false); });
    m_failure.step([&] { required(m_spreadsheet).SetVisible(false); });

    std::unique_ptr<office::Workbook> workbook;
    say(QStringLiteral("打开 ") + request.workbookPath);
    m_failure.step([&] { workbook = required(m_spreadsheet).WorkbooksOpen(request.workbookPath); });

    DataWorkbookSheets sheets;
    say(QStringLiteral("准备数据工作簿"));
    m_handover =
        PrepareDataWorkbook(workbook.get(), request.graduationMode, m_graduation, sheets, m_failure);

    if (m_handover.lastRow > 1) {
        say(QStringLiteral("合并 %1 条记录").arg(m_handover.recordCount()));
        MergeToDocuments(m_handover, word.get(), request.templatePath, request.workbookPath,
                         request.outputFolder, m_failure, reportProgress);
    }

    m_failure.step([&] { required(word).Quit(); });
    word.reset();
    sheets = DataWorkbookSheets{};
    workbook.reset();

    m_dialogs.message(RunCompletedMessage, Dialogs::Icon::Information);
    window.closeWindow();
    m_failure.reportIfAny(m_dialogs);
    return true;
}
