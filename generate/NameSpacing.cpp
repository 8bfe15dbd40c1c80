#include "generate/NameSpacing.h"

namespace graduation {

std::optional<QString> spacedName(const office::CellValue& value) {
    if (!value.isValid() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    // Characters, not UTF-16 units: a rare character outside the basic plane counts once.
    const QList<uint> characters = value.toString().toUcs4();
    if (characters.size() != 2)
        return std::nullopt;
    const char32_t first = characters[0];
    const char32_t second = characters[1];
    return QString::fromUcs4(&first, 1) + QStringLiteral("　") + QString::fromUcs4(&second, 1);
}

} // namespace graduation
