#pragma once

#include <QSizeF>
#include <QString>

class Dialogs;

// Asked before anything is sent to a printer: an unknown printer is said and refused; a printer
// that is stopped, refuses jobs or has no paper for the page is said, and the clerk decides
// whether to print all the same. True when the job may go.
bool printerMayPrint(Dialogs& dialogs, const QString& printer, QSizeF pageMillimetres);
