#include "app/GraphicalSession.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const NoGraphicalSessionText =
    "stencilry：无法打开窗口：没有可用的图形界面（桌面会话）。\n"
    "请在桌面环境中启动套打（Stencilry）；通过 SSH 登录时可用 ssh -X 转发图形界面。\n"
    "在终端中不开窗口也能做同样的工作：请用 stencilry-batch（详见 stencilry-batch --help）。\n";

namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

QtMessageHandler toolkitHandler = nullptr;

void handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // The toolkit ends the program after a fatal message; without a platform it can show no
    // window, so the clerk reads this on the terminal instead.
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::fputs(NoGraphicalSessionText, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (toolkitHandler)
        toolkitHandler(type, context, text);
}

} // namespace

bool hasGraphicalSession(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

void sayWhenNoGraphicalSession() {
    toolkitHandler = qInstallMessageHandler(handler);
}
