#pragma once
// The file operations the save file needs, small enough that a test can fail or stop each one. The
// real implementation is the platform's (POSIX on the phone and the desktop). Main thread only.
//
// Durability contract: data reaches storage only through WriteAll/Copy with `durable` set; a change to
// which names exist (create, Link, Rename, Remove) reaches storage only through SyncDirectory on the
// folder that holds them. Callers that must survive power loss order their calls accordingly.
#include <cstddef>
#include <string>
#include <string_view>

namespace Brimwell::Save {

enum class FileError {
    None = 0,
    NotFound,     // the file or folder does not exist
    NotSupported, // the file system cannot do this (Link on some file systems)
    TooLarge,     // ReadAll: the file is longer than allowed
    Failed,       // any other error; the message says which
};

struct FileResult {
    FileError error = FileError::None;
    std::string message; // the system's text for the error, empty on success

    bool Ok() const { return error == FileError::None; }
    static FileResult Success() { return {}; }
    static FileResult Failure(FileError error, std::string message) { return FileResult{error, std::move(message)}; }
};

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    // True for an existing regular file.
    virtual bool Exists(const std::string& path) const = 0;
    // The whole file into `contents`; TooLarge (and nothing read) when it holds more than maxBytes.
    virtual FileResult ReadAll(const std::string& path, std::size_t maxBytes, std::string& contents) = 0;
    // Creates or truncates the file and writes all of `contents`; with `durable`, flushes the data to
    // storage before returning. A failure may leave the file holding part of `contents`.
    virtual FileResult WriteAll(const std::string& path, std::string_view contents, bool durable) = 0;
    // Copies `from` over `to` (created or truncated); with `durable`, flushes the copy's data.
    virtual FileResult Copy(const std::string& from, const std::string& to, bool durable) = 0;
    // A second name for an existing file; `newPath` must not exist. NotSupported where the file system
    // has no hard links.
    virtual FileResult Link(const std::string& existing, const std::string& newPath) = 0;
    // Atomically gives `from` the name `to`, replacing any file there.
    virtual FileResult Rename(const std::string& from, const std::string& to) = 0;
    virtual FileResult Remove(const std::string& path) = 0;
    // Creates the folder and its parents; an existing folder is success.
    virtual FileResult CreateDirectories(const std::string& directory) = 0;
    // Flushes the folder's list of names to storage.
    virtual FileResult SyncDirectory(const std::string& directory) = 0;
};

} // namespace Brimwell::Save
