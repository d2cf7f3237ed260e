#pragma once
// Keeps a second copy of the game off a data folder that one copy is already using: two copies saving
// into one folder would each write over the other's progress. The lock is advisory (flock) on a small
// file in the folder, held for as long as the object lives; the system drops it when the process ends,
// however it ends, so a crash never leaves the folder locked. The file itself stays and holds nothing.
// Main thread; the object is move-only.
#include <string>
#include <string_view>

namespace Brimwell::Engine {

class DataFolderLock {
public:
    static constexpr std::string_view FileName = "brimwell.lock";

    enum class Outcome {
        Held,         // this process holds the folder
        Busy,         // another process holds it; nothing in the folder was changed
        Unavailable,  // no lock could be taken (a read-only folder, storage without locks): see Message()
    };

    // Takes the lock on `folder`, creating the folder and the lock file when they are missing. Never
    // waits: a folder held elsewhere answers Busy at once.
    static DataFolderLock Acquire(const std::string& folder);

    DataFolderLock() = default;
    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    Outcome Result() const noexcept { return outcome_; }
    bool IsHeld() const noexcept { return outcome_ == Outcome::Held; }
    // The system's reason for Unavailable; empty otherwise.
    const std::string& Message() const noexcept { return message_; }
    // Lets go of the lock (also done by the destructor).
    void Release() noexcept;

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
    std::string message_;
};

}  // namespace Brimwell::Engine
