#pragma once

#include <QString>

class Dialogs;
class SharedRegex;
namespace office {
class OfficeHost;
class SpreadsheetApp;
} // namespace office

// What every window of a program run shares: the dialogs, the office host (windows start their
// own word processors from it), the spreadsheet application started at start-up, the shared
// regular expression and the program folder.
struct AppContext {
    Dialogs& dialogs;
    office::OfficeHost& office;
    office::SpreadsheetApp* spreadsheet; // null when it could not be started
    SharedRegex& regex;
    QString appFolder;
};
