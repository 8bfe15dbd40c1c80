/*
 * Translates a fixed set of QCommandLineParser messages by an exact match on their source text.
 * Anything else, including texts from other contexts, gets an empty string, which QCoreApplication
 * takes to mean that no translation was found.
 */
#include "batch/CommandLineMessages.h"

#include <cstring>

QString CommandLineMessages::translate(const char* context, const char* sourceText, const char*,
                                       int) const {
    // Null pointers are checked before strcmp, which cannot take them.
    if (!context || !sourceText || std::strcmp(context, "QCommandLineParser") != 0)
        return QString();
    static const struct {
        const char* source;
        const char* chinese;
    } table[] = {
        {"Unknown option '%1'.", "未知选项：%1"},
        {"Unknown options: %1.", "未知选项：%1"},
        {"Missing value after '%1'.", "选项 %1 缺少值"},
        {"Unexpected value after '%1'.", "选项 %1 不带值"},
        {"Usage: %1", "用法：%1"},
        {"Options:", "选项："},
        {"Arguments:", "参数："},
        {"Displays version information.", "显示版本并退出"},
        {"Displays help on commandline options.", "显示帮助并退出"},
    };
    for (const auto& entry : table)
        if (std::strcmp(sourceText, entry.source) == 0)
            return QString::fromUtf8(entry.chinese);
    return QString();
}
