#include "config/package_source.h"

#include "config/files.h"
#include "config/package_password.h"

namespace px::config {

std::optional<std::string> ReadProgramData(const ProgramFiles& files, const char* file_name, unsigned resource) {
  const std::filesystem::path path = files.program_folder / file_name;
  std::error_code error;
  if (!files.program_folder.empty() && std::filesystem::is_regular_file(path, error)) {
    return ReadWholeFile(path, kMaxPackageBytes);
  }
  uint8_t* copy = nullptr;
  const int size = PX_MISC_LoadBinaryFromID(resource, &copy, files.module);
  if (size <= 0 || copy == nullptr) return std::nullopt;
  std::string bytes(reinterpret_cast<const char*>(copy), static_cast<size_t>(size));
  delete[] copy;
  return bytes;
}

std::unique_ptr<Package> OpenPackage(const ProgramFiles& files, const char* file_name, unsigned resource) {
  std::optional<std::string> bytes = ReadProgramData(files, file_name, resource);
  std::vector<uint8_t> content;
  if (bytes) content.assign(bytes->begin(), bytes->end());
  return std::make_unique<Package>(std::move(content), PackagePassword());
}

}  // namespace px::config
