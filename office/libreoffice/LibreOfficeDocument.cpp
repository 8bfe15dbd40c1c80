/*
 * Implements office::Document over a Writer component reached through a LibreOfficeSession. The
 * constructor records the document's local path and the filter it was loaded with. SaveAs and
 * Close store the document through the session, and Close then drops the merge and closes the
 * component, after which each member that goes through live() throws. Page setup, text-box and
 * header work go to WriterPageStyle and WriterTextFrames for the first page, run through guarded
 * with the failure number to report. Merge() creates the merge once and wraps it so that each
 * document an Execute makes reaches the owner's new-document sink.
 */
#include "office/libreoffice/LibreOfficeDocument.h"

#include "base/Failure.h"
#include "office/libreoffice/LibreOfficeMailMerge.h"
#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/OfficeTextMeasure.h"
#include "office/libreoffice/UnoExceptionTranslation.h"
#include "office/libreoffice/UnoProperty.h"
#include "office/libreoffice/UnoStrings.h"
#include "office/libreoffice/WriterPageStyle.h"
#include "office/libreoffice/WriterParts.h"
#include "office/libreoffice/WriterTextFrames.h"

#include <QDir>
#include <QFileInfo>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/style/BreakType.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XRelativeTextContentInsert.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>

namespace office::lo {

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// The merge of this document, handing every document it makes to the owner's sink.
class ReportingMailMerge : public MailMerge {
public:
    // Keeps a reference to the owner's sink member rather than a copy, so a sink set after Merge()
    // first runs is still the one called. The owner holds this object in m_merge, so the member
    // outlives it.
    ReportingMailMerge(std::unique_ptr<MailMerge> merge,
                       const LibreOfficeDocument::NewDocumentSink& sink)
        : m_merge(std::move(merge)), m_sink(sink) {}

    void OpenDataSource(const QString& workbookPath, const QString& sqlStatement) override {
        m_merge->OpenDataSource(workbookPath, sqlStatement);
    }
    void OpenRecords(const QString& sourcePath, const SheetRecords& records) override {
        m_merge->OpenRecords(sourcePath, records);
    }
    // A null result or an unset sink skips the hand-off; the result is returned either way.
    std::shared_ptr<Document> Execute(int firstRecord, int lastRecord) override {
        std::shared_ptr<Document> result = m_merge->Execute(firstRecord, lastRecord);
        if (result && m_sink)
            m_sink(result);
        return result;
    }
    // The remaining members forward to the wrapped merge unchanged.
    void SetShrinkToFit(bool shrink) override { m_merge->SetShrinkToFit(shrink); }
    QList<MergeOverflow> Overflows() const override { return m_merge->Overflows(); }
    bool TemplateContentLeftOut() const override { return m_merge->TemplateContentLeftOut(); }
    void SetPhotoFolder(const QString& folder) override { m_merge->SetPhotoFolder(folder); }
    QList<PictureProblem> PictureProblems() const override { return m_merge->PictureProblems(); }
    QList<GlyphProblem> GlyphProblems() const override { return m_merge->GlyphProblems(); }

private:
    std::unique_ptr<MailMerge> m_merge;
    const LibreOfficeDocument::NewDocumentSink& m_sink;
};

} // namespace

// A document that was never saved has an empty URL, so m_path and m_filter stay empty, and a later
// Close(true) that finds changes throws CannotSave.
LibreOfficeDocument::LibreOfficeDocument(std::shared_ptr<LibreOfficeSession> session,
                                         Reference<lang::XComponent> component)
    : m_session(std::move(session)), m_component(std::move(component)) {
    guarded(FailureNumber::CommandFailed, [&] {
        Reference<frame::XModel> model(m_component, UNO_QUERY_THROW);
        const rtl::OUString url = model->getURL();
        if (url.isEmpty())
            return;
        m_path = QDir::toNativeSeparators(localPath(url));
        const uno::Sequence<beans::PropertyValue> args = model->getArgs();
        for (const beans::PropertyValue& arg : args)
            if (arg.Name == "FilterName")
                m_filter = toQString(arg.Value.get<rtl::OUString>());
        // The office writes no Word 6.0 or Word 95 files: such a document is saved back under
        // its own name in the Word 97-2003 format every Word reads.
        if (m_filter.isEmpty() || m_filter == QLatin1String("MS Word 95") ||
            m_filter == QLatin1String("MS WinWord 6.0"))
            m_filter = filterForPath(m_path);
    });
}

LibreOfficeDocument::~LibreOfficeDocument() = default;

