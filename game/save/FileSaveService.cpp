#include "game/save/FileSaveService.h"

#include "core/Errors.h"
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

std::optional<PlayerData> FileSaveService::TryRead(const std::string& file)
{
    std::string text;
    FileResult read = files_->ReadAll(file, MaxFileBytes, text);
    if (read.error == FileError::Failed) {
        // A passing error (a busy card, a full descriptor table) must not make a good file "damaged":
        // that would start a recovery that replaces it with older data.
        text.clear();
        read = files_->ReadAll(file, MaxFileBytes, text);
    }
    if (!read.Ok()) {
        Write("Could not read " + FileName(file) + ": " + read.message);
        return std::nullopt;
    }
    std::string_view content(text);
    if (content.starts_with(ByteOrderMark)) {
        content.remove_prefix(ByteOrderMark.size());
    }
    const auto lineFeed = content.find('\n');
    if (lineFeed == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view payload = content.substr(lineFeed + 1);
    const auto parts = SplitAtSpaces(content.substr(0, lineFeed));
    if (parts.size() != 2 || parts[0] != Header || parts[1] != Crc32::ToHex(Crc32::Compute(payload))) {
        return std::nullopt;
    }
    try {
        return serializer_->Deserialize(payload);
    } catch (const std::exception& e) {
        Write("Could not read " + FileName(file) + ": " + e.what());
        return std::nullopt;
    }
}

void FileSaveService::Quarantine()
{
    const FileResult copied = files_->Copy(path_, CorruptPath(), false);
    if (copied.Ok()) {
        Write("Save file was damaged; kept a copy at " + FileName(CorruptPath()) + ".");
    } else {
        Write("Could not keep damaged save: " + copied.message);
    }
}

std::optional<PlayerData> FileSaveService::Load(SaveLoadStatus& status)
{
    bool anyFileFound = false;
    if (files_->Exists(path_)) {
        anyFileFound = true;
        if (auto record = TryRead(path_)) {
            mainDamaged_ = false;
            status = SaveLoadStatus::Loaded;
            return record;
        }
        Quarantine();
        mainDamaged_ = true;
    }
    for (const std::string& file : {TempPath(), BackupPath()}) {
        if (!files_->Exists(file)) {
            continue;
        }
        anyFileFound = true;
        if (auto record = TryRead(file)) {
            status = SaveLoadStatus::RecoveredFromBackup;
            Write("Save recovered from " + FileName(file) + ".");
            Save(*record);
            return record;
        }
    }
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
    try {
        const std::string folder = Folder(path_);
        if (!folder.empty()) {
            Check(files_->CreateDirectories(folder));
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
        return true;
    } catch (const std::exception& e) {
        Write(std::string("Save failed: ") + e.what());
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
