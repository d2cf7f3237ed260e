/*
 * Passes each file operation to the engine's POSIX file object and turns the engine's answer into
 * the game's own result type. The operations other than Exists go through ToSave, which maps the
 * error code and moves the message along; paths, size limits and the durable flag are handed on
 * unchanged. Nothing is retried or remembered here, so the order of calls is up to the caller.
 */
#include "host/SaveFileSystem.h"

namespace Brimwell::Runtime {

namespace {

Save::FileError ToSave(Engine::IoError error)
{
    switch (error) {
    case Engine::IoError::None: return Save::FileError::None;
    case Engine::IoError::NotFound: return Save::FileError::NotFound;
    case Engine::IoError::NotSupported: return Save::FileError::NotSupported;
    case Engine::IoError::TooLarge: return Save::FileError::TooLarge;
    // Leaves by the exit below, together with any value outside the list, so an unknown code
    // becomes a failure and never None.
    case Engine::IoError::Failed: break;
    }
    return Save::FileError::Failed;
}

// Taken by value so that the message can be moved out of a temporary instead of copied.
Save::FileResult ToSave(Engine::IoResult result)
{
    return Save::FileResult{ToSave(result.error), std::move(result.message)};
}

}  // namespace

bool SaveFileSystem::Exists(const std::string& path) const { return files_.Exists(path); }

Save::FileResult SaveFileSystem::ReadAll(const std::string& path, std::size_t maxBytes, std::string& contents)
{
    return ToSave(files_.ReadAll(path, maxBytes, contents));
}

Save::FileResult SaveFileSystem::WriteAll(const std::string& path, std::string_view contents, bool durable)
{
    return ToSave(files_.WriteAll(path, contents, durable));
}

Save::FileResult SaveFileSystem::Copy(const std::string& from, const std::string& to, bool durable)
{
    return ToSave(files_.Copy(from, to, durable));
}

Save::FileResult SaveFileSystem::Link(const std::string& existing, const std::string& newPath)
{
    return ToSave(files_.Link(existing, newPath));
}

Save::FileResult SaveFileSystem::Rename(const std::string& from, const std::string& to)
{
    return ToSave(files_.Rename(from, to));
}

Save::FileResult SaveFileSystem::Remove(const std::string& path) { return ToSave(files_.Remove(path)); }

Save::FileResult SaveFileSystem::CreateDirectories(const std::string& directory)
{
    return ToSave(files_.CreateDirectories(directory));
}

Save::FileResult SaveFileSystem::SyncDirectory(const std::string& directory)
{
    return ToSave(files_.SyncDirectory(directory));
}

}  // namespace Brimwell::Runtime
