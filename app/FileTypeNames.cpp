/*
 * Gives Chinese names for the file-type texts Qt's icon provider asks for, when asked before Qt's
 * own translations.
 */
#include "app/FileTypeNames.h"

#include <cstring>

QString FileTypeNames::translate(const char* context, const char* sourceText,
                                 const char* /*disambiguation*/, int /*n*/) const {
    // An empty string here, and for names not in the table, makes Qt ask the next installed
    // translator.
    if (!context || !sourceText || std::strcmp(context, "QAbstractFileIconProvider") != 0)
        return QString();
    static const struct {
        const char* english;
        const char16_t* chinese;
    } names[] = {
        {"Folder", u"文件夹"}, {"File Folder", u"文件夹"}, {"Drive", u"驱动器"},
        {"Alias", u"替身"},    {"Shortcut", u"快捷方式"},  {"Unknown", u"未知"},
    };
    for (const auto& name : names) {
        if (std::strcmp(sourceText, name.english) == 0)
            return QString::fromUtf16(name.chinese);
    }
    return QString();
}
