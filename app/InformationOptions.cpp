/*
 * Scans the arguments in order and answers the first help or version option it meets, printing its
 * text to standard output; arguments after that one are never looked at.
 */
#include "app/InformationOptions.h"

#include "base/AboutTexts.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const HelpText =
    "用法：stencilry [--help | --version]\n"
    "\n"
    "打开套打（Stencilry）的主窗口：在扫描的空白证书上设计套打模板，\n"
    "生成套打模板文档，把套打数据.xls 的每一行合并成可以直接打印的套打文档。\n"
    "\n"
    "选项：\n"
    "  -h, --help     显示帮助并退出\n"
    "  -v, --version  显示版本并退出\n"
    "\n"
    "程序文件夹：套打模板.doc、套打数据.xls 和 options.txt 所在的文件夹。\n"
    "可写时是程序所在的文件夹；程序装在只读的位置时（如 /usr/bin）\n"
    "是“文档”文件夹中的 Stencilry（如 ~/文档/Stencilry），首次启动时放入示例文件；\n"
    "已在用 ~/.local/share/Stencilry 的用户继续用它。主窗口显示程序文件夹，可直接打开。\n"
    "设计窗口的用户设置在 ~/.config/Stencilry/Stencilry.conf。\n"
    "\n"
    "不开窗口做同样的工作：stencilry-batch --help。\n";

// Exact matches only: "--help=x" or "-hv" match neither name.
bool isOption(const char* argument, const char* shortName, const char* longName) {
    return std::strcmp(argument, shortName) == 0 || std::strcmp(argument, longName) == 0;
}

} // namespace

std::optional<int> answerInformationOptions(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (isOption(argv[i], "-h", "--help")) {
            std::fputs(HelpText, stdout);
            // Exit code 0 only when the text reached standard output; a failed flush gives 1.
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (isOption(argv[i], "-v", "--version")) {
            // One line: the program name, a space, the version as UTF-8 and a newline.
            const QByteArray version = "stencilry " + about::programVersion().toUtf8() + '\n';
            std::fputs(version.constData(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    return std::nullopt;
}
