// Model descriptions ("model.json" of the model package) and the package version.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/function_catalogue.h"
#include "config/package_source.h"

namespace px::config {

constexpr int kSlotCount = 14;
constexpr int kTiltMarks = 2;
constexpr int kReportNumberEntries = 10;
constexpr int kReportNumberPositions = 4;
constexpr size_t kModelNameLength = 128;
constexpr size_t kPictureNameLength = 128;

struct SlotMark {
  int32_t x = 0;
  int32_t y = 0;
  std::string image;     // mark picture member
  Text numStr;           // the mark's text; empty: its running number
  std::string str;       // language key put in front of the text
  int32_t one_time = 0;  // 1: the slot is offered HidFunctionList
  int32_t image_over = 0;
  std::string function;  // language key of the slot's own function
  int32_t exclude = 0;   // an action type left out of the slot's list
};

struct ReportNumberEntry {
  int32_t x = 0;
  int32_t y = 0;
  uint8_t down = 0;
  uint8_t up = 0;
  Text name;
  PX_FUNCTION_DEF function{};
};

struct MODEL_DEF {
  Text name;
  uint16_t model_id = 0;
  uint32_t button_slots = 0;
  uint32_t usb_vid = 0;
  uint32_t usb_pid = 0;
  uint16_t vid = 0;
  uint16_t pid = 0;
  uint8_t swap45 = 0;
  int32_t tilt = 0;
  uint8_t tilt_mask_l = 0;
  uint8_t tilt_mask_r = 0;
  uint8_t type = 0;
  int32_t connected = 0;
  int32_t tilt_image_pos = 0;
  std::string picture;  // at most 127 bytes
  std::array<SlotMark, kSlotCount> slots;
  std::array<SlotMark, kTiltMarks> tilt_marks;
  std::array<ReportNumberEntry, kReportNumberEntries> hid_num;
};

struct ModelPackage {
  std::vector<MODEL_DEF> models;
  std::string version;  // "ver" of "ver.json"
};

// Appends the models of one "model.json"; false when it adds none (does not parse,
// or has no "model_name" string).
bool ParseModelDescription(const std::string& text, int language, std::vector<MODEL_DEF>* models);

// The "ver" text of a "ver.json", empty when missing.
std::string ParseModelVersion(const std::string& text);

// Walks the model package: "ver.json" and every "model.json", in directory order.
ModelPackage LoadModelPackage(const Package& package, int language);

// The model filter table handed to PX_InitLib: one row per model whose `type` is not 0,
// in model order, at most the library's 200; a single all-zero row when no model
// qualifies (it accepts nothing).
constexpr size_t kMaxFilterRows = 200;
std::vector<PX_MODEL_FILTER> ModelFilterTable(const std::vector<MODEL_DEF>& models);

// Whether a listed device (a logical record) is of the model: the same family, model
// number and vendor code, and the model's USB identifiers, where 0 in the model stands
// for any (as in the filter table: the standard mouse knows no identifiers, and a
// plain mouse reports its own). A mouse paired behind a receiver counts only while its
// receiver slot is linked.
bool DeviceMatchesModel(const PX_ITEM_DEF& device, const MODEL_DEF& model);

// A trigger's device identity is its model's: model number, USB identifiers, short
// product and vendor numbers, and the exchange of buttons 4 and 5.
void SetTriggerIdentity(const MODEL_DEF& model, PX_TRIGGER_DEF* trigger);

// Whether the trigger carries the model's identity (the exchange of buttons 4 and 5 aside).
bool TriggerOfModel(const PX_TRIGGER_DEF& trigger, const MODEL_DEF& model);

}  // namespace px::config
