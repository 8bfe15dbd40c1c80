#pragma once

#include <QString>

// A failure's description without what only the office's makers can read: trailing brackets
// holding a source location ("at ./sw/source/…"), an exception name or an I/O error code. A
// message box shows this; the whole description belongs in a log.
QString withoutOfficeInternals(const QString& description);
