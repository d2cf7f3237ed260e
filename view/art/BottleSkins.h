#pragma once
// The baked bottle skins and the id of the skin the player wears. A bottle view takes Current as its
// skin id when it is made and asks Get for the skin each time it applies it: with a skin it draws the
// skin's Back and Front plainly, with none the art catalog's plain glass nine-sliced to its height.
//
// No skin is baked yet: Get answers none for every id, which is the plain glass that "bottle_glass"
// names. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

namespace Brimwell::Engine {
class Sprite;
}

namespace Brimwell::View {

struct BottleLook;

// One look baked for one capacity: the sprite behind the liquid and the one in front of it, both at
// 160 pixels per unit with the pivot on the middle of the bottle's bottom edge.
struct BottleSkin {
    std::shared_ptr<const BottleLook> Look;
    std::int32_t Capacity = 0;
    std::shared_ptr<Engine::Sprite> Back;
    std::shared_ptr<Engine::Sprite> Front;
};

class BottleSkins {
public:
    static constexpr const char* PlainGlass = "bottle_glass";

    // The worn skin id; "bottle_glass" until the screens set another.
    static const std::string& Current();
    static void SetCurrent(std::string id);
    // The baked skin of that look at that capacity, or none (the plain glass).
    static std::shared_ptr<const BottleSkin> Get(const std::string& id, std::int32_t capacity);
};

}  // namespace Brimwell::View
