#include "office/libreoffice/LibreOfficeHost.h"
#include "office/OfficeError.h"

namespace office {
namespace {
class PendingHost : public OfficeHost {
public:
    std::unique_ptr<SpreadsheetApp> CreateSpreadsheetApp() override {
        throw OfficeError(FailureNumber::CannotCreateObject, QStringLiteral("ActiveX 部件不能创建对象"));
    }
    std::unique_ptr<WordProcessorApp> CreateWordProcessorApp() override {
        throw OfficeError(FailureNumber::CannotCreateObject, QStringLiteral("ActiveX 部件不能创建对象"));
    }
};
} // namespace

std::unique_ptr<OfficeHost> createLibreOfficeHost() { return std::make_unique<PendingHost>(); }

} // namespace office
