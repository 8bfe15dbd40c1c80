/*
 * Applies one batch command to the slots that a range text names. NoScope turns the text and the
 * box count into a list of slots; an empty list gives the range refusal and changes nothing.
 * Otherwise the command edits those slots of the design in place, and each edit returns the slots
 * it changed, which become outcome.changed. The message is set only when the range is refused, and
 * a font size that does not parse or falls outside the allowed sizes returns an empty list with
 * the design untouched.
 */
#include "design/BatchEdits.h"

#include "design/DecimalText.h"
#include "design/Fonts.h"
#include "design/NoScope.h"
#include "design/TemplateDesign.h"

#include <QRegularExpression>

namespace {

QList<int> setAlignment(TemplateDesign& design, const QList<int>& range, TextAlignment alignment) {
    for (const int slot : range)
        design.boxes[slot].alignment = alignment;
    return range;
}

} // namespace

std::optional<FontPoints> fontSizeFromSizeBox(const QString& sizeBoxText) {
    // The whole text must be digits with an optional fraction: "12" and "10.5" pass, while ".5",
    // "12." and "-3" fail.
    static const QRegularExpression plainDecimal(QStringLiteral("\\A\\d+(\\.\\d+)?\\z"));
    // The size box text goes through NameToNum and is trimmed before the match.
    const QString points = NameToNum(sizeBoxText).trimmed();
    if (!plainDecimal.match(points).hasMatch())
        return std::nullopt;
    const FontPoints size = FontPoints::fromDouble(points.toDouble());
    // The bounds are checked on the converted FontPoints value, not on the typed text.
    if (size.toDouble() < SmallestFontSize || size.toDouble() > LargestFontSize)
        return std::nullopt;
    return size;
}

QList<int> applySetting(TemplateDesign& design, const QList<int>& range,
                        const SettingInput& setting) {
    switch (setting.option) {
    case SettingOption::FontName:
        // The font box text is stored as typed, without any check.
        for (const int slot : range)
            design.boxes[slot].fontName = setting.fontBoxText;
        return range;
    case SettingOption::FontSize: {
        const std::optional<FontPoints> size = fontSizeFromSizeBox(setting.sizeBoxText);
        if (!size)
            return {};
        for (const int slot : range)
            design.boxes[slot].fontSize = *size;
        return range;
    }
    case SettingOption::AlignLeft:
        return setAlignment(design, range, TextAlignment::Left);
    case SettingOption::AlignCentre:
        return setAlignment(design, range, TextAlignment::Centre);
    case SettingOption::AlignRight:
        return setAlignment(design, range, TextAlignment::Right);
    }
    // An option outside the cases changes nothing.
    return {};
}

QList<int> matchWidths(TemplateDesign& design, const QList<int>& range) {
    // With fewer than two slots there is nothing to match to, so nothing changes.
    if (range.size() < 2)
        return {};
    // The range's first slot is the model: for slots 3, 5 and 7, slots 5 and 7 take slot 3's
    // width, and only they are returned.
    const float width = design.boxes[range.first()].width;
    for (const int slot : range.mid(1))
        design.boxes[slot].width = width;
    return range.mid(1);
}

QList<int> matchHeights(TemplateDesign& design, const QList<int>& range) {
    if (range.size() < 2)
        return {};
    // The same rule as matchWidths, applied to the height.
    const float height = design.boxes[range.first()].height;
    for (const int slot : range.mid(1))
        design.boxes[slot].height = height;
    return range.mid(1);
}

QList<int> insertTitleMarks(TemplateDesign& design, const QList<int>& range) {
    for (const int slot : range)
        design.boxes[slot].text =
            QStringLiteral("《") + design.boxes[slot].text + QStringLiteral("》");
    return range;
}

QList<int> deleteTitleMarks(TemplateDesign& design, const QList<int>& range) {
    for (const int slot : range) {
        QString& text = design.boxes[slot].text;
        // Every 《 and 》 anywhere in the text is removed, not only the outer pair.
        text.remove(QChar(0x300A));
        text.remove(QChar(0x300B));
    }
    return range;
}

BatchOutcome runBatchEdit(TemplateDesign& design, SharedRegex& regex, const QString& rangeText,
                          BatchCommand command, const SettingInput& setting) {
    BatchOutcome outcome;
    // A range that names no slot gives an empty list and the refusal below.
    const QList<int> range = NoScope(regex, rangeText, design.boxCount);
    if (range.isEmpty()) {
        outcome.message = rangeRefusal(design.boxCount);
        return outcome;
    }
    switch (command) {
    case BatchCommand::Setting:
        outcome.changed = applySetting(design, range, setting);
        break;
    case BatchCommand::MatchWidths:
        outcome.changed = matchWidths(design, range);
        break;
    case BatchCommand::MatchHeights:
        outcome.changed = matchHeights(design, range);
        break;
    case BatchCommand::InsertMarks:
        outcome.changed = insertTitleMarks(design, range);
        break;
    case BatchCommand::DeleteMarks:
        outcome.changed = deleteTitleMarks(design, range);
        break;
    }
    return outcome;
}
