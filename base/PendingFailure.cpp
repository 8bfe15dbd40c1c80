/*
 * Records failures of steps in a procedure that goes on after errors, and shows them as run-time
 * error messages.
 */
#include "base/PendingFailure.h"

#include "base/Dialogs.h"
#include "base/Failure.h"

void throwObjectRequired() {
    throw Failure::of(FailureNumber::ObjectRequired);
}

void PendingFailure::record(std::int32_t number, const QString& description) {
    m_number = number;
    m_description = description;
}

// Rethrowing inside try sorts the exception currently being handled by its type. Anything not
// derived from std::exception is not caught here, so it passes on out of step().
void PendingFailure::recordCurrentException() {
    try {
        throw;
    } catch (const Failure& e) {
        record(e.number(), e.description());
    } catch (const std::bad_alloc&) {
        // Out of memory is recorded with its own number instead of the text from what().
        record(Failure::of(FailureNumber::OutOfMemory));
    } catch (const std::exception& e) {
        // Failures of our own code that are not office failures still must not end the run.
        record(FailureNumber::ApplicationDefined, QString::fromUtf8(e.what()));
    }
}

// An empty record is one whose number is 0, so recording a failure numbered 0 shows nothing.
void PendingFailure::reportIfAny(Dialogs& dialogs) const {
    if (!isEmpty())
        ReportRunTimeError(dialogs, m_number, m_description);
}

QString runTimeErrorText(std::int32_t number, const QString& description) {
    return QStringLiteral("运行时错误：") + QString::number(number) + QLatin1Char('-') +
           description + QStringLiteral("\r\n请联系作者！");
}

void ReportRunTimeError(Dialogs& dialogs, std::int32_t number, const QString& description) {
    dialogs.message(runTimeErrorText(number, description), Dialogs::Icon::None);
}
