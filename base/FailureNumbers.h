#pragma once

#include <QString>

#include <cstdint>

// The failure numbers of the whole program, each with the one description users have always read
// beside it ("9-下标越界"). The numbers follow the run-time and automation errors of the program
// the clerks used before, so a report reads the same as it always did.
namespace FailureNumber {
constexpr std::int32_t Overflow = 6;            // a number too large for its field
constexpr std::int32_t OutOfMemory = 7;         // an allocation failed
constexpr std::int32_t SubscriptOutOfRange = 9; // no worksheet of that name, bad index
constexpr std::int32_t TypeMismatch = 13;       // a value that cannot be read as the number needed
constexpr std::int32_t NoSuchFile = 53;         // a file to read (settings) that does not exist
constexpr std::int32_t DiskFull = 61;           // a write the disk had no room for
constexpr std::int32_t InputPastEndOfFile = 62; // a file that ends before its last field
constexpr std::int32_t PermissionDenied = 70;   // refused by permissions, or held by a program
constexpr std::int32_t PathFileAccess = 75;     // any other failure to open or write a file
constexpr std::int32_t PathNotFound = 76;       // a folder that does not exist
constexpr std::int32_t NoSuchControl = 340;     // a box number outside 1..20
constexpr std::int32_t InvalidPropertyValue = 380; // a value outside what its field allows
constexpr std::int32_t ObjectRequired = 424;      // a step needs an object a failed step never made
constexpr std::int32_t CannotCreateObject = 429;  // office not installed or will not start
constexpr std::int32_t ServerUnavailable = 462;   // the office process died or stopped answering
constexpr std::int32_t ApplicationDefined = 1004; // a spreadsheet operation was refused
constexpr std::int32_t NoCurrentRecord = 3021;    // the data sheet holds no record
constexpr std::int32_t CommandFailed = 4198;      // a word-processor operation failed
constexpr std::int32_t CannotSave = 5152;         // a file name or folder that cannot be written
constexpr std::int32_t FileNotFound = 5174;       // a document the office cannot open
constexpr std::int32_t PasswordProtected = 5408;  // a document that opens only with its password
} // namespace FailureNumber

// The standard description of a failure number ("下标越界" for 9); numbers without one of their
// own read "自动化错误", as an automation error always did.
QString failureDescription(std::int32_t number);
