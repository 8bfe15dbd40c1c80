/*
 * Reads the arguments strictly as name-value pairs, stopping at the first problem with the error
 * text set.
 */
#include "batch/BatchOptions.h"

std::optional<BatchOptions> BatchOptions::parse(const QStringList& arguments,
                                                const QStringList& allowed, QString& error) {
    BatchOptions options;
    // Each option consumes the next argument as its value, whatever it looks like. For example,
    // ["--page", "210x297"] gives page = "210x297", while in ["--page", "--out", "x"] "--out"
    // becomes page's value and "x" then fails as an unexpected argument.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unexpected argument: %1").arg(argument);
            return std::nullopt;
        }
        const QString name = argument.mid(2);
        if (!allowed.contains(name)) {
            error = QStringLiteral("unknown option: %1").arg(argument);
            return std::nullopt;
        }
        if (options.m_values.contains(name)) {
            error = QStringLiteral("option given twice: %1").arg(argument);
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("option %1 needs a value").arg(argument);
            return std::nullopt;
        }
        options.m_values.insert(name, arguments[++i]);
    }
    return options;
}
