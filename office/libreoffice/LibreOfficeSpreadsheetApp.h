#pragma once

#include "office/Spreadsheet.h"

#include <memory>
#include <vector>

namespace office::lo {

class LibreOfficeSession;
struct OpenCalcDocument;

// "Excel.Application" over Calc in the shared office session. The office never shows a
// window, so ScreenUpdating and Visible are recorded only.
class LibreOfficeSpreadsheetApp : public SpreadsheetApp {
public:
    explicit LibreOfficeSpreadsheetApp(std::shared_ptr<LibreOfficeSession> session);
    ~LibreOfficeSpreadsheetApp() override;

    void SetScreenUpdating(bool on) override;
    void SetVisible(bool on) override;
    double CentimetersToPoints(double centimetres) override;
    std::unique_ptr<Workbook> WorkbooksOpen(const QString& path) override;
    std::unique_ptr<Workbook> WorkbooksAdd() override;
    // Closes the workbooks left open without saving and lets the office go.
    void Quit() override;

private:
    LibreOfficeSession& session();
    std::unique_ptr<Workbook> adopt(const QString& url, const QString& path,
                                    const QString& filterName = QString());

    std::shared_ptr<LibreOfficeSession> m_session;
    std::vector<std::shared_ptr<OpenCalcDocument>> m_documents; // open until closed or quit
    bool m_screenUpdating = true;
    bool m_visible = false;
};

} // namespace office::lo
