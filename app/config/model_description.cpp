/*
 * Reads the "model.json" and "ver.json" members of a model package into MODEL_DEF records and a
 * version string. From those records it derives the library's filter table and matches devices and
 * triggers against models. ParseModelDescription fills one record from the top-level fields, the
 * "model_define" object and the "hid_num" list, clamping numbers to each field's width and cutting
 * names to their fixed lengths. LoadModelPackage walks members in directory order, so a later
 * "ver.json" replaces an earlier version and descriptions append in member order.
 */
#include "config/model_description.h"

#include <algorithm>
#include <iterator>

#include "config/action_codes.h"

namespace px::config {
namespace {

constexpr uint32_t kDefaultSlots = 4;
// With kSlotCount 14 the mask is 0x3FFF, keeping bits 0 through 13.
constexpr uint32_t kSlotMask = (1u << kSlotCount) - 1;
constexpr uint8_t kFamilyPar2801 = 2;

uint16_t Read16(const Json& object, const char* key) {
  return static_cast<uint16_t>(ReadClamped(object, key, 0, UINT16_MAX));
}

uint32_t Read32(const Json& object, const char* key) {
  return static_cast<uint32_t>(ReadClamped(object, key, 0, INT32_MAX));
}

uint8_t Read8(const Json& object, const char* key) { return static_cast<uint8_t>(ReadClamped(object, key, 0, 255)); }

std::string CutPictureName(std::string name) {
  // A name of 128 bytes or more is cut to 127, leaving room for a terminator in the fixed-size
  // field.
  if (name.size() >= kPictureNameLength) name.resize(kPictureNameLength - 1);
  return name;
}

SlotMark ReadMark(const Json& entry) {
  SlotMark mark;
  mark.x = ReadInteger(entry, "x");
  mark.y = ReadInteger(entry, "y");
  mark.image = CutPictureName(ReadUtf8(entry, "image"));
  mark.numStr = ReadText(entry, "numStr");
  mark.str = ReadUtf8(entry, "str");
  mark.one_time = ReadInteger(entry, "one_time");
  mark.image_over = ReadInteger(entry, "image_over");
  mark.function = ReadUtf8(entry, "function");
  mark.exclude = ReadInteger(entry, "exclude");
  return mark;
}

template <size_t N>
void ReadMarks(const Json& description, const char* key, std::array<SlotMark, N>* marks) {
  const auto found = description.find(key);
  if (found == description.end() || !found->is_array()) return;
  // Only the first N array entries are read. A shorter array leaves the remaining marks at their
  // defaults, and a non-array leaves all of them.
  const size_t count = std::min(found->size(), N);
  for (size_t i = 0; i < count; ++i) (*marks)[i] = ReadMark((*found)[i]);
}

void ReadDefine(const Json& define, MODEL_DEF* model) {
  model->model_id = Read16(define, "model_id");
  // Bits above the mask and bit 0 are dropped: "button": 0x1F gives 0x1E, and a missing key gives
  // 0.
  model->button_slots = static_cast<uint32_t>(ReadInteger(define, "button")) & kSlotMask & ~1u;
  model->usb_vid = Read32(define, "usb_vid");
  model->usb_pid = Read32(define, "usb_pid");
  model->pid = Read16(define, "pid");
  model->vid = Read16(define, "vid");
  model->type = Read8(define, "type");
  model->tilt = ReadInteger(define, "tilt");
  model->tilt_mask_l = Read8(define, "tilt_mask_l");
  model->tilt_mask_r = Read8(define, "tilt_mask_r");
  model->swap45 = Read8(define, "swap45");
}

void ReadReportNumbers(const Json& list, int language, MODEL_DEF* model) {
  if (!list.is_array()) return;
  const size_t count = std::min<size_t>(list.size(), kReportNumberEntries);
  for (size_t i = 0; i < count; ++i) {
    const Json& entry = list[i];
    ReportNumberEntry& target = model->hid_num[i];
    // Only the first four entries carry a position; entries 4 to 9 keep x and y at 0.
    if (i < kReportNumberPositions) {
      target.x = ReadInteger(entry, "x");
      target.y = ReadInteger(entry, "y");
    }
    // down and up keep the low 8 bits without clamping, so 0x1FF stores 0xFF.
    target.down = static_cast<uint8_t>(ReadInteger(entry, "down"));
    target.up = static_cast<uint8_t>(ReadInteger(entry, "up"));
    const Json* define = ObjectAt(entry, "function_define");
    if (define != nullptr) ReadFunctionDefine(*define, &target.function);
    target.name = NameForLanguage(ObjectAt(entry, "function_name"), language);
  }
}

}  // namespace

bool ParseModelDescription(const std::string& text, int language, std::vector<MODEL_DEF>* models) {
  const Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return false;
  const auto name = root.find("model_name");
  if (name == root.end() || !name->is_string()) return false;
  MODEL_DEF model;
  // The default of 4 survives only when there is no "model_define"; a define without "button"
  // clears it to 0.
  model.button_slots = kDefaultSlots;
  // Every entry starts with the default action type, so an entry without a "function_define"
  // object keeps it.
  for (ReportNumberEntry& entry : model.hid_num) entry.function.type = kTypeDefault;
  Text model_name = ReadText(root, "model_name");
  if (model_name.size() >= kModelNameLength) model_name.resize(kModelNameLength - 1);
  model.name = model_name;
  model.picture = CutPictureName(ReadUtf8(root, "model_image"));
  model.tilt_image_pos = ReadInteger(root, "tilt_image_pos");
  ReadMarks(root, "button_pos", &model.slots);
  ReadMarks(root, "tilt_pos", &model.tilt_marks);
  const Json* define = ObjectAt(root, "model_define");
  if (define != nullptr) ReadDefine(*define, &model);
  const auto report_numbers = root.find("hid_num");
  if (report_numbers != root.end()) ReadReportNumbers(*report_numbers, language, &model);
  models->push_back(model);
  // For family 2 with either USB identifier set, a second copy with both identifiers 0 is appended
  // after the first. Because 0 means any in DeviceMatchesModel, that copy matches whatever USB
  // identifiers the device reports.
  if (model.type == kFamilyPar2801 && (model.usb_vid != 0 || model.usb_pid != 0)) {
    model.usb_vid = 0;
    model.usb_pid = 0;
    models->push_back(model);
  }
  return true;
}

std::string ParseModelVersion(const std::string& text) {
  const Json root = Json::parse(text, nullptr, false);
  return root.is_discarded() ? std::string() : ReadUtf8(root, "ver");
}

ModelPackage LoadModelPackage(const Package& package, int language) {
  ModelPackage result;
  for (const PackageMember& member : package.Members()) {
    // "ver.json" counts only with a folder before it, while "model.json" is matched by leaf name
    // in any folder, the top one included.
    const bool version = EndsWithNoCase(member.path, "/ver.json");
    const bool description = LeafNameLower(member.path) == "model.json";
    if (!version && !description) continue;
    std::optional<std::vector<uint8_t>> bytes = package.Read(member.path, kMaxTextMember);
    // A member over the text limit or one that fails to read is skipped without stopping the walk.
    // A description that does not parse adds nothing.
    if (!bytes) continue;
    const std::string text(bytes->begin(), bytes->end());
    if (version) {
      result.version = ParseModelVersion(text);
    } else {
      ParseModelDescription(text, language, &result.models);
    }
  }
  return result;
}

std::vector<PX_MODEL_FILTER> ModelFilterTable(const std::vector<MODEL_DEF>& models) {
  std::vector<PX_MODEL_FILTER> rows;
  for (const MODEL_DEF& model : models) {
    // Once 200 rows exist, later models are skipped, though the walk still runs to the end.
    if (model.type == 0 || rows.size() == kMaxFilterRows) continue;
    PX_MODEL_FILTER row{};
    row.type = model.type;
    row.model_id = model.model_id;
    row.pid = model.pid;
    row.vid = model.vid;
    row.usb_vid = model.usb_vid;
    row.usb_pid = model.usb_pid;
    rows.push_back(row);
  }
  if (rows.empty()) rows.push_back(PX_MODEL_FILTER{});
  return rows;
}

bool DeviceMatchesModel(const PX_ITEM_DEF& device, const MODEL_DEF& model) {
  constexpr size_t kLinkByte = 1;
  const auto usb_matches = [](uint32_t device_id, uint32_t model_id) { return model_id == 0 || device_id == model_id; };
  if (device.type != model.type || device.model_id != model.model_id || device.vid != model.vid) return false;
  if (!usb_matches(device.usb_vid, model.usb_vid) || !usb_matches(device.usb_pid, model.usb_pid)) return false;
  // Index 0 matches outright. Otherwise the index must fall inside the slot array and that slot's
  // link byte must be non-zero, so an out-of-range index never matches.
  return device.tx_index == 0 ||
         (device.tx_index < std::size(device.slots) && device.slots[device.tx_index].bytes[kLinkByte] != 0);
}

void SetTriggerIdentity(const MODEL_DEF& model, PX_TRIGGER_DEF* trigger) {
  trigger->model_id = model.model_id;
  trigger->usb_vid = model.usb_vid;
  trigger->usb_pid = model.usb_pid;
  trigger->pid = model.pid;
  trigger->vid = model.vid;
  trigger->swap45 = model.swap45;
}

bool TriggerOfModel(const PX_TRIGGER_DEF& trigger, const MODEL_DEF& model) {
  return trigger.model_id == model.model_id && trigger.usb_vid == model.usb_vid && trigger.usb_pid == model.usb_pid &&
         trigger.pid == model.pid && trigger.vid == model.vid;
}

}  // namespace px::config
