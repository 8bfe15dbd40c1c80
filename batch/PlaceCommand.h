#pragma once

#include "batch/BatchCommand.h"

// stencilry-batch place --settings FILE --picture PICTURE --out FILE
//
// Puts every box of a design that lies near a blank of the picture onto it, as the designer's
// 放到空白处 does, and writes the design to a new settings file; the input stays untouched.
class PlaceCommand : public BatchCommand {
public:
    QString name() const override { return QStringLiteral("place"); }
    QString synopsis() const override {
        return QStringLiteral("--settings FILE --picture PICTURE --out FILE");
    }
    QString summary() const override {
        return QStringLiteral("把设置文件中的文本框放到图片上的空白处，另存为新的设置文件");
    }
    QList<QCommandLineOption> options() const override;
    int run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override;
};
