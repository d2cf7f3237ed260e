/*
 * Mirrors a source folder into a staged one by links and adds a generated sheet for each .png in
 * the art folder. The top level and the art folder go through the same two passes: place the
 * entries while recording their names in a set, then delete every staged entry whose name the set
 * lacks. A name must therefore be recorded before the sweep, or its entry is lost again.
 */
#include "tools/artbaker/Stage.h"

#include "engine/assets/AssetReader.h"
#include "engine/render/TexelSheet.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <system_error>

namespace Brimwell::ArtBaker {

namespace fs = std::filesystem;

namespace {

constexpr const char* ArtFolder = "art";

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    const std::string bytes = Engine::FileAssetReader::ReadWholeFile(path.string(), "The file '" + path.string() + "'",
                                                                     Engine::IAssetReader::MaxBytes);
    return {bytes.begin(), bytes.end()};
}

// A link to `target` at `at`, or a copy where the file system has no links; what was at `at` goes.
void Link(const fs::path& target, const fs::path& at) {
    // The queries report through an error code instead of throwing, so a missing `at` just fails
    // the test and is linked afresh.
    std::error_code ignored;
    if (fs::is_symlink(at, ignored) && fs::read_symlink(at, ignored) == target) return;
    fs::remove_all(at);
    std::error_code failed;
    fs::create_symlink(target, at, failed);
    if (!failed) return;
    if (fs::is_directory(target)) fs::copy(target, at, fs::copy_options::recursive);
    else fs::copy_file(target, at);
}

void WriteAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    const fs::path temporary = path.string() + ".part";
    {
        // The inner block closes the stream, and so flushes its buffer, before the rename;
        // renaming inside it could publish a file still short of bytes.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) throw std::runtime_error("cannot write " + temporary.string());
    }
    fs::rename(temporary, path);
}

}  // namespace

StageReport Stage(const std::string& assets, const std::string& out) {
    // A relative link target is resolved from the folder holding the link, not from the working
    // directory, so the path is made absolute first.
    const fs::path source = fs::absolute(assets);
    const fs::path staged(out);
    if (!fs::is_directory(source)) throw std::runtime_error("no assets folder at " + source.string());
    fs::create_directories(staged);
    StageReport report;

    std::set<fs::path> wanted;
    for (const auto& entry : fs::directory_iterator(source)) {
        const fs::path name = entry.path().filename();
        wanted.insert(name);
        // A real art folder is passed over because it needs a staged folder of its own to hold the
        // sheets; a plain file of that name is linked like the rest.
        if (name != ArtFolder || !entry.is_directory()) {
            Link(entry.path(), staged / name);
            ++report.linked;
        }
    }
    for (const auto& entry : fs::directory_iterator(staged))
        if (!wanted.count(entry.path().filename())) fs::remove_all(entry.path());

    const fs::path art = source / ArtFolder;
    if (!fs::is_directory(art)) return report;
    const fs::path stagedArt = staged / ArtFolder;
    // Through a link left here the sheets would be written into the folder it points to.
    // remove_all deletes the link itself, not its target.
    if (fs::is_symlink(stagedArt) || (fs::exists(stagedArt) && !fs::is_directory(stagedArt))) fs::remove_all(stagedArt);
    fs::create_directories(stagedArt);
    std::set<fs::path> made;
    for (const auto& entry : fs::directory_iterator(art)) {
        if (!entry.is_regular_file()) continue;
        const fs::path name = entry.path().filename();
        made.insert(name);
        Link(entry.path(), stagedArt / name);
        ++report.linked;
        if (name.extension() != ".png") continue;
        const fs::path sheet = Engine::TexelSheet::NameFor(name.string());
        // A source file of the sheet's own name would be shadowed; none is meant to exist.
        if (fs::exists(art / sheet)) throw std::runtime_error("the art folder holds " + sheet.string() + " itself");
        made.insert(sheet);
        WriteAtomically(stagedArt / sheet, Engine::TexelSheet::Make(ReadFile(entry.path()), name.string()));
        ++report.sheets;
    }
    // Also clears a .part file left by a failed run, since only final names are recorded.
    for (const auto& entry : fs::directory_iterator(stagedArt))
        if (!made.count(entry.path().filename())) fs::remove_all(entry.path());
    return report;
}

}  // namespace Brimwell::ArtBaker
