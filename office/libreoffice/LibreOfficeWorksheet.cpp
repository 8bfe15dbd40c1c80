/*
 * Adapts one Calc sheet to the Worksheet interface using one-based rows and columns. cell() and
 * cells() check those positions against the sheet size read at construction and turn them into
 * zero-based office positions. Calls that reach the office first check that the shared
 * OpenCalcDocument is still open. Cell, row, sort and page-break writes also check sheet
 * protection through ensureWritable, after the bounds check, so a protected sheet refuses changes
 * the office API itself would accept. Office work runs inside guarded with kRefused. Values go out
 * through toAny and come back through fromAny, which fold numbers, booleans and text into the two
 * office forms: a double or a string.
 */
#include "office/libreoffice/LibreOfficeWorksheet.h"

#include "base/OfficeUnits.h"
#include "office/libreoffice/CalcPageStyle.h"
#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/LibreOfficeWorkbook.h"
#include "office/libreoffice/UnoExceptionTranslation.h"
#include "office/libreoffice/UnoProperty.h"
#include "office/libreoffice/UnoStrings.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSheetPageBreak.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/TableSortField.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <com/sun/star/util/XProtectable.hpp>
#include <com/sun/star/util/XSortable.hpp>

#include <cmath>

namespace office::lo {

using namespace css;

namespace {

// The one failure number used in this file, for bad positions, protected sheets, out-of-range sort
// keys and every call run through guarded.
constexpr std::int32_t kRefused = FailureNumber::ApplicationDefined;

// Turns a cell value into what the office stores. Invalid or null values become empty text, and a
// boolean becomes 1.0 or 0.0. Every listed numeric type becomes a double, and anything else is
// sent as its toString text; e.g. an int 42 becomes 42.0.
uno::Any toAny(const CellValue& value) {
    if (!value.isValid() || value.isNull())
        return uno::Any(rtl::OUString());
    switch (value.typeId()) {
    case QMetaType::Bool:
        return uno::Any(value.toBool() ? 1.0 : 0.0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::Short:
        return uno::Any(value.toDouble());
    default:
        return uno::Any(toOUString(value.toString()));
    }
}

// The reverse, for data arrays: a double stays a number and non-empty text becomes a string. Empty
// text, or any other kind, gives an empty CellValue, so empty cells read back empty rather than as
// "".
CellValue fromAny(const uno::Any& value) {
    double number = 0;
    if (value >>= number)
        return number;
    rtl::OUString text;
    if ((value >>= text) && !text.isEmpty())
        return toQString(text);
    return {};
}

// A column of the sheet: first row of columns that go down to the last row.
int maxEndOf(const uno::Reference<sheet::XSheetCellRanges>& ranges, bool rows) {
    // Returns the largest one-based end row, or end column when rows is false, over all found
    // ranges, and 0 when none were found; e.g. ranges ending at zero-based rows 4 and 9 give 10.
    int last = 0;
    for (const table::CellRangeAddress& address : ranges->getRangeAddresses())
        last = std::max(last, rows ? address.EndRow + 1 : address.EndColumn + 1);
    return last;
}

// Only values, dates, text and formulas count as content. Cells holding only formatting or notes
// are therefore neither found by the Last* queries nor touched by ClearContents.
constexpr sal_Int32 kContentFlags = sheet::CellFlags::VALUE | sheet::CellFlags::DATETIME |
                                    sheet::CellFlags::STRING | sheet::CellFlags::FORMULA;

} // namespace

// The sheet's full size is read once here. The whole sheet's range address gives zero-based end
// positions, so an end row of 999 gives m_rowCount 1000, and every later bounds check uses these
// stored counts.
LibreOfficeWorksheet::LibreOfficeWorksheet(std::shared_ptr<OpenCalcDocument> document,
                                           uno::Reference<sheet::XSpreadsheet> sheet)
    : m_document(std::move(document)), m_sheet(std::move(sheet)) {
    guarded(kRefused, [&] {
        const auto address =
            uno::Reference<sheet::XCellRangeAddressable>(m_sheet, uno::UNO_QUERY_THROW)
                ->getRangeAddress();
        m_rowCount = address.EndRow + 1;
        m_columnCount = address.EndColumn + 1;
    });
}

void LibreOfficeWorksheet::ensureOpen() const {
    m_document->ensureOpen();
}

// Reads protection through ProtectContents, which also checks that the workbook is open. Callers
// run this after the bounds check and before any change.
void LibreOfficeWorksheet::ensureWritable() {
    if (ProtectContents())
        throw Failure(kRefused,
                      QStringLiteral("不能更改受保护的工作表中的单元格。请先撤销工作表保护。"));
}

// Positions are one-based and may equal the counts; e.g. with 1000 rows, row 1000 passes while row
// 0 or 1001 throws.
void LibreOfficeWorksheet::checkCell(int row, int column) const {
    ensureOpen();
    if (row < 1 || row > m_rowCount || column < 1 || column > m_columnCount)
        throw Failure::of(kRefused);
}

// Both corners are checked first, then their order. A range whose last row or column comes before
// its first is refused, not swapped.
void LibreOfficeWorksheet::checkRange(const CellRange& range) const {
    checkCell(range.firstRow, range.firstColumn);
    checkCell(range.lastRow, range.lastColumn);
    if (range.lastRow < range.firstRow || range.lastColumn < range.firstColumn)
        throw Failure::of(kRefused);
}

// Turns a one-based position into the office's zero-based column-then-row order; row 3, column 2
// asks for position (1, 2).
uno::Reference<table::XCell> LibreOfficeWorksheet::cell(int row, int column) const {
    checkCell(row, column);
    return m_sheet->getCellByPosition(column - 1, row - 1);
}

uno::Reference<table::XCellRange> LibreOfficeWorksheet::cells(const CellRange& range) const {
    checkRange(range);
    return m_sheet->getCellRangeByPosition(range.firstColumn - 1, range.firstRow - 1,
                                           range.lastColumn - 1, range.lastRow - 1);
}

QString LibreOfficeWorksheet::Name() const {
    ensureOpen();
    return guarded(kRefused, [&] {
        return toQString(
            uno::Reference<container::XNamed>(m_sheet, uno::UNO_QUERY_THROW)->getName());
    });
}

int LibreOfficeWorksheet::RowsCount() const {
    ensureOpen();
    return m_rowCount;
}

int LibreOfficeWorksheet::ColumnsCount() const {
    ensureOpen();
    return m_columnCount;
}

// Queries content cells over the whole column and takes the largest end row. With content only in
// rows 2 and 12 the answer is 12; an empty column gives 1, not 0.
int LibreOfficeWorksheet::LastRowInColumn(int column) {
    return guarded(kRefused, [&] {
        const auto column_ = cells({1, column, m_rowCount, column});
        const auto found = uno::Reference<sheet::XCellRangesQuery>(column_, uno::UNO_QUERY_THROW)
                               ->queryContentCells(kContentFlags);
        return std::max(1, maxEndOf(found, true));
    });
}

// The same search along one row, taking the largest end column; an empty row gives 1.
int LibreOfficeWorksheet::LastColumnInRow(int row) {
    return guarded(kRefused, [&] {
        const auto row_ = cells({row, 1, row, m_columnCount});
        const auto found = uno::Reference<sheet::XCellRangesQuery>(row_, uno::UNO_QUERY_THROW)
                               ->queryContentCells(kContentFlags);
        return std::max(1, maxEndOf(found, false));
    });
}

// Searches the whole sheet, so the answer is the largest row number holding content in any column,
// and at least 1.
int LibreOfficeWorksheet::LastUsedRow() {
    return guarded(kRefused, [&] {
        const auto all = cells({1, 1, m_rowCount, m_columnCount});
        const auto found = uno::Reference<sheet::XCellRangesQuery>(all, uno::UNO_QUERY_THROW)
                               ->queryContentCells(kContentFlags);
        return std::max(1, maxEndOf(found, true));
    });
}

CellValue LibreOfficeWorksheet::Value(int row, int column) {
    return guarded(kRefused, [&]() -> CellValue {
        const auto c = cell(row, column);
        // Formula cells report a number only when their result is a number. Text and error results
        // come back as the cell's shown text.
        switch (c->getType()) {
        case table::CellContentType_EMPTY:
            return {};
        case table::CellContentType_VALUE:
            return c->getValue();
        case table::CellContentType_FORMULA: {
            uno::Reference<beans::XPropertySet> properties(c, uno::UNO_QUERY_THROW);
            if (get<sal_Int32>(properties, "FormulaResultType2") == sheet::FormulaResult::VALUE)
                return c->getValue();
            return toQString(uno::Reference<text::XText>(c, uno::UNO_QUERY_THROW)->getString());
        }
        // Text cells, and any other content type, read through the cell's text.
        default:
            return toQString(uno::Reference<text::XText>(c, uno::UNO_QUERY_THROW)->getString());
        }
    });
}

void LibreOfficeWorksheet::SetValue(int row, int column, const CellValue& value) {
    guarded(kRefused, [&] {
        const auto c = cell(row, column);
        // cell() checks the open state and bounds before protection is read. An out-of-range
        // position therefore fails even on an unprotected sheet, and nothing is written.
        ensureWritable();
        const uno::Any content = toAny(value);
        double number = 0;
        rtl::OUString text;
        // toAny yields either a double or a string: booleans arrive here as 1 or 0, and null as
        // empty text.
        if (content >>= number)
            c->setValue(number);
        else if ((content >>= text) && text.isEmpty())
            c->setFormula(rtl::OUString()); // an empty value empties the cell
        else // text is stored as text, never parsed: an identity number keeps all its digits
            uno::Reference<text::XText>(c, uno::UNO_QUERY_THROW)->setString(text);
    });
}

QString LibreOfficeWorksheet::Text(int row, int column) {
    return guarded(kRefused, [&] {
        return toQString(
            uno::Reference<text::XText>(cell(row, column), uno::UNO_QUERY_THROW)->getString());
    });
}

// Reads the whole range in one office call, row by row from the top. Each entry goes through
// fromAny, so empty cells become empty CellValues and formula cells give their result.
CellBlock LibreOfficeWorksheet::Values(const CellRange& range) {
    return guarded(kRefused, [&] {
        const auto data = uno::Reference<sheet::XCellRangeData>(cells(range), uno::UNO_QUERY_THROW)
                              ->getDataArray();
        CellBlock block;
        block.reserve(data.getLength());
        for (const auto& rowData : data) {
            QList<CellValue> values;
            values.reserve(rowData.getLength());
            for (const uno::Any& value : rowData)
                values << fromAny(value);
            block << values;
        }
        return block;
    });
}

// An empty block, or one whose rows are all empty, writes nothing and returns without checking the
// sheet at all.
void LibreOfficeWorksheet::SetValues(int firstRow, int firstColumn, const CellBlock& values) {
    if (values.isEmpty())
        return;
    // The block is as wide as its longest row. E.g. rows of 3 values and 1 value written at row 2,
    // column 4 fill rows 2 to 3 and columns 4 to 6, with the short row padded with empty text.
    qsizetype width = 0;
    for (const auto& row : values)
        width = std::max(width, row.size());
    if (width == 0)
        return;
    guarded(kRefused, [&] {
        // Checking the target rectangle refuses a block that would run past the sheet's edge
        // before anything is written.
        const auto target = cells({firstRow, firstColumn, firstRow + int(values.size()) - 1,
                                   firstColumn + int(width) - 1});
        ensureWritable();
        uno::Sequence<uno::Sequence<uno::Any>> data(static_cast<sal_Int32>(values.size()));
        for (sal_Int32 r = 0; r < data.getLength(); ++r) {
            uno::Sequence<uno::Any> rowData(static_cast<sal_Int32>(width));
            const auto& source = values[r];
            for (sal_Int32 c = 0; c < rowData.getLength(); ++c)
                rowData[c] = c < source.size() ? toAny(source[c]) : uno::Any(rtl::OUString());
            data[r] = rowData;
        }
        // One office call writes the whole rectangle.
        uno::Reference<sheet::XCellRangeData>(target, uno::UNO_QUERY_THROW)->setDataArray(data);
    });
}

// Reads the range in one call, then swaps each number for the cell's shown text, so dates,
// decimals and other formats appear as on screen. Other entries go through fromAny and toString.
QList<QStringList> LibreOfficeWorksheet::Texts(const CellRange& range) {
    return guarded(kRefused, [&] {
        const auto block = cells(range);
        const auto data =
            uno::Reference<sheet::XCellRangeData>(block, uno::UNO_QUERY_THROW)->getDataArray();
        QList<QStringList> texts;
        for (sal_Int32 r = 0; r < data.getLength(); ++r) {
            QStringList rowTexts;
            for (sal_Int32 c = 0; c < data[r].getLength(); ++c) {
                const uno::Any& value = data[r][c];
                // Only numbers cost an extra office call. c and r are zero-based offsets within
                // the range, as the range's getCellByPosition expects.
                if (value.getValueTypeClass() == uno::TypeClass_DOUBLE) {
                    // Numbers show through their format: ask the cell for its displayed text.
                    const auto numberCell = block->getCellByPosition(c, r);
                    rowTexts << toQString(
                        uno::Reference<text::XText>(numberCell, uno::UNO_QUERY_THROW)->getString());
                } else {
                    rowTexts << fromAny(value).toString();
                }
            }
            texts << rowTexts;
        }
        return texts;
    });
}

// Removes values, dates, text and formulas only; formats and other cell attributes stay.
void LibreOfficeWorksheet::ClearContents(const CellRange& range) {
    guarded(kRefused, [&] {
        const auto target = cells(range);
        ensureWritable();
        uno::Reference<sheet::XSheetOperation>(target, uno::UNO_QUERY_THROW)
            ->clearContents(kContentFlags);
    });
}

// Covers every row of the given columns. cells() refuses columns outside the sheet, or a last
// column before the first.
void LibreOfficeWorksheet::SetColumnsNumberFormatGeneral(int firstColumn, int lastColumn) {
    guarded(kRefused, [&] {
        const auto target = cells({1, firstColumn, m_rowCount, lastColumn});
        ensureWritable();
        uno::Reference<util::XNumberFormatsSupplier> formats(m_document->document,
                                                             uno::UNO_QUERY_THROW);
        uno::Reference<util::XNumberFormatTypes> types(formats->getNumberFormats(),
                                                       uno::UNO_QUERY_THROW);
        // The locale-independent standard format (key 0): it round-trips through .xls as General.
        const sal_Int32 general = types->getStandardIndex(lang::Locale());
        set(uno::Reference<beans::XPropertySet>(target, uno::UNO_QUERY_THROW), "NumberFormat",
            general);
    });
}

void LibreOfficeWorksheet::Sort(const CellRange& range, const QList<SortKey>& keys,
                                bool hasHeader) {
    // Key columns are sheet column numbers and must lie inside the range. This check runs before
    // the open check and outside guarded.
    for (const SortKey& key : keys) {
        if (key.column < range.firstColumn || key.column > range.lastColumn)
            throw Failure(kRefused, QStringLiteral("排序关键字不在排序区域内。"));
    }
    guarded(kRefused, [&] {
        const auto target = cells(range);
        ensureWritable();
        uno::Sequence<table::TableSortField> fields(static_cast<sal_Int32>(keys.size()));
        for (sal_Int32 i = 0; i < fields.getLength(); ++i) {
            table::TableSortField& field = fields[i];
            // E.g. a range over columns 3 to 7 with key column 5 gives field 2.
            field.Field =
                keys[i].column - range.firstColumn; // counted from the range's first column
            field.IsAscending = keys[i].ascending;
            field.IsCaseSensitive = false;
            field.FieldType = table::TableSortFieldType_AUTOMATIC;
            // Every key compares text case-insensitively with a Chinese pinyin collator.
            field.CollatorLocale = lang::Locale("zh", "CN", rtl::OUString());
            field.CollatorAlgorithm = "pinyin";
        }
        // IsSortColumns false moves whole rows of the range, and BindFormatsToContent carries each
        // cell's format along with its content. With ContainsHeader the first row stays in place.
        uno::Sequence<beans::PropertyValue> descriptor(4);
        descriptor[0] = property("SortFields", uno::Any(fields));
        descriptor[1] = property("ContainsHeader", uno::Any(hasHeader));
        descriptor[2] = property("IsSortColumns", uno::Any(false));
        descriptor[3] = property("BindFormatsToContent", uno::Any(true));
        uno::Reference<util::XSortable>(target, uno::UNO_QUERY_THROW)->sort(descriptor);
    });
}

// Protects with an empty password, and only when the sheet is not protected yet, so repeated calls
// change nothing.
void LibreOfficeWorksheet::Protect() {
    ensureOpen();
    guarded(kRefused, [&] {
        uno::Reference<util::XProtectable> protectable(m_sheet, uno::UNO_QUERY_THROW);
        if (!protectable->isProtected())
            protectable->protect(rtl::OUString());
    });
}

// Uses the same empty password that Protect sets.
void LibreOfficeWorksheet::Unprotect() {
    ensureOpen();
    guarded(kRefused, [&] {
        uno::Reference<util::XProtectable>(m_sheet, uno::UNO_QUERY_THROW)
            ->unprotect(rtl::OUString());
    });
}

bool LibreOfficeWorksheet::ProtectContents() {
    ensureOpen();
    return guarded(kRefused, [&] {
        return bool(
            uno::Reference<util::XProtectable>(m_sheet, uno::UNO_QUERY_THROW)->isProtected());
    });
}

void LibreOfficeWorksheet::setRowsHeight(const uno::Reference<table::XCellRange>& range,
                                         double points) {
    // The negated test also refuses NaN, because every comparison with NaN is false.
    if (!(points >= 0 && points <= kMaxRowHeight))
        throw Failure(
            kRefused,
            QStringLiteral("不能设置 Range 类的 RowHeight 属性（行高须在 0 到 409 磅之间）。"));
    ensureWritable();
    // The Height set on the rows collection applies to every row of the range, in the office's
    // unit, after converting from points.
    const auto rows =
        uno::Reference<table::XColumnRowRange>(range, uno::UNO_QUERY_THROW)->getRows();
    set(uno::Reference<beans::XPropertySet>(rows, uno::UNO_QUERY_THROW), "Height",
        toHundredthsMm(points));
}

// Only column 1 is taken, since the rows of that one-column slice are whole sheet rows.
void LibreOfficeWorksheet::SetRowHeight(int firstRow, int lastRow, double points) {
    guarded(kRefused, [&] { setRowsHeight(cells({firstRow, 1, lastRow, 1}), points); });
}

void LibreOfficeWorksheet::SetAllRowsHeight(double points) {
    ensureOpen();
    guarded(kRefused, [&] {
        setRowsHeight(uno::Reference<table::XCellRange>(m_sheet, uno::UNO_QUERY_THROW), points);
    });
}

// E.g. a stored height of 15.04 points becomes 60.16 quarter points, which rounds to 60 and is
// reported as 15.
double LibreOfficeWorksheet::RowHeight(int row) {
    return guarded(kRefused, [&] {
        const auto rows =
            uno::Reference<table::XColumnRowRange>(cells({row, 1, row, 1}), uno::UNO_QUERY_THROW)
                ->getRows();
        const auto height = get<sal_Int32>(
            uno::Reference<beans::XPropertySet>(rows, uno::UNO_QUERY_THROW), "Height");
        // The office keeps 1/100 mm; report whole quarter points as the spreadsheet does.
        return std::round(toPoints(height) * 4.0) / 4.0;
    });
}

// Removes every manual break, both row and column breaks; automatic breaks are left to the office.
void LibreOfficeWorksheet::ResetAllPageBreaks() {
    ensureOpen();
    guarded(kRefused, [&] {
        ensureWritable();
        // XSheetPageBreak is deprecated for IsStartOfNewPage on each row and column, which
        // would take one office call per row and column here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        uno::Reference<sheet::XSheetPageBreak>(m_sheet, uno::UNO_QUERY_THROW)
            ->removeAllManualPageBreaks();
#pragma GCC diagnostic pop
    });
}

// Marks the row as the first of a new page, so the break falls above it. Index 0 is the only row
// of the one-row slice.
void LibreOfficeWorksheet::AddRowPageBreak(int row) {
    guarded(kRefused, [&] {
        const auto rows =
            uno::Reference<table::XColumnRowRange>(cells({row, 1, row, 1}), uno::UNO_QUERY_THROW)
                ->getRows();
        ensureWritable();
        uno::Reference<beans::XPropertySet> rowProperties(rows->getByIndex(0),
                                                          uno::UNO_QUERY_THROW);
        set(rowProperties, "IsStartOfNewPage", true);
    });
}

QList<int> LibreOfficeWorksheet::ManualRowPageBreaks() {
    ensureOpen();
    return guarded(kRefused, [&] {
        QList<int> breaks;
        // Deprecated for IsStartOfNewPage on each row: one office call per row instead of one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        const auto pageBreaks =
            uno::Reference<sheet::XSheetPageBreak>(m_sheet, uno::UNO_QUERY_THROW)
                ->getRowPageBreaks();
#pragma GCC diagnostic pop
        // Automatic breaks are skipped. Positions are zero-based, so a break at position 9 is
        // reported as row 10.
        for (const auto& pageBreak : pageBreaks) {
            if (pageBreak.ManualBreak)
                breaks << pageBreak.Position + 1;
        }
        return breaks;
    });
}

// Page style work is left to CalcPageStyle; unlike cell writes, no protection check is made here.
void LibreOfficeWorksheet::ApplyPageSetup(const WorksheetPageSetup& setup) {
    ensureOpen();
    guarded(kRefused,
            [&] { CalcPageStyle::ofSheet(m_document->document, m_sheet, true).apply(setup); });
}

void LibreOfficeWorksheet::SetPaperSizeA4() {
    ensureOpen();
    guarded(kRefused,
            [&] { CalcPageStyle::ofSheet(m_document->document, m_sheet, true).setPaperSizeA4(); });
}

WorksheetPageSetup LibreOfficeWorksheet::PageSetup() {
    ensureOpen();
    return guarded(kRefused, [&] {
        return CalcPageStyle::ofSheet(m_document->document, m_sheet, false).setup();
    });
}

} // namespace office::lo
