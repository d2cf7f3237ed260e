/*
 * Takes an exclusive flock on a file in the data folder and ties it to an object's lifetime.
 * Acquire opens the file, creating the folder if needed, then tries the lock once without waiting.
 * The open descriptor is the lock: fd_ is non-negative only while the outcome is Held, and moving
 * the object hands both over.
 */
#include "engine/io/DataFolderLock.h"

#include "engine/io/DataFolder.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Brimwell::Engine {

namespace {

// O_CLOEXEC keeps the descriptor out of programs started with exec; an inherited copy would hold
// the lock after this process let go.
int OpenLockFile(const std::string& path, int flags)
{
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, S_IRUSR | S_IWUSR);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

DataFolderLock DataFolderLock::Acquire(const std::string& folder)
{
    // Starts as Unavailable, so the early returns need only add a message.
    DataFolderLock lock;
    if (folder.empty()) {
        lock.message_ = "no data folder";
        return lock;
    }
    const std::string path = DataFolder::Join(folder, FileName);
    int fd = OpenLockFile(path, O_RDWR | O_CREAT);
    if (fd < 0 && errno == ENOENT) {
        if (const IoResult made = DataFolder::Ensure(folder); !made.Ok()) {
            lock.message_ = made.message;
            return lock;
        }
        fd = OpenLockFile(path, O_RDWR | O_CREAT);
    }
    if (fd < 0) {
        // A folder that cannot be written can still hold the lock of a file already there: flock
        // needs no write access.
        const int writeError = errno;
        fd = OpenLockFile(path, O_RDONLY);
        if (fd < 0) {
            lock.message_ = std::strerror(writeError);
            return lock;
        }
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved before close, which may overwrite errno.
        const int error = errno;
        ::close(fd);
        // Another open of the file holds the lock. This includes a second Acquire in the same
        // process, because flock belongs to the open file, not the process.
        if (error == EWOULDBLOCK) {
            lock.outcome_ = Outcome::Busy;
        } else {
            lock.message_ = std::strerror(error);
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.outcome_ = Outcome::Held;
    return lock;
}

// The source is left with no descriptor, so its destructor cannot drop the lock that moved here.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), outcome_(std::exchange(other.outcome_, Outcome::Unavailable)),
      message_(std::move(other.message_))
{
}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept
{
    if (this != &other) {
        // The lock held so far is dropped first; overwriting fd_ would leak its descriptor and
        // keep that folder locked.
        Release();
        fd_ = std::exchange(other.fd_, -1);
        outcome_ = std::exchange(other.outcome_, Outcome::Unavailable);
        message_ = std::move(other.message_);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() { Release(); }

// Resetting fd_ makes a second call harmless. A Busy result has no descriptor and stays Busy.
void DataFolderLock::Release() noexcept
{
    if (fd_ >= 0) {
        // Closing the only descriptor of the open file drops its lock.
        ::close(fd_);
        fd_ = -1;
        outcome_ = Outcome::Unavailable;
    }
}

}  // namespace Brimwell::Engine
