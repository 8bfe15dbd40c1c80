#pragma once

// Whether the windows can be shown: a display to draw on (X11 or Wayland), or a platform chosen
// by hand (QT_QPA_PLATFORM or -platform, as tests and remote sessions do).
bool hasGraphicalSession(int argc, const char* const* argv);

// What a start without a display says on standard error, in the clerk's language, instead of
// the toolkit's abort: that the windows need a desktop, and that stencilry-batch does the same
// work from a terminal.
extern const char* const NoGraphicalSessionText;

// Turns the toolkit's fatal "no platform" failure (a display that is named but cannot be
// reached) into NoGraphicalSessionText and exit code 1. Installed before the application object
// is made; every other message goes on to the toolkit's own handler.
void sayWhenNoGraphicalSession();
