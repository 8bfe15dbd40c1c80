#pragma once

#include "base/Failure.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <memory>

class Dialogs;

// The record of the last failed step of a procedure that goes on after errors: a failing step
// is abandoned, its number and description replace the record, and the next step is taken.
// Successful steps leave the record alone; at the end the procedure reports what it holds.
class PendingFailure {
public:
    bool isEmpty() const { return m_number == 0; }
    std::int32_t number() const { return m_number; }
    const QString& description() const { return m_description; }

    void record(std::int32_t number, const QString& description);
    void record(const Failure& failure) { record(failure.number(), failure.description()); }
    void clear() { record(0, QString()); }

    // Runs one step. Office and other failures are recorded; returns false when the step failed.
    template <class Step> bool step(Step&& body) {
        try {
            body();
            return true;
        } catch (...) {
            recordCurrentException();
            return false;
        }
    }

    // Shows the run-time error report when a failure is pending.
    void reportIfAny(Dialogs& dialogs) const;

private:
    void recordCurrentException();

    std::int32_t m_number = 0;
    QString m_description;
};

// "运行时错误：<number>-<description>" CR LF "请联系作者！", OK button, no icon.
QString runTimeErrorText(std::int32_t number, const QString& description);
void ReportRunTimeError(Dialogs& dialogs, std::int32_t number, const QString& description);

// Inside a step: the object an earlier step made, or the failure of a step that needs an object
// an earlier failed step never made (424).
[[noreturn]] void throwObjectRequired();

template <class T> T& required(T* object) {
    if (!object)
        throwObjectRequired();
    return *object;
}
template <class T> T& required(const std::shared_ptr<T>& object) {
    return required(object.get());
}
template <class T> T& required(const std::unique_ptr<T>& object) {
    return required(object.get());
}
