#pragma once
// The baked bottle skins and the id of the skin the player wears. A bottle view takes Current as its
// skin id when it is made and asks Get for the skin each time it applies it: with a skin it draws the
// skin's Back and Front plainly, with none the art catalog's plain glass nine-sliced to its height.
//
// The cache holds one skin per (look id, capacity) asked for, in baking order, and no size limit of its
// own: the view root keeps it to the worn skin by calling ReleaseExcept whenever the worn skin changes,
// after every bottle has taken the new one. ResetStatics empties it before the first scene loads.
// Main thread only; Get bakes on the live graphics device.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brimwell::Engine {
class Sprite;
class Texture;
}  // namespace Brimwell::Engine

namespace Brimwell::View {

struct ArtCatalog;
struct BottleLook;

// One look baked for one capacity: the sprite behind the liquid and the one in front of it, both at
// 160 pixels per unit with the pivot on the middle of the bottle's bottom edge, 16 pixels above the
// picture's bottom. The skin owns both sprites and their textures.
struct BottleSkin {
    std::shared_ptr<const BottleLook> Look;
    std::int32_t Capacity = 0;
    std::shared_ptr<Engine::Sprite> Back;
    std::shared_ptr<Engine::Sprite> Front;

    // The texture of Back; null without a back sprite.
    std::shared_ptr<Engine::Texture> BackTexture() const;
    // Both pictures exist on the live graphics device (a lost context or a new device loses them).
    bool IsAlive() const;
    // Lets go of both sprites and their textures (their video memory goes with the last holder).
    void Release();
};

class BottleSkins {
public:
    static constexpr const char* PlainGlass = "bottle_glass";
    static constexpr float PixelsPerUnit = 160;

    // The worn skin id; "bottle_glass" until the screens set another.
    static const std::string& Current();
    static void SetCurrent(std::string id);
    // The baked skin of that look at that capacity, baked on the first request; none for the plain
    // glass, an id the bottle catalog does not hold, no skin material, or a bake that fails.
    static std::shared_ptr<const BottleSkin> Get(const std::string& id, std::int32_t capacity);
    // Releases and drops every cached skin of another id (all of them for none); the kept id stays at
    // every capacity.
    static void ReleaseExcept(std::optional<std::string_view> keep);
    // The renderer's set-up (the view root calls the renderer's directly).
    static void Setup(const ArtCatalog* art);
    static int BakedCount();
    // Releases every cached skin and wears the plain glass again; runs before the first scene loads.
    static void ResetStatics();
};

}  // namespace Brimwell::View
