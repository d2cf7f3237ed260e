#pragma once
// The catalog of every bottle design's look, keyed by the design ids of the cosmetics catalog and in
// the same order: the plain glass, the 50 stage rewards, the 20 premium designs. It is the only place
// looks are written. Built once on first use and never changed afterwards; the looks live for the
// process and every reader shares them. Main thread only (the lazy build is not guarded).
#include "view/art/BottleLook.h"

#include <memory>
#include <string_view>
#include <vector>

namespace Brimwell::View {

class BottleLooks {
public:
    // The liquid colours preview pictures use.
    static constexpr std::string_view Red = "#FF3B47";
    static constexpr std::string_view Blue = "#2F7BFF";
    static constexpr std::string_view Green = "#3DDC4A";
    static constexpr std::string_view Yellow = "#FFD83A";
    static constexpr std::string_view Purple = "#A45CFF";
    static constexpr std::string_view Orange = "#FF8A1F";
    static constexpr std::string_view Cyan = "#22D3EE";
    static constexpr std::string_view Pink = "#FF5FB2";
    static constexpr std::string_view Brown = "#9A5A2E";
    static constexpr std::string_view Lime = "#B4F03C";
    static constexpr std::string_view Teal = "#13A89E";
    static constexpr std::string_view Gray = "#9AA6B2";
    static constexpr std::string_view White = "#F5F5F5";

    static constexpr std::string_view PlainGlass = "bottle_glass";

    // Every look in build order.
    static const std::vector<std::shared_ptr<const BottleLook>>& All();
    // The look of that id; the plain glass look for an id the catalog does not hold. Never null.
    static std::shared_ptr<const BottleLook> Get(std::string_view id);
    // Ids are compared exactly (case-sensitive).
    static bool Has(std::string_view id);

private:
    struct Catalog;
    static Catalog& Built();
    static BottleLook& Look(Catalog& catalog, std::string_view id);
    // The shape of the simpler stage rewards: glass, ink, a wall (Gradient when frameLow is given, else
    // Flat) of the given width with border 2.5 and bevel 0.7, and a Pill rim.
    static BottleLook& Framed(Catalog& catalog, std::string_view id, std::string_view ink, std::string_view frame,
                              BottleLook::ColorText frameLow, std::string_view glassTop, std::string_view glassBottom,
                              float opacity, std::string_view rimTop, std::string_view rimMid, std::string_view rimBottom,
                              float width = 12);
    static void StageRewards(Catalog& catalog);
    static void Premium(Catalog& catalog);
};

}  // namespace Brimwell::View
