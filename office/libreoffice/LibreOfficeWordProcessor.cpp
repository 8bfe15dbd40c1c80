/*
 * Implements the word processor application over Writer as an unnamed class created by
 * createLibreOfficeWordProcessor. Every document it loads or creates is wrapped in a
 * LibreOfficeDocument by track and kept in m_documents. adopt also installs a sink, so documents
 * made from those documents join the same list. Each method first calls session(), which throws
 * ServerUnavailable once Quit has dropped the session. Office work runs inside guarded, which
 * opens a call scope for the watchdog, and loads with a detected filter pass through loadedAs so
 * an unreadable file gets a specific message.
 */
#include "office/libreoffice/LibreOfficeWordProcessor.h"

#include "base/Failure.h"
#include "office/libreoffice/ImportFilter.h"
#include "office/libreoffice/LibreOfficeDocument.h"
#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/MergeRecordsReader.h"
#include "office/libreoffice/OfficeTextMeasure.h"
#include "office/libreoffice/UnoExceptionTranslation.h"
#include "office/libreoffice/UnoProperty.h"
#include "office/libreoffice/UnoStrings.h"

#include <QDir>
#include <QFileInfo>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>

#include <vector>

namespace office::lo {

using namespace css;

namespace {

// "Word.Application" over Writer. Screen updating and visibility have nothing to change: the
// office runs headless. Quit closes the documents this application opened (and the merge
// results made from them) without saving and lets go of the office session.
class LibreOfficeWordProcessor : public WordProcessorApp {
public:
    explicit LibreOfficeWordProcessor(std::shared_ptr<LibreOfficeSession> session)
        : m_session(std::move(session)) {}

    // Quit can rethrow a close failure, which must not escape a destructor. Afterwards the sinks
    // are cleared because they capture this, so a document kept alive elsewhere cannot call adopt
    // on the destroyed application.
    ~LibreOfficeWordProcessor() override {
        try {
            Quit();
        } catch (...) {
            // A dead office has nothing left to close.
        }
        // Documents that outlive this application no longer report to it.
        for (const std::shared_ptr<Document>& document : m_documents)
            if (auto* own = dynamic_cast<LibreOfficeDocument*>(document.get()))
                own->setNewDocumentSink(nullptr);
    }

    // Only the session check remains; headless, the setting has nothing to change.
    void SetScreenUpdating(bool) override { session(); }
    void SetVisible(bool) override { session(); }

    double CentimetersToPoints(double centimetres) override { return centimetres * 72.0 / 2.54; }

    std::shared_ptr<Document> DocumentsAdd(const QString& templatePath) override {
        LibreOfficeSession& office = session();
        // An empty template path gives a blank Writer document from the factory URL, with no
        // filter detection.
        if (templatePath.isEmpty())
            return track(office.load(QStringLiteral("private:factory/swriter")));
        // A missing template is reported here, before filter detection reads the file.
        if (!QFileInfo(templatePath).isFile())
            throw Failure(
                FailureNumber::FileNotFound,
                QStringLiteral("找不到文件“%1”。").arg(QDir::toNativeSeparators(templatePath)));
        const QString filter = ImportFilter::forDocument(templatePath);
        // A new, untitled document with the template's content; the template stays untouched.
        return track(loadedAs(filter, templatePath, [&] {
            return guarded(FailureNumber::FileNotFound, [&] {
                // Three fixed arguments, plus FilterName in a fourth slot only when a filter was
                // detected, so the sequence length is 3 or 4 to match.
                uno::Sequence<beans::PropertyValue> arguments(filter.isEmpty() ? 3 : 4);
                arguments[0] = property("Hidden", uno::Any(true));
                // AsTemplate loads an untitled copy, and NEVER_EXECUTE keeps the template's macros
                // from running.
                arguments[1] = property("AsTemplate", uno::Any(true));
                arguments[2] = property("MacroExecutionMode",
                                        uno::Any(css::document::MacroExecMode::NEVER_EXECUTE));
                if (!filter.isEmpty())
                    arguments[3] = property("FilterName", uno::Any(toOUString(filter)));
                uno::Reference<frame::XComponentLoader> loader(office.desktop(),
                                                               uno::UNO_QUERY_THROW);
                uno::Reference<lang::XComponent> component =
                    loader->loadComponentFromURL(fileUrl(templatePath), "_blank", 0, arguments);
                // An empty reference becomes FileNotFound, which loadedAs may then replace with
                // the unreadable-document text.
                if (!component.is())
                    throw Failure(FailureNumber::FileNotFound,
                                  QStringLiteral("无法打开文件“%1”。")
                                      .arg(QDir::toNativeSeparators(templatePath)));
                return component;
            });
        }));
    }

    std::shared_ptr<Document> DocumentsOpen(const QString& path) override {
        LibreOfficeSession& office = session();
        if (!QFileInfo(path).isFile())
            return track(office.load(path)); // reports the missing file
        const QString filter = ImportFilter::forDocument(path);
        return track(loadedAs(filter, path, [&] { return office.load(path, filter); }));
    }

    // Runs only filter detection and discards the result, so any failure it raises reaches the
    // caller without loading the file.
    void CheckDocumentFile(const QString& path) override {
        if (QFileInfo(path).isFile())
            ImportFilter::forDocument(path);
    }

