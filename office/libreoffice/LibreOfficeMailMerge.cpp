/*
 * Runs a mail merge on a LibreOffice session without the office's own merge. OpenDataSource or
 * OpenRecords binds the main document's database settings to the source and loads the records,
 * which Execute needs first. Execute reads the main document as a template and plans the layout.
 * It then checks text fit, glyph coverage and pictures, writes a flat or packaged OpenDocument
 * file into the private temporary folder, and has the office load it as a new untitled document.
 * Each Execute clears and refills the overflow, glyph and picture problem lists that the accessors
 * return.
 */
#include "office/libreoffice/LibreOfficeMailMerge.h"

#include "base/Failure.h"
#include "base/OfficeUnits.h"
#include "base/PrivateTempFolder.h"
#include "base/SafeFileWriter.h"
#include "merge/BoxPictures.h"
#include "merge/GlyphCoverage.h"
#include "merge/MergeDocumentWriter.h"
#include "merge/MergeLayout.h"
#include "office/libreoffice/LibreOfficeDocument.h"
#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/MergeRecordsReader.h"
#include "office/libreoffice/MergeResultDocument.h"
#include "office/libreoffice/MergeTemplateReader.h"
#include "office/libreoffice/OfficeTextMeasure.h"
#include "office/libreoffice/UnoExceptionTranslation.h"
#include "office/libreoffice/UnoProperty.h"
#include "office/libreoffice/UnoStrings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XLoadable.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sdb/CommandType.hpp>
#include <com/sun/star/style/LineSpacingMode.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace office::lo {
namespace {

// Lines at single spacing get the fixed height the template builder writes (templates built
// before it did): vertical lines their glyphs in an em-wide column at the box's right edge,
// horizontal lines their baseline where the named face puts it. A height the template sets
// itself is kept.
void fixLineHeights(merge::MergeTemplate& mergeTemplate, OfficeTextMeasure& measure) {
    for (merge::MergeBox& box : mergeTemplate.boxes) {
        for (merge::MergeParagraph& paragraph : box.paragraphs) {
            merge::MergeTextFormat& f = paragraph.format;
            // Only paragraphs at proportional 100% spacing are rewritten; any other mode or height
            // counts as set by the template and passes through untouched.
            if (f.lineSpacingMode != style::LineSpacingMode::PROP || f.lineSpacingHeight != 100)
                continue;
            f.lineSpacingMode = style::LineSpacingMode::FIX;
            // The height is measured from the Asian face and size, as a column or a line depending
            // on the box's orientation, and is stored in hundredths of a millimetre.
            f.lineSpacingHeight =
                toHundredthsMm(measure.lineHeight(f.fontNameAsian, f.fontSizeAsian, box.vertical));
        }
    }
}

// "SELECT * FROM `打印$`": the worksheet the query reads, without the "$" that marks a whole
// sheet. Bracketed names and names without quotes are read the same way.
QString sheetOfQuery(const QString& query) {
    // The three alternatives fill three capture groups: backquoted, bracketed or bare. Only one
    // can match, so the first non-empty capture is the name. For example, "select * from
    // [Sheet1$];" gives capture 2 "Sheet1$", which becomes "Sheet1". A query with a column list or
    // a WHERE clause does not match and yields an empty name.
    static const QRegularExpression pattern(
        QStringLiteral(
            "^\\s*SELECT\\s+\\*\\s+FROM\\s+(?:`([^`]+)`|\\[([^\\]]+)\\]|(\\S+))\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(query);
    if (!match.hasMatch())
        return {};
    QString name = match.captured(1);
    if (name.isEmpty())
        name = match.captured(2);
    if (name.isEmpty())
        name = match.captured(3);
    // Only one trailing "$" is removed; a name without one passes through unchanged.
    if (name.endsWith(u'$'))
        name.chop(1);
    return name;
}

bool tracing() {
    return qEnvironmentVariableIsSet("STENCILRY_MERGE_TRACE");
}

// restart() returns the time since the last start or restart, so each line shows that phase's own
// duration rather than a running total.
void trace(const char* phase, QElapsedTimer& timer) {
    if (tracing())
        std::fprintf(stderr, "merge: %-10s %7lld ms\n", phase,
                     static_cast<long long>(timer.restart()));
}

class LibreOfficeMailMerge : public MailMerge {
public:
    LibreOfficeMailMerge(std::shared_ptr<LibreOfficeSession> session,
                         Reference<lang::XComponent> mainDocument)
        : m_session(std::move(session)), m_mainDocument(std::move(mainDocument)) {}

    void OpenDataSource(const QString& workbookPath, const QString& sqlStatement) override {
        // Reset first, so a failure below leaves no records from an earlier source, and a later
        // Execute fails instead of merging stale rows.
        m_records.reset();
        const QString sheet = sheetOfQuery(sqlStatement);
        if (sheet.isEmpty())
            throw Failure(
                FailureNumber::CommandFailed,
                QStringLiteral("the data source query is not understood: %1").arg(sqlStatement));
        if (!QFileInfo(workbookPath).isFile())
            throw Failure(FailureNumber::FileNotFound,
                          QStringLiteral("the data source %1 was not found").arg(workbookPath));
        // Fields are bound before the sheet is read, so the main document names this source even
        // if reading the records then fails.
        bindFields(workbookPath, sheet);
        QElapsedTimer timer;
        timer.start();
        m_records = MergeRecordsReader::read(m_session, workbookPath, sheet);
        trace("records", timer);
    }

    void OpenRecords(const QString& sourcePath, const SheetRecords& records) override {
        m_records.reset();
        // The table name is the file name without its last suffix: "book.v2.xlsx" binds table
        // "book.v2".
        bindFields(sourcePath, QFileInfo(sourcePath).completeBaseName());
        m_records = merge::MergeRecords::fromRows(records.fieldNames, records.records);
    }

    std::shared_ptr<Document> Execute(int firstRecord, int lastRecord) override {
        if (!m_records)
            throw Failure(FailureNumber::CommandFailed,
                          QStringLiteral("the main document has no data source"));
        // The span is clipped to the records: asking for 0 to 999 of 40 records merges 1 to 40.
        // Only a span wholly outside, such as 50 to 60, fails, because 50 > min(60, 40).
        const int first = std::max(1, firstRecord);
        const int last = std::min(lastRecord, m_records->count());
        if (first > last)
            throw Failure(FailureNumber::CommandFailed,
                          QStringLiteral("records %1 to %2 do not exist in the data source")
                              .arg(firstRecord)
                              .arg(lastRecord));
        QElapsedTimer timer;
        timer.start();
        // One measurer serves both the line-height fix and the width check below.
        OfficeTextMeasure measure(m_session);
        const merge::MergeTemplate mergeTemplate = guarded(FailureNumber::CommandFailed, [&] {
            merge::MergeTemplate read = MergeTemplateReader::read(m_mainDocument);
            fixLineHeights(read, measure);
            return read;
        });
        trace("template", timer);

        QList<merge::MergeBoxPlacement> placements;
        bool vertical = false;
        // The layout is planned as vertical if any one box is vertical.
        for (const merge::MergeBox& box : mergeTemplate.boxes) {
            placements.append(merge::MergeBoxPlacement{box.page, box.rect});
            vertical = vertical || box.vertical;
        }
        const merge::MergeLayout layout = merge::MergeLayoutPlanner::plan(
            mergeTemplate.page, mergeTemplate.pageCount, placements, vertical);
        m_overflows.clear();
        m_contentLeftOut = mergeTemplate.contentLeftOut;
        const merge::MergeFit fit = guarded(FailureNumber::CommandFailed, [&] {
            return merge::MergeFit::check(
                mergeTemplate, *m_records, first, last, m_shrink,
                [&](const merge::MergeTextFormat& f, const QString& text) {
                    return measure.width(f, text);
                });
        });
        // Box numbers are reported from 1: an overflow in box index 0 is reported as box 1, with
        // that template box's field name.
        for (const merge::MergeFitOverflow& overflow : fit.overflows)
            m_overflows.append(MergeOverflow{overflow.box + 1,
                                             mergeTemplate.boxes[overflow.box].fieldName,
                                             overflow.record, overflow.value});
        m_glyphProblems.clear();
        const QList<merge::GlyphProblem> unshown = guarded(FailureNumber::CommandFailed, [&] {
            return m_glyphs.check(mergeTemplate, *m_records, first, last);
        });
        for (const merge::GlyphProblem& problem : unshown)
            m_glyphProblems.append(
                GlyphProblem{problem.box + 1, mergeTemplate.boxes[problem.box].fieldName,
                             problem.record, problem.value, problem.characters, problem.fontName});
        trace("fit", timer);
        merge::BoxPictures pictures(m_photoFolder, merge::PhotoCache::defaultFolder());
        // Pictures go into a package as files of their own, which the office reads without
        // decoding them; a merge of text alone stays one flat file.
        bool packaged =
            std::any_of(mergeTemplate.boxes.cbegin(), mergeTemplate.boxes.cend(),
                        [](const merge::MergeBox& box) { return box.kind != BoxKind::Text; });
        QByteArray document;
        if (packaged)
            document = merge::MergeDocumentWriter::writePackage(mergeTemplate, layout, *m_records,
                                                                first, last, &fit, &pictures);
        // Two cases reach here with an empty array: a text-only template, which skips the package,
        // and a package that writePackage declined because of too many pictures. Both end in the
        // flat write.
        if (document.isEmpty()) {
            // Too many pictures for a package: all of them inside the one flat file.
            packaged = false;
            // A fresh BoxPictures drops the problems the package attempt recorded, so only the
            // flat write's problems are reported.
            pictures = merge::BoxPictures(m_photoFolder, merge::PhotoCache::defaultFolder());
            document = merge::MergeDocumentWriter::write(mergeTemplate, layout, *m_records, first,
                                                         last, &fit, &pictures);
        }
        m_pictureProblems.clear();
        for (const merge::PictureProblem& problem : pictures.problems()) {
            const merge::MergeBox& box = mergeTemplate.boxes[problem.box];
            QString field = box.fieldName;
            if (field.isEmpty()) {
                // The first column the box's text names, to say whose picture it was.
                static const QRegularExpression placeholder(QStringLiteral("《([^《》]+)》"));
                for (const merge::MergeParagraph& paragraph : box.paragraphs) {
                    // Only «name» placeholders that match a record column count. The break leaves
                    // the match loop and the check below leaves the paragraph loop, so the first
                    // match in text order wins.
                    for (const QRegularExpressionMatch& m : placeholder.globalMatch(paragraph.text))
                        if (m_records->fieldIndex(m.captured(1)) >= 0) {
                            field = m.captured(1);
                            break;
                        }
                    if (!field.isEmpty())
                        break;
                }
            }
            m_pictureProblems.append(PictureProblem{problem.box + 1, field, problem.record,
                                                    problem.value, problem.text});
        }
        trace("document", timer);
        // The records are personal data: they go only into our private folder, and the file is
        // gone once the office has read it.
        const QString folder = PrivateTempFolder::path();
        if (folder.isEmpty())
            throw Failure(FailureNumber::CannotSave,
                          QStringLiteral("无法建立临时文件夹（%1）").arg(QDir::tempPath()));
        // The extension follows the format chosen above and matches the filter used at load:
        // "merge-1.fodt" for a flat file, "merge-2.odt" for a package.
        const QString path = QDir(folder).filePath(
            QStringLiteral("merge-%1.%2").arg(++m_written).arg(packaged ? "odt" : "fodt"));
        // Built before the write, so the file is removed on every exit from Execute, whether the
        // write or the load succeeds or throws.
        const struct RemoveWhenDone {
            QString path;
            ~RemoveWhenDone() { QFile::remove(path); }
        } removeWhenDone{path};
        // A writer failure is rethrown with its number and this path.
        if (const auto failure = SafeFileWriter::write(path, document))
            throw Failure::of(failure->number(), path);
        trace("write", timer);
        // STENCILRY_MERGE_KEEP=<path> keeps a copy of the written document for inspection.
        if (const QString keep = qEnvironmentVariable("STENCILRY_MERGE_KEEP"); !keep.isEmpty()) {
            // The old copy is removed first, because QFile::copy does not overwrite an existing
            // file.
            QFile::remove(keep);
            QFile::copy(path, keep);
        }

        // A new, untitled document made from the written one, as the word processor's merge
        // makes one. Tables alone need no layout to be saved, so the office opens them without
        // a view; frames are placed by the layout, so a page with frames gets one at once. The
        // frames that carry the template's own content count too: saved as Word without a
        // layout, they become empty outlined shapes, their words lost.
        bool floating = mergeTemplate.content.needsHeader();
        for (const merge::MergeTemplatePage& page : layout.pages)
            floating = floating || !page.floatingBoxes.isEmpty();
        // Loading grows with the frames of the merged pages: the call limit grows with them.
        const OfficeCallScope scaled(
            officeCallLimitFor(qint64(last - first + 1) * qMax<qsizetype>(1, placements.size())));
        const Reference<lang::XComponent> result = guarded(FailureNumber::CommandFailed, [&] {
            // AsTemplate opens the file as an untitled document, so the result is not bound to the
            // temporary file that is removed on return.
            uno::Sequence<beans::PropertyValue> args(3);
            args[0] = property("Hidden", Any(true));
            args[1] = property("AsTemplate", Any(true));
            args[2] =
                property("FilterName", Any(packaged ? rtl::OUString("writer8")
                                                    : rtl::OUString("OpenDocument Text Flat XML")));
            // With frames, the desktop loads the file into a hidden frame, which gives it a
            // layout. Otherwise a bare TextDocument model is created and loaded without a frame.
            if (floating) {
                Reference<frame::XComponentLoader> loader(m_session->desktop(), UNO_QUERY_THROW);
                return loader->loadComponentFromURL(fileUrl(path), "_blank", 0, args);
            }
            Reference<frame::XLoadable> model(
                m_session->createInstance(QStringLiteral("com.sun.star.text.TextDocument")),
                UNO_QUERY_THROW);
            // XLoadable::load takes the URL among its arguments, so it is appended after the three
            // shared ones.
            uno::Sequence<beans::PropertyValue> loadArgs(args.getLength() + 1);
            for (sal_Int32 i = 0; i < args.getLength(); ++i)
                loadArgs[i] = args[i];
            loadArgs[args.getLength()] = property("URL", Any(fileUrl(path)));
            model->load(loadArgs);
            return Reference<lang::XComponent>(model, UNO_QUERY_THROW);
        });
        if (!result.is())
            throw Failure(FailureNumber::CommandFailed,
                          QStringLiteral("the merged document could not be opened"));
        trace("load", timer);
        // The wrapper follows the load path: a document loaded into a frame becomes a
        // LibreOfficeDocument, and a model loaded without one becomes a MergeResultDocument.
        if (floating)
            return std::make_shared<LibreOfficeDocument>(m_session, result);
        return std::make_shared<MergeResultDocument>(m_session, result);
    }

    // These settings persist across Execute calls. The shrink flag is passed to the fit check, and
    // the photo folder to each new BoxPictures.
    void SetShrinkToFit(bool shrink) override { m_shrink = shrink; }
    QList<MergeOverflow> Overflows() const override { return m_overflows; }
    bool TemplateContentLeftOut() const override { return m_contentLeftOut; }
    void SetPhotoFolder(const QString& folder) override { m_photoFolder = folder; }
    QList<PictureProblem> PictureProblems() const override { return m_pictureProblems; }
    QList<GlyphProblem> GlyphProblems() const override { return m_glyphProblems; }

private:
    // The fields converted from now on name this source (see WriterTextFrames.h).
    void bindFields(const QString& sourcePath, const QString& table) {
        // The settings go through the main document's DocumentSettings service. Command type TABLE
        // makes the command a table name rather than SQL.
        guarded(FailureNumber::CommandFailed, [&] {
            Reference<lang::XMultiServiceFactory> factory(m_mainDocument, UNO_QUERY_THROW);
            Reference<beans::XPropertySet> settings(
                factory->createInstance("com.sun.star.text.DocumentSettings"), UNO_QUERY_THROW);
            settings->setPropertyValue("CurrentDatabaseDataSource", Any(fileUrl(sourcePath)));
            settings->setPropertyValue("CurrentDatabaseCommand", Any(toOUString(table)));
            settings->setPropertyValue("CurrentDatabaseCommandType",
                                       Any(sal_Int32(sdb::CommandType::TABLE)));
        });
    }

    std::shared_ptr<LibreOfficeSession> m_session;
    Reference<lang::XComponent> m_mainDocument;
    // Empty until a source is opened, and emptied again at the start of each open.
    std::optional<merge::MergeRecords> m_records;
    bool m_shrink = false;
    QList<MergeOverflow> m_overflows;
    bool m_contentLeftOut = false;
    QString m_photoFolder;
    QList<PictureProblem> m_pictureProblems;
    merge::GlyphCoverage m_glyphs; // kept across batches: each face is looked up once
    QList<GlyphProblem> m_glyphProblems;
    // Numbers the written files, so each Execute writes under a new name in the private folder.
    int m_written = 0;
};

} // namespace

std::unique_ptr<MailMerge> createLibreOfficeMailMerge(std::shared_ptr<LibreOfficeSession> session,
                                                      Reference<lang::XComponent> mainDocument) {
    return std::make_unique<LibreOfficeMailMerge>(std::move(session), std::move(mainDocument));
}

} // namespace office::lo
