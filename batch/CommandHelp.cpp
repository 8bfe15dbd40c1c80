/*
 * Builds the help texts of stencilry-batch by hand: the version line, and an aligned option list.
 */
#include "batch/CommandHelp.h"

#include "base/AboutTexts.h"

#include <QCommandLineOption>
#include <QStringList>

#include <algorithm>

QString batchVersionText() {
    return QStringLiteral("stencilry-batch ") + about::programVersion();
}

QString optionList(const QList<QCommandLineOption>& options) {
    QStringList heads;
    for (const QCommandLineOption& option : options) {
        QStringList names;
        for (const QString& name : option.names())
            names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        QString head = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            head += QLatin1Char(' ') + option.valueName();
        heads.append(head);
    }
    // Every description starts in one column, two spaces past the longest head. With heads "--page
    // WxH" (10) and "--settings FILE" (15), the width is 15, so each head is padded to 17 after a
    // two-space indent.
    qsizetype width = 0;
    for (const QString& head : heads)
        width = std::max(width, head.size());
    QString text;
    for (qsizetype i = 0; i < options.size(); ++i)
        text += QStringLiteral("  ") + heads[i].leftJustified(width + 2) +
                options[i].description() + QLatin1Char('\n');
    return text;
}
