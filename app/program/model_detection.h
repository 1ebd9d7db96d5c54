// Which of the described models are connected, and which one the dialog shows.
#pragma once

#include <vector>

#include "config/model_description.h"
#include "pxlib.h"

namespace px::program {

constexpr int kNoModel = -1;

struct ModelSelection {
  int current = kNoModel;         // position in the model list
  int current_device = -1;        // position in the device list of the last detection
  std::vector<int> device_of_model;  // per model: the first matching device, -1 when none
};

struct DetectionOutcome {
  bool current_changed = false;  // refresh the device, the labels and repaint fully
  int connected = 0;             // the model list is offered while more than one is
};

// Whether a device record is this model's device: same family, USB identifiers, model
// number and short vendor number, where a model's USB identifier 0 or code 255 stands
// for any (as in the library's filter rows, so that a model without USB identifiers
// finds its device); a device that stands for a receiver slot counts only while that
// slot is linked.
bool DeviceMatchesModel(const PX_ITEM_DEF& device, const config::MODEL_DEF& model);

// Sets every model's connected mark from `devices` and keeps or picks the current model.
// Runs on the dialog's thread only.
DetectionOutcome DetectModels(std::vector<config::MODEL_DEF>& models, const std::vector<PX_ITEM_DEF>& devices,
                              ModelSelection& selection);

// Makes a connected model current (from the model list). False when it is not connected.
bool ChooseModel(const std::vector<config::MODEL_DEF>& models, int position, ModelSelection& selection);

}  // namespace px::program
