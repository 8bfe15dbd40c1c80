#pragma once

#include <QList>
#include <QString>

class QCommandLineOption;

// The help texts of stencilry-batch, written out by the tool itself (the parser's own help text
// has English headings).

// "stencilry-batch 2.0.167": the program's major, minor and revision number, as the about box
// shows them.
QString batchVersionText();

// The option list of a help text: one option a line, names and value, then its description in
// a column of its own.
QString optionList(const QList<QCommandLineOption>& options);
