#pragma once
// The device's file operations on POSIX (Linux desktop and Android): plain open/read/write, fsync for
// durability, hard links for a second name, rename(2) for the atomic replace, and fsync of a folder so
// new names and renames survive a power cut. Every failure carries strerror's text. The host hands
// these to the save file; the engine itself knows nothing of what is stored. Stateless; main thread.
//
// Durability: data reaches storage only through WriteAll/Copy with `durable` set; a change to which
// names exist (create, Link, Rename, Remove) only through SyncDirectory on the folder that holds them.
#include "engine/io/IoResult.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Brimwell::Engine {

class PosixFileSystem final {
public:
    // True for an existing regular file.
    bool Exists(const std::string& path) const;
    // The whole file into `contents`; TooLarge (and nothing read) when it holds more than maxBytes.
    IoResult ReadAll(const std::string& path, std::size_t maxBytes, std::string& contents);
    // Creates or truncates the file and writes all of `contents`. New files are readable and writable
    // by the owner only: what the game keeps is the player's own data.
    IoResult WriteAll(const std::string& path, std::string_view contents, bool durable);
    // Copies `from` over `to` (created or truncated).
    IoResult Copy(const std::string& from, const std::string& to, bool durable);
    // A second name for an existing file; `newPath` must not exist. NotSupported without hard links.
    IoResult Link(const std::string& existing, const std::string& newPath);
    // Atomically gives `from` the name `to`, replacing any file there.
    IoResult Rename(const std::string& from, const std::string& to);
    IoResult Remove(const std::string& path);
    // Creates the folder and its parents; an existing folder is success.
    IoResult CreateDirectories(const std::string& directory);
    // A file system that cannot flush folders (EINVAL) counts as success: nothing more can be done.
    IoResult SyncDirectory(const std::string& directory);
};

} // namespace Brimwell::Engine
