#pragma once

#include <QString>

#include <cstdint>

namespace office::lo {

// The description the user sees for a failure number ("下标越界" for 9 ...).
QString failureDescription(std::int32_t number);

} // namespace office::lo
