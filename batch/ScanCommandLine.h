#pragma once

#include <QSizeF>
#include <QString>

#include <optional>

class BatchCommand;
class QCommandLineParser;
class QTextStream;

// What the picture commands share on their command lines.
namespace scancommandline {

// The --page option's size, or a usage error on `err` and nothing.
std::optional<QSizeF> pageSize(const BatchCommand& command, const QCommandLineParser& parser,
                               QTextStream& err);
// The one picture named after the options, or a usage error on `err` and nothing.
std::optional<QString> picture(const BatchCommand& command, const QCommandLineParser& parser,
                               QTextStream& err);
// A usage error: the message and the command's synopsis. Returns ExitUsage.
int usage(const BatchCommand& command, const QString& message, QTextStream& err);
// Whether two paths name the same file (or the second does not exist yet and they are equal).
bool sameFile(const QString& a, const QString& b);

} // namespace scancommandline
