#include "SettingsFixtures.h"

#include "TestFiles.h"
#include "design/SettingsFile.h"

#include <QStringEncoder>

bool writeSettingsFile(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    // Without a GB18030 codec, a file that says it is UTF-8, which the reader takes as well.
    QStringEncoder encoder("GB18030");
    return writeTestFile(path, encoder.isValid() ? QByteArray(encoder.encode(text))
                                                 : QByteArray("\xEF\xBB\xBF") + text.toUtf8());
}

QString readSettingsFile(const QString& path) {
    return SettingsFile::decode(readTestFile(path));
}

QString settingsBoxLine(int left, int top, const QString& text, int alignment) {
    return QStringLiteral("%1|%2|1095|405|%3|楷体_GB2312|14.25|%4")
        .arg(left)
        .arg(top)
        .arg(text)
        .arg(alignment);
}
