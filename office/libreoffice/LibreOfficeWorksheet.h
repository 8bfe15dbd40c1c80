/*
 * Declares the sheet adapter: its public calls mirror Worksheet with one-based rows and columns.
 * The private helpers check the open state, bounds and protection, and turn positions into office
 * cell objects. The sheet's row and column counts are read once at construction and kept for those
 * checks.
 */
#pragma once

#include "office/Spreadsheet.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/uno/Reference.hxx>

#include <memory>

namespace office::lo {

struct OpenCalcDocument;

// "Worksheet" over a Calc sheet. Writes to a protected sheet are refused with 1004, as the
// spreadsheet application refuses them (Calc's API would let them through).
class LibreOfficeWorksheet : public Worksheet {
public:
    // Reads the sheet's size at once. The document handle is shared with the workbook, so closing
    // the workbook makes the calls here fail.
    LibreOfficeWorksheet(std::shared_ptr<OpenCalcDocument> document,
                         css::uno::Reference<css::sheet::XSpreadsheet> sheet);

    QString Name() const override;
    int RowsCount() const override;
    int ColumnsCount() const override;

    int LastRowInColumn(int column) override;
    int LastColumnInRow(int row) override;
    int LastUsedRow() override;

    CellValue Value(int row, int column) override;
    void SetValue(int row, int column, const CellValue& value) override;
    QString Text(int row, int column) override;

    CellBlock Values(const CellRange& range) override;
    void SetValues(int firstRow, int firstColumn, const CellBlock& values) override;
    QList<QStringList> Texts(const CellRange& range) override;

    void ClearContents(const CellRange& range) override;
    void SetColumnsNumberFormatGeneral(int firstColumn, int lastColumn) override;
    void Sort(const CellRange& range, const QList<SortKey>& keys, bool hasHeader) override;

    void Protect() override;
    void Unprotect() override;
    bool ProtectContents() override;

    void SetRowHeight(int firstRow, int lastRow, double points) override;
    void SetAllRowsHeight(double points) override;
    double RowHeight(int row) override;

    void ResetAllPageBreaks() override;
    void AddRowPageBreak(int row) override;
    QList<int> ManualRowPageBreaks() override;

    void ApplyPageSetup(const WorksheetPageSetup& setup) override;
    void SetPaperSizeA4() override;
    WorksheetPageSetup PageSetup() override;

    // The largest row height the spreadsheet application accepts, in points.
    static constexpr double kMaxRowHeight = 409;

private:
    void ensureOpen() const;
    void ensureWritable();
    // Checks a one-based row and column against the stored counts, after the open check.
    void checkCell(int row, int column) const;
    void checkRange(const CellRange& range) const;
    css::uno::Reference<css::table::XCell> cell(int row, int column) const;
    // Checks the range, then maps it to a zero-based office range with the same corners.
    css::uno::Reference<css::table::XCellRange> cells(const CellRange& range) const;
    // Refuses heights outside 0 to kMaxRowHeight and refuses writes to a protected sheet.
    void setRowsHeight(const css::uno::Reference<css::table::XCellRange>& rows, double points);

    std::shared_ptr<OpenCalcDocument> m_document;
    css::uno::Reference<css::sheet::XSpreadsheet> m_sheet;
    // Set only in the constructor; these are the bounds used by checkCell.
    int m_rowCount = 0;
    int m_columnCount = 0;
};

} // namespace office::lo
