#pragma once

#include "app/MainWindow.h"

#include <QString>

#include <functional>

class Dialogs;
namespace office {
class OfficeHost;
}

// The program's start and end: starts the spreadsheet application, refuses to run without an
// office or a second time, shows the main window modally, then reports the pending failure
// and quits the spreadsheet application.
class MainModule {
public:
    MainModule(office::OfficeHost& office, Dialogs& dialogs);

    // The start-up sequence; returns when the program is to end.
    void Main();

    static inline const QString NoOfficeMessage =
        QStringLiteral("请先安装WPS Office或MS Office软件!");
    static inline const QString AlreadyRunningMessage = QStringLiteral("程序已经运行!");

    // The executable's folder unless set otherwise.
    QString appFolder;
    // Empty: the per-user lock file (InstanceLock::defaultPath()).
    QString instanceLockPath;
    // What the main window's Create button does.
    MainWindow::CreateRun createRun;
    // Called once the main window is up (lets a test drive and close it).
    std::function<void(MainWindow&)> whenShown;

private:
    office::OfficeHost& m_office;
    Dialogs& m_dialogs;
};
