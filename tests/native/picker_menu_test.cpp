// The picker's tree (folders, the applications folder with its maker groups and
// open-file entry) and the measuring and drawing of its entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "os/sim/sim_canvas.h"
#include "os/sim/sim_platform.h"
#include "ring/app_catalogue.h"
#include "ring/picker_menu.h"

namespace px::test {
namespace {

using os::MenuEntry;
using sim::CanvasCall;
using sim::CanvasOp;

// Builds a catalogue entry: name and url are written into fixed fields of 260 and 256 units, and
// the press bytes are copied in order. A type-100 item is a folder whose press bytes list the
// codes it gathers.
PX_MENU_BUTTON_DATA Item(const std::u16string& name, uint8_t type, std::vector<uint8_t> press = {},
                         const std::u16string& url = u"") {
  PX_MENU_BUTTON_DATA item{};
  ring::SetText(item.name, 260, name);
  ring::SetText(item.define.url, 256, url);
  item.define.type = type;
  for (size_t i = 0; i < press.size(); ++i) item.define.press[i] = press[i];
  return item;
}

// The tree in one line: labels, submenus in braces, separators as "-", commands after "#".
std::string Describe(const ring::PickerMenu& menu, const std::vector<PX_MENU_BUTTON_DATA>& items,
                     const std::vector<MenuEntry>& entries) {
  std::string line;
  for (const MenuEntry& entry : entries) {
    if (!line.empty()) line += " ";
    if (entry.kind == MenuEntry::Kind::kSeparator) {
      line += "-";
      continue;
    }
    // A negative item marks a label with its own text, such as a maker group's name; other labels
    // read the name of the item they stand for. The open-file label prints as "open" whatever its
    // text.
    const ring::PickerLabel& label = menu.labels[entry.tag];
    const std::u16string text = label.item < 0 ? label.text : core::TextFrom(items[label.item].name, 260);
    line += label.open_file ? std::string("open") : std::string(text.begin(), text.end());
    // Submenus recurse, so the expected strings nest braces as deep as the menu goes.
    if (entry.kind == MenuEntry::Kind::kSubmenu) line += "{" + Describe(menu, items, entry.children) + "}";
    if (entry.kind == MenuEntry::Kind::kCommand) line += "#" + std::to_string(entry.command);
  }
  return line;
}

// Groups a program only by its name and url, with the third text left empty. In the first case
// Notepad++ gets no group and is listed after the separator.
int GroupByName(const PX_MENU_BUTTON_DATA& item) {
  return ring::MakerGroup(core::TextFrom(item.name, 260), core::TextFrom(item.define.url, 256), u"");
}

TEST(PickerMenuTest, FoldersHoldTheirCodesAndProgramsGoByMaker) {
  struct Case {
    const char* what;
    std::vector<PX_MENU_BUTTON_DATA> items;
    std::string tree;
  };
  // Commands are the item's index plus one: Copy at index 0 is #1, Excel at index 5 is #6 and
  // Paste at index 7 is #8. Folders carry no command, and the open-file entry uses 65000 in both
  // cases that have an applications folder.
  const Case cases[] = {
      {"folders and the applications folder",
       {Item(u"Copy", 2), Item(u"Apps", 100, {41}), Item(u"Keys", 100, {2, 21}),
        Item(u"Chrome", 41, {}, u"C:\\Google\\chrome.exe"), Item(u"Notepad++", 41, {}, u"C:\\npp\\npp.exe"),
        Item(u"Excel", 41, {}, u"C:\\Office\\excel.exe"), Item(u"Custom", 254), Item(u"Paste", 21)},
       "Apps{Microsoft{Excel#6} Google{Chrome#4} open#65000 - Notepad++#5} Keys{Copy#1 Paste#8} Custom#7"},
      {"only grouped programs: no separator",
       {Item(u"Apps", 100, {41}), Item(u"Excel", 41, {}, u"C:\\x.exe")},
       "Apps{Microsoft{Excel#2} open#65000}"},
      {"no applications folder: programs stand at the top", {Item(u"Excel", 41), Item(u"Copy", 2)},
       "Excel#1 Copy#2"},
      {"the first folder that lists a code takes it",
       {Item(u"A", 100, {2}), Item(u"B", 100, {2, 6}), Item(u"Copy", 2), Item(u"Wheel", 6)},
       "A{Copy#3} B{Wheel#4}"},
      {"a folder's codes are its first ten non-zero bytes",
       {Item(u"F", 100, {0, 1, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13}), Item(u"Twelve", 12), Item(u"Thirteen", 13)},
       "F{Twelve#2} Thirteen#3"},
  };
  // In the last case the leading zero is skipped, so F's ten codes are 1 to 12 without 2 and 6; 12
  // lands in F while 13, the eleventh non-zero byte, stays at the top.
  for (const Case& c : cases) {
    const ring::PickerMenu menu = ring::BuildPickerMenu(c.items, GroupByName);
    EXPECT_EQ(Describe(menu, c.items, menu.entries), c.tree) << c.what;
  }
}

// Members are initialised in declaration order, which matters here: the icons come before the
// items that point at them, the items before the menu built from them, and the menu before the
// painter that reads both.
class PickerPainterTest : public ::testing::Test {
 protected:
  // S = 300: F = 20, G = 300 / 14, margin 42.
  static constexpr int kSize = 300;

  std::vector<CanvasCall> Draw(size_t entry, bool selected) {
    sim::RecordingCanvas canvas;
    // Every draw uses a 200 × 36 rectangle at y = 100; the numbers in the tests below are measured
    // against it.
    painter.Draw(menu.entries[entry].tag, canvas, {0, 100, 200, 36}, selected);
    return canvas.calls;
  }

