#include "batch/CreateOptions.h"

#include <QSet>

QString CreateOptions::synopsis() {
    return QStringLiteral("--out DIR [--app-folder DIR] [--pdf] [--shrink-to-fit] [--graduation --classes TEXT]");
}

std::optional<CreateOptions> CreateOptions::parse(const QStringList& arguments, QString& error) {
    const QStringList switches = {QStringLiteral("--pdf"), QStringLiteral("--shrink-to-fit"),
                                  QStringLiteral("--graduation")};
    const QStringList valued = {QStringLiteral("--out"), QStringLiteral("--app-folder"),
                                QStringLiteral("--classes")};
    CreateOptions options;
    QSet<QString> seen;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!switches.contains(argument) && !valued.contains(argument)) {
            error = argument.startsWith(QLatin1String("--"))
                        ? QStringLiteral("unknown option: %1").arg(argument)
                        : QStringLiteral("unexpected argument: %1").arg(argument);
            return std::nullopt;
        }
        if (seen.contains(argument)) {
            error = QStringLiteral("option given twice: %1").arg(argument);
            return std::nullopt;
        }
        seen.insert(argument);
        if (argument == QLatin1String("--pdf")) {
            options.pdf = true;
            continue;
        }
        if (argument == QLatin1String("--shrink-to-fit")) {
            options.shrinkToFit = true;
            continue;
        }
        if (argument == QLatin1String("--graduation")) {
            options.graduation = true;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("option %1 needs a value").arg(argument);
            return std::nullopt;
        }
        const QString& value = arguments[++i];
        if (argument == QLatin1String("--out"))
            options.outputFolder = value;
        else if (argument == QLatin1String("--app-folder"))
            options.appFolder = value;
        else
            options.classes = value;
    }
    if (!seen.contains(QStringLiteral("--out")) || options.outputFolder.isEmpty()) {
        error = QStringLiteral("--out DIR is required");
        return std::nullopt;
    }
    if (options.graduation != seen.contains(QStringLiteral("--classes"))) {
        error = QStringLiteral("--graduation and --classes TEXT go together");
        return std::nullopt;
    }
    return options;
}
