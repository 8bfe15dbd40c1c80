/*
 * Wraps another worksheet, which it neither owns nor copies, so the inner worksheet must outlive
 * it. Values, SetValues and Texts are rebuilt as nested loops of single-cell Value, SetValue and
 * Text calls on that worksheet. Every other member passes straight through. Only the block routes
 * differ from the wrapped worksheet, so a benchmark run through both measures the cost of going
 * cell by cell and nothing else.
 */
#pragma once

#include "office/Spreadsheet.h"

// A worksheet whose block reads and writes go cell by cell through the worksheet beneath: the
// route that makes one office call per cell, to compare the block route against.
class CellByCellWorksheet : public office::Worksheet {
public:
    explicit CellByCellWorksheet(office::Worksheet& inner) : m_inner(inner) {}

    // Rows and columns are inclusive. Rows 2 to 3 by columns 1 to 4 make eight Value calls and a
    // block of two rows of four. When lastRow < firstRow the block is empty.
    office::CellBlock Values(const office::CellRange& range) override {
        office::CellBlock block;
        for (int r = range.firstRow; r <= range.lastRow; ++r) {
            QList<office::CellValue> row;
            for (int c = range.firstColumn; c <= range.lastColumn; ++c)
                row << m_inner.Value(r, c);
            block << row;
        }
        return block;
    }
    // Each row is walked by its own length, so ragged rows write only the cells they hold, and an
    // empty block writes nothing. values[r][c] lands at (firstRow + r, firstColumn + c): with
    // firstRow 1, block row 0 goes to sheet row 1.
    void SetValues(int firstRow, int firstColumn, const office::CellBlock& values) override {
        for (int r = 0; r < values.size(); ++r)
            for (int c = 0; c < values[r].size(); ++c)
                m_inner.SetValue(firstRow + r, firstColumn + c, values[r][c]);
    }
    // Same inclusive walk as Values, but with the displayed text of each cell.
    QList<QStringList> Texts(const office::CellRange& range) override {
        QList<QStringList> block;
        for (int r = range.firstRow; r <= range.lastRow; ++r) {
            QStringList row;
            for (int c = range.firstColumn; c <= range.lastColumn; ++c)
                row << m_inner.Text(r, c);
            block << row;
        }
        return block;
    }

    // From here on every member forwards unchanged, so sizes, formats, protection, sorting and
    // page setup behave exactly as in the wrapped worksheet.
    QString Name() const override { return m_inner.Name(); }
    int RowsCount() const override { return m_inner.RowsCount(); }
    int ColumnsCount() const override { return m_inner.ColumnsCount(); }
    int LastRowInColumn(int column) override { return m_inner.LastRowInColumn(column); }
    int LastColumnInRow(int row) override { return m_inner.LastColumnInRow(row); }
    int LastUsedRow() override { return m_inner.LastUsedRow(); }
    office::CellValue Value(int row, int column) override { return m_inner.Value(row, column); }
    void SetValue(int row, int column, const office::CellValue& value) override {
        m_inner.SetValue(row, column, value);
    }
    QString Text(int row, int column) override { return m_inner.Text(row, column); }
    void ClearContents(const office::CellRange& range) override { m_inner.ClearContents(range); }
    void SetColumnsNumberFormatGeneral(int first, int last) override {
        m_inner.SetColumnsNumberFormatGeneral(first, last);
    }
    void Sort(const office::CellRange& range, const QList<office::SortKey>& keys,
              bool hasHeader) override {
        m_inner.Sort(range, keys, hasHeader);
    }
    void Protect() override { m_inner.Protect(); }
    void Unprotect() override { m_inner.Unprotect(); }
    bool ProtectContents() override { return m_inner.ProtectContents(); }
    void SetRowHeight(int firstRow, int lastRow, double points) override {
        m_inner.SetRowHeight(firstRow, lastRow, points);
    }
    void SetAllRowsHeight(double points) override { m_inner.SetAllRowsHeight(points); }
    double RowHeight(int row) override { return m_inner.RowHeight(row); }
    void ResetAllPageBreaks() override { m_inner.ResetAllPageBreaks(); }
    void AddRowPageBreak(int row) override { m_inner.AddRowPageBreak(row); }
    QList<int> ManualRowPageBreaks() override { return m_inner.ManualRowPageBreaks(); }
    void ApplyPageSetup(const office::WorksheetPageSetup& setup) override {
        m_inner.ApplyPageSetup(setup);
    }
    void SetPaperSizeA4() override { m_inner.SetPaperSizeA4(); }
    office::WorksheetPageSetup PageSetup() override { return m_inner.PageSetup(); }

private:
    office::Worksheet& m_inner;
};
