/*
 * Builds faulty inputs a clerk may hand the program, and a helper that keeps a file open. The
 * workbook makers fill a new workbook through the spreadsheet interface and return its saved
 * bytes; word2Document returns a bare header; saveWithPassword drives LibreOffice with a Basic
 * macro placed in a scratch profile. OfficeHoldingFile starts LibreOffice on a file and keeps it
 * running until destroyed, so the file's lock stays beside it.
 */
#include "ClerkMistakes.h"

#include "office/Spreadsheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

namespace ClerkMistakes {
namespace {

// Saves into a temporary folder that is deleted on return, closes the workbook and reads the file
// back; an unreadable file gives an empty array.
QByteArray savedBytes(office::Workbook& workbook) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("workbook.xls"));
    workbook.SaveAs(path);
    workbook.Close(false);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The only data lands on the first sheet, whose name is handed back; value(0) gives an empty name
// if the workbook has no sheets.
QByteArray workbookWithoutPrintSheet(office::SpreadsheetApp& spreadsheet, QString& sheetName) {
    auto workbook = spreadsheet.WorkbooksAdd();
    sheetName = workbook->WorksheetNames().value(0);
    auto sheet = workbook->Worksheets(sheetName);
    sheet->SetValues(1, 1, {{QStringLiteral("姓名")}, {QStringLiteral("张三")}});
    return savedBytes(*workbook);
}

// A 打印 sheet with headings and no student rows.
QByteArray workbookWithHeaderOnly(office::SpreadsheetApp& spreadsheet) {
    auto workbook = spreadsheet.WorkbooksAdd();
    auto print = workbook->AddWorksheet(QStringLiteral("打印"));
    print->SetValues(1, 1, {{QStringLiteral("姓名"), QStringLiteral("专业")}});
    return savedBytes(*workbook);
}

QByteArray workbookWithoutStatisticsSheet(office::SpreadsheetApp& spreadsheet) {
    auto workbook = spreadsheet.WorkbooksAdd();
    const QStringList header{"班级", "学号", "姓名",   "身份证号", "专业",   "入学",
                             "毕业", "性别", "出生年", "出生月",   "出生日", "年龄"};
    const QStringList graduate{"1",      "20230101", "张三", "110101200501011234",
                               "计算机", "2020",     "2023"};
    // Two rows: the 12 headings, and one graduate with only the first 7 of them filled.
    office::CellBlock rows(2);
    for (const QString& text : header)
        rows[0].append(text);
    for (const QString& text : graduate)
        rows[1].append(text);
    // The 打印 sheet gets only the headings, via mid(0, 1); the 附件 sheet gets both rows.
    workbook->AddWorksheet(QStringLiteral("打印"))->SetValues(1, 1, rows.mid(0, 1));
    workbook->AddWorksheet(QStringLiteral("附件(毕业证专用)"))->SetValues(1, 1, rows);
    return savedBytes(*workbook);
}

QByteArray word2Document() {
    // The file information block's identifier and version of Word for Windows 2.0.
    QByteArray bytes = QByteArray::fromHex("9ba52d00");
    // 4 header bytes plus 2044 zeros make 2048 bytes.
    bytes.append(2044, '\0');
    return bytes;
}

bool saveWithPassword(const QString& source, const QString& target, const QString& filter,
                      const QString& profileFolder) {
    const QString office = QStringLiteral("/usr/lib/libreoffice/program/soffice.bin");
    const QStringList common{
        QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--nologo"),
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileFolder).toString()};
    // The first start makes the profile (and ends, asking to be started again); the macro is
    // put into the profile's own Basic library afterwards, where it runs without a question.
    const QDir basic(QDir(profileFolder).filePath(QStringLiteral("user/basic/Standard")));
    // Only a missing Basic folder triggers the first start, so a profile made earlier is reused.
    if (!basic.exists()) {
        QProcess first;
        first.start(office, common + QStringList{QStringLiteral("--terminate_after_init")});
        first.waitForFinished(120000);
    }
    // Without that folder there is nowhere to put the macro.
    if (!basic.exists())
        return false;
    const QByteArray library =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE library:library PUBLIC \"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" "
        "\"library.dtd\">\n"
        "<library:library xmlns:library=\"http://openoffice.org/2000/library\" "
        "library:name=\"Standard\" library:readonly=\"false\" "
        "library:passwordprotected=\"false\">\n"
        " <library:element library:name=\"Fixture\"/>\n"
        "</library:library>\n";
    const QByteArray module =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE script:module PUBLIC \"-//OpenOffice.org//DTD OfficeDocument 1.0//EN\" "
        "\"module.dtd\">\n"
        "<script:module xmlns:script=\"http://openoffice.org/2000/script\" "
        "script:name=\"Fixture\" script:language=\"StarBasic\">\n"
        "Sub SaveWithPassword\n"
        "  Dim load(0) As New com.sun.star.beans.PropertyValue\n"
        "  load(0).Name = &quot;Hidden&quot; : load(0).Value = True\n"
        "  doc = StarDesktop.loadComponentFromURL(ConvertToURL(Environ(&quot;FIXTURE_IN&quot;)), "
        "&quot;_blank&quot;, 0, load())\n"
        "  Dim store(1) As New com.sun.star.beans.PropertyValue\n"
        "  store(0).Name = &quot;FilterName&quot; : store(0).Value = "
        "Environ(&quot;FIXTURE_FILTER&quot;)\n"
        "  store(1).Name = &quot;Password&quot; : store(1).Value = &quot;secret&quot;\n"
        "  doc.storeToURL(ConvertToURL(Environ(&quot;FIXTURE_OUT&quot;)), store())\n"
        "  doc.close(True)\n"
        "  StarDesktop.terminate()\n"
        "End Sub\n"
        "</script:module>\n";
    // script.xlb lists the Fixture module and Fixture.xba holds the macro, which takes its input,
    // output and filter from the FIXTURE_ variables set below and a password fixed in its text.
    QFile libraryFile(basic.filePath(QStringLiteral("script.xlb")));
    QFile moduleFile(basic.filePath(QStringLiteral("Fixture.xba")));
    if (!libraryFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        libraryFile.write(library) != library.size() || !moduleFile.open(QIODevice::WriteOnly) ||
        moduleFile.write(module) != module.size())
        return false;
    libraryFile.close();
    moduleFile.close();

