#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// The "--name value" options of a batch command. Every option takes one value.
class BatchOptions {
public:
    // Parses the arguments against the names allowed (without "--"). nullopt, with `error` set,
    // for an unknown option, a missing value, an option given twice or a stray argument.
    static std::optional<BatchOptions> parse(const QStringList& arguments,
                                             const QStringList& allowed, QString& error);

    bool has(const QString& name) const { return m_values.contains(name); }
    QString value(const QString& name) const { return m_values.value(name); }

private:
    QMap<QString, QString> m_values;
};
