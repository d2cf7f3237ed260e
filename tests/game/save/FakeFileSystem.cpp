/*
 * Names map to indexes in a list of inodes, so a hard link is two names with one index and a
 * rename moves an index without touching data. Writes, links, renames, removals and folder flushes
 * pass through BeginStep, which counts, logs and may stop them before they change anything. Their
 * name changes go through SetName, which edits the live map and queues the same edit. A folder
 * flush makes the live names durable, a durable write does the same for data, and PowerLoss
 * rebuilds the live state from what was flushed.
 */
#include "FakeFileSystem.h"

#include <algorithm>

namespace Brimwell::Save::Testing {

namespace {
FileResult Io() { return FileResult::Failure(FileError::Failed, "Input/output error"); }
FileResult Missing() { return FileResult::Failure(FileError::NotFound, "No such file or directory"); }
} // namespace

// Returns nothing when the step has no fault and throws for Crash. The other faults go back to the
// caller: only the write step in WriteAll acts on the half-written ones, and elsewhere only Error
// has an effect.
std::optional<FakeFileSystem::Fault> FakeFileSystem::BeginStep(const std::string& what)
{
    const std::size_t index = step_ - stepBase_;
    // Counted and logged before the fault is looked up, so a step that crashes or fails still
    // takes its number.
    ++step_;
    stepLog_.push_back(what);
    const auto it = faults_.find(index);
    if (it == faults_.end()) {
        return std::nullopt;
    }
    if (it->second == Fault::Crash) {
        throw SimulatedCrash{index};
    }
    return it->second;
}

void FakeFileSystem::FailAt(std::size_t step, Fault fault) { faults_[step] = fault; }

void FakeFileSystem::ClearFaults()
{
    faults_.clear();
    failingReads_.clear();
    failingAllReads_ = 0;
    failingWrites_.clear();
    // Moves the base up instead of resetting step_, so StepsTaken and the step log keep running
    // over the whole life of the object. Link support and the stat setting also stay as they were.
    stepBase_ = step_;
}

void FakeFileSystem::SetName(const std::string& name, std::optional<std::size_t> inode, bool joinsLastChange)
{
    if (inode) {
        names_[name] = *inode;
    } else {
        names_.erase(name);
    }
    // A rename passes true for its second edit, so removing the old name and setting the new one
    // form one change that PowerLoss keeps or drops whole.
    if (!joinsLastChange || pending_.empty()) {
        pending_.emplace_back();
    }
    pending_.back().push_back(NameEdit{name, inode});
}

bool FakeFileSystem::Exists(const std::string& path) const
{
    if (statFailsWithReads_) {
        // Looks at the planned failures without using one up; only ReadFails counts them down.
        const auto it = failingReads_.find(path);
        if (failingAllReads_ != 0 || (it != failingReads_.end() && it->second > 0)) {
            return false;
        }
    }
    return names_.contains(path);
}

bool FakeFileSystem::ReadFails(const std::string& path)
{
    ++readsAttempted_;
    // Failures planned for all reads come before those of a single path. A positive count runs
    // down to 0, while a negative one is never changed and so lasts until ClearFaults.
    if (failingAllReads_ != 0) {
        if (failingAllReads_ > 0) {
            --failingAllReads_;
        }
        return true;
    }
    if (auto it = failingReads_.find(path); it != failingReads_.end() && it->second > 0) {
        --it->second;
        return true;
    }
    return false;
}

FileResult FakeFileSystem::ReadAll(const std::string& path, std::size_t maxBytes, std::string& contents)
{
    if (ReadFails(path)) {
        return Io();
    }
    const auto it = names_.find(path);
    if (it == names_.end()) {
        return Missing();
    }
    const std::string& data = inodes_[it->second].data;
    if (data.size() > maxBytes) {
        return FileResult::Failure(FileError::TooLarge, "File too large");
    }
    contents = data;
    return FileResult::Success();
}

FileResult FakeFileSystem::WriteAll(const std::string& path, std::string_view contents, bool durable)
{
    // The step is taken before the failing paths are checked, so a write refused by FailWritesTo
    // also counts as one.
    const auto fault = BeginStep("write " + path);
    if (fault == Fault::Error ||
        std::find(failingWrites_.begin(), failingWrites_.end(), path) != failingWrites_.end()) {
        return Io();
    }
    auto it = names_.find(path);
    std::size_t inode;
    if (it == names_.end()) {
        inodes_.push_back(Inode{});
        inode = inodes_.size() - 1;
        // The name is queued before any data is stored. A power cut that keeps the name but comes
        // before the flush therefore leaves an empty file.
        SetName(path, inode);
    } else {
        // An existing file is rewritten in place, so another name linked to the same inode sees
        // the new data too.
        inode = it->second;
    }
    if (fault == Fault::PartialCrash || fault == Fault::DiskFull) {
        inodes_[inode].data.assign(contents.substr(0, contents.size() / 2));
        if (fault == Fault::PartialCrash) {
            // step_ has already moved past this write, so one is taken off to report the index
            // under which the fault was planned.
            throw SimulatedCrash{step_ - stepBase_ - 1};
        }
        return FileResult::Failure(FileError::Failed, "No space left on device");
    }
    inodes_[inode].data.assign(contents);
    if (durable) {
        // A flush that fails leaves the new data readable but not durable, so a later power cut
        // brings back the data flushed before.
        if (BeginStep("fsync " + path) == Fault::Error) {
            return Io();
        }
        inodes_[inode].durable = inodes_[inode].data;
    }
    return FileResult::Success();
}

FileResult FakeFileSystem::Copy(const std::string& from, const std::string& to, bool durable)
{
    // Looked up before ReadFails, so a missing source neither counts as a read nor uses up a
    // planned failure.
    const auto it = names_.find(from);
    if (it == names_.end()) {
        return Missing();
    }
    if (ReadFails(from)) {
        return Io();
    }
    // Copied out because WriteAll may add an inode, and growing the list would leave a reference
    // into it dangling.
    const std::string data = inodes_[it->second].data;
    return WriteAll(to, data, durable);
}

FileResult FakeFileSystem::Link(const std::string& existing, const std::string& newPath)
{
    if (BeginStep("link " + existing + " " + newPath) == Fault::Error) {
        return Io();
    }
    if (!linkSupported_) {
        return FileResult::Failure(FileError::NotSupported, "Operation not permitted");
    }
    const auto it = names_.find(existing);
    if (it == names_.end()) {
        return Missing();
    }
    // A link does not replace an existing name, unlike Rename, so the caller has to remove the old
    // one first.
    if (names_.contains(newPath)) {
        return FileResult::Failure(FileError::Failed, "File exists");
    }
    SetName(newPath, it->second);
    return FileResult::Success();
}

FileResult FakeFileSystem::Rename(const std::string& from, const std::string& to)
{
    if (BeginStep("rename " + from + " " + to) == Fault::Error) {
        return Io();
    }
    const auto it = names_.find(from);
    if (it == names_.end()) {
        return Missing();
    }
    // Read before the old name is erased, which invalidates the iterator.
    const std::size_t inode = it->second;
    SetName(from, std::nullopt);
    SetName(to, inode, true);
    return FileResult::Success();
}

FileResult FakeFileSystem::Remove(const std::string& path)
{
    if (BeginStep("remove " + path) == Fault::Error) {
        return Io();
    }
    if (!names_.contains(path)) {
        return Missing();
    }
    SetName(path, std::nullopt);
    return FileResult::Success();
}

FileResult FakeFileSystem::CreateDirectories(const std::string&) { return FileResult::Success(); }

FileResult FakeFileSystem::SyncDirectory(const std::string& directory)
{
    if (BeginStep("fsync folder " + directory) == Fault::Error) {
        return Io();
    }
    // Makes the names of the whole file system durable, whatever folder is given.
    durableNames_ = names_;
    pending_.clear();
    return FileResult::Success();
}

void FakeFileSystem::PowerLoss(std::size_t keptNameChanges)
{
    // Starts from the flushed names and replays the oldest changes in order. With three changes
    // pending, 2 keeps the first two, and a number above 3 keeps them all.
    Names survived = durableNames_;
    for (std::size_t i = 0; i < keptNameChanges && i < pending_.size(); ++i) {
        for (const NameEdit& edit : pending_[i]) {
            if (edit.inode) {
                survived[edit.name] = *edit.inode;
            } else {
                survived.erase(edit.name);
            }
        }
    }
    names_ = survived;
    durableNames_ = survived;
    pending_.clear();
    for (auto& inode : inodes_) {
        inode.data = inode.durable;
    }
}

std::optional<std::string> FakeFileSystem::Contents(const std::string& path) const
{
    const auto it = names_.find(path);
    if (it == names_.end()) {
        return std::nullopt;
    }
    return inodes_[it->second].data;
}

void FakeFileSystem::Put(const std::string& path, std::string contents)
{
    // A new inode with equal live and durable data, set in both name maps, so the file survives
    // PowerLoss(0). Names linked to the old inode keep the old data.
    inodes_.push_back(Inode{contents, contents});
    names_[path] = inodes_.size() - 1;
    durableNames_[path] = inodes_.size() - 1;
}

} // namespace Brimwell::Save::Testing
