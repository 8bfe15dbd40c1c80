/*
 * Main starts the spreadsheet application under a PendingFailure. It shows MainWindow modally
 * unless no office object could be created or another instance holds the lock, then reports any
 * recorded failure and quits the spreadsheet application.
 */
#include "app/MainModule.h"

#include "base/Dialogs.h"
#include "base/DocumentPaths.h"
#include "base/Failure.h"
#include "base/InstanceLock.h"
#include "base/PendingFailure.h"
#include "base/SharedRegex.h"
#include "office/OfficeHost.h"

#include <QTimer>

MainModule::MainModule(office::OfficeHost& office, Dialogs& dialogs)
    : appFolder(AppFolder()), m_office(office), m_dialogs(dialogs) {}

void MainModule::Main() {
    PendingFailure failure;

    std::unique_ptr<office::SpreadsheetApp> spreadsheet;
    const bool spreadsheetStarted =
        failure.step([&] { spreadsheet = m_office.CreateSpreadsheetApp(); });

    SharedRegex regex;

    // Only a CannotCreateObject failure stops here. Any other start failure is kept, the window
    // opens with a null spreadsheet, and the failure is reported after the window closes.
    if (!spreadsheetStarted && failure.number() == FailureNumber::CannotCreateObject) {
        m_dialogs.message(NoOfficeMessage);
    } else {
        InstanceLock instance(instanceLockPath.isEmpty() ? InstanceLock::defaultPath()
                                                         : instanceLockPath);
        const InstanceLock::Result check = instance.tryAcquire();
        // A lock that cannot be taken is recorded but does not stop the window; only a lock held
        // by another instance does.
        if (check == InstanceLock::Result::Failed)
            failure.record(Failure::because(FailureNumber::PathFileAccess, instance.errorText()));

        if (check == InstanceLock::Result::HeldByAnother) {
            m_dialogs.message(AlreadyRunningMessage);
        } else {
            MainWindow window(AppContext{m_dialogs, m_office, spreadsheet.get(), regex, appFolder});
            window.setCreateRun(createRun);
            if (whenShown)
                QTimer::singleShot(0, &window, [this, &window] { whenShown(window); });
            window.exec();
        }
        failure.reportIfAny(m_dialogs);
    }

    // The report came first: a quit that fails (or an application never started) says nothing.
    if (spreadsheet) {
        try {
            spreadsheet->Quit();
        } catch (...) {
        }
        spreadsheet.reset();
    }
}
