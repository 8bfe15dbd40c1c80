/*
 * Chooses the import filter for a workbook or word-processor file from its suffix, and checks that
 * choice against the file's first bytes before the office opens it. storedFormat sorts a file by
 * those bytes. forWorkbook and forDocument map the suffix to an Expected entry and pass it to
 * choose, which returns the filter or throws Failure with a message naming the file. For a
 * compound .doc, forDocument first reads the Word header to pick an older Word filter or to refuse
 * an encrypted file. The *Text functions build messages that callers use when the office then
 * fails to open a file.
 */
#include "office/libreoffice/ImportFilter.h"

#include "base/Failure.h"
#include "office/libreoffice/WordFileHeader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace office::lo {

namespace {

// The compound-file signature is compared with all eight bytes read; the zip signature only has to
// begin them.
const QByteArray CompoundFileSignature = QByteArray::fromHex("d0cf11e0a1b11ae1");
const QByteArray ZipSignature = QByteArrayLiteral("PK\x03\x04");

// The absolute path with the platform's separators, as every message shows it.
QString native(const QString& path) {
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// What a suffix calls for: the filter name, the stored format the bytes must show, and the file
// kind named in the refusal.
struct Expected {
    QString filter;
    ImportFilter::Stored stored;
    QString kind; // what the user calls such a file
};

[[noreturn]] void refuse(std::int32_t number, const QString& text) {
    throw Failure(number, text);
}

// Checks run in this order. An empty file is refused whatever its name. An unknown suffix then
// yields an empty filter, which lets the office detect the format. A matching or unreadable file
// gets the expected filter. Otherwise the file is refused: a zip package named .xls or .doc gets
// its own message, and anything else gets the general one. Example: "list.XLS" holding a zip
// package gets the message for a 2007-format file named .xls.
QString choose(const QString& path, const Expected* expected, std::int32_t number,
               const QString& generalKind) {
    const ImportFilter::Stored stored = ImportFilter::storedFormat(path);
    if (stored == ImportFilter::Stored::Empty)
        refuse(number,
               QStringLiteral("“%1”是空文件，不是%2，未打开。").arg(native(path), generalKind));
    if (!expected)
        return QString();
    // A file we cannot read is the office's to report; it is not changed either way.
    if (stored == expected->stored || stored == ImportFilter::Stored::Unreadable)
        return expected->filter;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (stored == ImportFilter::Stored::ZipPackage &&
        (suffix == QLatin1String("xls") || suffix == QLatin1String("doc")))
        refuse(number, QStringLiteral(
                           "“%1”实际是 %2 文件（%3x），却以 .%4 命名。Stencilry 不会把它改存为"
                           "另一种格式：请用办公软件把它另存为 .%4 格式后再试。文件未作任何改动。")
                           .arg(native(path),
                                suffix == QLatin1String("xls") ? QStringLiteral("Excel 2007")
                                                               : QStringLiteral("Word 2007"),
                                QStringLiteral(".") + suffix, suffix));
    refuse(
        number,
        QStringLiteral("“%1”不是%2，未打开，文件未作任何改动。").arg(native(path), expected->kind));
}

} // namespace

// A file that cannot be opened is Unreadable. A read of nothing is Empty only when the size is
// zero. A file of four to seven bytes that starts with the zip signature still counts as
// ZipPackage.
ImportFilter::Stored ImportFilter::storedFormat(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Stored::Unreadable;
    const QByteArray head = file.read(8);
    if (head.isEmpty())
        return file.size() == 0 ? Stored::Empty : Stored::Unreadable;
    if (head == CompoundFileSignature)
        return Stored::CompoundFile;
    if (head.startsWith(ZipSignature))
        return Stored::ZipPackage;
    return Stored::Other;
}

// The entries are built once, and the suffix is compared case-insensitively. Because .xlsx and
// .ods both expect a zip package, an .ods that is really an .xlsx passes and is opened as "calc8".
QString ImportFilter::forWorkbook(const QString& path) {
    static const Expected xls{QStringLiteral("MS Excel 97"), Stored::CompoundFile,
                              QStringLiteral("Excel 97-2003 工作簿（.xls）")};
    static const Expected xlsx{QStringLiteral("Calc MS Excel 2007 XML"), Stored::ZipPackage,
                               QStringLiteral("Excel 工作簿（.xlsx）")};
    static const Expected ods{QStringLiteral("calc8"), Stored::ZipPackage,
                              QStringLiteral("OpenDocument 电子表格（.ods）")};
    const QString suffix = QFileInfo(path).suffix().toLower();
    const Expected* expected = suffix == QLatin1String("xls")    ? &xls
                               : suffix == QLatin1String("xlsx") ? &xlsx
                               : suffix == QLatin1String("ods")  ? &ods
                                                                 : nullptr;
    // Workbook refusals carry ApplicationDefined, which is the 1004 named in the header.
    return choose(path, expected, FailureNumber::ApplicationDefined,
                  QStringLiteral("电子表格文件"));
}

QString ImportFilter::forDocument(const QString& path) {
    static const Expected doc{QStringLiteral("MS Word 97"), Stored::CompoundFile,
                              QStringLiteral("Word 97-2003 文档（.doc）")};
    static const Expected docx{QStringLiteral("MS Word 2007 XML"), Stored::ZipPackage,
                               QStringLiteral("Word 文档（.docx）")};
    static const Expected odt{QStringLiteral("writer8"), Stored::ZipPackage,
                              QStringLiteral("OpenDocument 文本（.odt）")};
    const QString suffix = QFileInfo(path).suffix().toLower();
    // Only a .doc whose bytes are a compound file gets its Word header read, so storedFormat runs
    // again inside choose below.
    if (suffix == QLatin1String("doc") && storedFormat(path) == Stored::CompoundFile) {
        // Word's own header says which Word wrote the file and whether it needs a password;
        // each Word version has its own filter, and a protected file is not handed on.
        if (const std::optional<WordFileHeader> header = WordFileHeader::read(path)) {
            // An encrypted file is refused before its version is looked at, whichever Word wrote
            // it.
            if (header->encrypted)
                refuse(FailureNumber::PasswordProtected, passwordProtectedText(path));
            // When the header cannot be read or names another version, control falls through to
            // the ordinary check, which gives a compound .doc "MS Word 97".
            if (header->version() == WordFileHeader::Version::Word6)
                return QStringLiteral("MS WinWord 6.0");
            if (header->version() == WordFileHeader::Version::Word95)
                return QStringLiteral("MS Word 95");
        }
    }
    const Expected* expected = suffix == QLatin1String("doc")    ? &doc
                               : suffix == QLatin1String("docx") ? &docx
                               : suffix == QLatin1String("odt")  ? &odt
                                                                 : nullptr;
    // Document refusals carry FileNotFound, which is the 5174 named in the header.
    return choose(path, expected, FailureNumber::FileNotFound, QStringLiteral("文字处理文档"));
}

// Built here rather than inside forDocument, so that callers whose open fails for a password can
// show the same text.
QString ImportFilter::passwordProtectedText(const QString& path) {
    return QStringLiteral("“%1”受密码保护，Stencilry 无法打开。请在文字处理软件中取消它的打开密码后"
                          "再试。文件未作任何改动。")
        .arg(native(path));
}

QString ImportFilter::unreadableWorkbookText(const QString& path) {
    return QStringLiteral("“%1”无法作为电子表格打开（文件可能已损坏），文件未作任何改动。")
        .arg(native(path));
}

QString ImportFilter::unreadableDocumentText(const QString& path) {
    return QStringLiteral("“%1”无法作为文档打开（文件可能已损坏），文件未作任何改动。")
        .arg(native(path));
}

} // namespace office::lo
