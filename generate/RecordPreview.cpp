/*
 * Previews what one print-sheet record would print in each template box, without running a merge.
 * The records are read once at construction. show() applies the merge's placeholder rules to each
 * box, then asks MergeFit, measuring with the word processor, which whole-box text fields
 * overflow. One value comes back for each box, in the order the boxes were given.
 */
#include "generate/RecordPreview.h"

#include "generate/DataWorkbookStage.h"
#include "generate/MergeReport.h"
#include "generate/MergeStage.h"
#include "merge/MergeFit.h"
#include "merge/MergeRecords.h"
#include "merge/MergeTemplate.h"
#include "merge/PlaceholderText.h"

#include <algorithm>
#include <cmath>

using merge::MergeBox;
using merge::MergeFit;
using merge::MergeParagraph;
using merge::MergeRecords;
using merge::MergeTemplate;
using merge::MergeTextFormat;

RecordPreview::RecordPreview(office::WordProcessorApp& word, const QString& workbookPath)
    : m_word(word), m_records(word.ReadMergeRecords(workbookPath, PrintSheetName)) {}

double RecordPreview::printedPoints(double points) {
    // Rounds to the nearest half point, so 10.3 gives 10.5 and 10.2 gives 10.
    return std::round(points * 2) / 2;
}

QList<PreviewValue> RecordPreview::show(const QList<PreviewBox>& boxes, int record) {
    // The merge's own rules: a box converts when its whole text is one placeholder of a column;
    // in every other text the placeholders of columns are filled and the others print as they
    // stand, and are reported. Photos and codes are pictures: they are never too wide.
    QList<PreviewValue> values;
    MergeTemplate layout;
    QList<int> merged; // the boxes of the layout, as indices into `boxes`
    // QList::value yields an empty row for a record number out of range, so the one-row source is
    // built even then.
    const MergeRecords row =
        MergeRecords::fromRows(m_records.fieldNames, {m_records.records.value(record - 1)});
    for (int index = 0; index < boxes.size(); ++index) {
        const PreviewBox& box = boxes[index];
        PreviewValue value;
        value.fontPoints = printedPoints(box.fontPoints);
        value.kind = box.kind;
        QString field;
        // The first column whose placeholder equals the whole box text decides; empty column names
        // never match.
        for (const QString& name : m_records.fieldNames)
            if (!name.isEmpty() && box.text == placeholderText(name)) {
                field = name;
                break;
            }
        if (field.isEmpty()) {
            const merge::PlaceholderText placeholders(box.text, m_records.fieldNames);
            // Placeholders are filled only for a record in range; otherwise the box shows its own
            // text.
            value.text = placeholders.hasFields() && record >= 1 && record <= recordCount()
                             ? placeholders.filled(row, 1)
                             : box.text;
            office::TextBoxInfo info;
            info.text = box.text;
            // Unknown placeholders are found with the run report's own function, through a box
            // info that holds only the text.
            value.unknownPlaceholders = unknownPlaceholders({info}, m_records.fieldNames);
        } else {
            value.merged = true;
            const int column = int(m_records.fieldNames.indexOf(field));
            // Out of range, value() gives an empty text rather than failing.
            value.text = m_records.records.value(record - 1).value(column);
            // Photo and code boxes skip the fit check, since their value prints as a picture.
            if (box.kind != BoxKind::Text) {
                values.append(value);
                continue;
            }

            MergeTextFormat format;
            format.fontName = format.fontNameAsian = format.fontNameComplex = box.fontName;
            format.fontSize = format.fontSizeAsian = format.fontSizeComplex = value.fontPoints;
            MergeBox mergeBox;
            mergeBox.rect.width = int(std::lround(box.widthTwips));
            mergeBox.rect.height = int(std::lround(box.heightTwips));
            mergeBox.vertical = box.vertical;
            mergeBox.paragraphs.append(MergeParagraph{box.text, format});
            mergeBox.fieldName = field;
            layout.boxes.append(mergeBox);
            merged.append(index);
        }
        values.append(value);
    }
    // The layout holds only text field boxes, and the fit check needs a real record to measure.
    if (!layout.boxes.isEmpty() && record >= 1 && record <= recordCount()) {
        const MergeFit fit = MergeFit::check(
            layout, row, 1, 1, false, [this](const MergeTextFormat& f, const QString& text) {
                return m_word.MergeTextWidth(f.fontName, f.fontSize, text);
            });
        for (const merge::MergeFitOverflow& overflow : fit.overflows) {
            // overflow.box indexes the layout, and merged maps it back to the caller's box.
            PreviewValue& value = values[merged[overflow.box]];
            value.tooWide = true;
            const MergeBox& box = layout.boxes[overflow.box];
            const double width =
                m_word.MergeTextWidth(box.paragraphs.first().format.fontName,
                                      box.paragraphs.first().format.fontSize, overflow.value);
            // The excess of the measured width over the box's line length, never negative,
            // measured with the format of the box's first paragraph.
            value.overflowTwips = std::max(0.0, width - MergeFit::lineLength(box));
        }
    }
    return values;
}
