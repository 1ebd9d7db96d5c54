// The ring's picker on the ring's thread: merges the installed programs into the item
// list, tracks the owner-drawn menu and puts the chosen item (or a program file the
// user opens) on the slot, reporting the change.
#pragma once

#include "os/app_sources.h"
#include "os/popup_menu.h"
#include "ring/app_catalogue.h"
#include "ring/ring_events.h"
#include "ring/ring_menu.h"
#include "ring/ring_window.h"

namespace px::ring {

class RingPicker : public PickerOpener {
 public:
  RingPicker(RingMenu& menu, AppCatalogue& catalogue, os::PopupMenuPort& menus, os::AppSourcePort& sources,
             RingEventSink& events)
      : menu_(menu), catalogue_(catalogue), menus_(menus), sources_(sources), events_(events) {}

  void OpenPicker(int slot, os::Point screen, int ring_size) override;

 private:
  void OpenProgramFile(int slot);

  RingMenu& menu_;
  AppCatalogue& catalogue_;
  os::PopupMenuPort& menus_;
  os::AppSourcePort& sources_;
  RingEventSink& events_;
};

// The name of a program the user opened: its file description, else its file name
// without the extension.
os::Text ProgramName(os::AppSourcePort& sources, const os::Text& path);

}  // namespace px::ring
