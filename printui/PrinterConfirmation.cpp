#include "printui/PrinterConfirmation.h"

#include "base/Dialogs.h"
#include "print/DocumentPrinter.h"
#include "print/PrinterStatus.h"

#include <QStringList>

#include <optional>

bool printerMayPrint(Dialogs& dialogs, const QString& printer, QSizeF pageMillimetres) {
    if (const std::optional<QString> unknown = DocumentPrinter::unknownPrinter(printer)) {
        dialogs.message(*unknown);
        return false;
    }
    // Said before anything is sent: a stopped queue holds the jobs, a full one spoils no stock.
    const QStringList warnings = PrinterStatus::of(printer).warnings(printer, pageMillimetres);
    return warnings.isEmpty() ||
           dialogs.askYesNo(warnings.join(QLatin1Char('\n')) +
                            QStringLiteral("\n\n仍要打印吗？")) == Dialogs::Answer::Yes;
}
