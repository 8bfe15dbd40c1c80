#pragma once

#include "batch/BatchCommand.h"

// stencilry-batch straighten --page WxH PICTURE --out FILE
//
// Writes the page picture the designer makes of a scan or photo: the page found in the picture,
// straightened and cut to WxH millimetres at the picture's own resolution (at least 200 dpi).
// FILE is never the picture itself; its format follows its extension (.png, .jpg, .bmp).
class StraightenCommand : public BatchCommand {
public:
    QString name() const override { return QStringLiteral("straighten"); }
    QString synopsis() const override { return QStringLiteral("--page WxH PICTURE --out FILE"); }
    QString summary() const override {
        return QStringLiteral("在图片中找到纸张，拉正并裁剪为页面图片");
    }
    QList<QCommandLineOption> options() const override;
    bool takesFiles() const override { return true; }
    int run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override;
};