  PX_PICTURE icon{16, 16};
  PX_PICTURE icon_alt{17, 17};
  // Copy has both icons, Locked reacts to nothing and has only the main icon, and Viewer has no
  // icon at all, so its icon is loaded on the first draw.
  std::vector<PX_MENU_BUTTON_DATA> items = [this] {
    std::vector<PX_MENU_BUTTON_DATA> list = {Item(u"Copy", 2), Item(u"Locked", 2), Item(u"Apps", 100, {41}),
                                             Item(u"Viewer", 41, {}, u"C:\\v.exe")};
    list[0].image = &icon;
    list[0].image_alt = &icon_alt;
    list[1].no_hit = 1;
    list[1].image = &icon;
    return list;
  }();
  // With no maker for any program, Viewer stays ungrouped, and the Apps folder holds the open-file
  // entry first and Viewer last.
  ring::PickerMenu menu = ring::BuildPickerMenu(items, [](const PX_MENU_BUTTON_DATA&) { return ring::kNoMaker; });
  int completed = 0;
  // The callback counts how often an icon is requested and gives the item the fixture icon, so a
  // later draw finds an image and does not ask again.
  ring::PickerPainter painter{menu, items, kSize, &icon, [this](PX_MENU_BUTTON_DATA& item) {
                                ++completed;
                                item.image = &icon;
                              }};
};

TEST_F(PickerPainterTest, EntriesMeasureFromTheRingSize) {
  sim::RecordingCanvas measurer;
  const os::SizeF copy = painter.Measure(menu.entries[0].tag, measurer);
  // "Copy" at 20 pixels measures 40: 40 + 40 + 40 + 20.
  EXPECT_FLOAT_EQ(copy.width, 140);
  EXPECT_FLOAT_EQ(copy.height, 36);
  const os::SizeF apps = painter.Measure(menu.entries[2].tag, measurer);
  EXPECT_FLOAT_EQ(apps.width, 140) << "a folder measures its own text";
}

TEST_F(PickerPainterTest, ItemsDrawTheirStateIconAndName) {
  struct Case {
    const char* what;
    size_t entry;
    bool selected;
    uint32_t first_fill;
    const PX_PICTURE* icon;
    float icon_x;
    bool text;
  };
  // The icon is 23 pixels (G x 1.1), centred in the 42-pixel margin or, without a hit,
  // across the whole 200-pixel entry.
  const Case cases[] = {
      {"an item", 0, false, ring::kPickerBackground, &icon, 9.5f, true},
      {"a selected item shows its other icon", 0, true, ring::kPickerSelected, &icon_alt, 9.5f, true},
      {"an item that does not react", 1, false, ring::kPickerBackground, &icon, 88.5f, false},
      {"a selected item that does not react", 1, true, ring::kPickerSelectedNoHit, &icon, 88.5f, false},
  };
  // Traced from the fixture's numbers: (42 − 23) / 2 = 9.5 for a reacting item and (200 − 23) / 2
  // = 88.5 for one that does not react. An item that does not react draws no text.
  for (const Case& c : cases) {
    const std::vector<CanvasCall> calls = Draw(c.entry, c.selected);
    ASSERT_FALSE(calls.empty()) << c.what;
    EXPECT_EQ(calls[0].op, CanvasOp::kFillRectangle) << c.what;
    EXPECT_EQ(calls[0].colour, c.first_fill) << c.what;
    bool text = false, pictured = false;
    for (const CanvasCall& call : calls) {
      // Text may come from any call, so the flag is set wherever a text call appears in the list.
      text = text || call.op == CanvasOp::kText;
      if (call.op != CanvasOp::kPicture) continue;
      pictured = true;
      EXPECT_EQ(call.picture, c.icon) << c.what;
      EXPECT_FLOAT_EQ(call.box.x, c.icon_x) << c.what;
      EXPECT_FLOAT_EQ(call.box.width, 23) << c.what;
    }
    EXPECT_TRUE(pictured) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
  }
}

TEST_F(PickerPainterTest, AProgramWithoutIconGetsItsIconBeforeItIsDrawn) {
  // Entry 2 is the Apps folder; its last child is the ungrouped Viewer program.
  const MenuEntry& folder = menu.entries[2];
  ASSERT_EQ(folder.kind, MenuEntry::Kind::kSubmenu);
  const MenuEntry& viewer = folder.children.back();
  sim::RecordingCanvas canvas;
  painter.Draw(viewer.tag, canvas, {0, 0, 200, 36}, false);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(items[3].image, &icon);
  sim::RecordingCanvas again;
  painter.Draw(viewer.tag, again, {0, 0, 200, 36}, false);
  // The callback set the image on the first draw, so the second draw finds it and makes no
  // request.
  EXPECT_EQ(completed, 1) << "loaded once";
}

TEST_F(PickerPainterTest, OwnTextEntriesAndTheOpenFileIcon) {
  const MenuEntry& open = menu.entries[2].children.front();
  ASSERT_EQ(open.command, ring::kOpenFileCommand);
  sim::RecordingCanvas canvas;
  // The open-file entry has no catalogue item; its picture is the one handed to the painter at
  // construction.
  painter.Draw(open.tag, canvas, {0, 100, 200, 36}, true);
  ASSERT_GE(canvas.calls.size(), 3u);
  EXPECT_EQ(canvas.calls[0].colour, ring::kPickerSelected);
  EXPECT_FLOAT_EQ(canvas.calls[0].box.y, 99) << "grown by a pixel at the top";
  // The icon is drawn after the fill and the text.
  EXPECT_EQ(canvas.calls.back().op, CanvasOp::kPicture);
  EXPECT_EQ(canvas.calls.back().picture, &icon);
}

}  // namespace
}  // namespace px::test
