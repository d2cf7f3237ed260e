#pragma once
// The assets folder the program reads, laid out in the build tree: every entry of the source assets
// linked into it (the art folder file by file) and, beside each picture of the art folder, its texel
// sheet, so the game uploads the art without decoding it. The sheets are made from the committed
// pictures on every build that changes one; nothing derived is committed.
#include <string>

namespace Brimwell::ArtBaker {

struct StageReport {
    int linked = 0;  // entries linked (or copied where links cannot be made)
    int sheets = 0;  // texel sheets written
};

// Lays out `out` from `assets`. Whatever `out` held that no longer comes from `assets` goes. A sheet is
// written to a temporary name first and then renamed, so a program reading the folder never meets half
// of one. Throws std::runtime_error (a picture that does not decode, a file that cannot be written).
StageReport Stage(const std::string& assets, const std::string& out);

}  // namespace Brimwell::ArtBaker
