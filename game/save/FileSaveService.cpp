#include "game/save/FileSaveService.h"

#include "core/Errors.h"
#include "core/Text.h"
#include "game/save/Crc32.h"

#include <stdexcept>
#include <vector>

namespace Brimwell::Save {

namespace {

class FileStepError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void Check(const FileResult& result)
{
    if (!result.Ok()) {
        throw FileStepError(result.message);
    }
}

std::string FileName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Folder(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return std::string();
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::vector<std::string_view> SplitAtSpaces(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(' ', start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

} // namespace

FileSaveService::FileSaveService(std::string path, std::shared_ptr<const IPlayerDataSerializer> serializer,
                                 std::shared_ptr<IFileSystem> fileSystem)
    : path_(std::move(path)), serializer_(std::move(serializer)), files_(std::move(fileSystem))
{
    if (path_.empty()) {
        throw ArgumentError("A save path is required.", "path");
    }
    if (!serializer_) {
        throw ArgumentNullError("serializer");
    }
    if (!files_) {
        throw ArgumentNullError("fileSystem");
    }
}

void FileSaveService::Write(const std::string& message) const
{
    if (Log) {
        Log(message);
    }
}

std::string FileSaveService::Frame(std::string_view payload)
{
    std::string text;
    text.reserve(payload.size() + 17);
    text.append(Header);
    text.push_back(' ');
    text.append(Crc32::ToHex(Crc32::Compute(payload)));
    text.push_back('\n');
    text.append(payload);
    return text;
}

FileSaveService::ReadResult FileSaveService::TryRead(const std::string& file)
{
    ReadResult result;
    std::string text;
    FileResult read = files_->ReadAll(file, MaxFileBytes, text);
    if (read.error == FileError::Failed) {
        // A passing error (a busy card, a full descriptor table) often clears at once.
        text.clear();
        read = files_->ReadAll(file, MaxFileBytes, text);
    }
    if (read.error == FileError::NotFound) {
        result.outcome = ReadOutcome::Missing;
        return result;
    }
    if (read.error == FileError::TooLarge) {
        Write("Could not read " + FileName(file) + ": " + read.message);
        result.outcome = ReadOutcome::Damaged;
        return result;
    }
    if (!read.Ok()) {
        result.outcome = ReadOutcome::Unreadable;
        result.error = read.message;
        return result;
    }
    result.outcome = ReadOutcome::Damaged;
    std::string_view content(text);
    if (content.starts_with(ByteOrderMark)) {
        content.remove_prefix(ByteOrderMark.size());
    }
    const auto lineFeed = content.find('\n');
    if (lineFeed == std::string_view::npos) {
        return result;
    }
    const std::string_view payload = content.substr(lineFeed + 1);
    const auto parts = SplitAtSpaces(content.substr(0, lineFeed));
    if (parts.size() != 2 || parts[0] != Header || parts[1] != Crc32::ToHex(Crc32::Compute(payload))) {
        return result;
    }
    try {
        result.record = serializer_->Deserialize(payload);
    } catch (const std::exception& e) {
        Write("Could not read " + FileName(file) + ": " + Text::EscapeControls(e.what()));
        return result;
    }
    if (result.record) {
        result.outcome = ReadOutcome::Good;
    }
    return result;
}

std::optional<PlayerData> FileSaveService::ReadFailure(SaveLoadStatus& status, const std::string& file,
                                                       const std::string& error)
{
    // A later file that reads is the last game the player saved: it is played on in memory, and
    // nothing on storage is changed because of it.
    std::optional<PlayerData> fallback;
    std::string fallbackFile;
    bool later = false;
    for (const std::string& candidate : {path_, TempPath(), BackupPath()}) {
        if (candidate == file) {
            later = true;
            continue;
        }
        if (!later) {
            continue;
        }
        ReadResult side = TryRead(candidate);
        if (side.outcome == ReadOutcome::Good) {
            fallback = std::move(side.record);
            fallbackFile = candidate;
            break;
        }
    }
    if (!readFailureLogged_) {
        Write("Could not read " + FileName(file) + ": " + Text::EscapeControls(error));
        Write("The save files are left as they are until they can be read.");
        if (fallback) {
            Write("Playing on the record of " + FileName(fallbackFile) + " until then.");
        }
        readFailureLogged_ = true;
    }
    readFailed_ = true;
    status = SaveLoadStatus::ReadFailed;
    return fallback;
}

bool FileSaveService::KeepAside(const std::string& file)
{
    const std::string copy = file + ".corrupt";
    const std::string folder = Folder(path_);
    FileResult kept = files_->Copy(file, copy, true);
    if (kept.Ok()) {
        // The copy's name must reach storage too, or a power cut could leave a flushed file unnamed.
        kept = files_->SyncDirectory(folder.empty() ? std::string(".") : folder);
    }
    const bool main = file == path_;
    if (!kept.Ok()) {
        Write((main ? std::string("Could not keep damaged save: ") : "Could not keep damaged " + FileName(file) + ": ") +
              Text::EscapeControls(kept.message));
        return false;
    }
    Write((main ? std::string("Save file") : "Save file " + FileName(file)) + " was damaged; kept a copy at " +
          FileName(copy) + ".");
    return true;
}

bool FileSaveService::QuarantineMain()
{
    if (quarantinePending_) {
        quarantinePending_ = !KeepAside(path_);
    }
    return !quarantinePending_;
}

void FileSaveService::PromoteTemp()
{
    if (!QuarantineMain()) {
        promotePending_ = true;
        return;
    }
    if (!files_->Exists(TempPath())) {
        // Gone since the load (removed by hand): there is nothing left to keep, and the save that
        // follows replaces the damaged main file as usual.
        promotePending_ = false;
        return;
    }
    const std::string folder = Folder(path_);
    Check(files_->Rename(TempPath(), path_));
    // The main file is good again from here on; a power cut before the folder is flushed only brings
    // back the damaged file beside the same ".tmp".
    mainDamaged_ = false;
    promotePending_ = false;
    Check(files_->SyncDirectory(folder.empty() ? std::string(".") : folder));
}

std::optional<PlayerData> FileSaveService::Load(SaveLoadStatus& status)
{
    mainDamaged_ = false;
    quarantinePending_ = false;
    promotePending_ = false;
    bool anyFileFound = false;
    // Each file is read rather than looked up first: a lookup that fails (an I/O error, a folder
    // that lost its owner) answers "absent", and a player taken for new would be saved over the
    // real record. Only the read tells a missing file from an unreadable one.
    {
        ReadResult main = TryRead(path_);
        if (main.outcome == ReadOutcome::Unreadable) {
            return ReadFailure(status, path_, main.error);
        }
        if (main.outcome == ReadOutcome::Good) {
            readFailed_ = false;
            readFailureLogged_ = false;
            saveRefusalLogged_ = false;
            status = SaveLoadStatus::Loaded;
            return std::move(main.record);
        }
        if (main.outcome == ReadOutcome::Damaged) {
            anyFileFound = true;
            mainDamaged_ = true;
            quarantinePending_ = true;
            QuarantineMain();
        }
    }
    for (const std::string& file : {TempPath(), BackupPath()}) {
        ReadResult side = TryRead(file);
        if (side.outcome == ReadOutcome::Unreadable) {
            // It may hold the newest record: recovering from an older file now would write over it.
            return ReadFailure(status, file, side.error);
        }
        if (side.outcome == ReadOutcome::Missing) {
            continue;
        }
        anyFileFound = true;
        if (side.outcome == ReadOutcome::Damaged) {
            KeepAside(file);
            continue;
        }
        readFailed_ = false;
        readFailureLogged_ = false;
        saveRefusalLogged_ = false;
        status = SaveLoadStatus::RecoveredFromBackup;
        Write("Save recovered from " + FileName(file) + ".");
        if (file == TempPath()) {
            try {
                PromoteTemp();
            } catch (const std::exception& e) {
                promotePending_ = true;
                Write(std::string("Could not restore the main file: ") + e.what());
            }
        } else {
            Save(*side.record);
        }
        return std::move(side.record);
    }
    readFailed_ = false;
    readFailureLogged_ = false;
    saveRefusalLogged_ = false;
    // Damaged side files next to a missing main file are a loss the host should hear about too.
    status = anyFileFound ? SaveLoadStatus::ResetAfterCorruption : SaveLoadStatus::NewPlayer;
    return std::nullopt;
}

void FileSaveService::ReplaceKeepingBackup()
{
    const std::string backup = BackupPath();
    if (files_->Exists(backup)) {
        Check(files_->Remove(backup));
    }
    // A second name rather than a rename, so the main file never goes missing, even for an instant.
    const FileResult linked = files_->Link(path_, backup);
    if (linked.error == FileError::NotSupported) {
        Check(files_->Copy(path_, backup, true));
    } else {
        Check(linked);
    }
    Check(files_->Rename(TempPath(), path_));
}

bool FileSaveService::Save(const PlayerData& data)
{
    if (readFailed_) {
        if (!saveRefusalLogged_) {
            Write("Save skipped: the save files could not be read, so they are kept as they are.");
            saveRefusalLogged_ = true;
        }
        return false;
    }
    try {
        const std::string folder = Folder(path_);
        if (!folder.empty()) {
            Check(files_->CreateDirectories(folder));
        }
        if (mainDamaged_ && !QuarantineMain()) {
            throw FileStepError("the damaged save file could not be kept aside");
        }
        if (promotePending_) {
            PromoteTemp();
        }
        const std::string text = Frame(serializer_->Serialize(data));
        // Flushed before it takes the main file's name: a rename can reach storage before the data
        // it names, and a power cut would then leave an empty main file.
        Check(files_->WriteAll(TempPath(), text, true));
        if (files_->Exists(path_) && !mainDamaged_) {
            ReplaceKeepingBackup();
        } else {
            // No main file, or a damaged one that is already kept as ".corrupt": ".bak" may be the
            // last good copy and stays as it is.
            Check(files_->Rename(TempPath(), path_));
        }
        Check(files_->SyncDirectory(folder.empty() ? std::string(".") : folder));
        mainDamaged_ = false;
        lastSaveFailure_.clear();
        return true;
    } catch (const std::exception& e) {
        // Storage that is full or read-only fails the same way at every attempt: one line says so.
        const std::string message = std::string("Save failed: ") + e.what();
        if (message != lastSaveFailure_) {
            Write(message);
            lastSaveFailure_ = message;
        }
        return false;
    }
}

void FileSaveService::Delete()
{
    for (const std::string& file : {path_, BackupPath(), TempPath()}) {
        if (!files_->Exists(file)) {
            continue;
        }
        const FileResult removed = files_->Remove(file);
        if (!removed.Ok()) {
            Write("Could not delete " + file + ": " + removed.message);
        }
    }
}

} // namespace Brimwell::Save
