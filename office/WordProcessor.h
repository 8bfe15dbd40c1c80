#pragma once

#include "design/BoxKind.h"
#include "design/TextAlignment.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The word-processor half of the office host: the members of "Word.Application" that Stencilry
// uses, typed. Lengths are in points. Every member may throw Failure.
namespace office {

enum class TextOrientation { Horizontal = 1, Vertical = 5 }; // msoTextOrientation*

struct DocumentPageSetup {
    bool landscape = false;
    double pageWidth = 0;
    double pageHeight = 0;
    double topMargin = 0;
    double bottomMargin = 0;
    double leftMargin = 0;
    double rightMargin = 0;
    int textColumns = 1;
};

// A text box placed relative to the page with no fill, no line and no inner margins; one
// paragraph, single line spacing.
struct TextBoxDefinition {
    TextOrientation orientation = TextOrientation::Horizontal;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    TextAlignment alignment = TextAlignment::Left;
    QString fontName;
    double fontSize = 12;
    QString text;
    // A box that is not text keeps its kind in the document, where the merge finds it.
    BoxKind kind = BoxKind::Text;
};

// What a text box of an open document holds, as read back.
struct TextBoxInfo {
    int page = 1;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    QString text;         // the whole text, without a closing paragraph mark
    bool isField = false; // the whole text is one merge field
};

class Document;

// The records of a data workbook's sheet as a merge reads them: field names from the first row,
// one record per following row, each value as the sheet shows it.
struct SheetRecords {
    QStringList fieldNames;
    QList<QStringList> records; // records[k - 1] holds record k, one value per field name
};

// A merged value wider than its box in the box's face and size (what would not print whole).
struct MergeOverflow {
    int box = 0;       // the template's text box, from 1
    QString fieldName; // the field the box shows
    int record = 0;    // from 1
    QString value;
    bool operator==(const MergeOverflow&) const = default;
};

// A photo or code that a merge left out for a record (its box stays empty).
struct PictureProblem {
    int box = 0;       // the template's text box, from 1
    QString fieldName; // the field the box's value comes from; empty when it names none
    int record = 0;    // from 1
    QString value;
    QString text; // what went wrong
    bool operator==(const PictureProblem&) const = default;
};

// A merged value holding characters the face of its box's font has no glyph for (the office
// draws them from another face).
struct GlyphProblem {
    int box = 0;       // the template's text box, from 1
    QString fieldName; // the field the box shows
    int record = 0;    // from 1
    QString value;
    QString characters; // those the face cannot show, each once
    QString fontName;   // the font the template names
    bool operator==(const GlyphProblem&) const = default;
};

// The merge of a main document with the records of a data workbook's sheet.
class MailMerge {
public:
    virtual ~MailMerge() = default;
    // OpenDataSource(Name, SQLStatement)
    virtual void OpenDataSource(const QString& workbookPath, const QString& sqlStatement) = 0;
    // The same with records already read (a text roster, or a chosen part of a sheet's records):
    // the fields converted from now on name `sourcePath`, and the merge reads `records`.
    virtual void OpenRecords(const QString& sourcePath, const SheetRecords& records) = 0;
    // Destination new document, SuppressBlankLines, FirstRecord..LastRecord, Execute(Pause false).
    // The result is a new open document of the application.
    virtual std::shared_ptr<Document> Execute(int firstRecord, int lastRecord) = 0;

    // Lets the following merges set a value that is too wide for its box smaller, down to 70 %
    // of its size, until it fits. Off unless set.
    virtual void SetShrinkToFit(bool shrink) = 0;
    // The values of the last Execute that are wider than their boxes (after shrinking).
    virtual QList<MergeOverflow> Overflows() const = 0;
    // True when the last Execute's template has several pages and holds more than its text
    // boxes (body text, tables, pictures, shapes, header or footer): only the boxes were merged.
    virtual bool TemplateContentLeftOut() const = 0;
    // Where photo boxes find their photos, by the names their values give. Empty: nowhere.
    virtual void SetPhotoFolder(const QString& folder) = 0;
    // The photos and codes of the last Execute that could not be printed.
    virtual QList<PictureProblem> PictureProblems() const = 0;
    // The values of the last Execute that hold characters their fonts cannot show.
    virtual QList<GlyphProblem> GlyphProblems() const = 0;
};

class Document {
public:
    virtual ~Document() = default;

    virtual QString FullName() const = 0;
    virtual void SaveAs(const QString& path) = 0; // Word 97 for ".doc"
    virtual void Close(bool saveChanges) = 0;     // SaveChanges -1 / 0
    virtual void ExportPdf(const QString& path) = 0;

    virtual DocumentPageSetup PageSetup() = 0;
    virtual void ApplyPageSetup(const DocumentPageSetup& setup) = 0;
    virtual int PageCount() = 0; // BuiltinDocumentProperties("Number of Pages")

    // Shapes.AddTextbox and the formatting and typing that follows it, on the first page.
    virtual void AddTextbox(const TextBoxDefinition& box) = 0;
    virtual QList<TextBoxInfo> TextBoxes() = 0; // Shapes, in order
    // Puts a page break in front of the existing content, so that new boxes land on a new
    // first page.
    virtual void InsertNewFirstPage() = 0;
    // Empties the header and footer of the first page.
    virtual void ClearHeaderFooter() = 0;

    // Replaces the placeholder that is the whole text of box `index` (from 0) by a merge field
    // named `fieldName`, keeping the box's formats.
    virtual void ConvertToMergeField(int index, const QString& fieldName) = 0;
    // Shapes.SelectAll, ShapeRange.Group
    virtual void GroupAllShapes() = 0;
    virtual MailMerge& Merge() = 0;
};

class WordProcessorApp {
public:
    virtual ~WordProcessorApp() = default;

    virtual void SetScreenUpdating(bool on) = 0;
    virtual void SetVisible(bool on) = 0;
    virtual double CentimetersToPoints(double centimetres) = 0;
    // Documents.Add([Template]): a new document, a copy of the template when one is given.
    virtual std::shared_ptr<Document> DocumentsAdd(const QString& templatePath = QString()) = 0;
    virtual std::shared_ptr<Document> DocumentsOpen(const QString& path) = 0;
    // Throws the failure opening the file would give when its bytes already show that it is no
    // document of the kind its name says; loads nothing. Lets a run stop before it changes
    // anything else.
    virtual void CheckDocumentFile(const QString&) {}
    // Documents.Close(SaveChanges)
    virtual void CloseAllDocuments(bool saveChanges) = 0;

    // What a merge whose data source is this workbook's sheet reads (MailMerge::OpenDataSource),
    // without a main document. Throws FileNotFound when the workbook cannot be opened and
    // SubscriptOutOfRange when it has no sheet of that name.
    virtual SheetRecords ReadMergeRecords(const QString& workbookPath,
                                          const QString& sheetName) = 0;
    // The width in twips of `text` on one line in face `fontName` (for every script) at
    // `points`, measured as a merge measures a value to see whether it fits its box.
    virtual double MergeTextWidth(const QString& fontName, double points, const QString& text) = 0;
    virtual void Quit() = 0;
};

} // namespace office
