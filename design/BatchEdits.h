#pragma once

#include "design/FontPoints.h"

#include <QList>
#include <QString>

#include <optional>

struct TemplateDesign;
class SharedRegex;

// The commands that change every box of a range at once. The window reads its controls into a
// TemplateDesign, runs one command, and shows the changed boxes again.

// The attribute the "设置" button sets, by the index of the selected option button.
enum class SettingOption {
    FontName = 0,
    FontSize = 1,
    AlignLeft = 2,
    AlignCentre = 3,
    AlignRight = 4
};

enum class BatchCommand {
    Setting,      // the "设置" button
    MatchWidths,  // "="
    MatchHeights, // "||"
    InsertMarks,  // "添加"
    DeleteMarks,  // "清除"
};

// What the "设置" button reads from the window, once, before any box changes.
struct SettingInput {
    SettingOption option = SettingOption::FontName;
    QString fontBoxText; // the font-name box
    QString sizeBoxText; // the font-size box
};

struct BatchOutcome {
    QString message;    // to show in a message box ("编号范围格式不正确！"), or empty
    QList<int> changed; // the slots whose boxes changed, ascending
};

// The whole command: NoScope of rangeText with the design's boxCount; the message when it is
// empty; otherwise the command on the slots of the range.
BatchOutcome runBatchEdit(TemplateDesign& design, SharedRegex& regex, const QString& rangeText,
                          BatchCommand command, const SettingInput& setting = {});

// The single steps, on the slots NoScope gave (ascending).
// Each returns the slots it changed; FontSize changes nothing when the size does not read as one.
QList<int> applySetting(TemplateDesign& design, const QList<int>& range,
                        const SettingInput& setting);
// Every box after the first gets the first one's width (or height).
QList<int> matchWidths(TemplateDesign& design, const QList<int>& range);
QList<int> matchHeights(TemplateDesign& design, const QList<int>& range);
// text := "《" + text + "》", whatever the text holds.
QList<int> insertTitleMarks(TemplateDesign& design, const QList<int>& range);
// Every "《" and "》" removed, wherever they stand.
QList<int> deleteTitleMarks(TemplateDesign& design, const QList<int>& range);

// The size a size-box text sets: NameToNum of it, applied only when the result is a plain
// decimal number (spaces around it allowed) from 1 to 1638 points, the sizes the word processor
// takes. "四号" gives 14, "20" gives 20, "初号" and "abc" give nullopt.
std::optional<FontPoints> fontSizeFromSizeBox(const QString& sizeBoxText);
