/*
 * Reads files into memory under a size cap, telling a missing file apart from one that exists but
 * cannot be read. Replaces a file by writing a temporary beside it and swapping it in.
 * ReadWholeFile only filters ReadFileContent's result. SaveFileAtomically leaves the durable write
 * and the replace to the System object and reports each step it passes to an optional observer.
 */
#include "config/files.h"

#include <fstream>
#include <iterator>

#include "config/system.h"

namespace px::config {
namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

void Notify(const SaveObserver& observer, SaveStep step) {
  if (observer) observer(step);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, uint64_t limit) {
  FileContent content = ReadFileContent(path, limit);
  if (content.state != FileState::kRead) return std::nullopt;
  return std::move(content.bytes);
}

FileContent ReadFileContent(const std::filesystem::path& path, uint64_t limit) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // Checked before `error`: for a missing path status() also sets the error code, and that case
  // must read as missing, not unreadable.
  if (status.type() == std::filesystem::file_type::not_found) return {FileState::kMissing, {}};
  const FileContent unreadable{FileState::kUnreadable, {}};
  if (error || !std::filesystem::is_regular_file(status)) return unreadable;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > limit) return unreadable;
  std::ifstream in(path, std::ios::binary);
  if (!in) return unreadable;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size is checked again after reading, because the file may have grown since file_size.
  if (in.bad() || bytes.size() > limit) return unreadable;
  return {FileState::kRead, std::move(bytes)};
}

bool SaveFileAtomically(const std::filesystem::path& path, const std::string& bytes, bool keep_backup,
                        const SaveObserver& observer) {
  System& system = CurrentSystem();
  const std::filesystem::path temporary = WithSuffix(path, ".tmp");
  Notify(observer, SaveStep::kStart);
  std::error_code error;
  if (!system.WriteDurably(temporary, bytes)) {
    // Every failure path removes the temporary; `path` itself is changed only by Replace.
    std::filesystem::remove(temporary, error);
    return false;
  }
  Notify(observer, SaveStep::kTemporaryWritten);
  // When exists() fails, the error counts as "no file", and no backup is made.
  if (keep_backup && std::filesystem::exists(path, error)) {
    const std::filesystem::path backup = WithSuffix(path, ".bak");
    std::filesystem::copy_file(path, backup, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
      std::filesystem::remove(temporary, error);
      return false;
    }
    Notify(observer, SaveStep::kBackupKept);
  }
  if (!system.Replace(temporary, path)) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  Notify(observer, SaveStep::kReplaced);
  return true;
}

}  // namespace px::config
