#pragma once
// An in-memory file system for the save tests that models what storage keeps across a power cut:
// file data survives only once flushed, and changes to the folder's names only once the folder is
// flushed (any prefix of the unflushed name changes may survive, as on a journaling file system).
// Every mutating call is one numbered step, so a test can stop the program before any of them.
#include "game/save/IFileSystem.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brimwell::Save::Testing {

// Thrown to stop the program mid-save. Deliberately not a std::exception, so no handler in the code
// under test can swallow it, just as no handler survives a killed process.
struct SimulatedCrash {
    std::size_t step;
};

class FakeFileSystem final : public IFileSystem {
public:
    enum class Fault {
        Crash,        // the program dies before the step runs
        PartialCrash, // a write stores half its data, then the program dies
        DiskFull,     // a write stores half its data and fails with ENOSPC
        Error,        // the step fails with EIO and does nothing
    };

    bool Exists(const std::string& path) const override;
    FileResult ReadAll(const std::string& path, std::size_t maxBytes, std::string& contents) override;
    FileResult WriteAll(const std::string& path, std::string_view contents, bool durable) override;
    FileResult Copy(const std::string& from, const std::string& to, bool durable) override;
    FileResult Link(const std::string& existing, const std::string& newPath) override;
    FileResult Rename(const std::string& from, const std::string& to) override;
    FileResult Remove(const std::string& path) override;
    FileResult CreateDirectories(const std::string& directory) override;
    FileResult SyncDirectory(const std::string& directory) override;

    // Injects `fault` at mutating step `step`, counted from 0 at the last ClearFaults().
    void FailAt(std::size_t step, Fault fault);
    // Drops every planned fault and restarts the step count.
    void ClearFaults();
    std::size_t StepsSinceClear() const { return step_ - stepBase_; }
    // The next `count` reads of `path` fail with EIO.
    void FailReads(const std::string& path, int count) { failingReads_[path] = count; }
    // The next `count` reads of any file (a copy reads its source) fail with EIO; a negative count
    // makes every read fail, as a card that has gone bad does.
    void FailAllReads(int count) { failingAllReads_ = count; }
    // Every write of `path` fails with EIO and writes nothing, until ClearFaults().
    void FailWritesTo(const std::string& path) { failingWrites_.push_back(path); }
    std::size_t ReadsAttempted() const { return readsAttempted_; }
    void SetLinkSupported(bool supported) { linkSupported_ = supported; }
    // While reads fail, Exists answers false as well: a real stat that fails (EIO, EACCES) reports
    // the file as absent, not as unreadable.
    void SetStatFailsWithReads(bool fails) { statFailsWithReads_ = fails; }

    // Storage after a power cut: unflushed data is gone and only the first `keptNameChanges` of the
    // unflushed name changes survive.
    void PowerLoss(std::size_t keptNameChanges);
    std::size_t PendingNameChanges() const { return pending_.size(); }

    // Test helpers that bypass steps and faults.
    std::optional<std::string> Contents(const std::string& path) const;
    void Put(const std::string& path, std::string contents);
    std::size_t StepsTaken() const { return step_; }
    const std::vector<std::string>& StepLog() const { return stepLog_; }

private:
    struct Inode {
        std::string data;
        std::string durable;
    };
    struct NameEdit {
        std::string name;
        std::optional<std::size_t> inode; // none removes the name
    };
    // What one call did to the names. A rename is one change of two edits: journaling file systems
    // (ext4, f2fs) commit it whole, so no power cut leaves the old name gone and the new one unchanged.
    using NameChange = std::vector<NameEdit>;
    using Names = std::map<std::string, std::size_t>;

    // Counts a step and applies a planned fault; true when the step should go on normally.
    std::optional<Fault> BeginStep(const std::string& what);
    // True when this read of `path` is one of the planned failures.
    bool ReadFails(const std::string& path);
    void SetName(const std::string& name, std::optional<std::size_t> inode, bool joinsLastChange = false);

    std::vector<Inode> inodes_;
    Names names_;
    Names durableNames_;
    std::vector<NameChange> pending_;
    std::map<std::size_t, Fault> faults_;
    std::map<std::string, int> failingReads_;
    int failingAllReads_ = 0;
    std::vector<std::string> failingWrites_;
    std::size_t readsAttempted_ = 0;
    std::size_t step_ = 0;
    std::size_t stepBase_ = 0;
    std::vector<std::string> stepLog_;
    bool linkSupported_ = true;
    bool statFailsWithReads_ = false;
};

} // namespace Brimwell::Save::Testing
