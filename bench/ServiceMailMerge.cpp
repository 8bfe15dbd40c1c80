/*
 * Runs LibreOffice's own mail merge service on the bench's template and workbook, and times its
 * merge and its save. run checks that an office session exists, raises the per-call limit to
 * CallLimit for the long merge call, and hands the work to runGuarded through office::lo::guarded.
 * runGuarded registers a data source over the workbook under SourceName and binds a Writer copy of
 * the template to that name. It stores this main document in the work folder, executes the
 * MailMerge job on it, and stores the document the job returns at outputPath. It revokes the
 * registration at the end, so each call registers the name afresh.
 */
#include "ServiceMailMerge.h"

#include "MergeBenchFixture.h"
#include "base/Failure.h"
#include "office/libreoffice/LibreOfficeDocument.h"
#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/UnoExceptionTranslation.h"
#include "office/libreoffice/UnoStrings.h"

#include <QDir>
#include <QElapsedTimer>

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XSingleServiceFactory.hpp>
#include <com/sun/star/sdb/CommandType.hpp>
#include <com/sun/star/sdb/XDocumentDataSource.hpp>
#include <com/sun/star/task/XJob.hpp>
#include <com/sun/star/text/MailMergeType.hpp>
#include <com/sun/star/uno/XNamingService.hpp>
#include <com/sun/star/util/XCloseable.hpp>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using office::lo::fileUrl;
using office::lo::toOUString;

