/*
 * Maps each box kind to its stored Chinese name and back through one four-entry table, so the two
 * lookups stay each other's inverse. A kind not in the table gives an empty name, and an unmatched
 * name gives nullopt.
 */
#include "design/BoxKind.h"

#include <array>
#include <utility>

namespace {

const std::array<std::pair<BoxKind, const char16_t*>, 4> KindNames{{
    {BoxKind::Text, u"文本"},
    {BoxKind::Photo, u"照片"},
    {BoxKind::QrCode, u"二维码"},
    {BoxKind::Barcode, u"条形码"},
}};

} // namespace

QString boxKindName(BoxKind kind) {
    for (const auto& [k, name] : KindNames)
        if (k == kind)
            return QString::fromUtf16(name);
    return {};
}

std::optional<BoxKind> boxKindOfName(const QString& name) {
    for (const auto& [k, n] : KindNames)
        if (name == QString::fromUtf16(n))
            return k;
    return std::nullopt;
}
