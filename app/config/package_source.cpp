/*
 * Finds package bytes: a file of that name in the program folder comes before the program's
 * embedded resource. OpenPackage reads whichever source is present. If a folder file does not open
 * as a package, it tries once more with the resource alone. PackageOf always returns a Package
 * object, with empty content when no bytes were found.
 */
#include "config/package_source.h"

#include "config/files.h"
#include "config/package_password.h"

namespace px::config {

namespace {

std::optional<std::string> ReadResource(const ProgramFiles& files, unsigned resource) {
  uint8_t* copy = nullptr;
  // The loader's copy is freed here with delete[] once its bytes are in the string; a size of zero
  // or less counts as no resource.
  const int size = PX_MISC_LoadBinaryFromID(resource, &copy, files.module);
  if (size <= 0 || copy == nullptr) return std::nullopt;
  std::string bytes(reinterpret_cast<const char*>(copy), static_cast<size_t>(size));
  delete[] copy;
  return bytes;
}

bool InProgramFolder(const ProgramFiles& files, const char* file_name) {
  std::error_code error;
  // An empty folder path never counts as a hit. The error_code overload turns a failed check into
  // false instead of an exception.
  return !files.program_folder.empty() && std::filesystem::is_regular_file(files.program_folder / file_name, error);
}

std::unique_ptr<Package> PackageOf(const std::optional<std::string>& bytes) {
  std::vector<uint8_t> content;
  if (bytes) content.assign(bytes->begin(), bytes->end());
  return std::make_unique<Package>(std::move(content), PackagePassword());
}

}  // namespace

std::optional<std::string> ReadProgramData(const ProgramFiles& files, const char* file_name, unsigned resource) {
  if (InProgramFolder(files, file_name)) return ReadWholeFile(files.program_folder / file_name, kMaxPackageBytes);
  return ReadResource(files, resource);
}

std::unique_ptr<Package> OpenPackage(const ProgramFiles& files, const char* file_name, unsigned resource) {
  std::unique_ptr<Package> package = PackageOf(ReadProgramData(files, file_name, resource));
  // A file that is no package (cut short by an interrupted copy, say) leaves the
  // program's own.
  if (package->IsOpen() || !InProgramFolder(files, file_name)) return package;
  return PackageOf(ReadResource(files, resource));
}

}  // namespace px::config
