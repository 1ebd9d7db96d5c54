// Which of the described models are connected, and which one the dialog shows.
#pragma once

#include <optional>
#include <vector>

#include "config/model_description.h"
#include "pxlib.h"

namespace px::program {

constexpr int kNoModel = -1;

struct ModelSelection {
  int current = kNoModel;         // position in the model list
  int current_device = -1;        // position in the device list of the last detection
  std::vector<int> device_of_model;  // per model: the first matching device, -1 when none
  std::vector<PX_ITEM_DEF> device_record_of_model;  // per model: that device's record, zero when none
};

struct DetectionOutcome {
  bool current_changed = false;  // refresh the device, the labels and repaint fully
  int connected = 0;             // the model list is offered while more than one is
};

// Sets every model's connected mark from `devices` (config::DeviceMatchesModel) and keeps or picks the current model.
// Runs on the dialog's thread only.
DetectionOutcome DetectModels(std::vector<config::MODEL_DEF>& models, const std::vector<PX_ITEM_DEF>& devices,
                              ModelSelection& selection);

// The current model as its assignments and labels see it: a USB identifier the model
// leaves open (0) is the one of the device it was detected on, because the library's
// dispatch compares the identifiers exactly with those of the device that sent the
// event (a standard mouse knows none, a plain mouse reports its own). Null when there
// is no current model.
std::optional<config::MODEL_DEF> CurrentIdentity(const std::vector<config::MODEL_DEF>& models,
                                                 const ModelSelection& selection);

// Makes a connected model current (from the model list). False when it is not connected.
bool ChooseModel(const std::vector<config::MODEL_DEF>& models, int position, ModelSelection& selection);

}  // namespace px::program
