#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// The spreadsheet half of the office host: the members of "Excel.Application" that Stencilry
// uses, typed. Rows and columns count from 1, as the spreadsheet counts them. Every member may
// throw Failure.
namespace office {

// A cell value: invalid QVariant for an empty cell, double for a number, QString for text.
using CellValue = QVariant;
// A rectangular block of values, row-major: block[row][column].
using CellBlock = QList<QList<CellValue>>;

// A rectangle of cells, 1-based, inclusive.
struct CellRange {
    int firstRow = 1;
    int firstColumn = 1;
    int lastRow = 1;
    int lastColumn = 1;
    int rowCount() const { return lastRow - firstRow + 1; }
    int columnCount() const { return lastColumn - firstColumn + 1; }
};

struct SortKey {
    int column = 1; // absolute column of the sheet
    bool ascending = true;
};

struct WorksheetPageSetup {
    double leftMargin = 0; // points
    double rightMargin = 0;
    double topMargin = 0;
    double bottomMargin = 0;
    double headerMargin = 0;
    // Read only: applying a setup keeps the footer margin the sheet holds.
    double footerMargin = 0;
    bool centerHorizontally = false;
};

class Worksheet {
public:
    virtual ~Worksheet() = default;

    virtual QString Name() const = 0;
    virtual int RowsCount() const = 0;    // Rows.Count
    virtual int ColumnsCount() const = 0; // Columns.Count

    // Cells(Rows.Count, column).End(xlUp).Row: 1 when the column is empty.
    virtual int LastRowInColumn(int column) = 0;
    // Cells(row, Columns.Count).End(xlToLeft).Column: 1 when the row is empty.
    virtual int LastColumnInRow(int row) = 0;
    // The last row holding a value in any column: 1 when the sheet is empty.
    virtual int LastUsedRow() = 0;

    virtual CellValue Value(int row, int column) = 0;
    virtual void SetValue(int row, int column, const CellValue& value) = 0;
    // The cell as the spreadsheet shows it (formatted), e.g. an 18-digit number stays 18 digits.
    virtual QString Text(int row, int column) = 0;

    // Block access: one office call per block.
    virtual CellBlock Values(const CellRange& range) = 0;
    virtual void SetValues(int firstRow, int firstColumn, const CellBlock& values) = 0;
    virtual QList<QStringList> Texts(const CellRange& range) = 0;

    virtual void ClearContents(const CellRange& range) = 0;
    // The locale-independent "General" number format for whole columns.
    virtual void SetColumnsNumberFormatGeneral(int firstColumn, int lastColumn) = 0;
    // Sort with a header row; Chinese text compares by pinyin.
    virtual void Sort(const CellRange& range, const QList<SortKey>& keys, bool hasHeader) = 0;

    virtual void Protect() = 0; // contents, drawing objects and scenarios, no password
    virtual void Unprotect() = 0;
    virtual bool ProtectContents() = 0;

    virtual void SetRowHeight(int firstRow, int lastRow, double points) = 0;
    virtual void SetAllRowsHeight(double points) = 0;
    virtual double RowHeight(int row) = 0;

    virtual void ResetAllPageBreaks() = 0;
    virtual void AddRowPageBreak(int row) = 0; // a new page starts at this row
    virtual QList<int> ManualRowPageBreaks() = 0;

    virtual void ApplyPageSetup(const WorksheetPageSetup& setup) = 0;
    virtual void SetPaperSizeA4() = 0;
    virtual WorksheetPageSetup PageSetup() = 0;
};

class Workbook {
public:
    virtual ~Workbook() = default;

    virtual QString FullName() const = 0;
    // Worksheets(name): throws SubscriptOutOfRange when no sheet has that name.
    virtual std::shared_ptr<Worksheet> Worksheets(const QString& name) = 0;
    virtual QStringList WorksheetNames() = 0;
    virtual std::shared_ptr<Worksheet> AddWorksheet(const QString& name) = 0;
    virtual void SaveAs(const QString& path) = 0; // Excel 97 for ".xls"
    // Close(SaveChanges). A save never leaves the file half-written.
    virtual void Close(bool saveChanges) = 0;
};

class SpreadsheetApp {
public:
    virtual ~SpreadsheetApp() = default;

    virtual void SetScreenUpdating(bool on) = 0;
    virtual void SetVisible(bool on) = 0;
    virtual double CentimetersToPoints(double centimetres) = 0;
    // Workbooks.Open(FileName)
    virtual std::unique_ptr<Workbook> WorkbooksOpen(const QString& path) = 0;
    // Workbooks.Add: a new workbook with one sheet; for fixtures and tools.
    virtual std::unique_ptr<Workbook> WorkbooksAdd() = 0;
    virtual void Quit() = 0;
};

} // namespace office
