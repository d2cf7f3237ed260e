#pragma once
// The two tabs of the designs shop.
#include <cstdint>

namespace Brimwell::View {

enum class ShopTab : std::int32_t {
    Backgrounds,
    Bottles,
};

}  // namespace Brimwell::View
