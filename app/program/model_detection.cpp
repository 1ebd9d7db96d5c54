#include "program/model_detection.h"

namespace px::program {
namespace {

constexpr size_t kLinkStateByte = 1;
constexpr uint32_t kAnyUsb = 0;    // as in the library's filter rows
constexpr uint16_t kAnyCode = 255;

bool SlotLinked(const PX_ITEM_DEF& device) {
  if (device.tx_index == 0) return true;
  if (device.tx_index >= sizeof(device.slots) / sizeof(device.slots[0])) return false;
  return device.slots[device.tx_index].bytes[kLinkStateByte] != 0;
}

}  // namespace

bool DeviceMatchesModel(const PX_ITEM_DEF& device, const config::MODEL_DEF& model) {
  const auto usb = [](uint32_t wanted, uint32_t actual) { return wanted == kAnyUsb || wanted == actual; };
  const auto code = [](uint16_t wanted, uint8_t actual) { return wanted == kAnyCode || wanted == actual; };
  return device.type == model.type && usb(model.usb_vid, device.usb_vid) && usb(model.usb_pid, device.usb_pid) &&
         code(model.model_id, device.model_id) && code(model.vid, device.vid) && SlotLinked(device);
}

DetectionOutcome DetectModels(std::vector<config::MODEL_DEF>& models, const std::vector<PX_ITEM_DEF>& devices,
                              ModelSelection& selection) {
  DetectionOutcome outcome;
  const int previous = selection.current;
  selection.device_of_model.assign(models.size(), -1);
  for (size_t m = 0; m < models.size(); ++m) {
    models[m].connected = 0;
    for (size_t d = 0; d < devices.size(); ++d) {
      if (!DeviceMatchesModel(devices[d], models[m])) continue;
      models[m].connected = 1;
      selection.device_of_model[m] = static_cast<int>(d);
      ++outcome.connected;
      break;
    }
  }
  const bool current_valid = selection.current >= 0 && selection.current < static_cast<int>(models.size());
  if (!current_valid || models[selection.current].connected == 0) selection.current = kNoModel;
  if (selection.current == kNoModel) {
    for (size_t m = 0; m < models.size(); ++m) {
      if (models[m].connected == 0) continue;
      selection.current = static_cast<int>(m);
      break;
    }
  }
  selection.current_device = selection.current == kNoModel ? -1 : selection.device_of_model[selection.current];
  outcome.current_changed = selection.current != previous;
  return outcome;
}

bool ChooseModel(const std::vector<config::MODEL_DEF>& models, int position, ModelSelection& selection) {
  if (position < 0 || position >= static_cast<int>(models.size()) || models[position].connected == 0) return false;
  if (position >= static_cast<int>(selection.device_of_model.size())) return false;
  selection.current = position;
  selection.current_device = selection.device_of_model[position];
  return true;
}

}  // namespace px::program
