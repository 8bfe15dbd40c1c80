#pragma once

// The per-user runtime folder (XDG_RUNTIME_DIR) that Qt, the instance lock and the office's pipe
// use. A desktop session sets it; a terminal reached by su or ssh, or cron, often does not, and
// Qt then uses /tmp/runtime-<user> with a warning on standard error at every start. Called first
// thing in main: where the variable is unset, it names that same folder, so that the program
// behaves the same and says nothing (nothing is made until something asks for the folder). A
// folder there that is not the user's own private one is left to Qt, which refuses it and warns
// as it should.
void provideRuntimeFolder();
