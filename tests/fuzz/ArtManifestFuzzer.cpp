// The art catalog's manifest, checked as the game checks it without a graphics device: every fault is
// an error line, nothing is raised and no nesting runs out of stack. Every
// picture the manifest names is the shipped liquid sheet, small enough to decode at fuzzing speed, and
// a font is the shipped face.
#include "FuzzInput.h"
#include "engine/assets/AssetReader.h"
#include "view/art/ArtCatalogReader.h"

using namespace Brimwell;

namespace {

std::vector<std::uint8_t> Shipped(const std::string& name)
{
    return Engine::FileAssetReader(BRIMWELL_SOURCE_DIR "/assets").ReadBytes(name);
}

class FuzzAssets final : public Engine::IAssetReader {
public:
    explicit FuzzAssets(std::string_view manifest) : manifest_(manifest) {}

    bool Exists(std::string_view name) const override { return IsValidName(name); }
    std::vector<std::uint8_t> ReadBytes(std::string_view name) const override
    {
        static const std::vector<std::uint8_t> picture = Shipped("art/liquid.png");
        static const std::vector<std::uint8_t> font = Shipped("fonts/Vazirmatn-Regular.ttf");
        (void)Locate(root_, name);  // refuses a name that breaks the rules, as every reader does
        if (name == ArtCatalogReaderManifest()) return {manifest_.begin(), manifest_.end()};
        if (name.ends_with(".png")) return picture;
        if (name.ends_with(".ttf")) return font;
        throw Engine::AssetError("The asset is not in the fuzzer's set.");
    }
    std::string ReadText(std::string_view name) const override
    {
        const std::vector<std::uint8_t> bytes = ReadBytes(name);
        return {bytes.begin(), bytes.end()};
    }
    const std::string& Root() const override { return root_; }
    std::shared_ptr<IAssetReader> WithRoot(std::string) const override { return std::make_shared<FuzzAssets>(manifest_); }

private:
    static std::string_view ArtCatalogReaderManifest() { return View::ArtCatalogReader::ManifestName; }

    std::string manifest_;
    std::string root_ = BRIMWELL_SOURCE_DIR "/assets";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzAssets assets(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<std::string> errors = View::ArtCatalogReader::Check(assets);
    for (const std::string& line : errors) Fuzz::Expect(!line.empty());
    return 0;
}
