#pragma once
// The save file's file operations carried out on the device's storage: the game's file interface
// over the engine's POSIX files, with the same durability contract. Stateless; main thread.
#include "engine/io/PosixFileSystem.h"
#include "game/save/IFileSystem.h"

namespace Brimwell::Runtime {

class SaveFileSystem final : public Save::IFileSystem {
public:
    bool Exists(const std::string& path) const override;
    Save::FileResult ReadAll(const std::string& path, std::size_t maxBytes, std::string& contents) override;
    Save::FileResult WriteAll(const std::string& path, std::string_view contents, bool durable) override;
    Save::FileResult Copy(const std::string& from, const std::string& to, bool durable) override;
    Save::FileResult Link(const std::string& existing, const std::string& newPath) override;
    Save::FileResult Rename(const std::string& from, const std::string& to) override;
    Save::FileResult Remove(const std::string& path) override;
    Save::FileResult CreateDirectories(const std::string& directory) override;
    Save::FileResult SyncDirectory(const std::string& directory) override;

private:
    mutable Engine::PosixFileSystem files_;
};

}  // namespace Brimwell::Runtime
