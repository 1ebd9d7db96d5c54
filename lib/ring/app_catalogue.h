// The catalogue of installed programs that the ring's picker offers: gathered once per
// process from the Start-menu shortcuts, the registered application paths and the
// system's application folder, without the tools nobody wants on a ring, each program
// once, sorted by name; and the maker groups the picker sorts programs into.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "os/app_sources.h"
#include "pxlib.h"
#include "ring/ring_menu.h"

namespace px::ring {

constexpr int kNoMaker = -1;
constexpr int kMakerGroups = 9;
// Paths, names and registry texts longer than this are skipped.
constexpr size_t kMaxPathChars = 260;
// Start-menu folders nested deeper than this are not walked.
constexpr int kMaxFolderDepth = 8;

// The maker groups' submenu texts by group number.
extern const char16_t* const kMakerNames[kMakerGroups];

// ASCII letters lowered; other characters stay.
os::Text Lower(const os::Text& text);
bool EndsWithIgnoringCase(const os::Text& text, const os::Text& end);

bool IsExcluded(const os::Text& name, const os::Text& program, const os::Text& shortcut);
// 0 to 8, or kNoMaker. `company` is the program's company name, empty when unknown.
int MakerGroup(const os::Text& name, const os::Text& path, const os::Text& company);

// A version resource's text of the first listed translation ("FileDescription",
// "CompanyName"); empty when there is none.
os::Text VersionText(os::AppSourcePort& sources, const os::Text& path, const char16_t* field);

class AppCatalogue {
 public:
  explicit AppCatalogue(os::AppSourcePort& sources) : sources_(sources) {}

  // Gathers the catalogue the first time; later calls return at once. A caller that
  // comes while another builds waits for it, and sees the catalogue only once it is
  // whole.
  void Build();
  bool Built() const { return built_.load(); }
  std::vector<PX_MENU_BUTTON_DATA> Items() const;
  // Builds, then appends the catalogue to the ring's item list unless it holds an
  // application item.
  void MergeInto(RingMenu& menu);
  // An application item's maker group, read once per program path.
  int GroupOf(const PX_MENU_BUTTON_DATA& item);
  // Completes an application item: its icon when it has none, its program's file
  // description as its name when there is one.
  void Complete(PX_MENU_BUTTON_DATA& item);
  // Forgets the catalogue (the ring window's end).
  void Reset();

 private:
  struct Gathering;
  void ScanFolder(Gathering& gathering, const os::Text& folder, int depth);
  void ReadAppPaths(Gathering& gathering, os::RegistryRoot root);
  void ReadAppsFolder(Gathering& gathering);

  os::AppSourcePort& sources_;
  mutable std::mutex lock_;  // held while building, and to read the catalogue
  std::atomic<bool> built_{false};
  std::vector<PX_MENU_BUTTON_DATA> items_;
  std::mutex groups_lock_;
  std::map<os::Text, int> groups_;
};

// The catalogue of this process, over the platform's program records.
AppCatalogue& Catalogue();

// Fills an item's text fields, cut to fit with a terminating zero.
void SetText(PX_CHAR* field, size_t capacity, const os::Text& text);

}  // namespace px::ring