// Example: "Labels.DOCX" gives "MS Word 2007 XML". Any suffix not listed, including ".doc" or none
// at all, gives "MS Word 97".
QString LibreOfficeDocument::filterForPath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("docx"))
        return QStringLiteral("MS Word 2007 XML");
    if (suffix == QLatin1String("odt"))
        return QStringLiteral("writer8");
    if (suffix == QLatin1String("rtf"))
        return QStringLiteral("Rich Text Format");
    if (suffix == QLatin1String("fodt"))
        return QStringLiteral("OpenDocument Text Flat XML");
    return QStringLiteral("MS Word 97");
}

// Members reach the component through here, so once Close has run they fail with CommandFailed
// instead of using a cleared reference.
Reference<lang::XComponent> LibreOfficeDocument::live() const {
    if (!m_component.is())
        throw Failure(FailureNumber::CommandFailed, QStringLiteral("文档已关闭"));
    return m_component;
}

// A loaded or saved document reports its path. A new one reports its window title, or an empty
// string when the component has no title.
QString LibreOfficeDocument::FullName() const {
    if (!m_path.isEmpty())
        return m_path;
    return guarded(FailureNumber::CommandFailed, [&] {
        Reference<frame::XTitle> title(live(), UNO_QUERY);
        return title.is() ? toQString(title->getTitle()) : QString();
    });
}

// The modified flag is cleared after a successful store, so a later Close(true) with no changes
// since does not store the document again.
void LibreOfficeDocument::storeTo(const QString& path, const QString& filterName) {
    m_session->store(live(), path, filterName);
    guarded(FailureNumber::CannotSave, [&] {
        Reference<util::XModifiable> modifiable(m_component, UNO_QUERY);
        if (modifiable.is())
            modifiable->setModified(false);
    });
}

// The filter always follows the target's suffix, so saving a loaded .doc as "out.docx" writes Word
// 2007 XML, and later saves on Close keep that path and filter.
void LibreOfficeDocument::SaveAs(const QString& path) {
    const QString target = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString filterName = filterForPath(target);
    storeTo(target, filterName);
    m_path = target;
    m_filter = filterName;
}

// Closing an already closed document does nothing. With saveChanges set, a component that cannot
// report whether it changed is treated as changed.
void LibreOfficeDocument::Close(bool saveChanges) {
    if (!m_component.is())
        return;
    if (saveChanges) {
        const bool modified = guarded(FailureNumber::CommandFailed, [&] {
            Reference<util::XModifiable> modifiable(m_component, UNO_QUERY);
            return !modifiable.is() || modifiable->isModified();
        });
        if (modified) {
            if (m_path.isEmpty())
                throw Failure(FailureNumber::CannotSave,
                              QStringLiteral("新文档尚未指定文件名，无法保存。"));
            storeTo(m_path, m_filter);
        }
    }
    // The merge must let go of the document before it closes.
    m_merge.reset();
    // Once the merge is gone, nothing else calls the sink.
    m_newDocumentSink = nullptr;
    // The member is cleared before closing, so that even if closing throws, the document counts as
    // closed and later calls fail in live().
    Reference<lang::XComponent> component = m_component;
    m_component.clear();
    guarded(FailureNumber::CommandFailed, [&] {
        Reference<util::XCloseable> closeable(component, UNO_QUERY);
        if (closeable.is())
            closeable->close(true);
        else
            component->dispose();
    });
}

// Stores a PDF copy through the session; m_path, m_filter and the modified flag stay as they were.
void LibreOfficeDocument::ExportPdf(const QString& path) {
    m_session->store(live(), path, QStringLiteral("writer_pdf_Export"));
}

DocumentPageSetup LibreOfficeDocument::PageSetup() {
    return guarded(FailureNumber::CommandFailed,
                   [&] { return WriterPageStyle::ofFirstPage(live()).setup(); });
}

void LibreOfficeDocument::ApplyPageSetup(const DocumentPageSetup& setup) {
    guarded(FailureNumber::CommandFailed,
            [&] { WriterPageStyle::ofFirstPage(live()).apply(setup); });
}

int LibreOfficeDocument::PageCount() {
    return guarded(FailureNumber::CommandFailed, [&] { return pageCountOf(live()); });
}

