#pragma once
// The text of an asset by its name under the assets root ("config/game.json"). The root is
// $BRIMWELL_ASSETS, else "assets" in the working folder. Names are relative, with forward slashes and
// no "." or ".." parts, so a name taken from a scene can never reach outside the root.
#include <string>
#include <string_view>

namespace Brimwell::Runtime {

class AssetText {
public:
    AssetText() = delete;

    // False with the reason in `error` when the name is refused or the file cannot be read.
    static bool Read(std::string_view name, std::string& text, std::string& error);
    static std::string Root();
};

}  // namespace Brimwell::Runtime
