/*
 * Maps each failure number to the single description shown beside it in a failure's text. It is a
 * plain switch over the constants of FailureNumber, with no table behind it, so a number added to
 * that namespace needs its own case here or it reads as the default text. Failure::of and
 * Failure::because build their descriptions from this function, adding a detail in brackets or a
 * reason after a colon.
 */
#include "base/FailureNumbers.h"

QString failureDescription(std::int32_t number) {
    // Every named constant has its own case; any other number, such as 0 or a negative value,
    // falls through to the generic automation-error text.
    switch (number) {
    case FailureNumber::Overflow:
        return QStringLiteral("溢出");
    case FailureNumber::OutOfMemory:
        return QStringLiteral("内存不足");
    case FailureNumber::SubscriptOutOfRange:
        return QStringLiteral("下标越界");
    case FailureNumber::TypeMismatch:
        return QStringLiteral("类型不匹配");
    case FailureNumber::NoSuchFile:
        return QStringLiteral("文件未找到");
    case FailureNumber::DiskFull:
        return QStringLiteral("磁盘已满");
    case FailureNumber::InputPastEndOfFile:
        return QStringLiteral("输入超出文件尾");
    case FailureNumber::PermissionDenied:
        return QStringLiteral("拒绝的权限");
    case FailureNumber::PathFileAccess:
        return QStringLiteral("路径/文件访问错误");
    case FailureNumber::PathNotFound:
        return QStringLiteral("路径未找到");
    case FailureNumber::NoSuchControl:
        return QStringLiteral("控件数组元素不存在");
    case FailureNumber::InvalidPropertyValue:
        return QStringLiteral("属性值无效");
    case FailureNumber::ObjectRequired:
        return QStringLiteral("缺少对象");
    case FailureNumber::CannotCreateObject:
        return QStringLiteral("ActiveX 部件不能创建对象");
    case FailureNumber::ServerUnavailable:
        return QStringLiteral("远程服务器机器不存在或不可用");
    case FailureNumber::ApplicationDefined:
        return QStringLiteral("应用程序定义或对象定义错误");
    case FailureNumber::NoCurrentRecord:
        return QStringLiteral("无当前记录");
    case FailureNumber::CommandFailed:
        return QStringLiteral("命令失败");
    case FailureNumber::CannotSave:
        return QStringLiteral("无法保存文件");
    case FailureNumber::FileNotFound:
        return QStringLiteral("找不到该文件");
    case FailureNumber::PasswordProtected:
        return QStringLiteral("文档受密码保护");
    default:
        return QStringLiteral("自动化错误");
    }
}
