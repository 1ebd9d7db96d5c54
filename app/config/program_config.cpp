/*
 * Builds the configuration model and reloads it. LoadFunctionPackage rereads the ring choices,
 * clears both catalogues and opens the function package. It parses that package's function.json
 * and ring.json, hands the ring items to the library and reapplies the choices. ChangeLanguage
 * loads the new language table, reloads the package, renames the stored button assignments and
 * saves them. Both catalogues draw pictures from the shared cache, which these loads never clear.
 */
#include "config/program_config.h"

#include "config/system.h"

namespace px::config {
namespace {

void Report(const ProgramConfig& config, const char* message) {
  if (config.messages) config.messages(message);
}

// Reads one description member; "function load err" when it is unreadable or broken.
template <class Parse>
void LoadMember(ProgramConfig& config, const Package& package, const std::string& path, Parse parse) {
  std::optional<std::vector<uint8_t>> bytes = package.Read(path, kMaxTextMember);
  if (!bytes || !parse(std::string(bytes->begin(), bytes->end()))) Report(config, "function load err");
}

}  // namespace

// Members start in declaration order, so settings_folder and assignment_mutex are built before
// ring_settings and buttons, which take them.
ProgramConfig::ProgramConfig(ProgramFiles program_files, std::filesystem::path settings)
    : files(std::move(program_files)),
      settings_folder(std::move(settings)),
      ring_settings(settings_folder),
      assignment_mutex(CurrentSystem().CreateNamedMutex(kAssignmentMutexName)),
      languages(files),
      buttons(settings_folder, assignment_mutex.get()) {}

void LoadFunctionPackage(ProgramConfig& config) {
  config.ring_settings.Load(config.messages);
  config.catalogue.Clear();
  config.ring.Clear();
  const std::unique_ptr<Package> package = OpenPackage(config.files, "function.pkg", kFunctionResource);
  bool functions_read = false;
  bool ring_read = false;
  for (const PackageMember& member : package->Members()) {
    const std::string leaf = LeafNameLower(member.path);
    // Members are matched by lower-cased leaf name at any depth. Only the first function.json and
    // the first ring.json are parsed, so a duplicate in another folder is ignored.
    if (leaf == "function.json" && !functions_read) {
      functions_read = true;
      LoadMember(config, *package, member.path, [&](const std::string& text) {
        return ParseFunctionList(text, *package, config.pictures, config.language, config.system, &config.catalogue);
      });
    } else if (leaf == "ring.json" && !ring_read) {
      ring_read = true;
      LoadMember(config, *package, member.path, [&](const std::string& text) {
        return ParseRingList(text, *package, config.pictures, config.language, &config.catalogue, &config.ring);
      });
    }
  }
  const std::vector<PX_MENU_BUTTON_DATA> items = RingItems(config.ring);
  PX_SetMenuItems(items.data(), static_cast<int>(items.size()));
  config.ring_settings.Apply(items);
}

void ChangeLanguage(ProgramConfig& config, int language) {
  if (language == config.language.current) return;
  // previous holds the old language only while the package reloads and assignments are renamed. It
  // is reset to -1 before saving.
  config.language.previous = config.language.current;
  config.language.current = language;
  config.languages.Load(language, config.messages);
  LoadFunctionPackage(config);
  config.buttons.RenameAssignments(config.catalogue.NameTranslationMap);
  config.language.previous = -1;
  config.buttons.Save(language, config.messages);
}

}  // namespace px::config
