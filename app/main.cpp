#include "app/ChineseTranslations.h"
#include "app/MainModule.h"
#include "app/QtDialogs.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    installChineseTranslations(app);
    QtDialogs dialogs;
    const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
    MainModule module(*office, dialogs);
    module.Main();
    return 0;
}
