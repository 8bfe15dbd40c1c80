#pragma once

#include "batch/BatchCommand.h"

// stencilry-batch print --printer PRINTER [--printer-offset X,Y] [FILE...]
// stencilry-batch print --printer PRINTER --test-sheet [--settings FILE] [--app-folder DIR]
//
// Sends documents already made (.doc through the office's PDF export, or .pdf) to a CUPS
// printer at 100 %: their own page size, one copy, no scaling, moved by the printer's offset.
// --test-sheet prints the line-up sheet of a design instead (the designer's current settings
// file unless --settings names another). --printer-offset X,Y first remembers the printer's
// offset in millimetres (right, down) in the per-user settings; every later job to that printer
// is moved by it, on top of the design's own offset. The printer must be one CUPS offers.
class PrintCommand : public BatchCommand {
public:
    QString name() const override { return QStringLiteral("print"); }
    QString synopsis() const override {
        return QStringLiteral("--printer PRINTER [--printer-offset X,Y] [FILE...] | "
                              "--printer PRINTER --test-sheet [--settings FILE]");
    }
    QString summary() const override {
        return QStringLiteral("把文档按 100% 送到 CUPS 打印机，打印对位测试页，设打印机偏移");
    }
    QString details() const override;
    QList<QCommandLineOption> options() const override;
    bool takesFiles() const override { return true; }
    int run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override;
};
