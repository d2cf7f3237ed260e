#pragma once
// The game's assets, read by name relative to one root: "shaders/Brimwell/Sprite.glsl",
// "fonts/Vazirmatn-Regular.ttf", "stages/stages.json". On the desktop the root is the assets folder;
// on a phone it is the package's own asset area (the SDL reader in engine/app reaches it). Nothing
// outside this door opens an asset by a path of its own.
//
// Names: forward slashes, relative, no "." or ".." parts, no empty parts, no backslash or NUL. A name
// that breaks these rules is refused (AssetError) before any file is touched, so a name taken from data
// (an art catalog, a stage file) can never reach outside the root.
//
// Errors: ReadBytes/ReadText throw AssetError whose message names the asset, the root and the reason
// ("The asset 'fonts/X.ttf' cannot be read from 'assets': No such file or directory."). Exists never
// throws; it is false for a refused name.
//
// Threads: readers hold no mutable state and may be used from any thread. The process-wide door
// (Assets below) is set up on the main thread before other threads read through it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Brimwell::Engine {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IAssetReader {
public:
    virtual ~IAssetReader() = default;

    virtual bool Exists(std::string_view name) const = 0;
    // The whole file. Refuses files larger than MaxBytes (an asset is never that big; a wrong name
    // pointing at something huge must not exhaust memory).
    virtual std::vector<std::uint8_t> ReadBytes(std::string_view name) const = 0;
    virtual std::string ReadText(std::string_view name) const = 0;
    // The root as given ("assets", "/opt/game/assets", "" for the package itself).
    virtual const std::string& Root() const = 0;
    // A reader of the same kind at another root (how Assets::SetRoot keeps the installed kind).
    virtual std::shared_ptr<IAssetReader> WithRoot(std::string root) const = 0;

    static constexpr std::size_t MaxBytes = std::size_t{256} << 20;

    // True when `name` follows the naming rules above.
    static bool IsValidName(std::string_view name);
    // The location a reader opens for `name`: root + "/" + name (just name for an empty root). Throws
    // AssetError for a refused name.
    static std::string Locate(const std::string& root, std::string_view name);
};

// Plain files through the C library: the logic-only build, tools and tests.
class FileAssetReader final : public IAssetReader {
public:
    explicit FileAssetReader(std::string root);

    bool Exists(std::string_view name) const override;
    std::vector<std::uint8_t> ReadBytes(std::string_view name) const override;
    std::string ReadText(std::string_view name) const override;
    const std::string& Root() const override { return root_; }
    std::shared_ptr<IAssetReader> WithRoot(std::string root) const override;

    // The engine's one loop that reads a whole file; `what` leads the error message ("The asset 'x'").
    // Throws AssetError.
    static std::string ReadWholeFile(const std::string& path, const std::string& what, std::size_t maxBytes);

private:
    std::string root_;
};

// The process-wide door. Until something is installed it is a FileAssetReader rooted at
// $BRIMWELL_ASSETS, else "assets" (relative to the working directory).
namespace Assets {

const IAssetReader& Reader();
std::shared_ptr<const IAssetReader> Shared();
// Replaces the reader (the app installs the SDL reader; a test may install a fake). Null restores the
// default.
void Install(std::shared_ptr<IAssetReader> reader);
// Re-roots the installed reader, keeping its kind.
void SetRoot(std::string root);
const std::string& Root();

inline bool Exists(std::string_view name) { return Reader().Exists(name); }
inline std::vector<std::uint8_t> ReadBytes(std::string_view name) { return Reader().ReadBytes(name); }
inline std::string ReadText(std::string_view name) { return Reader().ReadText(name); }

}  // namespace Assets

}  // namespace Brimwell::Engine
