#pragma once

#include <QString>

#include <cstdint>

// A failure's description without what only the office's makers can read: trailing brackets
// holding a source location ("at ./sw/source/…"), an exception name or an I/O error code. A
// message box shows this; the whole description belongs in a log.
QString withoutOfficeInternals(const QString& description);

// A failure as a message shows it: "number-description" without the office's internals.
QString clerkFailureText(std::int32_t number, const QString& description);

// The same text for a window, with the whole text going to the user log after `logPrefix` (such
// as "应用失败："), for whoever helps.
QString failureForClerk(const QString& logPrefix, std::int32_t number, const QString& description);
