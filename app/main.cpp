#include "app/ChineseTranslations.h"
#include "app/GraphicalSession.h"
#include "app/InformationOptions.h"
#include "app/MainModule.h"
#include "app/QtDialogs.h"
#include "base/InterruptCleanup.h"
#include "base/PrivateTempFolder.h"
#include "base/RuntimeFolder.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

// Answers information options and checks for a graphical session before any Qt object exists, then
// sets up the application and hands control to MainModule::Main; when that returns, the program
// exits with 0.
int main(int argc, char* argv[]) {
    if (const std::optional<int> exitCode = answerInformationOptions(argc, argv))
        return *exitCode;
    // Without a graphical session a message goes to standard error and the exit code is 1.
    if (!hasGraphicalSession(argc, argv)) {
        std::fputs(NoGraphicalSessionText, stderr);
        return 1;
    }
    sayWhenNoGraphicalSession();
    quietRuntimeFolderNotice();
    // The interrupt cleanup is installed and leftover private temp folders are swept before
    // QApplication is created.
    InterruptCleanup::install();
    PrivateTempFolder::sweepAbandoned();
    QApplication app(argc, argv);
    installChineseTranslations(app);
    // The name picks the user's folders of an installed copy (~/文档/Stencilry, the log's folder).
    QApplication::setApplicationName(QStringLiteral("Stencilry"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/stencilry.svg")));
    // Lets the desktop match the windows to the desktop entry invalid.stencilry.Stencilry.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("invalid.stencilry.Stencilry"));
    QtDialogs dialogs;
    // Declared before module, so the office host is destroyed after the module that holds a
    // reference to it.
    const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
    MainModule module(*office, dialogs);
    module.Main();
    return 0;
}
