/*
 * Supplies the designer's font and size lists, and converts between Chinese size names and points
 * through the FontSizeNames table.
 */
#include "design/Fonts.h"

QStringList DesignFontNames() {
    return {QStringLiteral("方正魏碑简体"),   QStringLiteral("黑体"),
            QStringLiteral("华文行楷"),       QStringLiteral("楷体"),
            QStringLiteral("楷体_GB2312"),    QStringLiteral("隶书"),
            QStringLiteral("宋体"),           QStringLiteral("微软雅黑"),
            QStringLiteral("Times New Roman")};
}

QStringList FontSizeNameList() {
    QStringList names;
    for (const FontSizeName& entry : FontSizeNames)
        names << QString::fromUtf16(entry.name);
    return names;
}

QString fontSizeCaption(const QString& pointsText) {
    bool ok = false;
    const double points = pointsText.toDouble(&ok);
    // Values are compared as doubles, so "16.0" matches "16" and gives "三号". Text that is not a
    // number matches nothing and comes back with 磅 appended, as in "abc磅".
    for (const FontSizeName& entry : FontSizeNames) {
        if (ok && QString::fromUtf16(entry.points).toDouble() == points)
            return QString::fromUtf16(entry.name);
    }
    return pointsText + QStringLiteral("磅");
}

QString NameToNum(const QString& text) {
    for (const FontSizeName& entry : FontSizeNames) {
        if (text == QStringView(entry.name))
            return QString::fromUtf16(entry.points);
    }
    return text;
}
