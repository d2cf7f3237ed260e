#pragma once
// One offscreen GL device for the whole view test program (textures, sprites and materials need it),
// with the shader and font folders pointed at the project's assets, and the fixture art catalog that
// stands in for the real asset.
#include <memory>
#include <string>

namespace Brimwell::Engine {
class Sprite;
}

namespace Brimwell::View::Testing {

// Makes the device on first use; it lives until the program's tests are over. Suites of this program
// should call this rather than make a device of their own (only one may exist at a time).
void EnsureDevice();
// The folder the fixture catalog's names are relative to (it holds art/catalog.json).
std::string FixtureAssets();
// The project's assets folder.
std::string ProjectAssets();
// A sprite over a blank w x h texture at that pixels per unit, named `name`.
std::shared_ptr<Engine::Sprite> BlankSprite(int width, int height, float pixelsPerUnit, const std::string& name = {});

}  // namespace Brimwell::View::Testing
