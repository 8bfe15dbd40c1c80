// The licence is named the same way everywhere a user or packager reads it: the about box, the
// help, the package's copyright file and the README; and the README says how to report a
// problem.
#include "UnusedOffice.h"
#include "about/AboutDialog.h"
#include "base/AboutTexts.h"
#include "base/AppContext.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "office/OfficeHost.h"

#include <QFile>
#include <QLabel>
#include <QTest>

namespace {
QString source(const char* path) {
    QFile file(QStringLiteral(STENCILRY_SOURCE_DIR "/") + QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
} // namespace

class LicenceTest : public QObject {
    Q_OBJECT

private slots:
    void aboutBoxSaysTheLicenceAndWhereItsTextIs();
    void helpPackageAndReadmeSayTheSame_data();
    void helpPackageAndReadmeSayTheSame();
    void readmeSaysHowToReportAProblem();
};

void LicenceTest::aboutBoxSaysTheLicenceAndWhereItsTextIs() {
    ScriptedDialogs dialogs;
    UnusedOffice office;
    SharedRegex regex;
    AboutDialog about(AppContext{dialogs, office, nullptr, regex, QStringLiteral("/nonexistent")});
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QString licence = about.licenceLabel->text();
    QVERIFY2(licence.contains(about::LicenceName), qPrintable(licence));
    QVERIFY2(licence.contains(about::LicenceTextPath), qPrintable(licence));
    QVERIFY2(licence.contains(about::CopyrightFilePath), qPrintable(licence));
    QVERIFY(about.licenceLabel->isVisible());
    // Its lines stand in the space under the notice, above the version, and fit the box.
    QVERIFY(about.licenceLabel->geometry().top() >= about.noticeLabel->geometry().bottom());
    QVERIFY(about.licenceLabel->geometry().bottom() < about.versionLabel->geometry().top());
    QVERIFY(about.licenceLabel->sizeHint().width() <= about.licenceLabel->width());
    QVERIFY(about.licenceLabel->sizeHint().height() <= about.licenceLabel->height());
    QVERIFY(!about.noticeLabel->text().contains(QStringLiteral("保留一切权利")));
    // The text the label points at is there on this system, as on every Debian system.
    QVERIFY(QFile::exists(about::LicenceTextPath));
}

void LicenceTest::helpPackageAndReadmeSayTheSame_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("says");
    QTest::newRow("help: about page")
        << source("docs/help/about.htm")
        << QStringList{about::LicenceName, about::LicenceTextPath, about::CopyrightFilePath};
    // The copyright file names the licence by its Debian short name and where its text is.
    QTest::newRow("package copyright file")
        << source("packaging/copyright")
        << QStringList{QStringLiteral("License: GPL-3+"),
                       QStringLiteral("either version 3 of the License, or"),
                       QStringLiteral("(at your option) any later version"),
                       about::LicenceTextPath};
    QTest::newRow("README") << source("README.md")
                            << QStringList{about::LicenceName, about::LicenceTextPath,
                                           about::CopyrightFilePath};
    // The package installs the copyright file where the about box says it is.
    QTest::newRow("package install rule")
        << source("packaging/CMakeLists.txt")
        << QStringList{
               QStringLiteral("copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/stencilry")};
}

void LicenceTest::helpPackageAndReadmeSayTheSame() {
    QFETCH(QString, text);
    QFETCH(QStringList, says);
    QVERIFY(!text.isEmpty());
    for (const QString& words : says)
        QVERIFY2(text.contains(words), qPrintable(words));
}

void LicenceTest::readmeSaysHowToReportAProblem() {
    const QString readme = source("README.md");
    QVERIFY(readme.contains(QStringLiteral("## Reporting a problem")));
    // Where to write, and what the team needs to find the fault.
    for (const QString& words : {QStringLiteral("@"), QStringLiteral("stencilry --version"),
                                 QStringLiteral("~/.local/share/Stencilry/stencilry.log")})
        QVERIFY2(readme.section(QStringLiteral("## Reporting a problem"), 1).contains(words),
                 qPrintable(words));
}

QTEST_MAIN(LicenceTest)
#include "tst_licence.moc"
