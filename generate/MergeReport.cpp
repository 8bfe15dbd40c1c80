/*
 * Builds the one message shown after a merge from the report's problems, and finds the
 * placeholders in unconverted boxes that name no print-sheet column. text() adds a section for
 * each non-empty kind in a fixed order: left-out template content, unknown placeholders,
 * overflows, pictures, then glyphs. Each list stops at ListedOverflows entries and is followed by
 * a count of the rest. The lines are joined with CRLF.
 */
#include "generate/MergeReport.h"

#include <QRegularExpression>

QString MergeReport::text() const {
    QStringList lines;
    if (templateContentLeftOut)
        lines << QStringLiteral(
            "模板有多页，只套打了文本框：模板上的正文、表格、图片、图形和页眉页脚"
            "没有印在打印数据中。");
    if (!unknownPlaceholders.isEmpty()) {
        QStringList quoted;
        for (const QString& name : unknownPlaceholders)
            quoted << QStringLiteral("《") + name + QStringLiteral("》");
        lines << QStringLiteral("模板中的%1在“打印”表中没有对应的列，已按原文打印。")
                     .arg(quoted.join(QStringLiteral("、")));
    }
    if (!overflows.isEmpty()) {
        lines << QStringLiteral("以下%1处内容比所在文本框宽，打印不全：").arg(overflows.size());
        // Both bounds apply: with 25 overflows, entries 0 to 19 are listed and the line after the
        // loop counts the other 5.
        for (qsizetype i = 0; i < overflows.size() && i < ListedOverflows; ++i) {
            const office::MergeOverflow& o = overflows[i];
            lines << QStringLiteral("文本框%1《%2》，第%3条记录：%4")
                         .arg(o.box)
                         .arg(o.fieldName)
                         .arg(o.record)
                         .arg(o.value);
        }
        if (overflows.size() > ListedOverflows)
            lines << QStringLiteral("……另有%1处未列出。").arg(overflows.size() - ListedOverflows);
    }
    if (!pictureProblems.isEmpty()) {
        lines << QStringLiteral("以下%1处照片或条码没有印出，所在文本框留空：")
                     .arg(pictureProblems.size());
        for (qsizetype i = 0; i < pictureProblems.size() && i < ListedOverflows; ++i) {
            const office::PictureProblem& p = pictureProblems[i];
            // A problem without a field name leaves out the bracketed field and value instead of
            // printing empty brackets.
            const QString whose = p.fieldName.isEmpty()
                                      ? QString()
                                      : QStringLiteral("（%1 %2）").arg(p.fieldName, p.value);
            // The int arg fills %1 first, and the two-string arg then fills %2 and %3 in one pass.
            lines << QStringLiteral("第 %1 条记录%2：%3").arg(p.record).arg(whose, p.text);
        }
        if (pictureProblems.size() > ListedOverflows)
            lines << QStringLiteral("……另有%1处未列出。")
                         .arg(pictureProblems.size() - ListedOverflows);
    }
    if (!glyphProblems.isEmpty()) {
        lines << QStringLiteral("以下%1处内容含有所用字体无法显示的字，打印时由其他字体代替：")
                     .arg(glyphProblems.size());
        for (qsizetype i = 0; i < glyphProblems.size() && i < ListedOverflows; ++i) {
            const office::GlyphProblem& g = glyphProblems[i];
            // The four-string arg fills %2 to %5 in a single pass, so a value that itself holds a
            // %-marker is not substituted again by the next argument.
            lines << QStringLiteral("第 %1 条记录（%2 %3）：“%4” 在字体 %5 中无法显示")
                         .arg(g.record)
                         .arg(g.fieldName, g.value, g.characters, g.fontName);
        }
        if (glyphProblems.size() > ListedOverflows)
            lines
                << QStringLiteral("……另有%1处未列出。").arg(glyphProblems.size() - ListedOverflows);
    }
    // CRLF between lines; with no problems the list is empty and the message is an empty string.
    return lines.join(QStringLiteral("\r\n"));
}

QStringList unknownPlaceholders(const QList<office::TextBoxInfo>& boxes,
                                const QStringList& fieldNames) {
    // The class excludes both brackets, so each match is the innermost pair: 《a》《b》 yields a and
    // b, and 《《a》 yields only a.
    static const QRegularExpression placeholder(QStringLiteral("《([^《》]*)》"));
    QStringList unknown;
    for (const office::TextBoxInfo& box : boxes) {
        // Boxes already turned into merge fields hold no literal placeholder text to check.
        if (box.isField)
            continue;
        for (const QRegularExpressionMatch& match : placeholder.globalMatch(box.text)) {
            const QString name = match.captured(1);
            // An empty 《》 is skipped, and contains() on the result keeps each name once, in
            // first-met order.
            if (!name.isEmpty() && !fieldNames.contains(name) && !unknown.contains(name))
                unknown << name;
        }
    }
    return unknown;
}
