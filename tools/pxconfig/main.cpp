// pxconfig: shows what the settings program's packages and settings files hold.
//
//   pxconfig catalogue PROGRAM_FOLDER [LANGUAGE]   the function catalogue and ring items
//   pxconfig models PROGRAM_FOLDER                 the model descriptions
//   pxconfig assignments SETTINGS_FOLDER           the stored button assignments
//   pxconfig ring SETTINGS_FOLDER                  the stored ring choices
//
// Packages are taken from PROGRAM_FOLDER ("function.pkg", "model.pkg"), else from the
// packages embedded in this program (Windows build). Texts are printed in UTF-8.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/button_settings.h"
#include "config/model_description.h"
#include "config/program_config.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using namespace px::config;

PX_HINSTANCE ThisProgram() {
#ifdef _WIN32
  return GetModuleHandleW(nullptr);
#else
  return nullptr;
#endif
}

std::string Utf8(const PX_CHAR* field, size_t capacity) { return Utf8FromUtf16(FieldText(field, capacity)); }

void PrintErrors(const std::string& message) { std::fprintf(stderr, "pxconfig: %s\n", message.c_str()); }

void PrintBytes(const char* label, const uint8_t* bytes, size_t count) {
  size_t used = count;
  while (used > 0 && bytes[used - 1] == 0) --used;
  std::printf(" %s", label);
  for (size_t i = 0; i < used; ++i) std::printf(" %02x", bytes[i]);
}

void PrintFunction(const PX_FUNCTION_DEF& function) {
  std::printf(" type %u", function.type);
  PrintBytes("press", function.press, sizeof(function.press));
  PrintBytes("release", function.release, sizeof(function.release));
  const std::string url = Utf8(function.url, 256);
  if (!url.empty()) std::printf(" url %s", url.c_str());
}

int Catalogue(const std::filesystem::path& folder, int language) {
  ProgramConfig config({folder, ThisProgram()}, std::filesystem::temp_directory_path() / "pxconfig-no-settings");
  config.messages = PrintErrors;
  config.language.current = language;
  config.system = {10, isWin11()};
  LoadFunctionPackage(config);
  const char* kinds[] = {"", "folder ", "line"};
  for (const QxItemListDB& item : config.catalogue.AllFunctionList) {
    std::printf("%4d level %-3d %s%s", item.index, item.level, kinds[item.kind], Utf8(item.name, 128).c_str());
    if (item.kind == kItemFunction) PrintFunction(config.catalogue.FunctionDefineTable[item.defineIndex]);
    std::printf("\n");
  }
  std::printf("%zu items, %zu for report-number buttons, %zu definitions, default \"%s\"\n",
              config.catalogue.AllFunctionList.size(), config.catalogue.HidFunctionList.size(),
              config.catalogue.FunctionDefineTable.size(), Utf8FromUtf16(config.catalogue.DefaultFunctionLabel).c_str());
  for (const PX_MENU_BUTTON_DATA& item : RingItems(config.ring)) {
    std::printf("ring item %s, default position %d,", Utf8(item.name, 260).c_str(), item.default_ring);
    PrintFunction(item.define);
    std::printf("\n");
  }
  return config.catalogue.FunctionDefineTable.empty() ? 1 : 0;
}

int Models(const std::filesystem::path& folder) {
  const auto package = OpenPackage({folder, ThisProgram()}, "model.pkg", kModelResource);
  const ModelPackage loaded = LoadModelPackage(*package, 1033);
  std::printf("model package version %s\n", loaded.version.c_str());
  for (const MODEL_DEF& model : loaded.models) {
    std::printf("%s: model %u, family %u, usb %04x:%04x, vid %u, pid %u, slots 0x%04x, tilt %d, picture %s\n",
                Utf8FromUtf16(model.name).c_str(), model.model_id, model.type, model.usb_vid, model.usb_pid, model.vid,
                model.pid, model.button_slots, model.tilt, model.picture.c_str());
    for (const ReportNumberEntry& entry : model.hid_num) {
      if (entry.down == 0 && entry.up == 0) continue;
      std::printf("  report numbers %u/%u %s", entry.down, entry.up, Utf8FromUtf16(entry.name).c_str());
      PrintFunction(entry.function);
      std::printf("\n");
    }
  }
  return loaded.models.empty() ? 1 : 0;
}

int Assignments(const std::filesystem::path& folder) {
  ProgramConfig config({}, folder);
  config.buttons.Load({}, PrintErrors);
  const SlowdownSettings slowdown = config.buttons.Slowdown();
  std::printf("language %d, slow-down %s with %s\n", ReadLanguageId(folder, 0), slowdown.enabled ? "on" : "off",
              Utf8FromUtf16(ModifierLabel(slowdown.modifier)).c_str());
  for (const BUTTON_SETTING_DEF& record : config.buttons.Table()) {
    const PX_TRIGGER_DEF& t = record.trigger;
    std::printf("%u %s: model %u usb %04x:%04x hid 0x%02x mouse 0x%02x tilt %u numbers %u/%u,", t.trigger_id,
                Utf8(record.name, kAssignmentNameLength).c_str(), t.model_id, t.usb_vid, t.usb_pid, t.hid_button,
                t.mouse_button, t.tilt_mask, t.hid_num_down, t.hid_num_up);
    PrintFunction(t.function);
    std::printf("\n");
  }
  return 0;
}

int Ring(const std::filesystem::path& folder) {
  RingSettings settings(folder);
  settings.Load(PrintErrors);
  for (const auto& [slot, choice] : settings.Choices()) {
    std::printf("slot %d: item %u,", slot, choice.index);
    PrintFunction(choice.define);
    std::printf("\n");
  }
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: pxconfig catalogue PROGRAM_FOLDER [LANGUAGE]\n"
               "       pxconfig models PROGRAM_FOLDER\n"
               "       pxconfig assignments SETTINGS_FOLDER\n"
               "       pxconfig ring SETTINGS_FOLDER\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  const std::filesystem::path folder = std::filesystem::u8path(argv[2]);
  if (command == "catalogue" && argc <= 4) return Catalogue(folder, argc == 4 ? std::atoi(argv[3]) : 1033);
  if (argc != 3) return Usage();
  if (command == "models") return Models(folder);
  if (command == "assignments") return Assignments(folder);
  if (command == "ring") return Ring(folder);
  return Usage();
}
