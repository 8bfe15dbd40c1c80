#pragma once

#include "batch/BatchCommand.h"

// stencilry-batch apply [--app-folder DIR] [--settings FILE] [--insert-before DOC]
//
// Builds the template document from a settings file exactly as the designer's Apply does,
// without a window: the settings file is the designer's current one (found as the designer finds
// it when it opens, without changing what the per-user store remembers) unless --settings names
// another; it is loaded, checked, saved back and built into DIR/套打模板.doc, or, with
// --insert-before, put as a new first page in front of DOC. --app-folder stands in for the
// program's folder (default: the folder of this executable). Every message the window would show
// is printed; the exit code is 1 when a failure was reported.
class ApplyCommand : public BatchCommand {
public:
    QString name() const override { return QStringLiteral("apply"); }
    QString synopsis() const override {
        return QStringLiteral("[--app-folder DIR] [--settings FILE] [--insert-before DOC]");
    }
    QString summary() const override {
        return QStringLiteral("按设置文件生成套打模板.doc（同设计窗口的“应用”）");
    }
    QList<QCommandLineOption> options() const override;
    int run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override;
};
