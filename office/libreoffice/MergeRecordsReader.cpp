/*
 * Exports one named worksheet of a workbook file as CSV into a private temporary folder, then
 * parses that text into merge records. The workbook is loaded through the session with the filter
 * chosen from its file name, and the sheet is found by exact name and stored once as CSV. The
 * workbook is closed without saving on both the success and failure paths. The folder and its file
 * go away when the QTemporaryDir leaves scope.
 */
#include "office/libreoffice/MergeRecordsReader.h"

#include "base/Failure.h"
#include "base/PrivateTempFolder.h"
#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/LibreOfficeWorkbook.h"
#include "office/libreoffice/UnoExceptionTranslation.h"
#include "office/libreoffice/UnoProperty.h"
#include "office/libreoffice/UnoStrings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/util/XCloseable.hpp>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace office::lo {
namespace {

// Closes a loaded document and swallows any error, so cleanup never hides a failure being
// rethrown. A component that is not closeable is disposed instead.
void closeQuietly(const Reference<lang::XComponent>& document) {
    try {
        Reference<util::XCloseable> closeable(document, UNO_QUERY);
        if (closeable.is())
            closeable->close(true);
        else if (document.is())
            document->dispose();
    } catch (...) {
    }
}

} // namespace

merge::MergeRecords MergeRecordsReader::read(const std::shared_ptr<LibreOfficeSession>& session,
                                             const QString& workbookPath,
                                             const QString& sheetName) {
    // The sheet's values are personal data: only in our private folder.
    QTemporaryDir folder(PrivateTempFolder::path() + QStringLiteral("/XXXXXX"));
    // An empty private path or a folder that could not be created stops the read before any
    // workbook is loaded.
    if (PrivateTempFolder::path().isEmpty() || !folder.isValid())
        throw Failure(FailureNumber::CannotSave,
                      QStringLiteral("cannot create a temporary folder"));
    const QString csvPath = folder.filePath(QStringLiteral("sheet.csv"));

    const Reference<lang::XComponent> workbook =
        session->load(workbookPath, LibreOfficeWorkbook::filterForPath(workbookPath));
    try {
        guarded(FailureNumber::ApplicationDefined, [&] {
            Reference<sheet::XSpreadsheetDocument> spreadsheet(workbook, UNO_QUERY_THROW);
            Reference<container::XIndexAccess> sheets(spreadsheet->getSheets(), UNO_QUERY_THROW);
            int sheetNumber = 0;
            // Stops at the first sheet whose name matches exactly; the number is one-based, as the
            // filter options expect.
            for (sal_Int32 i = 0; i < sheets->getCount() && sheetNumber == 0; ++i) {
                Reference<container::XNamed> named(sheets->getByIndex(i), UNO_QUERY_THROW);
                if (toQString(named->getName()) == sheetName)
                    sheetNumber = int(i) + 1;
            }
            if (sheetNumber == 0)
                throw Failure(FailureNumber::SubscriptOutOfRange,
                              QStringLiteral("no worksheet named %1").arg(sheetName));
            // Comma, double quote, UTF-8, from line 1, quote all text cells, keep the
            // contents as shown, only sheet `sheetNumber`.
            const QString options =
                QStringLiteral("44,34,76,1,,0,true,false,true,false,false,%1").arg(sheetNumber);
            uno::Sequence<beans::PropertyValue> args(3);
            args[0] = property("FilterName", Any(rtl::OUString("Text - txt - csv (StarCalc)")));
            args[1] = property("FilterOptions", Any(toOUString(options)));
            args[2] = property("Overwrite", Any(true));
            // Storing to a URL writes a copy and leaves the loaded workbook's own file unchanged.
            Reference<frame::XStorable>(workbook, UNO_QUERY_THROW)
                ->storeToURL(fileUrl(csvPath), args);
        });
    } catch (...) {
        // The workbook is closed before the failure is rethrown, so no hidden document stays open.
        closeQuietly(workbook);
        throw;
    }
    closeQuietly(workbook);

    QFile csv(csvPath);
    if (!csv.open(QIODevice::ReadOnly)) {
        // With a sheet number the office may add the sheet's name to the file name.
        const QStringList written = QDir(folder.path()).entryList(QDir::Files);
        if (written.isEmpty())
            throw Failure(FailureNumber::ApplicationDefined,
                          QStringLiteral("the worksheet %1 could not be read").arg(sheetName));
        // The folder was created empty for this call, so any file in it comes from the export.
        csv.setFileName(folder.filePath(written.first()));
        if (!csv.open(QIODevice::ReadOnly))
            throw Failure(FailureNumber::ApplicationDefined,
                          QStringLiteral("the worksheet %1 could not be read").arg(sheetName));
    }
    // The whole file is read into memory and handed to MergeRecords for parsing.
    return merge::MergeRecords::fromCsv(csv.readAll());
}

} // namespace office::lo
