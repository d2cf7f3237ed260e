// The profile texture on the device; the shapes themselves are engine-free (BackdropProfiles.cpp).
#include "engine/render/Texture.h"
#include "view/art/BackdropProfiles.h"

namespace Brimwell::View {

const std::shared_ptr<Engine::Texture>& BackdropProfiles::Texture() {
    static std::shared_ptr<Engine::Texture> texture;
    // A texture lives on one device: when that device is gone (a test or a restart of the display made
    // a new one) the rows are built again on the current device.
    if (!texture || !texture->IsAlive()) {
        const std::vector<std::uint8_t> bytes = PixelData();  // released once uploaded
        texture = Engine::Texture::Create(Width, Rows, Engine::TextureFormat::R8, bytes, false);
        texture->SetWrap(Engine::WrapMode::Repeat, Engine::WrapMode::Clamp);
        texture->SetFilter(Engine::FilterMode::Bilinear);
        texture->name = "BackdropProfiles";
    }
    return texture;
}

}  // namespace Brimwell::View
