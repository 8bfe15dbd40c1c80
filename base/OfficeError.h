#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace office {

// The failure numbers the office layer reports. The numbers follow the automation errors that
// the users' message texts have always shown, so a report reads the same as it always did.
namespace FailureNumber {
constexpr std::int32_t CannotCreateObject = 429;  // office not installed or will not start
constexpr std::int32_t SubscriptOutOfRange = 9;   // no worksheet of that name, bad index
constexpr std::int32_t ServerUnavailable = 462;   // the office process died or stopped answering
constexpr std::int32_t ApplicationDefined = 1004; // a spreadsheet operation was refused
constexpr std::int32_t CommandFailed = 4198;      // a word-processor operation failed
constexpr std::int32_t FileNotFound = 5174;       // a document that cannot be opened
constexpr std::int32_t CannotSave = 5152;         // a file name or folder that cannot be written
constexpr std::int32_t ObjectRequired = 424;      // a step needs an object a failed step never made
constexpr std::int32_t TypeMismatch = 13;        // a value that cannot be read as the number needed
constexpr std::int32_t PasswordProtected = 5408; // a document that opens only with its password
} // namespace FailureNumber

// Every failure that leaves the office layer: a number and a description, as the user sees them
// in "number-description" messages.
class OfficeError : public std::runtime_error {
public:
    OfficeError(std::int32_t number, const QString& description);

    std::int32_t number() const { return m_number; }
    const QString& description() const { return m_description; }

private:
    std::int32_t m_number;
    QString m_description;
};

} // namespace office
