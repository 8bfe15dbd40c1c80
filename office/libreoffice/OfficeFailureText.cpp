/*
 * Maps a failure number to the description shown to the user, falling back to a generic
 * automation-error text for any number not listed.
 */
#include "office/libreoffice/OfficeFailureText.h"

#include "base/OfficeError.h"

namespace office::lo {

QString failureDescription(std::int32_t number) {
    switch (number) {
    case FailureNumber::CannotCreateObject:
        return QStringLiteral("ActiveX 部件不能创建对象");
    case FailureNumber::SubscriptOutOfRange:
        return QStringLiteral("下标越界");
    case FailureNumber::ServerUnavailable:
        return QStringLiteral("远程服务器机器不存在或不可用");
    case FailureNumber::ApplicationDefined:
        return QStringLiteral("应用程序定义或对象定义错误");
    case FailureNumber::CommandFailed:
        return QStringLiteral("命令失败");
    case FailureNumber::FileNotFound:
        return QStringLiteral("找不到该文件");
    case FailureNumber::CannotSave:
        return QStringLiteral("无法保存文件");
    case FailureNumber::ObjectRequired:
        return QStringLiteral("要求对象");
    case FailureNumber::TypeMismatch:
        return QStringLiteral("类型不匹配");
    case FailureNumber::PasswordProtected:
        return QStringLiteral("文档受密码保护");
    // Covers every number without a case of its own, including 0 and negative values.
    default:
        return QStringLiteral("自动化错误");
    }
}

} // namespace office::lo
