#pragma once
// The Persian display names of the built-in designs. The screens fall back to the design's English
// displayName for an id without a name. Read-only, safe from any thread.
#include <optional>
#include <string_view>

namespace Brimwell::Cosmetics {

class CosmeticNames {
public:
    CosmeticNames() = delete;

    // The name of `id`, or none for an id without one. The view points into static storage.
    static std::optional<std::string_view> Get(std::string_view id);
    static bool Has(std::string_view id) { return Get(id).has_value(); }
};

} // namespace Brimwell::Cosmetics
