/*
 * Turns the ring's item list into the picker's menu and draws its entries. Folder items become
 * submenus holding the items whose type codes the folder lists. The folder that lists the
 * application type instead splits its programs into maker-group submenus, an open-file entry and
 * the ungrouped programs. Each entry's tag indexes PickerMenu::labels; PickerPainter measures and
 * draws from that label, taking the text from the item unless the label carries its own.
 */
#include "ring/picker_menu.h"

#include <cmath>
#include <iterator>
#include <map>

#include "core/text.h"
#include "ring/app_catalogue.h"
#include "ring/ring_painter.h"

namespace px::ring {
namespace {

using os::MenuEntry;

// A box large enough that measured text is never wrapped.
constexpr float kUnbounded = 100000;

// The action codes a folder item groups: the non-zero bytes of its press list, at most ten.
std::vector<uint8_t> FolderCodes(const PX_MENU_BUTTON_DATA& folder) {
  std::vector<uint8_t> codes;
  for (uint8_t code : folder.define.press) {
    if (code != 0) codes.push_back(code);
    if (codes.size() == kMaxFolderCodes) break;
  }
  return codes;
}

class Builder {
 public:
  Builder(const std::vector<PX_MENU_BUTTON_DATA>& items, const MakerGroupOf& group_of)
      : items_(items), group_of_(group_of) {}

  // A code listed by several folders belongs to the first one only, because emplace keeps an
  // existing key.
  PickerMenu Build() {
    std::map<int, int> folder_of_code;  // the first folder that lists a code
    for (size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].define.type != kTypeFolder) continue;
      for (uint8_t code : FolderCodes(items_[i])) folder_of_code.emplace(code, static_cast<int>(i));
    }
    std::map<int, std::vector<int>> members;
    for (size_t i = 0; i < items_.size(); ++i) {
      // Items are matched by type code, in item order, so each folder's members keep the list's
      // order.
      auto folder = folder_of_code.find(items_[i].define.type);
      if (items_[i].define.type != kTypeFolder && folder != folder_of_code.end()) {
        members[folder->second].push_back(static_cast<int>(i));
      }
    }
    auto applications = folder_of_code.find(kTypeApplication);
    for (size_t i = 0; i < items_.size(); ++i) {
      const int item = static_cast<int>(i);
      // Folders keep their own position at the top level, even when they are empty. Items whose
      // type some folder claims appear only inside that folder.
      if (items_[i].define.type == kTypeFolder) {
        const bool holds_programs = applications != folder_of_code.end() && applications->second == item;
        MenuEntry folder = Submenu(core::TextFrom(items_[i].name, std::size(items_[i].name)));
        folder.children = holds_programs ? Programs(members[item]) : Commands(members[item]);
        menu_.entries.push_back(std::move(folder));
      } else if (folder_of_code.count(items_[i].define.type) == 0) {
        menu_.entries.push_back(Command(item));
      }
    }
    // menu_ is moved out, so each Builder builds once.
    return std::move(menu_);
  }

 private:
  // The label's index becomes the entry's tag.
  uintptr_t Label(PickerLabel label) {
    menu_.labels.push_back(std::move(label));
    return menu_.labels.size() - 1;
  }

  MenuEntry Command(int item) {
    MenuEntry entry;
    // Item 0 becomes command 1, leaving command 0 unused by items.
    entry.command = static_cast<uint32_t>(item) + 1;
    entry.tag = Label({item, {}, false});
    return entry;
  }

  MenuEntry Submenu(const os::Text& text) {
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::kSubmenu;
    // Item -1 marks a label that carries its own text.
    entry.tag = Label({-1, text, false});
    return entry;
  }

  std::vector<MenuEntry> Commands(const std::vector<int>& items) {
    std::vector<MenuEntry> entries;
    for (int item : items) entries.push_back(Command(item));
    return entries;
  }

  // Maker groups first, then the open-file entry, then the programs of no group.
  std::vector<MenuEntry> Programs(const std::vector<int>& items) {
    // Groups outside 0 to 8, kNoMaker included, go to the ungrouped list.
    std::vector<int> groups[kMakerGroups];
    std::vector<int> ungrouped;
    for (int item : items) {
      const int group = group_of_(items_[static_cast<size_t>(item)]);
      (group >= 0 && group < kMakerGroups ? groups[group] : ungrouped).push_back(item);
    }
    std::vector<MenuEntry> entries;
    for (int group = 0; group < kMakerGroups; ++group) {
      if (groups[group].empty()) continue;
      MenuEntry maker = Submenu(kMakerNames[group]);
      maker.children = Commands(groups[group]);
      entries.push_back(std::move(maker));
    }
    // The open-file entry is always present; the separator appears only when ungrouped programs
    // follow it.
    MenuEntry open_file;
    open_file.command = kOpenFileCommand;
    open_file.tag = Label({-1, kOpenFileText, true});
    entries.push_back(std::move(open_file));
    if (!ungrouped.empty()) {
      MenuEntry separator;
      separator.kind = MenuEntry::Kind::kSeparator;
      entries.push_back(separator);
    }
    for (MenuEntry& entry : Commands(ungrouped)) entries.push_back(std::move(entry));
    return entries;
  }

