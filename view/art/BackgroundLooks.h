#pragma once
// The catalog of every background design's look: 73 looks keyed by the designs' ids, in the designs
// catalog's order (the eight originals, the 45 stage rewards, the 20 premium designs). Built in code
// the first time anyone asks, all at once, and never changed afterwards; an id it does not hold gives
// the "bg_classic" look, so a caller always has something to draw.
//
// The catalog owns the looks; readers keep plain pointers or references for the life of the process.
// Main thread only (the first use builds without locking).
#include "view/art/BackgroundLook.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Brimwell::View {

class BackgroundLooks {
public:
    BackgroundLooks() = delete;

    static constexpr std::string_view DefaultId = "bg_classic";

    // Every look in build order.
    static const std::vector<const BackgroundLook*>& All();
    // The look of `id`, or the "bg_classic" look for none or an id the catalog does not hold.
    static const BackgroundLook& Get(std::optional<std::string_view> id);
    // True when `id` is given and names a look.
    static bool Has(std::optional<std::string_view> id);
    // How many times the catalog has been built in this process (1 after any use).
    static int BuildCount();
};

}  // namespace Brimwell::View
