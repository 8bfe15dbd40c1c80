#pragma once

// The per-user runtime folder (XDG_RUNTIME_DIR) that Qt and the instance lock use. A desktop
// session sets it; a terminal reached by su or ssh, or cron, often does not, and Qt then uses
// /tmp/runtime-<user> with a notice on standard error ("XDG_RUNTIME_DIR not set") at every run.
// Called first thing in main where the variable is unset: that notice, and only that one, is
// dropped; the program works as before (the office and the programs it starts keep their own
// environment). A folder Qt refuses (wrong owner or permissions) is still reported.
void quietRuntimeFolderNotice();