  // References held only for the duration of Build; the caller's items and function must outlive
  // it.
  const std::vector<PX_MENU_BUTTON_DATA>& items_;
  const MakerGroupOf& group_of_;
  PickerMenu menu_;
};

os::RectF Grown(const os::RectF& box, float vertical) {
  return {box.x, box.y - vertical, box.width, box.height + 2 * vertical};
}

// One line of text from `left` to `right`, centred vertically in `box`.
void DrawLine(os::Canvas& canvas, const os::Text& text, const os::FontSpec& font, uint32_t colour,
              const os::RectF& box, float left) {
  // Centred vertically: box top 10, height 30, text height 18 puts the text at 16.
  const float height = canvas.MeasureText(text, font, {kUnbounded, kUnbounded}).height;
  canvas.DrawText(text, font, colour, {left, box.y + (box.height - height) / 2});
}

}  // namespace

PickerMenu BuildPickerMenu(const std::vector<PX_MENU_BUTTON_DATA>& items, const MakerGroupOf& group_of) {
  return Builder(items, group_of).Build();
}

os::Text PickerPainter::TextOf(const PickerLabel& label) const {
  if (label.item < 0) return label.text;
  const PX_MENU_BUTTON_DATA& item = items_[static_cast<size_t>(label.item)];
  return core::TextFrom(item.name, std::size(item.name));
}

// With size_ 150, f is 10, so the font is 10 and the entry is floor(text) + 40 + 20 + 10 wide and
// floor(18) = 18 high.
os::SizeF PickerPainter::Measure(uintptr_t tag, os::TextMeasurer& measurer) {
  if (tag >= menu_.labels.size()) return {};
  const double f = size_ / 15.0;
  const os::FontSpec font{kRingFace, std::floor(static_cast<float>(f)), false};
  const double text = measurer.TextWidth(TextOf(menu_.labels[tag]), font);
  return {static_cast<float>(std::floor(text) + 40 + std::floor(2 * f) + std::floor(f)),
          static_cast<float>(std::floor(f * 1.8))};
}

void PickerPainter::Draw(uintptr_t tag, os::Canvas& canvas, const os::RectF& box, bool selected) {
  // A tag outside the labels draws nothing, as Measure reports an empty size for it.
  if (tag >= menu_.labels.size()) return;
  const PickerLabel& label = menu_.labels[tag];
  if (label.item < 0) return DrawOwnText(label, canvas, box, selected);
  DrawItem(items_[static_cast<size_t>(label.item)], canvas, box, selected);
}

void PickerPainter::DrawOwnText(const PickerLabel& label, os::Canvas& canvas, const os::RectF& box, bool selected) {
  const double g = size_ / 14.0;
  const float margin = std::floor(static_cast<float>(2 * g));
  // The fill spreads one row past the box when selected, two otherwise.
  canvas.FillRectangle(selected ? kPickerSelected : kPickerBackground, Grown(box, selected ? 1.0f : 2.0f));
  const os::FontSpec font{kRingFace, static_cast<float>(g - 1), false};
  DrawLine(canvas, label.text, font, selected ? kPickerSelectedText : kPickerText, box, box.x + margin);
  if (!label.open_file || open_icon_ == nullptr) return;
  const float side = std::floor(static_cast<float>(g * 1.1));
  // The open-file icon is centred in the left margin.
  canvas.DrawPicture(*open_icon_, {box.x + (margin - side) / 2, box.y + (box.height - side) / 2, side, side});
}

void PickerPainter::DrawItem(PX_MENU_BUTTON_DATA& item, os::Canvas& canvas, const os::RectF& box, bool selected) {
  const double g = size_ / 14.0;
  const float margin = std::floor(static_cast<float>(2 * g));
  const bool no_hit = item.no_hit == 1;
  if (selected) {
    canvas.FillRectangle(no_hit ? kPickerSelectedNoHit : kPickerSelected,
                         {box.x + 1, box.y + 1, box.width - 2, box.height - 2});
  } else {
    canvas.FillRectangle(kPickerBackground, Grown(box, 2));
    if (no_hit) canvas.FillRectangle(kPickerNoHit, box);
  }
  // Completion is lazy, at first draw, and changes the item in place. While no icon is found, it
  // runs again on every draw.
  if (item.define.type == kTypeApplication && item.image == nullptr && complete_) complete_(item);
  const PX_PICTURE* icon = selected && item.image_alt != nullptr ? item.image_alt : item.image;
  if (icon != nullptr) {
    const float side = std::floor(static_cast<float>(g * 1.1));
    // A no-hit item centres its icon across the whole width and shows no text.
    const float across = no_hit ? box.width : margin;
    canvas.DrawPicture(*icon, {box.x + (across - side) / 2, box.y + (box.height - side) / 2, side, side});
  }
  if (no_hit) return;
  const os::FontSpec font{kRingFace, static_cast<float>(g - 1), false};
  DrawLine(canvas, core::TextFrom(item.name, std::size(item.name)), font,
           selected ? kPickerSelectedText : kPickerText, box, box.x + margin);
}

}  // namespace px::ring
