#pragma once

#include "merge/MergeRecords.h"

#include <QString>

#include <memory>

namespace office::lo {

class LibreOfficeSession;

// Reads a worksheet of a workbook file as the spreadsheet shows it: the workbook is opened
// hidden in the session's office, the sheet written out once as text "as shown" (so an 18-digit
// number stays 18 digits where the sheet shows it so), and the workbook closed unchanged.
class MergeRecordsReader {
public:
    // Throws Failure FileNotFound when the workbook cannot be opened and
    // SubscriptOutOfRange when it has no sheet of that name.
    static merge::MergeRecords read(const std::shared_ptr<LibreOfficeSession>& session,
                                    const QString& workbookPath, const QString& sheetName);
};

} // namespace office::lo
