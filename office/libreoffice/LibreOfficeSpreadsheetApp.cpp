/*
 * Implements the spreadsheet application over Calc in the shared office session. Opening or
 * creating a workbook goes through adopt, which loads the document through the session and wraps
 * it in a shared OpenCalcDocument record. That record is kept in m_documents and handed to the
 * returned LibreOfficeWorkbook. session() restarts the office when the held one has died. Quit
 * discards every recorded document before dropping the session, so the destructor closes leftover
 * workbooks without saving.
 */
#include "office/libreoffice/LibreOfficeSpreadsheetApp.h"

#include "office/libreoffice/ImportFilter.h"
#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/LibreOfficeWorkbook.h"
#include "office/libreoffice/UnoExceptionTranslation.h"

#include <QDir>
#include <QFileInfo>

#include <com/sun/star/lang/XComponent.hpp>

namespace office::lo {

using namespace css;

LibreOfficeSpreadsheetApp::LibreOfficeSpreadsheetApp(std::shared_ptr<LibreOfficeSession> session)
    : m_session(std::move(session)) {}

LibreOfficeSpreadsheetApp::~LibreOfficeSpreadsheetApp() {
    Quit();
}

LibreOfficeSession& LibreOfficeSpreadsheetApp::session() {
    // After Quit the pointer is empty, so every later call fails with ServerUnavailable rather
    // than starting a new office.
    if (!m_session)
        throw Failure::of(FailureNumber::ServerUnavailable);
    // The application lives as long as the program: an office that ended under an earlier run
    // (a template it could not merge) is started again for the next one.
    if (!m_session->isAlive())
        m_session = LibreOfficeSession::acquire();
    return *m_session;
}

void LibreOfficeSpreadsheetApp::SetScreenUpdating(bool on) {
    // Called only for its checks: it throws after Quit and restarts a dead office, while the flag
    // itself is just recorded.
    session();
    m_screenUpdating = on;
}

void LibreOfficeSpreadsheetApp::SetVisible(bool on) {
    session();
    m_visible = on;
}

double LibreOfficeSpreadsheetApp::CentimetersToPoints(double centimetres) {
    // 72 points per inch over 2.54 cm per inch, so 2.54 cm gives 72 points and 1 cm about 28.35.
    return centimetres * 72.0 / 2.54;
}

std::unique_ptr<Workbook> LibreOfficeSpreadsheetApp::WorkbooksOpen(const QString& path) {
    // With no filter, the failure that load raises for the missing path passes through adopt
    // unchanged.
    if (!QFileInfo(path).isFile())
        return adopt(path, QFileInfo(path).absoluteFilePath()); // reports the missing file
    return adopt(path, QFileInfo(path).absoluteFilePath(), ImportFilter::forWorkbook(path));
}

std::unique_ptr<Workbook> LibreOfficeSpreadsheetApp::WorkbooksAdd() {
    // The factory URL creates an untitled Calc document, and its empty path makes Close(true)
    // refuse to save until SaveAs names a file.
    return adopt(QStringLiteral("private:factory/scalc"), QString());
}

std::unique_ptr<Workbook> LibreOfficeSpreadsheetApp::adopt(const QString& url, const QString& path,
                                                           const QString& filter) {
    LibreOfficeSession& office = session();
    uno::Reference<lang::XComponent> component;
    try {
        component = office.load(url, filter);
    } catch (const Failure& failure) {
        // A file that the filter its name calls for does not read is refused as what it is.
        if (filter.isEmpty() || failure.number() == FailureNumber::ServerUnavailable)
            throw;
        // The failure is replaced only when a filter was chosen from the file and the office is
        // still reachable; with an empty filter or ServerUnavailable the original failure is
        // rethrown.
        throw Failure(FailureNumber::ApplicationDefined,
                      ImportFilter::unreadableWorkbookText(path));
    }
    auto document = std::make_shared<OpenCalcDocument>();
    document->session = m_session;
    document->path = path;
    // UNO_QUERY leaves the reference empty when the loaded component lacks the spreadsheet
    // interface, and that component is then disposed so it does not stay open in the office.
    document->document.set(component, uno::UNO_QUERY);
    if (!document->document.is()) {
        document->document.clear();
        guarded(FailureNumber::ApplicationDefined, [&] { component->dispose(); });
        throw Failure(FailureNumber::ApplicationDefined,
                      QStringLiteral("“%1”不是电子表格文件。").arg(QDir::toNativeSeparators(path)));
    }
    // Records already closed by their workbooks are pruned here, so the list does not keep growing
    // with finished documents.
    std::erase_if(m_documents, [](const auto& d) { return d->closed; });
    m_documents.push_back(document);
    return std::make_unique<LibreOfficeWorkbook>(document);
}

void LibreOfficeSpreadsheetApp::Quit() {
    // discard returns at once for closed records and swallows its own failures, so Quit finishes
    // the loop.
    for (const auto& document : m_documents)
        document->discard();
    m_documents.clear();
    m_session.reset();
}

} // namespace office::lo
