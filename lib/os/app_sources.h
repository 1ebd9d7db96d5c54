// The system's records of installed programs, as the ring's application catalogue reads
// them: the Start-menu folders and their shortcuts, the registered application paths in
// the registry, the system's application folder, version resources and program icons.
// Every call may fail; a failure contributes nothing. Called off the input path (the
// ring's thread, or the host's thread inside PX_SetMenuItems); calls may block on disk.
#pragma once

#include <cstdint>
#include <vector>

#include "os/platform.h"
#include "pxlib.h"

namespace px::os {

struct FolderEntry {
  Text name;
  bool folder = false;
  // A junction, symbolic link or other reparse point: walks do not follow it.
  bool link = false;
};

enum class RegistryRoot : uint8_t { kMachine, kUser };

// Registry value types as the system numbers them.
constexpr uint32_t kRegistryText = 1;            // REG_SZ
constexpr uint32_t kRegistryExpandableText = 2;  // REG_EXPAND_SZ

struct RegistryValue {
  uint32_t type = 0;
  std::vector<uint8_t> bytes;  // as stored: text need not end in a zero
};

struct AppFolderItem {
  Text display_name;
  Text parsing_name;
};

class AppSourcePort {
 public:
  virtual ~AppSourcePort() = default;
  // The all-users and the user's Start-menu programs folders; empty when unknown.
  virtual Text CommonProgramsFolder() = 0;
  virtual Text UserProgramsFolder() = 0;
  // The entries of `folder` (without "." and ".."); false when it cannot be read.
  virtual bool ListFolder(const Text& folder, std::vector<FolderEntry>* entries) = 0;
  // The target path of a shortcut file (at most 260 characters); false when it cannot
  // be resolved or its target is longer.
  virtual bool ResolveShortcut(const Text& shortcut, Text* target) = 0;
  virtual bool FileExists(const Text& path) = 0;
  virtual Text ExpandEnvironment(const Text& text) = 0;
  // The names of the subkeys of `key` under `root`; empty when the key cannot be opened.
  virtual std::vector<Text> SubkeyNames(RegistryRoot root, const Text& key) = 0;
  // The default value of `key`, at most `max_bytes` bytes; false when it is missing or
  // longer.
  virtual bool ReadDefaultValue(RegistryRoot root, const Text& key, uint32_t max_bytes, RegistryValue* value) = 0;
  // The bytes of one value of the file's version resource (a path such as
  // "\\VarFileInfo\\Translation"); false when the file or the value has none.
  virtual bool ReadVersionValue(const Text& path, const Text& sub_block, std::vector<uint8_t>* bytes) = 0;
  // The items of the system's application folder.
  virtual std::vector<AppFolderItem> AppsFolderItems() = 0;
  // The program's icon as a picture with alpha (a file path or an application-folder
  // address); null when none is found. The picture is the port's, kept for the run.
  virtual PX_PICTURE* ProgramIcon(const Text& path) = 0;
  // The system's small generic application icon; null when none.
  virtual PX_PICTURE* GenericProgramIcon() = 0;
  // The system's small open-folder icon; null when none.
  virtual PX_PICTURE* OpenFolderIcon() = 0;
};

// The port of the platform the library runs on.
AppSourcePort& AppSources();

}  // namespace px::os
