// The picker that a right click on a ring slot opens: its tree (an entry per item,
// folders as submenus, programs in the applications folder grouped by maker, the entry
// that opens a program file) and how each owner-drawn entry is measured and drawn.
#pragma once

#include <functional>
#include <vector>

#include "os/popup_menu.h"
#include "pxlib.h"

namespace px::ring {

constexpr uint32_t kOpenFileCommand = 65000;
constexpr uint8_t kTypeFolder = 100;
constexpr int kMaxFolderCodes = 10;
constexpr char16_t kOpenFileText[] = u"開啟";
constexpr char16_t kProgramFilter[] = u"可執行檔 (*.exe)";

constexpr uint32_t kPickerSelected = 0xFF0078D7;
constexpr uint32_t kPickerSelectedNoHit = 0xFF963E2C;
constexpr uint32_t kPickerBackground = 0xFFFFFFFF;
constexpr uint32_t kPickerNoHit = 0xFFDEDEDE;
constexpr uint32_t kPickerText = 0xFF282828;
constexpr uint32_t kPickerSelectedText = 0xFFFFFFFF;

// What an entry shows: item `item` of the list, or a text of its own (folders, maker
// groups, the open-file entry).
struct PickerLabel {
  int item = -1;
  os::Text text;
  bool open_file = false;
};

struct PickerMenu {
  std::vector<os::MenuEntry> entries;  // each entry's tag is its label's index
  std::vector<PickerLabel> labels;
};

using MakerGroupOf = std::function<int(const PX_MENU_BUTTON_DATA& item)>;

// Commands are item positions + 1, and kOpenFileCommand.
PickerMenu BuildPickerMenu(const std::vector<PX_MENU_BUTTON_DATA>& items, const MakerGroupOf& group_of);

class PickerPainter : public os::MenuPainter {
 public:
  // `complete` loads an application item's missing icon before it is drawn.
  PickerPainter(const PickerMenu& menu, std::vector<PX_MENU_BUTTON_DATA>& items, int ring_size, PX_PICTURE* open_icon,
                std::function<void(PX_MENU_BUTTON_DATA&)> complete)
      : menu_(menu), items_(items), size_(ring_size), open_icon_(open_icon), complete_(std::move(complete)) {}

  os::SizeF Measure(uintptr_t tag, os::TextMeasurer& measurer) override;
  void Draw(uintptr_t tag, os::Canvas& canvas, const os::RectF& box, bool selected) override;

 private:
  os::Text TextOf(const PickerLabel& label) const;
  void DrawOwnText(const PickerLabel& label, os::Canvas& canvas, const os::RectF& box, bool selected);
  void DrawItem(PX_MENU_BUTTON_DATA& item, os::Canvas& canvas, const os::RectF& box, bool selected);

  const PickerMenu& menu_;
  std::vector<PX_MENU_BUTTON_DATA>& items_;
  int size_;
  PX_PICTURE* open_icon_;
  std::function<void(PX_MENU_BUTTON_DATA&)> complete_;
};

}  // namespace px::ring
