#pragma once

#include "batch/BatchCommand.h"

// stencilry-batch blanks --page WxH PICTURE
//
// Finds the page in a picture of the blank form (as the designer does when it opens one) and
// prints the blanks on it, one a line, tab-separated: "rule" or "cell", then left, top, width and
// height in millimetres on the page, two decimals; top to bottom, then left to right. Lines
// starting with "#" say how the page was found. Exit 0 when the picture was read (even with no
// blank), 1 with a message otherwise. The office is not started.
class BlanksCommand : public BatchCommand {
public:
    QString name() const override { return QStringLiteral("blanks"); }
    QString synopsis() const override { return QStringLiteral("--page WxH PICTURE"); }
    QString summary() const override {
        return QStringLiteral("在母版图片上找出空白（填写用的横线和空格子），按毫米列出");
    }
    QString details() const override;
    QList<QCommandLineOption> options() const override;
    bool takesFiles() const override { return true; }
    int run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override;
};
