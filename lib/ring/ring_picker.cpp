/*
 * Lets the user fill a ring slot from a popup menu. OpenPicker merges the catalogue into the ring
 * menu, copies the items and builds the grouped picker entries from that copy. It then tracks the
 * popup with a painter whose callback completes items through the catalogue. The tracked command
 * is either the open-file command, handled by OpenProgramFile, or a 1-based index into the copy.
 * Either way, a stored choice is reported through the event sink.
 */
#include "ring/ring_picker.h"

#include <iterator>

#include "ring/picker_menu.h"
#include "ring/ring_model.h"

namespace px::ring {

// The file description wins; otherwise the text after the last slash or backslash loses its last
// extension, so "C:\Tools\app.exe" gives "app", while ".profile" keeps its leading dot because a
// dot at 0 is not cut.
os::Text ProgramName(os::AppSourcePort& sources, const os::Text& path) {
  const os::Text description = VersionText(sources, path, u"FileDescription");
  if (!description.empty()) return description;
  const size_t slash = path.find_last_of(u"\\/");
  os::Text name = slash == os::Text::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of(u'.');
  return dot == os::Text::npos || dot == 0 ? name : name.substr(0, dot);
}

void RingPicker::OpenPicker(int slot, os::Point screen, int ring_size) {
  catalogue_.MergeInto(menu_);
  // The picker works on this copy: a list the host replaces meanwhile changes nothing
  // in the open menu.
  std::vector<PX_MENU_BUTTON_DATA> items = menu_.Items();
  const PickerMenu picker = BuildPickerMenu(items, [this](const PX_MENU_BUTTON_DATA& item) {
    return catalogue_.GroupOf(item);
  });
  PickerPainter painter(picker, items, ring_size, sources_.OpenFolderIcon(),
                        [this](PX_MENU_BUTTON_DATA& item) { catalogue_.Complete(item); });
  const uint32_t command = menus_.Track(picker.entries, screen, painter);
  if (command == kOpenFileCommand) return OpenProgramFile(slot);
  // Commands are item index + 1, so 0 (nothing chosen) and values past the copy are dropped;
  // command 3 chooses items[2].
  if (command == 0 || command > items.size()) return;
  const PX_MENU_BUTTON_DATA& item = items[command - 1];
  // An item of type 0 is not stored on the slot or reported, and a custom-key item is reported as
  // kCustomKeyPicked without being stored on the slot.
  if (item.define.type == 0) return;
  if (item.define.type == kTypeCustomKey) return events_.OnRingEvent(kCustomKeyPicked, item, slot);
  menu_.Choose(slot, command - 1, item);
  events_.OnRingEvent(kChoiceChanged, item, slot);
}

void RingPicker::OpenProgramFile(int slot) {
  os::Text path;
  // A cancelled dialog or an empty path leaves the slot unchanged and reports nothing.
  if (!menus_.ChooseProgramFile(kProgramFilter, &path) || path.empty()) return;
  PX_MENU_BUTTON_DATA item{};
  if (path.size() >= std::size(item.define.url)) return;  // a cut path would start another program
  item.define.type = kTypeApplication;
  SetText(item.define.url, std::size(item.define.url), path);
  SetText(item.name, std::size(item.name), ProgramName(sources_, path));
  // An icon read from the file is preferred; a file without one gets the generic program icon, so
  // the item always carries an image.
  item.image = sources_.ProgramIcon(path);
  if (item.image == nullptr) item.image = sources_.GenericProgramIcon();
  // The new item is appended to the menu and put on the slot before the change is reported.
  menu_.AppendAndChoose(slot, item);
  events_.OnRingEvent(kChoiceChanged, item, slot);
}

}  // namespace px::ring
