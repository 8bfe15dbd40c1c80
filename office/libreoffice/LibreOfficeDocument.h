#pragma once

#include "office/WordProcessor.h"

#include <QString>

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/Reference.hxx>

#include <functional>
#include <memory>

namespace office::lo {

class LibreOfficeSession;

// A Writer document seen as a word-processor document.
//
// Text boxes and merge fields are text frames and database fields (see WriterTextFrames.h); page
// set-up is the first page's page style (see WriterPageStyle.h).
//
// GroupAllShapes does nothing: Writer cannot group text frames, and frames anchored to the page
// keep their places without a group.
//
// Save and close follow the word processor's rules: SaveAs binds the document to the new path
// and its format ("MS Word 97" for .doc); Close(true) writes a changed document to the path it
// is bound to, in that format; Close(false) discards the changes.
class LibreOfficeDocument : public Document {
public:
    LibreOfficeDocument(std::shared_ptr<LibreOfficeSession> session,
                        css::uno::Reference<css::lang::XComponent> component);
    ~LibreOfficeDocument() override; // does not close the document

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

    css::uno::Reference<css::lang::XComponent> component() const { return m_component; }
    // Receives the documents the merge makes from this one, so that the application that owns
    // this document closes them with its own.
    using NewDocumentSink = std::function<void(const std::shared_ptr<Document>&)>;
    void setNewDocumentSink(NewDocumentSink sink) { m_newDocumentSink = std::move(sink); }
    bool isClosed() const { return !m_component.is(); }

    // The filter that writes a file of this name: "MS Word 97" for .doc (and any name the
    // other filters do not claim), "MS Word 2007 XML" for .docx, "writer8" for .odt,
    // "Rich Text Format" for .rtf.
    static QString filterForPath(const QString& path);

private:
    css::uno::Reference<css::lang::XComponent> live() const;
    void storeTo(const QString& path, const QString& filterName);

    std::shared_ptr<LibreOfficeSession> m_session;
    css::uno::Reference<css::lang::XComponent> m_component;
    QString m_path;   // the file the document is bound to; empty for a new document
    QString m_filter; // the format it is written in there
    std::unique_ptr<MailMerge> m_merge;
    NewDocumentSink m_newDocumentSink;
};

} // namespace office::lo
