/*
 * Builds the test inputs for the settings-program tests: models with slots 1 to 4, the device
 * record a probe would list for a model, item-list entries and a five-entry function catalogue.
 * FakeLibrary stands in for the library port. It appends each call as a string to calls, keeps the
 * filter table it was given, and serves devices from its vectors.
 */
#include "program_fixture.h"

#include "config/text.h"

namespace px::test {

config::MODEL_DEF Model(uint8_t type, uint16_t model_id, uint32_t usb_vid, uint32_t usb_pid, uint16_t vid,
                        uint16_t pid) {
  config::MODEL_DEF model;
  // The name comes from the model number, e.g. "model 14".
  model.name = u"model " + config::Utf16FromUtf8(std::to_string(model_id));
  model.type = type;
  model.model_id = model_id;
  model.usb_vid = usb_vid;
  model.usb_pid = usb_pid;
  model.vid = vid;
  model.pid = pid;
  // 0x1E sets bits 1 to 4, the slots that Model promises.
  model.button_slots = 0x1E;
  return model;
}

PX_ITEM_DEF DeviceFor(const config::MODEL_DEF& model, uint32_t unique_id) {
  PX_ITEM_DEF device{};
  device.type = model.type;
  // Device fields are 8 bits wide, so larger model numbers and codes are cut to their low byte
  // here.
  device.model_id = static_cast<uint8_t>(model.model_id);
  device.vid = static_cast<uint8_t>(model.vid);
  device.pid = static_cast<uint8_t>(model.pid);
  device.usb_vid = model.usb_vid;
  device.usb_pid = model.usb_pid;
  device.unique_id = unique_id;
  return device;
}

config::QxItemListDB Item(const std::u16string& name, int define_index, int level, int kind, int disable_mask,
                          int type) {
  config::QxItemListDB item;
  config::CopyToField(name, item.name);
  item.defineIndex = define_index;
  item.level = level;
  item.kind = kind;
  item.disableMask = disable_mask;
  item.type = type;
  return item;
}

config::FunctionCatalogue Catalogue() {
  config::FunctionCatalogue catalogue;
  const uint8_t types[] = {1, 254, 6, 6, 2};
  for (uint8_t type : types) {
    PX_FUNCTION_DEF function{};
    function.type = type;
    catalogue.FunctionDefineTable.push_back(function);
  }
  // These press values tell the two scroll definitions apart, as the header lists them.
  catalogue.FunctionDefineTable[2].press[0] = 1;
  catalogue.FunctionDefineTable[3].press[0] = 0xFF;
  catalogue.AllFunctionList = {Item(u"Left click", 0), Item(u"Custom key", 1), Item(u"Scroll up", 2),
                               Item(u"Scroll down", 3), Item(u"Copy", 4)};
  catalogue.HidFunctionList = {Item(u"Scroll up", 2), Item(u"Scroll down", 3)};
  // These indices point into HidFunctionList, not into AllFunctionList.
  catalogue.ScrollUpItem = 0;
  catalogue.ScrollDownItem = 1;
  return catalogue;
}

int FakeLibrary::InitLib(PX_HOST_CALLBACK, const PX_MODEL_FILTER* table, int count) {
  calls.push_back("InitLib");
  // The table is copied so tests can inspect it after the caller's array is gone.
  filter.assign(table, table + count);
  return 1;
}

PX_ITEM_DEF FakeLibrary::DeviceAt(int index) {
  // An index past the list, such as one counted only through extra_count, yields a zeroed record,
  // like a device that vanished between count and read.
  if (index < 0 || index >= static_cast<int>(devices.size())) return PX_ITEM_DEF{};
  return devices[index];
}

PX_ITEM_DEF FakeLibrary::LogicalDeviceAt(int index) {
  if (index < 0 || index >= static_cast<int>(logical.size())) return PX_ITEM_DEF{};
  return logical[index];
}

int FakeLibrary::SetButtonMask(uint32_t unique_id, uint32_t mask, int option, uint32_t option2, int model) {
  // The arguments are joined by spaces in call order, so tests can compare whole call strings.
  calls.push_back("SetButtonMask " + std::to_string(unique_id) + " " + std::to_string(mask) + " " +
                  std::to_string(option) + " " + std::to_string(option2) + " " + std::to_string(model));
  return 1;
}

int FakeLibrary::SetDeviceState(uint32_t unique_id, uint32_t state) {
  calls.push_back("SetDeviceState " + std::to_string(unique_id) + " " + std::to_string(state));
  return 1;
}

}  // namespace px::test
