#pragma once

#include "base/FailureNumbers.h"

#include <QString>

#include <cstdint>
#include <stdexcept>

// A failure as the user reads it: a number and a description, shown as "number-description".
// The office layer throws it; the settings file and the safe writer return it by value.
class Failure : public std::runtime_error {
public:
    Failure(std::int32_t number, const QString& description);

    // The failure with the standard description of its number.
    static Failure of(std::int32_t number);
    // The standard description followed by the detail in brackets: "磁盘已满（D:\\out）".
    static Failure of(std::int32_t number, const QString& detail);
    // The standard description followed by the reason: "下标越界：第3行".
    static Failure because(std::int32_t number, const QString& reason);
    // The failure an errno value stands for when writing a file (61, 70, 75 or 76); the path,
    // when given, is named in the description.
    static Failure fromErrno(int error, const QString& path = QString());

    std::int32_t number() const { return m_number; }
    const QString& description() const { return m_description; }
    QString text() const { return QString::number(m_number) + QLatin1Char('-') + m_description; }

    friend bool operator==(const Failure& a, const Failure& b) {
        return a.m_number == b.m_number && a.m_description == b.m_description;
    }

private:
    std::int32_t m_number;
    QString m_description;
};
