// Where a package comes from: a file next to the program, else the program's
// embedded resource.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "config/package.h"
#include "pxlib.h"

namespace px::config {

// Packages larger than this are not read.
constexpr uint64_t kMaxPackageBytes = 256u << 20;

struct ProgramFiles {
  std::filesystem::path program_folder;  // opened by its wide-character path
  PX_HINSTANCE module = nullptr;         // the program, whose resources carry the packages
};

// Resource numbers (type "BINARY").
constexpr unsigned kSkinResource = 130;
constexpr unsigned kModelResource = 131;
constexpr unsigned kFunctionResource = 135;
constexpr unsigned kLanguageResource = 136;

// The bytes of `file_name` in the program folder when it exists, else those of the
// resource (read through PX_MISC_LoadBinaryFromID), else nothing.
std::optional<std::string> ReadProgramData(const ProgramFiles& files, const char* file_name, unsigned resource);

// A package from the program folder or, when the file there is missing or is not a
// package (cut short, say), the resource; an empty package (every lookup fails) when
// neither is there.
std::unique_ptr<Package> OpenPackage(const ProgramFiles& files, const char* file_name, unsigned resource);

}  // namespace px::config
