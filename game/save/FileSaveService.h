#pragma once
// Keeps the player record in one text file, crash-safely. The file is a header line "BWSAVE1 <crc>\n"
// (the CRC-32 of the payload in eight lower-case hex digits) followed by the serializer's text. Beside
// it: ".tmp" (the newest text, written before it replaces the main file), ".bak" (the main file as it
// was before the last save) and "<file>.corrupt" (a flushed copy of the last main, ".tmp" or ".bak"
// file found damaged).
//
// A save writes and flushes ".tmp", keeps the current main file as ".bak" under a second name, renames
// ".tmp" over the main file and flushes the folder, so a main file exists at every instant and a power
// cut leaves either the old or the new record. A load that finds the main file damaged keeps a copy,
// falls back to ".tmp" then ".bak", and never lets the damaged file replace the good ".bak". A good
// ".tmp" is given the main file's name rather than written again, since it may be the only copy of
// the newest record; while the damaged main file has no copy yet, it is not replaced at all.
//
// A file that cannot be read (an I/O error, as opposed to content that does not parse or check) is
// not damage: the load answers ReadFailed and changes nothing, and Save refuses until a later Load
// succeeds, so a passing storage fault never costs the player the main file or the last good backup.
// When a file after the unreadable one (".tmp", then ".bak") reads, that load hands its record back
// with the ReadFailed status, for the player to play on in memory.
#include "game/save/IFileSystem.h"
#include "game/save/IPlayerDataSerializer.h"
#include "game/save/ISaveService.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace Brimwell::Save {

class FileSaveService final : public ISaveService {
public:
    static constexpr const char* Header = "BWSAVE1";
    // Real saves stay far below this; anything longer is treated as damaged rather than read.
    static constexpr std::size_t MaxFileBytes = 16u * 1024u * 1024u;

    // Throws ArgumentError("A save path is required.", "path") for an empty path and
    // ArgumentNullError("serializer") / ("fileSystem") for a missing one.
    FileSaveService(std::string path, std::shared_ptr<const IPlayerDataSerializer> serializer,
                    std::shared_ptr<IFileSystem> fileSystem);

    const std::string& FilePath() const { return path_; }
    std::string BackupPath() const { return path_ + ".bak"; }
    std::string TempPath() const { return path_ + ".tmp"; }
    std::string CorruptPath() const { return path_ + ".corrupt"; }

    // With ReadFailed, the record is the one of a side file that read after the unreadable file, or none.
    std::optional<PlayerData> Load(SaveLoadStatus& status) override;
    // False without touching any file while the last Load answered ReadFailed.
    bool Save(const PlayerData& data) override;
    // Removes the main file, ".bak" and ".tmp"; ".corrupt" stays.
    void Delete() override;

    // The header line and payload as they are written for `payload`.
    static std::string Frame(std::string_view payload);

    // Receives each message for the log (the host adds "[Save] "); nothing is logged while unset.
    std::function<void(const std::string&)> Log;

private:
    enum class ReadOutcome { Good, Missing, Damaged, Unreadable };
    struct ReadResult {
        ReadOutcome outcome = ReadOutcome::Missing;
        std::optional<PlayerData> record;
        std::string error; // the file system's message for Unreadable
    };

    ReadResult TryRead(const std::string& file);
    std::optional<PlayerData> ReadFailure(SaveLoadStatus& status, const std::string& file, const std::string& error);
    // Copies the damaged `file` to "<file>.corrupt" and flushes it; false when the copy failed.
    bool KeepAside(const std::string& file);
    // Keeps the damaged main file aside if that has not been done yet; false when it could not be.
    bool QuarantineMain();
    // Gives a good ".tmp" found by a load the main file's name.
    void PromoteTemp();
    void ReplaceKeepingBackup();
    void Write(const std::string& message) const;

    std::string path_;
    std::shared_ptr<const IPlayerDataSerializer> serializer_;
    std::shared_ptr<IFileSystem> files_;
    // Set when the main file was found damaged: the next save replaces it without making it ".bak".
    bool mainDamaged_ = false;
    // The damaged main file still has no ".corrupt" copy: nothing may replace it until it has one.
    bool quarantinePending_ = false;
    // A load recovered the record of ".tmp" but could not yet rename it over the main file; a save
    // does that first, so it never truncates the only copy of that record.
    bool promotePending_ = false;
    // The last load answered ReadFailed: saves are refused until a load succeeds.
    bool readFailed_ = false;
    // The read failure was logged; a failing retry stays quiet.
    bool readFailureLogged_ = false;
    bool saveRefusalLogged_ = false;
    // The last "Save failed" line logged since the last successful save; an equal one is not repeated.
    std::string lastSaveFailure_;
};

} // namespace Brimwell::Save
