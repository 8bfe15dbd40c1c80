/*
 * Builds the exception with the description stored twice: as std::string for what() and as QString
 * for description().
 */
#include "base/OfficeError.h"

namespace office {

OfficeError::OfficeError(std::int32_t number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

} // namespace office
