/*
 * Wraps a merged document model from the session and forwards each call to a LibreOfficeDocument.
 * The full name, saving and closing go straight through. Page, text box, field and merge calls
 * first go through viewed(), which opens one hidden view on the model the first time one is
 * needed. Once a view exists, or once the document is closed, viewed() hands back the document
 * without touching the office.
 */
#include "office/libreoffice/MergeResultDocument.h"

#include "base/Failure.h"
#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/UnoExceptionTranslation.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace office::lo {

// Keeps the session and the model for viewed(), besides handing them to the wrapped document.
MergeResultDocument::MergeResultDocument(std::shared_ptr<LibreOfficeSession> session,
                                         Reference<lang::XComponent> model)
    : m_session(session), m_model(model), m_document(std::move(session), std::move(model)) {}

// If opening the view throws, m_hasView stays false and the next call tries again. A closed
// document is returned without a view, so its own call can report the closure.
LibreOfficeDocument& MergeResultDocument::viewed() {
    if (m_hasView || m_document.isClosed())
        return m_document;
    guarded(FailureNumber::CommandFailed, [&] {
        Reference<frame::XModel> model(m_model, UNO_QUERY_THROW);
        if (!model->getCurrentController().is()) {
            // The office opens a view on a model it already holds from "private:object".
            uno::Sequence<beans::PropertyValue> args(2);
            args[0].Name = "Model";
            args[0].Value <<= model;
            args[1].Name = "Hidden";
            args[1].Value <<= true;
            Reference<frame::XComponentLoader> loader(m_session->desktop(), UNO_QUERY_THROW);
            loader->loadComponentFromURL("private:object", "_blank", 0, args);
            // Loading with the model must leave it a controller; without one the view did not
            // attach, and the call fails.
            if (!model->getCurrentController().is())
                throw Failure(FailureNumber::CommandFailed,
                              QStringLiteral("the merged document could not be shown"));
        }
    });
    m_hasView = true;
    return m_document;
}

QString MergeResultDocument::FullName() const {
    return m_document.FullName();
}
void MergeResultDocument::SaveAs(const QString& path) {
    m_document.SaveAs(path);
}
void MergeResultDocument::Close(bool saveChanges) {
    m_document.Close(saveChanges);
}
void MergeResultDocument::ExportPdf(const QString& path) {
    viewed().ExportPdf(path);
}
DocumentPageSetup MergeResultDocument::PageSetup() {
    return viewed().PageSetup();
}
void MergeResultDocument::ApplyPageSetup(const DocumentPageSetup& setup) {
    viewed().ApplyPageSetup(setup);
}
int MergeResultDocument::PageCount() {
    return viewed().PageCount();
}
void MergeResultDocument::AddTextbox(const TextBoxDefinition& box) {
    viewed().AddTextbox(box);
}
QList<TextBoxInfo> MergeResultDocument::TextBoxes() {
    return viewed().TextBoxes();
}
void MergeResultDocument::InsertNewFirstPage() {
    viewed().InsertNewFirstPage();
}
void MergeResultDocument::ClearHeaderFooter() {
    viewed().ClearHeaderFooter();
}
void MergeResultDocument::ConvertToMergeField(int index, const QString& fieldName) {
    viewed().ConvertToMergeField(index, fieldName);
}
void MergeResultDocument::GroupAllShapes() {
    viewed().GroupAllShapes();
}
MailMerge& MergeResultDocument::Merge() {
    return viewed().Merge();
}

} // namespace office::lo
