/*
 * Turns asset names into file locations, reads those files whole, and keeps the one reader the
 * process shares. Both reading methods go through Locate, which refuses a bad name before the file
 * system is touched, then through ReadInto, which enforces the size limit. The Assets functions
 * work on a single Door whose mutex guards the current reader and the retired ones; the lock
 * covers choosing or replacing a reader, not the reads made through it.
 */
#include "engine/assets/AssetReader.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>

namespace Brimwell::Engine {

bool IAssetReader::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    // The comparison includes the end so that a trailing slash is caught: for "a/", start becomes
    // 2, equal to the size, and the empty last part is refused. For "a/b", start ends at 4, past
    // the size of 3, and the name passes.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part) {
            if (c == '\\' || c == '\0') return false;
        }
        start = slash + 1;
    }
    return true;
}

std::string IAssetReader::Locate(const std::string& root, std::string_view name) {
    if (!IsValidName(name)) {
        throw AssetError("The asset name '" + std::string(name) +
                         "' is not a relative name of plain parts separated by '/'.");
    }
    // An empty root adds no slash, which would otherwise turn the relative name into an absolute
    // path.
    if (root.empty()) return std::string(name);
    if (root.back() == '/') return root + std::string(name);
    return root + "/" + std::string(name);
}

FileAssetReader::FileAssetReader(std::string root) : root_(std::move(root)) {}

bool FileAssetReader::Exists(std::string_view name) const {
    if (!IsValidName(name)) return false;
    struct stat status {};
    // Only a regular file counts, so a folder of that name answers false.
    return ::stat(Locate(root_, name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

namespace {

// Reads the whole file into `contents` (a string or a byte vector): sized from the file's length
// first, so a picture of many megabytes is read once into place rather than grown and copied.
template <typename Container>
Container ReadInto(const std::string& path, const std::string& what, std::size_t maxBytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw AssetError(what + " cannot be read: " + std::strerror(errno) + ".");
    Container contents;
    struct stat status {};
    if (::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        const auto size = static_cast<std::uint64_t>(status.st_size);
        if (size > maxBytes) {
            std::fclose(file);
            throw AssetError(what + " is larger than " + std::to_string(maxBytes) + " bytes.");
        }
        contents.resize(static_cast<std::size_t>(size));
        // The second resize drops the zero bytes left over when the file yields less than its
        // reported length.
        contents.resize(std::fread(contents.data(), 1, contents.size(), file));
    }
    // The rest, for a file that grew since, or one whose length the system does not know.
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
        if (got > 0) {
            // The limit is tested again before each append because the length checked above may be
            // unknown or out of date; a total of exactly maxBytes is accepted.
            if (contents.size() + got > maxBytes) {
                std::fclose(file);
                throw AssetError(what + " is larger than " + std::to_string(maxBytes) + " bytes.");
            }
            contents.insert(contents.end(), buffer, buffer + got);
        }
        // fread returns less than asked only at the end of the file or on an error; ferror tells
        // the two apart afterwards.
        if (got < sizeof buffer) break;
    }
    const bool failed = std::ferror(file) != 0;
    // fclose may change errno, so the value is saved before the file is closed.
    const int error = errno;
    std::fclose(file);
    if (failed) throw AssetError(what + " cannot be read: " + std::strerror(error) + ".");
    return contents;
}

}  // namespace

std::string FileAssetReader::ReadWholeFile(const std::string& path, const std::string& what, std::size_t maxBytes) {
    return ReadInto<std::string>(path, what, maxBytes);
}

std::string FileAssetReader::ReadText(std::string_view name) const {
    const std::string path = Locate(root_, name);
    struct stat status {};
    const std::string what = "The asset '" + std::string(name) + "' in '" + root_ + "'";
    // On POSIX systems a folder can often be opened for reading and fails only at the first read,
    // so it is refused here with a plain reason.
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) throw AssetError(what + " is a folder.");
    return ReadWholeFile(path, what, MaxBytes);
}

std::vector<std::uint8_t> FileAssetReader::ReadBytes(std::string_view name) const {
    const std::string path = Locate(root_, name);
    struct stat status {};
    const std::string what = "The asset '" + std::string(name) + "' in '" + root_ + "'";
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) throw AssetError(what + " is a folder.");
    return ReadInto<std::vector<std::uint8_t>>(path, what, MaxBytes);
}

std::shared_ptr<IAssetReader> FileAssetReader::WithRoot(std::string root) const {
    return std::make_shared<FileAssetReader>(std::move(root));
}

namespace Assets {

namespace {

struct Door {
    std::mutex mutex;
    std::shared_ptr<IAssetReader> reader;
    // Readers handed out by reference stay alive after a later Install (installs are rare).
    std::vector<std::shared_ptr<IAssetReader>> retired;
};

Door& TheDoor() {
    static Door* const door = new Door();  // never destroyed: static destructors may still read
    return *door;
}

std::shared_ptr<IAssetReader> DefaultReader() {
    const char* env = std::getenv("BRIMWELL_ASSETS");
    // A variable that is set but empty counts as unset.
    return std::make_shared<FileAssetReader>(env != nullptr && *env != '\0' ? env : "assets");
}

}  // namespace

std::shared_ptr<const IAssetReader> Shared() {
    Door& door = TheDoor();
    std::lock_guard lock(door.mutex);
    // Made under the lock, so threads arriving together on first use share one reader.
    if (!door.reader) door.reader = DefaultReader();
    return door.reader;
}

const IAssetReader& Reader() {
    // The temporary pointer ends here, but the door still holds the reader, and Install and
    // SetRoot put it in retired before replacing it, so the reference stays valid.
    return *Shared();
}

void Install(std::shared_ptr<IAssetReader> reader) {
    Door& door = TheDoor();
    std::lock_guard lock(door.mutex);
    if (door.reader) door.retired.push_back(door.reader);
    door.reader = reader ? std::move(reader) : DefaultReader();
}

void SetRoot(std::string root) {
    Door& door = TheDoor();
    std::lock_guard lock(door.mutex);
    // WithRoot needs a reader to copy the kind from, so the default is made first even when
    // nothing has been read yet.
    if (!door.reader) door.reader = DefaultReader();
    door.retired.push_back(door.reader);
    door.reader = door.reader->WithRoot(std::move(root));
}

const std::string& Root() { return Reader().Root(); }

}  // namespace Assets

}  // namespace Brimwell::Engine
