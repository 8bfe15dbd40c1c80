/*
 * Installs a message handler that drops Qt's warning about an unset XDG_RUNTIME_DIR and passes
 * every other message on.
 */
#include "base/RuntimeFolder.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

namespace {

QtMessageHandler previousHandler = nullptr;

void dropRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context,
                             const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    // qInstallMessageHandler returns null when Qt's default handler was active, so the message is
    // formatted and printed to standard error here instead.
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

void quietRuntimeFolderNotice() {
    // When the variable is set, no handler is installed at all.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    previousHandler = qInstallMessageHandler(dropRuntimeFolderNotice);
}
