#include "app/ChineseTranslations.h"
#include "app/MainModule.h"
#include "app/QtDialogs.h"
#include "base/InterruptCleanup.h"
#include "base/PrivateTempFolder.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    InterruptCleanup::install();
    PrivateTempFolder::sweepAbandoned();
    QApplication app(argc, argv);
    installChineseTranslations(app);
    QtDialogs dialogs;
    const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
    MainModule module(*office, dialogs);
    module.Main();
    return 0;
}
