/*
 * Implements a workbook over a Calc document held in a shared OpenCalcDocument record. That record
 * holds the document, its path, a weak link to the session and a closed flag, and it is shared by
 * the application's list and by each workbook and worksheet. ensureOpen guards the calls into the
 * office. discard closes the document once and marks the record closed, so later calls fail with
 * ServerUnavailable. Saving maps the file suffix to a Calc export filter and stores through the
 * session.
 */
#include "office/libreoffice/LibreOfficeWorkbook.h"

#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/LibreOfficeWorksheet.h"
#include "office/libreoffice/UnoExceptionTranslation.h"
#include "office/libreoffice/UnoStrings.h"

#include <QDir>
#include <QFileInfo>

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/util/XCloseable.hpp>

namespace office::lo {

using namespace css;

namespace {

QString disconnectedDescription() {
    return QStringLiteral("被调用的对象已与其客户端断开连接");
}

} // namespace

void OpenCalcDocument::ensureOpen() const {
    // Both a closed flag and a cleared reference count as disconnected, and discard sets both.
    if (closed || !document.is())
        throw Failure(FailureNumber::ServerUnavailable, disconnectedDescription());
}

void OpenCalcDocument::discard() {
    if (closed)
        return;
    // Set before closing, so a failed close still leaves the record closed and a second discard
    // returns at once.
    closed = true;
    try {
        OfficeCallScope call;
        uno::Reference<util::XCloseable> closeable(document, uno::UNO_QUERY);
        // close(true) passes ownership to the office, so a vetoed close can still be completed
        // later. Components without XCloseable are disposed instead.
        if (closeable.is())
            closeable->close(true);
        else if (uno::Reference<lang::XComponent> component{document, uno::UNO_QUERY};
                 component.is())
            component->dispose();
    } catch (...) {
        // A document that refuses to close or an office that is gone: nothing left to do.
    }
    // Cleared even after a failure, which releases this process's hold on the document.
    document.clear();
}

LibreOfficeWorkbook::LibreOfficeWorkbook(std::shared_ptr<OpenCalcDocument> document)
    : m_document(std::move(document)) {}

LibreOfficeWorkbook::~LibreOfficeWorkbook() = default;

QString LibreOfficeWorkbook::FullName() const {
    // Empty for a workbook made by WorkbooksAdd until SaveAs gives it a path.
    return QDir::toNativeSeparators(m_document->path);
}

std::shared_ptr<Worksheet> LibreOfficeWorkbook::Worksheets(const QString& name) {
    m_document->ensureOpen();
    const auto sheet =
        guarded(FailureNumber::SubscriptOutOfRange, [&]() -> uno::Reference<sheet::XSpreadsheet> {
            const auto sheets = m_document->document->getSheets();
            // An exact match is tried first, and the scan below runs only when it fails; for
            // example, "sheet1" then finds "Sheet1".
            if (sheets->hasByName(toOUString(name)))
                return uno::Reference<sheet::XSpreadsheet>(sheets->getByName(toOUString(name)),
                                                           uno::UNO_QUERY_THROW);
            // Sheet names compare without regard to case, as the spreadsheet application does.
            for (const rtl::OUString& candidate : sheets->getElementNames()) {
                if (toQString(candidate).compare(name, Qt::CaseInsensitive) == 0)
                    return uno::Reference<sheet::XSpreadsheet>(sheets->getByName(candidate),
                                                               uno::UNO_QUERY_THROW);
            }
            // An empty reference here becomes SubscriptOutOfRange after guarded returns.
            return {};
        });
    if (!sheet.is())
        throw Failure::of(FailureNumber::SubscriptOutOfRange);
    return std::make_shared<LibreOfficeWorksheet>(m_document, sheet);
}

QStringList LibreOfficeWorkbook::WorksheetNames() {
    m_document->ensureOpen();
    return guarded(FailureNumber::ApplicationDefined, [&] {
        QStringList names;
        uno::Reference<container::XIndexAccess> sheets(m_document->document->getSheets(),
                                                       uno::UNO_QUERY_THROW);
        for (sal_Int32 i = 0, n = sheets->getCount(); i < n; ++i)
            names << toQString(
                uno::Reference<container::XNamed>(sheets->getByIndex(i), uno::UNO_QUERY_THROW)
                    ->getName());
        return names;
    });
}

std::shared_ptr<Worksheet> LibreOfficeWorkbook::AddWorksheet(const QString& name) {
    // Case is ignored, as in the Worksheets lookup, so "SHEET1" clashes with an existing "Sheet1".
    if (WorksheetNames().contains(name, Qt::CaseInsensitive))
        throw Failure(FailureNumber::ApplicationDefined,
                      QStringLiteral("工作表名称“%1”已被占用。请输入其他名称。").arg(name));
    guarded(FailureNumber::ApplicationDefined, [&] {
        const auto sheets = m_document->document->getSheets();
        uno::Reference<container::XIndexAccess> indexed(sheets, uno::UNO_QUERY_THROW);
        // Inserting at index count appends the new sheet after the last one.
        sheets->insertNewByName(toOUString(name), static_cast<sal_Int16>(indexed->getCount()));
    });
    // Looked up again by name to return the same wrapper that Worksheets gives.
    return Worksheets(name);
}

QString LibreOfficeWorkbook::filterForPath(const QString& path) {
    // The suffix is lowercased, so "Book.XLSX" gets the Excel 2007 XML filter. Any other suffix,
    // including "xls" or none, gets MS Excel 97.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        return QStringLiteral("Calc MS Excel 2007 XML");
    if (suffix == QLatin1String("ods"))
        return QStringLiteral("calc8");
    return QStringLiteral("MS Excel 97");
}

void LibreOfficeWorkbook::save(const QString& path) {
    m_document->ensureOpen();
    // The session is held weakly; once nothing else holds it, saving fails with ServerUnavailable.
    const auto session = m_document->session.lock();
    if (!session)
        throw Failure::of(FailureNumber::ServerUnavailable);
    session->store(uno::Reference<lang::XComponent>(m_document->document, uno::UNO_QUERY), path,
                   filterForPath(path));
}

void LibreOfficeWorkbook::SaveAs(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    save(absolute);
    // The path changes only after the store succeeds, so a failed SaveAs keeps the old name.
    m_document->path = absolute;
}

void LibreOfficeWorkbook::Close(bool saveChanges) {
    // A closed workbook makes Close a no-op, even with saveChanges.
    if (m_document->closed)
        return;
    if (saveChanges) {
        if (m_document->path.isEmpty())
            throw Failure(FailureNumber::ApplicationDefined,
                          QStringLiteral("工作簿从未保存过，没有可保存的文件名。"));
        // A failed save leaves the workbook open, as it was.
        save(m_document->path);
    }
    m_document->discard();
}

} // namespace office::lo
