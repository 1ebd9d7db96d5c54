// Small models, device records, a catalogue and a recording library for the settings
// program's tests.
#pragma once

#include <string>
#include <vector>

#include "config/function_catalogue.h"
#include "config/model_description.h"
#include "program/library_port.h"

namespace px::test {

// A model of family `type` with slots 1 to 4 and the given identity.
config::MODEL_DEF Model(uint8_t type, uint16_t model_id, uint32_t usb_vid = 0x1234, uint32_t usb_pid = 0x5678,
                        uint16_t vid = 7, uint16_t pid = 3);

// The device record a probe would list for that model.
PX_ITEM_DEF DeviceFor(const config::MODEL_DEF& model, uint32_t unique_id);

config::QxItemListDB Item(const std::u16string& name, int define_index, int level = 0, int kind = config::kItemFunction,
                          int disable_mask = 0, int type = 0);

// A catalogue whose definitions are: 0 left click (1), 1 custom key (254), 2 scroll up
// (6, one step up), 3 scroll down (6, one step down), 4 copy (2); HidFunctionList holds
// the two scrolls, up first.
config::FunctionCatalogue Catalogue();

// Records the library calls in order; lists the devices it is given.
class FakeLibrary : public program::LibraryPort {
 public:
  void SetCutCursor(unsigned, const unsigned*) override { calls.push_back("SetCutCursor"); }
  void SetHinst(PX_HINSTANCE) override { calls.push_back("SetHinst"); }
  int InitLib(PX_HOST_CALLBACK, const PX_MODEL_FILTER* table, int count) override;
  void SetAppWindow(PX_HWND) override { calls.push_back("SetAppHWND"); }
  void Stop() override { calls.push_back("Stop"); }
  void FreeLib() override { calls.push_back("FreeLib"); }
  int DeviceCount() override { return static_cast<int>(devices.size()) + extra_count; }
  PX_ITEM_DEF DeviceAt(int index) override;
  int LogicalDeviceCount() override { return static_cast<int>(logical.size()); }
  PX_ITEM_DEF LogicalDeviceAt(int index) override;
  int RefreshInfo() override { return 1; }
  int SetButtonMask(uint32_t unique_id, uint32_t mask, int option, uint32_t option2, int model) override;
  int SetDeviceState(uint32_t unique_id, uint32_t state) override;

  std::vector<std::string> calls;
  std::vector<PX_MODEL_FILTER> filter;
  std::vector<PX_ITEM_DEF> devices;
  std::vector<PX_ITEM_DEF> logical;
  int extra_count = 0;  // listed but gone by the time they are read
};

}  // namespace px::test
