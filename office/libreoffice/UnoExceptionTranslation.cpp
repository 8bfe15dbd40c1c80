/*
 * Turns whatever exception is in flight into a Failure, so a body wrapped by guarded() can only
 * throw Failure outward.
 */
#include "office/libreoffice/UnoExceptionTranslation.h"

#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/UnoStrings.h"

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/Exception.hpp>

#include <exception>

namespace office::lo {

using namespace css;

void rethrowAsFailure(std::int32_t fallbackNumber) {
    // If the session is gone or dead, any error becomes ServerUnavailable instead of the fallback.
    // A blank message gives the bare fallback number.
    const auto withDetail = [&](const QString& detail) {
        const std::shared_ptr<LibreOfficeSession> office = LibreOfficeSession::current();
        if (!office || !office->isAlive())
            return Failure::of(FailureNumber::ServerUnavailable);
        const QString shown = detail.trimmed();
        return shown.isEmpty() ? Failure::of(fallbackNumber) : Failure::of(fallbackNumber, shown);
    };
    try {
        // Rethrowing the current exception lets the catch clauses sort it by type. Without an
        // exception in flight, throw; calls std::terminate.
        throw;
    } catch (const Failure&) {
        throw;
    } catch (const lang::DisposedException&) {
        throw Failure::of(FailureNumber::ServerUnavailable);
    } catch (const uno::Exception& e) {
        throw withDetail(toQString(e.Message));
    } catch (const std::exception& e) {
        throw withDetail(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        throw withDetail({});
    }
}

} // namespace office::lo
