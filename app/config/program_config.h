// The settings program's model of its files: where they are, the function and ring
// catalogues, the ring choices, and the loads that tie them to the library.
#pragma once

#include <filesystem>
#include <memory>

#include "config/button_settings.h"
#include "config/function_catalogue.h"
#include "config/language.h"
#include "config/package_source.h"
#include "config/ring_catalogue.h"
#include "config/ring_settings.h"

namespace px::config {

constexpr char16_t kAssignmentMutexName[] = u"Local\\bumutex_KTVLIB";

struct ProgramConfig {
  ProgramConfig(ProgramFiles program_files, std::filesystem::path settings);

  ProgramFiles files;
  std::filesystem::path settings_folder;
  SystemVersion system;
  CatalogueLanguage language;
  MessageSink messages;
  PictureCache pictures;  // survives reloads
  FunctionCatalogue catalogue;
  RingCatalogue ring;
  RingSettings ring_settings;
  std::unique_ptr<os::NamedMutex> assignment_mutex;  // `AssignmentMutex`
  Languages languages;
  ButtonSettings buttons;
};

// Rebuilds the function and ring catalogues from the function package, hands the ring
// items to the library and applies the stored ring choices.
void LoadFunctionPackage(ProgramConfig& config);

// Switches the user-interface language: a fresh language table for the library, the
// catalogues in the new language, stored assignments renamed from the old language's
// catalogue names to the new ones, and the settings saved with the new language.
// Does nothing when `language` is the current one.
void ChangeLanguage(ProgramConfig& config, int language);

}  // namespace px::config
