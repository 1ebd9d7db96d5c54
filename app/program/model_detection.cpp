/*
 * Matches the model descriptions against the library's device records and keeps the dialog's
 * current model consistent with what is connected. DetectModels rewrites the connected marks and
 * the per-model device tables, then keeps the current model if it is still connected or falls back
 * to the first connected one. ChooseModel reads those tables, so it depends on an earlier
 * detection. CurrentIdentity fills a model's open USB identifiers from the stored device record.
 */
#include "program/model_detection.h"

namespace px::program {
DetectionOutcome DetectModels(std::vector<config::MODEL_DEF>& models, const std::vector<PX_ITEM_DEF>& devices,
                              ModelSelection& selection) {
  DetectionOutcome outcome;
  const int previous = selection.current;
  // The tables are resized to the model count on every detection, so no entry from an earlier list
  // survives.
  selection.device_of_model.assign(models.size(), -1);
  selection.device_record_of_model.assign(models.size(), PX_ITEM_DEF{});
  for (size_t m = 0; m < models.size(); ++m) {
    models[m].connected = 0;
    for (size_t d = 0; d < devices.size(); ++d) {
      // Each model takes its first matching device. Several models may share one device, and each
      // of them counts toward outcome.connected.
      if (!config::DeviceMatchesModel(devices[d], models[m])) continue;
      models[m].connected = 1;
      selection.device_of_model[m] = static_cast<int>(d);
      selection.device_record_of_model[m] = devices[d];
      ++outcome.connected;
      break;
    }
  }
  const bool current_valid = selection.current >= 0 && selection.current < static_cast<int>(models.size());
  // Example: if current is 2 and model 2 is now disconnected, current becomes kNoModel; the loop
  // below picks the first connected model, say 0, and current_changed comes out true.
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

std::optional<config::MODEL_DEF> CurrentIdentity(const std::vector<config::MODEL_DEF>& models,
                                                 const ModelSelection& selection) {
  const int current = selection.current;
  if (current < 0 || current >= static_cast<int>(models.size())) return std::nullopt;
  config::MODEL_DEF model = models[current];
  // This size check lets a selection that was never detected against this list still return the
  // model unchanged.
  if (current < static_cast<int>(selection.device_record_of_model.size())) {
    const PX_ITEM_DEF& device = selection.device_record_of_model[current];
    if (model.usb_vid == 0) model.usb_vid = device.usb_vid;
    if (model.usb_pid == 0) model.usb_pid = device.usb_pid;
  }
  return model;
}

bool ChooseModel(const std::vector<config::MODEL_DEF>& models, int position, ModelSelection& selection) {
  if (position < 0 || position >= static_cast<int>(models.size()) || models[position].connected == 0) return false;
  // A position beyond the device table, meaning no detection yet for this model list, cannot be
  // chosen.
  if (position >= static_cast<int>(selection.device_of_model.size())) return false;
  selection.current = position;
  selection.current_device = selection.device_of_model[position];
  return true;
}

}  // namespace px::program
