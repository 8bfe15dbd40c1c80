#pragma once

#include <QString>

// What the bytes of an input file (the data workbook, the template document) tell before or
// after the office tried to open it.
namespace InputFileCheck {

// The mark another program leaves beside a file it has open (LibreOffice's ".~lock.<name>#",
// Microsoft Office's and WPS's "~$<name>"); empty when there is none.
QString lockFileOf(const QString& path);

// A workbook or document that opens only with a password: an encrypted Office 2007 file, an
// Excel 97-2003 workbook with its password record, a Word 97-2003 document marked encrypted.
bool isPasswordProtected(const QString& path);

// A Word or Excel file of a generation the office no longer opens for us: Word for Windows 1
// and 2, Excel 2.1 to 4.0, Excel 5.0 and 95. (Word 6.0 and 95 templates merge.)
bool isOldOfficeFormat(const QString& path);

} // namespace InputFileCheck
