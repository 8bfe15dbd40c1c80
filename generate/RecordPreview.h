#pragma once

#include "design/BoxKind.h"
#include "office/WordProcessor.h"

#include <QList>
#include <QString>
#include <QStringList>

// One box of a design as a preview shows it, in the design's units.
struct PreviewBox {
    QString text; // fixed words and 《field name》 placeholders
    QString fontName;
    double fontPoints = 12;
    double widthTwips = 0;
    double heightTwips = 0;
    bool vertical = false;
    BoxKind kind = BoxKind::Text;
};

// What a box prints for one record.
struct PreviewValue {
    // The record's value for a merged box; otherwise the box's text with the record's values in
    // place of the placeholders that name a column (a photo's name, a code's content).
    QString text;
    bool merged = false;             // the box is one placeholder of a column and shows its value
    double fontPoints = 0;           // the size it prints in (as the template document keeps it)
    bool tooWide = false;            // the value is wider than its box and would not print whole
    double overflowTwips = 0;        // for a value too wide: by how much it passes its line's end
    QStringList unknownPlaceholders; // names between 《 and 》 that name no column
    BoxKind kind = BoxKind::Text;    // what the box prints the text as
};

// A record of the print sheet on a design, as the merge would print it: the sheet read once as
// the merge reads its data source, and each box's value measured with the merge's fit check.
// Works through a word processor the caller started; every office failure is thrown as a
// Failure.
class RecordPreview {
public:
    // Reads the print sheet "打印" of the workbook. Throws Failure FileNotFound when the
    // workbook cannot be opened and SubscriptOutOfRange when it has no print sheet.
    RecordPreview(office::WordProcessorApp& word, const QString& workbookPath);

    int recordCount() const { return int(m_records.records.size()); }
    const QStringList& fieldNames() const { return m_records.fieldNames; }

    // Record `record` (from 1) in each box.
    QList<PreviewValue> show(const QList<PreviewBox>& boxes, int record);

    // A size in points as the template document keeps it: to the nearest half point.
    static double printedPoints(double points);

private:
    office::WordProcessorApp& m_word;
    office::SheetRecords m_records;
};
