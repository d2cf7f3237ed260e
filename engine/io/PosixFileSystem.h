#pragma once
// The save file's file operations on POSIX (Linux desktop and Android): plain open/read/write, fsync
// for durability, hard links for the backup name, rename(2) for the atomic replace, and fsync of the
// folder so renames survive a power cut. Every failure carries strerror's text. Stateless; main thread.
#include "game/save/IFileSystem.h"

namespace Brimwell::Engine {

class PosixFileSystem final : public Save::IFileSystem {
public:
    bool Exists(const std::string& path) const override;
    Save::FileResult ReadAll(const std::string& path, std::size_t maxBytes, std::string& contents) override;
    // New files are readable and writable by the owner only: the save is the player's own data.
    Save::FileResult WriteAll(const std::string& path, std::string_view contents, bool durable) override;
    Save::FileResult Copy(const std::string& from, const std::string& to, bool durable) override;
    Save::FileResult Link(const std::string& existing, const std::string& newPath) override;
    Save::FileResult Rename(const std::string& from, const std::string& to) override;
    Save::FileResult Remove(const std::string& path) override;
    Save::FileResult CreateDirectories(const std::string& directory) override;
    // A file system that cannot flush folders (EINVAL) counts as success: nothing more can be done.
    Save::FileResult SyncDirectory(const std::string& directory) override;
};

} // namespace Brimwell::Engine
