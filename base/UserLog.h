#pragma once

#include <QString>

// The program's log in the user's data folder (~/.local/share/Stencilry/stencilry.log): what a
// message box must not show but someone helping the clerk needs, such as the office's own words
// for a failure. Each line is stamped with the time; a log that cannot be written is skipped.
namespace UserLog {

QString path();
void append(const QString& text);

} // namespace UserLog