// The line height is measured for the font, size and orientation, and passed to the frame together
// with the first page's width and height.
void LibreOfficeDocument::AddTextbox(const TextBoxDefinition& box) {
    guarded(FailureNumber::CommandFailed, [&] {
        const Reference<lang::XComponent> document = live();
        const WriterPageStyle pageStyle = WriterPageStyle::ofFirstPage(document);
        const double lineHeight = OfficeTextMeasure(m_session).lineHeight(
            box.fontName, box.fontSize, box.orientation == TextOrientation::Vertical);
        WriterTextFrames(document).add(box, pageStyle.width(), pageStyle.height(), lineHeight);
    });
}

QList<TextBoxInfo> LibreOfficeDocument::TextBoxes() {
    return guarded(FailureNumber::CommandFailed, [&] { return WriterTextFrames(live()).list(); });
}

// Moves the existing content down one page and leaves an empty paragraph in front of it as the new
// first page.
void LibreOfficeDocument::InsertNewFirstPage() {
    guarded(FailureNumber::CommandFailed, [&] {
        const Reference<lang::XComponent> document = live();

        // Boxes bound to a page number move on with the content they stood over.
        WriterTextFrames(document).moveToNextPage();

        Reference<text::XText> body = bodyText(document);
        Reference<container::XEnumerationAccess> access(body, UNO_QUERY_THROW);
        // The first element of the body, either a paragraph or a table; its page style is read
        // before anything is inserted.
        Reference<beans::XPropertySet> oldFirst(access->createEnumeration()->nextElement(),
                                                UNO_QUERY_THROW);
        const auto pageStyle = get<rtl::OUString>(oldFirst, "PageDescName");

        Reference<beans::XPropertySet> newFirst;
        // A table that opens the text has no text position in front of it for a cursor, so a new
        // paragraph is inserted before the table as content.
        if (supportsService(oldFirst, "com.sun.star.text.TextTable")) {
            Reference<text::XTextContent> paragraph(
                createDocumentInstance(document, "com.sun.star.text.Paragraph"), UNO_QUERY_THROW);
            Reference<text::XRelativeTextContentInsert> relative(body, UNO_QUERY_THROW);
            // Deprecated without a successor: the only way to put a paragraph before a table
            // that opens the text.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
            relative->insertTextContentBefore(
                paragraph, Reference<text::XTextContent>(oldFirst, UNO_QUERY_THROW));
#pragma GCC diagnostic pop
        } else {
            // Otherwise a paragraph break at the very start leaves an empty paragraph ahead of the
            // old first one.
            Reference<text::XTextCursor> cursor = body->createTextCursor();
            cursor->gotoStart(false);
            body->insertControlCharacter(asRange(cursor), text::ControlCharacter::PARAGRAPH_BREAK,
                                         false);
        }
        // A fresh enumeration now starts at the inserted paragraph.
        newFirst.set(access->createEnumeration()->nextElement(), UNO_QUERY_THROW);

        // The new page keeps the page style the document began with; the old content starts a
        // new page of that style, without a section of its own.
        set(newFirst, "BreakType", Any(style::BreakType_NONE));
        // When the old first element named a page style, that name moves to the new first
        // paragraph, and the old content's page break then keeps the current style. With no name,
        // only the break is set.
        if (!pageStyle.isEmpty()) {
            set(newFirst, "PageDescName", Any(pageStyle));
            set(oldFirst, "PageDescName", Any(rtl::OUString()));
        }
        set(oldFirst, "BreakType", Any(style::BreakType_PAGE_BEFORE));
    });
}

// Delegates to the first page's style; other page styles are left as they are.
void LibreOfficeDocument::ClearHeaderFooter() {
    guarded(FailureNumber::CommandFailed,
            [&] { WriterPageStyle::ofFirstPage(live()).clearHeaderFooter(); });
}

// `index` counts from 0 in the order that TextBoxes() lists the frames.
void LibreOfficeDocument::ConvertToMergeField(int index, const QString& fieldName) {
    guarded(FailureNumber::CommandFailed,
            [&] { WriterTextFrames(live()).convertToMergeField(index, fieldName); });
}

void LibreOfficeDocument::GroupAllShapes() {
    live();
}

// The merge is created on first use and kept until Close. A factory that returns nothing leads to
// a CommandFailed failure, and no merge is stored.
MailMerge& LibreOfficeDocument::Merge() {
    if (!m_merge) {
        std::unique_ptr<MailMerge> merge = guarded(FailureNumber::CommandFailed, [&] {
            return createLibreOfficeMailMerge(m_session, live());
        });
        if (!merge)
            throw Failure::of(FailureNumber::CommandFailed);
        m_merge = std::make_unique<ReportingMailMerge>(std::move(merge), m_newDocumentSink);
    }
    return *m_merge;
}

} // namespace office::lo