    QProcess macro;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FIXTURE_IN"), QFileInfo(source).absoluteFilePath());
    environment.insert(QStringLiteral("FIXTURE_OUT"), QFileInfo(target).absoluteFilePath());
    environment.insert(QStringLiteral("FIXTURE_FILTER"), filter);
    macro.setProcessEnvironment(environment);
    // The macro: URL runs SaveWithPassword from the profile's Standard library; the macro ends
    // LibreOffice itself after storing.
    macro.start(office,
                common + QStringList{QStringLiteral("macro:///Standard.Fixture.SaveWithPassword")});
    // Two minutes at most; a hung office is killed and reaped before failure is reported, and
    // success is judged only by the target having bytes.
    if (!macro.waitForFinished(120000)) {
        macro.kill();
        macro.waitForFinished();
        return false;
    }
    return QFileInfo(target).size() > 0;
}

} // namespace ClerkMistakes

// The lock is LibreOffice's .~lock.<name># beside the file.
OfficeHoldingFile::OfficeHoldingFile(const QString& path, const QString& profileFolder) {
    const QFileInfo file(path);
    const QString lock =
        file.absoluteDir().filePath(QStringLiteral(".~lock.") + file.fileName() + QLatin1Char('#'));
    // A new profile makes the office end once, asking to be started again.
    for (int attempt = 0; attempt < 3 && !QFile::exists(lock); ++attempt) {
        // Each of up to three attempts stops any earlier process and starts afresh.
        stop();
        m_process.start(QStringLiteral("/usr/lib/libreoffice/program/soffice.bin"),
                        {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                         QStringLiteral("--nologo"), QStringLiteral("--nofirststartwizard"),
                         QStringLiteral("-env:UserInstallation=") +
                             QUrl::fromLocalFile(profileFolder).toString(),
                         file.absoluteFilePath()});
        // Polls up to 120 times; waitForFinished(500) waits half a second, or breaks out early
        // when the office ends so the next attempt restarts it, giving about a minute per attempt.
        for (int waited = 0; waited < 120 && !QFile::exists(lock); ++waited)
            if (m_process.waitForFinished(500))
                break;
    }
    // m_holding records whether the lock is there at the end; the office is left running to keep
    // it.
    m_holding = QFile::exists(lock);
}

OfficeHoldingFile::~OfficeHoldingFile() {
    stop();
}

// Does nothing when no office runs; otherwise asks it to end, kills it after 10 seconds and waits
// so it is reaped.
void OfficeHoldingFile::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        m_process.kill();
    m_process.waitForFinished();
}
