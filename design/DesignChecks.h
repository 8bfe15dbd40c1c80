#pragma once

#include <QString>

class SharedRegex;

// The checks the designer runs when the user leaves the page-size and box-count fields. Each
// returns the message to show, or an empty text when the value is accepted. They set their own
// pattern on the shared regular expression before testing.

enum class PageSide { Width, Height };

// Each refusal says what was wrong and then what the field takes.
inline const QString PageWidthRefusedMessage =
    QStringLiteral("宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。");
inline const QString PageHeightRefusedMessage =
    QStringLiteral("高度值无效！高度应为 91.1 到 300.9 毫米，最多一位小数。");
inline const QString BoxCountPatternRefusedMessage =
    QStringLiteral("请检查设置的数据，且最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。");
inline const QString BoxCountLimitRefusedMessage =
    QStringLiteral("最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。");

// Accepted: ^\d{1,3}(\.\d){0,1}$ and strictly between 91 and 301 mm.
// Refused: PageWidthRefusedMessage ("宽度值无效！…") or PageHeightRefusedMessage ("高度值无效！…").
QString pageSizeRefusal(SharedRegex& regex, const QString& text, PageSide side);

// Accepted: ^\d{1,3}$ and 1 to 20. Refused by the pattern: BoxCountPatternRefusedMessage
// ("请检查设置的数据，且最多可自定义20个文本框！…"); 0 or above 20: BoxCountLimitRefusedMessage
// ("最多可自定义20个文本框！…"). Save, Save As and Apply run this too and write nothing while it
// refuses.
QString boxCountRefusal(SharedRegex& regex, const QString& text);

// The checks a design must pass before it is saved or built: page width, page height, then box
// count, each with the message of its own field; empty when all pass. A design loaded from a
// file may hold a page size these refuse; it stays shown but is not written.
QString designFieldsRefusal(SharedRegex& regex, const QString& pageWidth, const QString& pageHeight,
                            const QString& boxCount);

// Whether the whole text matches the pattern. The shared object's "$" would also accept a text
// followed by one line break; a whole-text match does not.
bool matchesWhole(SharedRegex& regex, const QString& pattern, const QString& text);
