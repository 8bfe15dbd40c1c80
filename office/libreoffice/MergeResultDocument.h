#pragma once

#include "office/WordProcessor.h"
#include "office/libreoffice/LibreOfficeDocument.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Reference.hxx>

#include <memory>

namespace office::lo {

class LibreOfficeSession;

// The document a merge makes. The office opens it without a view, so that it never lays out
// thousands of pages only to have them saved; saving and closing need none. Whatever needs the
// pages (page count, PDF, text boxes, editing) first gives the document a hidden view.
class MergeResultDocument : public Document {
public:
    MergeResultDocument(std::shared_ptr<LibreOfficeSession> session,
                        css::uno::Reference<css::lang::XComponent> model);

    QString FullName() const override;
    void SaveAs(const QString& path) override;
    void Close(bool saveChanges) override;
    void ExportPdf(const QString& path) override;

    DocumentPageSetup PageSetup() override;
    void ApplyPageSetup(const DocumentPageSetup& setup) override;
    int PageCount() override;

    void AddTextbox(const TextBoxDefinition& box) override;
    QList<TextBoxInfo> TextBoxes() override;
    void InsertNewFirstPage() override;
    void ClearHeaderFooter() override;

    void ConvertToMergeField(int index, const QString& fieldName) override;
    void GroupAllShapes() override;
    MailMerge& Merge() override;

private:
    LibreOfficeDocument& viewed();

    std::shared_ptr<LibreOfficeSession> m_session;
    css::uno::Reference<css::lang::XComponent> m_model;
    LibreOfficeDocument m_document;
    bool m_hasView = false;
};

} // namespace office::lo