    void CloseAllDocuments(bool saveChanges) override {
        session();
        std::vector<std::shared_ptr<Document>> documents;
        // Swapping empties m_documents first, so it ends holding only the documents whose Close
        // failed.
        documents.swap(m_documents);
        // Every document is closed even when one of them fails; those that did not close stay
        // open in this application, and the first failure is reported.
        std::exception_ptr firstFailure;
        for (const std::shared_ptr<Document>& document : documents) {
            try {
                document->Close(saveChanges);
            } catch (...) {
                m_documents.push_back(document);
                // Only the first exception is kept; later ones are dropped after their documents
                // are put back.
                if (!firstFailure)
                    firstFailure = std::current_exception();
            }
        }
        if (firstFailure)
            std::rethrow_exception(firstFailure);
    }

    SheetRecords ReadMergeRecords(const QString& workbookPath, const QString& sheetName) override {
        session();
        if (!QFileInfo(workbookPath).isFile())
            throw Failure(
                FailureNumber::FileNotFound,
                QStringLiteral("找不到文件“%1”。").arg(QDir::toNativeSeparators(workbookPath)));
        const merge::MergeRecords read = guarded(FailureNumber::ApplicationDefined, [&] {
            return MergeRecordsReader::read(m_session, workbookPath, sheetName);
        });
        SheetRecords records;
        records.fieldNames = read.fieldNames();
        // Records are numbered from 1 and fields from 0; for example, 3 records of 2 fields become
        // three lists of two values.
        for (int record = 1; record <= read.count(); ++record) {
            QStringList values;
            for (int field = 0; field < records.fieldNames.size(); ++field)
                values.append(read.value(record, field));
            records.records.append(values);
        }
        return records;
    }

    double MergeTextWidth(const QString& fontName, double points, const QString& text) override {
        session();
        // The measurer is created lazily inside guarded, so a failure creating it reports
        // CommandFailed, and it is reused by later calls until Quit.
        return guarded(FailureNumber::CommandFailed, [&] {
            if (!m_measure)
                m_measure = std::make_unique<OfficeTextMeasure>(m_session);
            merge::MergeTextFormat format;
            // The same face and size are set for Western, Asian and complex script text, so the
            // width uses the given font whichever script the text is in.
            format.fontName = format.fontNameAsian = format.fontNameComplex = fontName;
            format.fontSize = format.fontSizeAsian = format.fontSizeComplex = points;
            return m_measure->width(format, text);
        });
    }

    void Quit() override {
        // The measurer is released even when the session is already gone, so a second Quit is
        // harmless.
        m_measure.reset();
        if (!m_session)
            return;
        // The session is dropped whether closing succeeds or not. On failure the exception is
        // rethrown afterwards, with the unclosed documents left in m_documents.
        try {
            CloseAllDocuments(false);
        } catch (...) {
            m_session.reset();
            throw;
        }
        m_session.reset();
    }

private:
    // Loads through `load`; a file that its filter does not read is refused as what it is.
    template <class Load>
    static uno::Reference<lang::XComponent> loadedAs(const QString& filter, const QString& path,
                                                     Load&& load) {
        uno::Reference<lang::XComponent> component;
        try {
            // For example, a file whose detected filter cannot read it becomes FileNotFound with
            // the unreadable-document text. With an empty filter or a dead office
            // (ServerUnavailable), the original failure passes through.
            component = load();
        } catch (const Failure& failure) {
            if (filter.isEmpty() || failure.number() == FailureNumber::ServerUnavailable)
                throw;
            throw Failure(FailureNumber::FileNotFound, ImportFilter::unreadableDocumentText(path));
        }
        return component;
    }

    // Unlike the spreadsheet application, this does not restart a dead office; the held session is
    // returned as it is.
    LibreOfficeSession& session() {
        if (!m_session)
            throw Failure::of(FailureNumber::ServerUnavailable);
        return *m_session;
    }

    std::shared_ptr<Document> track(uno::Reference<lang::XComponent> component) {
        // Each document shares this application's session.
        auto document = std::make_shared<LibreOfficeDocument>(m_session, std::move(component));
        adopt(document);
        return document;
    }

    // The sink calls adopt again, so documents made by adopted documents are tracked too and
    // closed by CloseAllDocuments and Quit.
    void adopt(const std::shared_ptr<Document>& document) {
        m_documents.push_back(document);
        if (auto* own = dynamic_cast<LibreOfficeDocument*>(document.get()))
            own->setNewDocumentSink([this](const std::shared_ptr<Document>& made) { adopt(made); });
    }

    std::shared_ptr<LibreOfficeSession> m_session;
    std::vector<std::shared_ptr<Document>> m_documents;
    std::unique_ptr<OfficeTextMeasure> m_measure; // the faces measured so far
};

} // namespace

// The concrete class stays in the unnamed namespace, and callers see only the WordProcessorApp
// interface.
std::unique_ptr<WordProcessorApp>
createLibreOfficeWordProcessor(std::shared_ptr<LibreOfficeSession> session) {
    return std::make_unique<LibreOfficeWordProcessor>(std::move(session));
}

} // namespace office::lo
