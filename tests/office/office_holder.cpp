// Starts the office as Stencilry does, prints "office <pid>" and waits until it is killed.
#include "office/libreoffice/LibreOfficeHost.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const auto host = office::createLibreOfficeHost();
    const auto spreadsheet = host->CreateSpreadsheetApp();
    const auto office = office::runningOffice();
    std::printf("office %lld\n", office ? static_cast<long long>(office->processId) : 0LL);
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
