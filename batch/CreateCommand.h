#pragma once

#include "batch/BatchCommand.h"

// stencilry-batch create --out DIR [--app-folder DIR] [--data FILE] [--pdf] [--print PRINTER]
//                        [--graduation --classes TEXT]
//
// The main window's Create without a window: the same generation run on DIR/套打模板.doc and
// the data workbook of the program folder (套打数据.xls, .xlsx or .ods; --app-folder stands in
// for the folder, default: the program folder), writing into the output folder given with --out
// (made when missing). --data FILE merges that workbook instead; it is saved back in its own
// format. Every message the window would show is printed; progress lines go to standard error.
//
// --graduation runs graduation-certificate mode with the classes of --classes TEXT given
// beforehand (1,3,7-10): a TEXT that does not follow that form, or names no class of the roster,
// is refused with its message instead of being asked again.
//
// --pdf also exports every document the run wrote to a PDF beside it (套打文档(OK).pdf, 03.pdf…),
// for printing without an office suite. --print PRINTER sends every document the run wrote to
// that CUPS printer at 100 %, moved by the printer's offset (see PrintCommand).
//
// Exit code 1 when the file check failed, a failure was reported, the classes were refused or a
// PDF could not be written; 2 on bad usage.
class CreateCommand : public BatchCommand {
public:
    QString name() const override { return QStringLiteral("create"); }
    QString synopsis() const override;
    QString summary() const override;
    QList<QCommandLineOption> options() const override;
    int run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) override;
};
