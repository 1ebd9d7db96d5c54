// Reading the program's files and replacing them safely.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace px::config {

// The whole file, or nothing when it is missing, unreadable or larger than `limit`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, uint64_t limit);

// A file that exists but cannot be read (locked by another program, no permission, a
// read error, larger than the limit, not a file) is not a missing file: its owner
// keeps what it has instead of starting from nothing, and never writes over it.
enum class FileState { kRead, kMissing, kUnreadable };
struct FileContent {
  FileState state = FileState::kMissing;
  std::string bytes;  // kRead only
};
FileContent ReadFileContent(const std::filesystem::path& path, uint64_t limit);
// What the user is told, once, when a settings file exists but cannot be read.
constexpr char kSettingsUnreadableMessage[] = "settings unreadable";

// The points a save passes; a test stops the writer at each to show what survives.
enum class SaveStep { kStart, kTemporaryWritten, kBackupKept, kReplaced };
using SaveObserver = std::function<void(SaveStep)>;

// Writes `bytes` to `path` + ".tmp" in the same folder, forces it to the disk and puts
// it in the place of `path` in one step, so that `path` holds the old text or the new
// one, whole, whenever the writer stops. With `keep_backup`, the old file is first
// copied to `path` + ".bak" (a file that did not load, kept before it is replaced).
bool SaveFileAtomically(const std::filesystem::path& path, const std::string& bytes, bool keep_backup,
                        const SaveObserver& observer = {});

}  // namespace px::config
