/*
 * Builds the fixed texts of the about box. Multi-line texts are lists of literal lines joined with
 * a line feed, and the version strings come from version macros the build defines.
 */
#include "base/AboutTexts.h"

#include <QStringList>

namespace about {

QString versionLine(int major, int minor, int build, int revision) {
    Q_UNUSED(build)
    return QStringLiteral("版本：%1.%2.%3").arg(major).arg(minor).arg(revision);
}

QString programVersion() {
    return QStringLiteral(STENCILRY_VERSION);
}

QString programVersionLine() {
    // The patch macro fills the build slot and is dropped by versionLine; the tweak macro is shown
    // as the third number.
    return versionLine(STENCILRY_VERSION_MAJOR, STENCILRY_VERSION_MINOR, STENCILRY_VERSION_PATCH,
                       STENCILRY_VERSION_TWEAK);
}

QString aboutText() {
    return QStringList{
        QStringLiteral("　　本软件用于毕业证、荣誉证书、请柬等套打模板的创建及设"),
        QStringLiteral("计，实现了“模板自定义、编辑可视化”等功能，从而大大简化"),
        QStringLiteral("了嵌字打印模板的设计过程。用户只需在以母版为背景的界面上"),
        QStringLiteral("设计好套打模板，并准备好变动信息字段数据，就可自动批量生"),
        QStringLiteral("成可直接打印的套打文档。"),
    }
        .join(QChar(10));
}

QString noticeText() {
    return QStringList{
        QStringLiteral("　　本软件由Stencilry团队编写。凡因使用本工具而引"),
        QStringLiteral("起的任何意外事故，本团队概不承担责任；本工具的功能"),
        QStringLiteral("及文档如有变更，恕不另行通知。本软件是自由软件。"),
    }
        .join(QChar(10));
}

QString licenceText() {
    return QStringList{
        QStringLiteral("许可：GNU GPL ") + LicenceName,
        QStringLiteral("全文：") + LicenceTextPath,
        QStringLiteral("版权：") + CopyrightFilePath,
    }
        .join(QChar(10));
}

QString authorLine() {
    return QStringLiteral("作者：Stencilry 团队");
}

} // namespace about
