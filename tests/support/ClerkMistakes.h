#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace office {
class SpreadsheetApp;
}

// The inputs a clerk can get wrong, for the tables of failed runs. The workbooks are made by the
// office and returned as the bytes of their .xls file.
namespace ClerkMistakes {

// A workbook whose only sheet has the office's default name (returned in sheetName), holding a
// header and one record.
QByteArray workbookWithoutPrintSheet(office::SpreadsheetApp& spreadsheet, QString& sheetName);
// A workbook whose sheet 打印 holds its header row and no records.
QByteArray workbookWithHeaderOnly(office::SpreadsheetApp& spreadsheet);
// A workbook with 打印 and a roster of one graduate of class 1 but no statistics sheet.
QByteArray workbookWithoutStatisticsSheet(office::SpreadsheetApp& spreadsheet);
// The start of a Word for Windows 2.0 document: a format the office no longer opens.
QByteArray word2Document();
// Saves a copy of `source` as `target` with the password "secret", by a LibreOffice of its own
// (profile in `profileFolder`) running a macro; `filter` is the office's filter name, e.g.
// "MS Excel 97". False when the copy was not made.
bool saveWithPassword(const QString& source, const QString& target, const QString& filter,
                      const QString& profileFolder);

} // namespace ClerkMistakes

// A LibreOffice of its own, with its own profile, holding a file open as a clerk's office would:
// its lock file lies beside the file while it runs.
class OfficeHoldingFile {
public:
    OfficeHoldingFile(const QString& path, const QString& profileFolder);
    ~OfficeHoldingFile();
    OfficeHoldingFile(const OfficeHoldingFile&) = delete;
    OfficeHoldingFile& operator=(const OfficeHoldingFile&) = delete;

    bool holding() const { return m_holding; }

private:
    void stop();
    QProcess m_process;
    bool m_holding = false;
};
