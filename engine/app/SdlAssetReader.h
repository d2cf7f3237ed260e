#pragma once
// The asset door over SDL's streams: plain files on the desktop, and inside the package on Android
// (where SDL resolves a relative location against the package's assets). The app installs it when it
// opens, keeping the root the door had. Contract as IAssetReader.
#include "engine/assets/AssetReader.h"

namespace Brimwell::Engine {

class SdlAssetReader final : public IAssetReader {
public:
    explicit SdlAssetReader(std::string root);

    bool Exists(std::string_view name) const override;
    std::vector<std::uint8_t> ReadBytes(std::string_view name) const override;
    std::string ReadText(std::string_view name) const override;
    const std::string& Root() const override { return root_; }
    std::shared_ptr<IAssetReader> WithRoot(std::string root) const override;

    // Installs an SdlAssetReader at the door's current root unless a reader of another kind (a test's)
    // is installed.
    static void InstallAtCurrentRoot();

private:
    std::string root_;
};

}  // namespace Brimwell::Engine