namespace ServiceMailMerge {
namespace {

// The one registration name shared by the database context, the main document's settings and the
// MailMerge job; all three must agree for the merge to find its data.
const rtl::OUString SourceName("StencilryBenchSource");

// Closes the component only if it offers XCloseable; a component without that interface is left as
// it is.
void closeComponent(const Reference<lang::XComponent>& component) {
    Reference<util::XCloseable> closeable(component, UNO_QUERY);
    if (closeable.is())
        closeable->close(true);
}

} // namespace

// Declared ahead so that run can wrap it before its definition below.
Times runGuarded(office::WordProcessorApp& word, const QString& templatePath,
                 const QString& workbookPath, const QString& outputPath, const QString& workFolder,
                 office::lo::LibreOfficeSession& session);

Times run(office::WordProcessorApp& word, const QString& templatePath, const QString& workbookPath,
          const QString& outputPath, const QString& workFolder) {
    // A missing session is reported as ServerUnavailable before any office call is made.
    const auto session = office::lo::LibreOfficeSession::current();
    if (!session)
        throw Failure(FailureNumber::ServerUnavailable, QStringLiteral("no office session"));
    // The whole merge is one office call (XJob::execute), far longer than the usual call limit.
    const office::lo::OfficeCallScope longCall(CallLimit);
    // Everything runGuarded does runs inside guarded, with CommandFailed as the failure number
    // handed to it.
    return office::lo::guarded(FailureNumber::CommandFailed, [&] {
        return runGuarded(word, templatePath, workbookPath, outputPath, workFolder, *session);
    });
}

Times runGuarded(office::WordProcessorApp& word, const QString& templatePath,
                 const QString& workbookPath, const QString& outputPath, const QString& workFolder,
                 office::lo::LibreOfficeSession& sessionRef) {
    // The session is reached through a pointer below; the reference it comes from stays owned by
    // run's shared session.
    auto* session = &sessionRef;
    Times times;

    // The data source over the workbook, stored as a database document and registered.
    Reference<lang::XSingleServiceFactory> databases(
        session->createInstance(QStringLiteral("com.sun.star.sdb.DatabaseContext")),
        UNO_QUERY_THROW);
    // Deprecated without a successor: the database context makes new data sources only so.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Reference<beans::XPropertySet> source(databases->createInstance(), UNO_QUERY_THROW);
#pragma GCC diagnostic pop
    // The sdbc:calc: prefix before the workbook's file URL makes the data source read the
    // spreadsheet's sheets as tables.
    source->setPropertyValue("URL", Any(rtl::OUString("sdbc:calc:") + fileUrl(workbookPath)));
    Reference<sdb::XDocumentDataSource> documentSource(source, UNO_QUERY_THROW);
    // Stores the data source's database document as source.odb in the work folder, so the source
    // registered below has a file behind it.
    Reference<frame::XStorable>(documentSource->getDatabaseDocument(), UNO_QUERY_THROW)
        ->storeAsURL(fileUrl(QDir(workFolder).filePath(QStringLiteral("source.odb"))), {});
    Reference<uno::XNamingService> naming(databases, UNO_QUERY_THROW);
    // Drops a registration under the same name left by an earlier call that failed before its
    // final revoke; when there is none, the error is ignored.
    try {
        naming->revokeObject(SourceName);
    } catch (...) {
    }
    naming->registerObject(SourceName, source);

    // The main document: the template with its placeholders bound to that source.
    auto mainDocument = word.DocumentsAdd(templatePath);
    // The cast reaches the LibreOffice document behind the generic interface, whose UNO component
    // carries the document settings.
    auto* writerDocument = dynamic_cast<office::lo::LibreOfficeDocument*>(mainDocument.get());
    Reference<lang::XMultiServiceFactory> factory(writerDocument->component(), UNO_QUERY_THROW);
    Reference<beans::XPropertySet> settings(
        factory->createInstance("com.sun.star.text.DocumentSettings"), UNO_QUERY_THROW);
    // The three settings bind the main document to the registered source and to one of its tables,
    // so the converted placeholders resolve against it.
    settings->setPropertyValue("CurrentDatabaseDataSource", Any(SourceName));
    settings->setPropertyValue("CurrentDatabaseCommand", Any(toOUString(QStringLiteral("打印"))));
    settings->setPropertyValue("CurrentDatabaseCommandType",
                               Any(sal_Int32(sdb::CommandType::TABLE)));
    // Applies the same placeholder conversion that the Stencilry route uses, so both merges start
    // from the same fields.
    MergeBenchFixture::convertPlaceholders(*mainDocument, MergeBenchFixture::FieldNames);
    const QString mainPath = QDir(workFolder).filePath(QStringLiteral("main.odt"));
    // The job loads its main document from DocumentURL, so the document must be on disk, stored
    // here as ODF text (writer8), before the job runs.
    session->store(writerDocument->component(), mainPath, QStringLiteral("writer8"));

    Reference<beans::XPropertySet> merge(
        session->createInstance(QStringLiteral("com.sun.star.text.MailMerge")), UNO_QUERY_THROW);
    merge->setPropertyValue("DocumentURL", Any(fileUrl(mainPath)));
    merge->setPropertyValue("DataSourceName", Any(SourceName));
    merge->setPropertyValue("CommandType", Any(sal_Int32(sdb::CommandType::TABLE)));
    merge->setPropertyValue("Command", Any(toOUString(QStringLiteral("打印"))));
    // With SHELL output the job returns the merged document as its result instead of printing it
    // or writing files, which lets the save be timed apart below.
    merge->setPropertyValue("OutputType", Any(sal_Int16(text::MailMergeType::SHELL)));

    QElapsedTimer timer;
    timer.start();
    // Only this execute call falls inside mergeSeconds; the registration and storing above are
    // left out of it.
    const Any result =
        Reference<task::XJob>(merge, UNO_QUERY_THROW)->execute(uno::Sequence<beans::NamedValue>());
    times.mergeSeconds = timer.nsecsElapsed() / 1e9;
    // An empty or non-component result means no merged document came back, which is raised as
    // CommandFailed.
    Reference<lang::XComponent> merged(result, UNO_QUERY);
    if (!merged.is())
        throw Failure(FailureNumber::CommandFailed,
                      QStringLiteral("the office's mail merge made no document"));

    timer.restart();
    // The "MS Word 97" filter writes the .doc that saveSeconds measures.
    session->store(merged, outputPath, QStringLiteral("MS Word 97"));
    times.saveSeconds = timer.nsecsElapsed() / 1e9;

    closeComponent(merged);
    mainDocument->Close(false);
    // The merge object must be gone before the office ends, or the office crashes on exit.
    Reference<lang::XComponent>(merge, UNO_QUERY_THROW)->dispose();
    // The name is revoked last, after the document bound to it is closed and the job is disposed.
    naming->revokeObject(SourceName);
    return times;
}

} // namespace ServiceMailMerge
