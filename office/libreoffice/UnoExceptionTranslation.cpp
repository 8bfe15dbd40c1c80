#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/UnoStrings.h"

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/uno/Exception.hpp>

#include <exception>

namespace office::lo {

using namespace css;

void rethrowAsOfficeError(std::int32_t fallbackNumber) {
    const auto withDetail = [&](const QString& detail) {
        const std::shared_ptr<LibreOfficeSession> office = LibreOfficeSession::current();
        if (!office || !office->isAlive())
            return OfficeError(FailureNumber::ServerUnavailable,
                               failureDescription(FailureNumber::ServerUnavailable));
        QString text = failureDescription(fallbackNumber);
        if (!detail.trimmed().isEmpty())
            text += QStringLiteral("（") + detail.trimmed() + QStringLiteral("）");
        return OfficeError(fallbackNumber, text);
    };
    try {
        throw;
    } catch (const OfficeError&) {
        throw;
    } catch (const lang::DisposedException&) {
        throw OfficeError(FailureNumber::ServerUnavailable,
                          failureDescription(FailureNumber::ServerUnavailable));
    } catch (const uno::Exception& e) {
        throw withDetail(toQString(e.Message));
    } catch (const std::exception& e) {
        throw withDetail(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        throw withDetail({});
    }
}

} // namespace office::lo
