#pragma once

#include <QString>

namespace office::lo {

// The filter a file is opened with, chosen by its name and confirmed by its first bytes, so the
// office never falls back to reading a file as text and we never save something back over a
// file it was not. A file whose bytes do not fit its name is refused with Failure:
// 1004 for workbooks, 5174 for word-processor documents (5408 for a password-protected .doc),
// with a description that says why.
class ImportFilter {
public:
    enum class Stored { Empty, CompoundFile, ZipPackage, Other, Unreadable };

    // What the first bytes of the file are.
    static Stored storedFormat(const QString& path);

    // The filter for opening a workbook: .xls "MS Excel 97", .xlsx "Calc MS Excel 2007 XML",
    // .ods "calc8"; throws when the bytes do not fit. Empty for other names: the office detects,
    // but an empty file is still refused.
    static QString forWorkbook(const QString& path);
    // The same for word-processor documents: .doc "MS Word 97" ("MS Word 95" and
    // "MS WinWord 6.0" for files their Word header says those versions wrote), .docx
    // "MS Word 2007 XML", .odt "writer8". A .doc that Word's header marks as password-protected
    // is refused with 5408 (FailureNumber::PasswordProtected) and passwordProtectedText().
    static QString forDocument(const QString& path);

    // The failure of a file that does not open under the filter its name calls for.
    static QString unreadableWorkbookText(const QString& path);
    static QString unreadableDocumentText(const QString& path);
    static QString passwordProtectedText(const QString& path);
};

} // namespace office::lo
