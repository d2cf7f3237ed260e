/*
 * Carries out file operations with POSIX calls and reports each outcome as an IoResult built from
 * errno. Descriptor owns every opened file, and the small helpers repeat calls that a signal
 * interrupted. Contents and directory entries reach storage separately: WriteAll and Copy can
 * flush a file's data, while SyncDirectory flushes the entries that creating, linking or renaming
 * changed. A caller that needs a new file to survive a power cut needs both.
 */
#include "engine/io/PosixFileSystem.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Brimwell::Engine {

namespace {

// ENOTDIR counts as not found too: a path that runs through a plain file cannot lead to anything.
IoResult FromErrno(int error)
{
    const IoError kind = error == ENOENT || error == ENOTDIR ? IoError::NotFound : IoError::Failed;
    return IoResult::Failure(kind, std::strerror(error));
}

// Must be called straight after the failing call, before anything else can change errno.
IoResult LastError() { return FromErrno(errno); }

// Closes on every path out; a close error after a write is reported, since buffered data may be lost.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    IoResult Close()
    {
        const int fd = fd_;
        // Cleared before closing, so the destructor does not close the same number again, even
        // when close reports an error. By then another open could have been given that number.
        fd_ = -1;
        return ::close(fd) == 0 ? IoResult::Success() : LastError();
    }

private:
    int fd_;
};

// The mode matters only with O_CREAT, and the process's umask still applies to it.
int OpenRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// write may accept fewer bytes than offered. If 4096 of 10000 are taken, the pointer moves on and
// the loop offers the remaining 5904.
IoResult WriteFully(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return IoResult::Success();
}

IoResult Flush(int fd)
{
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? IoResult::Success() : LastError();
}

} // namespace

// Follows symbolic links. A directory, or a path that cannot be examined, answers false.
bool PosixFileSystem::Exists(const std::string& path) const
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Data gathers in a local string and reaches contents only after a complete read, so a failure
// leaves the caller's string as it was.
IoResult PosixFileSystem::ReadAll(const std::string& path, std::size_t maxBytes, std::string& contents)
{
    Descriptor fd(OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        return LastError();
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return LastError();
    }
    // Opening a directory for reading succeeds, so the kind of file has to be checked separately.
    if (!S_ISREG(info.st_mode)) {
        return IoResult::Failure(IoError::Failed, "Not a regular file");
    }
    // Checked before reserving, so an oversized file costs no memory. A file of exactly maxBytes
    // is accepted.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        return IoResult::Failure(IoError::TooLarge, "File too large");
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        if (got == 0) {
            break;
        }
        // The file may grow while it is read; the cap holds for what is actually read.
        if (data.size() + static_cast<std::size_t>(got) > maxBytes) {
            return IoResult::Failure(IoError::TooLarge, "File too large");
        }
        data.append(buffer, static_cast<std::size_t>(got));
    }
    contents = std::move(data);
    return IoResult::Success();
}

// O_TRUNC empties an existing file at open, so a later error leaves it empty or partly written.
// Mode 0600 gives a newly created file to its owner alone; an existing file keeps its permissions.
IoResult PosixFileSystem::WriteAll(const std::string& path, std::string_view contents, bool durable)
{
    Descriptor fd(OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd.Valid()) {
        return LastError();
    }
    if (IoResult written = WriteFully(fd.Get(), contents.data(), contents.size()); !written.Ok()) {
        return written;
    }
    if (durable) {
        if (IoResult flushed = Flush(fd.Get()); !flushed.Ok()) {
            return flushed;
        }
    }
    // Closed explicitly because the destructor would discard the error.
    return fd.Close();
}

// Streams through a fixed buffer, so memory use does not grow with the file. As in WriteAll, the
// target is emptied first and an error can leave it incomplete.
IoResult PosixFileSystem::Copy(const std::string& from, const std::string& to, bool durable)
{
    Descriptor source(OpenRetrying(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.Valid()) {
        return LastError();
    }
    Descriptor target(OpenRetrying(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!target.Valid()) {
        return LastError();
    }
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(source.Get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        if (got == 0) {
            break;
        }
        if (IoResult written = WriteFully(target.Get(), buffer, static_cast<std::size_t>(got)); !written.Ok()) {
            return written;
        }
    }
    if (durable) {
        if (IoResult flushed = Flush(target.Get()); !flushed.Ok()) {
            return flushed;
        }
    }
    return target.Close();
}

// Unlike Rename, this does not replace an existing newPath: the system answers EEXIST, which
// becomes Failed. NotSupported is kept apart so a caller can choose another way.
IoResult PosixFileSystem::Link(const std::string& existing, const std::string& newPath)
{
    if (::link(existing.c_str(), newPath.c_str()) == 0) {
        return IoResult::Success();
    }
    const int error = errno;
    // FAT-style storage (and some Android mounts) refuse hard links with one of these.
    if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EXDEV || error == EMLINK) {
        return IoResult::Failure(IoError::NotSupported, std::strerror(error));
    }
    return FromErrno(error);
}

// Replaces an existing target in one step, so other readers see the old file or the new one. Both
// paths must be on the same file system.
IoResult PosixFileSystem::Rename(const std::string& from, const std::string& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? IoResult::Success() : LastError();
}

IoResult PosixFileSystem::Remove(const std::string& path)
{
    return ::unlink(path.c_str()) == 0 ? IoResult::Success() : LastError();
}

IoResult PosixFileSystem::CreateDirectories(const std::string& directory)
{
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        return FromErrno(error.value());
    }
    // Confirms that the path really is a directory before reporting success.
    if (!std::filesystem::is_directory(directory, error)) {
        return IoResult::Failure(IoError::Failed, std::strerror(ENOTDIR));
    }
    return IoResult::Success();
}

IoResult PosixFileSystem::SyncDirectory(const std::string& directory)
{
    Descriptor fd(OpenRetrying(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) {
        return LastError();
    }
    int result;
    do {
        result = ::fsync(fd.Get());
    } while (result != 0 && errno == EINTR);
    // Some file systems cannot sync a directory and answer EINVAL; that is accepted as success,
    // since repeating the call would not help.
    if (result != 0 && errno != EINVAL) {
        return LastError();
    }
    return fd.Close();
}

} // namespace Brimwell::Engine
