#pragma once
// Keeps the player record in one text file, crash-safely. The file is a header line "BWSAVE1 <crc>\n"
// (the CRC-32 of the payload in eight lower-case hex digits) followed by the serializer's text. Beside
// it: ".tmp" (the newest text, written before it replaces the main file), ".bak" (the main file as it
// was before the last save) and ".corrupt" (a copy of the last main file found damaged).
//
// A save writes and flushes ".tmp", keeps the current main file as ".bak" under a second name, renames
// ".tmp" over the main file and flushes the folder, so a main file exists at every instant and a power
// cut leaves either the old or the new record. A load that finds the main file damaged keeps a copy,
// falls back to ".tmp" then ".bak", and never lets the damaged file replace the good ".bak".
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

    std::optional<PlayerData> Load(SaveLoadStatus& status) override;
    bool Save(const PlayerData& data) override;
    // Removes the main file, ".bak" and ".tmp"; ".corrupt" stays.
    void Delete() override;

    // The header line and payload as they are written for `payload`.
    static std::string Frame(std::string_view payload);

    // Receives each message for the log (the host adds "[Save] "); nothing is logged while unset.
    std::function<void(const std::string&)> Log;

private:
    std::optional<PlayerData> TryRead(const std::string& file);
    void Quarantine();
    void ReplaceKeepingBackup();
    void Write(const std::string& message) const;

    std::string path_;
    std::shared_ptr<const IPlayerDataSerializer> serializer_;
    std::shared_ptr<IFileSystem> files_;
    // Set when the main file was found damaged: the next save replaces it without making it ".bak".
    bool mainDamaged_ = false;
};

} // namespace Brimwell::Save
