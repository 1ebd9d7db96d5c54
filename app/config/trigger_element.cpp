/*
 * Checks one element of a settings file's trigger list and turns it into zero to three
 * BUTTON_SETTING_DEF records. MissingTriggerMember and WrongTypeMember gate ReadTriggerElement,
 * which returns nothing when either finds a fault. A table of typed members drives the type check
 * and names each value by its path. The small readers then narrow each integer to its field's
 * width.
 */
#include "config/trigger_element.h"

#include <algorithm>
#include <cstdint>

namespace px::config {
namespace {

uint32_t ReadUnsigned(const Json& object, const char* key) { return static_cast<uint32_t>(ReadInteger(object, key)); }

uint16_t Read16(const Json& object, const char* key) {
  // Clamps into 0 to 65535 before narrowing, where Read8 and ReadUnsigned only cast.
  return static_cast<uint16_t>(ReadClamped(object, key, 0, UINT16_MAX));
}

uint8_t Read8(const Json& object, const char* key) { return static_cast<uint8_t>(ReadInteger(object, key)); }

// Integers may be written as JSON strings, so both kinds pass.
bool IsInteger(const Json& value) { return value.is_number() || value.is_string(); }

bool IsText(const Json& value) { return value.is_string(); }

bool IsByteList(const Json& value) {
  return value.is_array() && std::all_of(value.begin(), value.end(), IsInteger);
}

// One value to type-check: the object holding it, its key, the path reported for it and the test
// its JSON value must pass.
struct TypedMember {
  const char* object;  // null: the element itself
  const char* key;
  const char* name;
  bool (*fits)(const Json&);
};

constexpr TypedMember kTypedMembers[] = {
    {nullptr, "function_name", "function_name", IsText},
    {"event", "swap45", "event.swap45", IsInteger},
    {"event", "model_id", "event.model_id", IsInteger},
    {"event", "hid_button", "event.hid_button", IsInteger},
    {"event", "mouse_button", "event.mouse_button", IsInteger},
    {"event", "usb_pid", "event.usb_pid", IsInteger},
    {"event", "usb_vid", "event.usb_vid", IsInteger},
    {"event", "pid", "event.pid", IsInteger},
    {"event", "vid", "event.vid", IsInteger},
    {"event", "hid_num_down", "event.hid_num_down", IsInteger},
    {"event", "hid_num_up", "event.hid_num_up", IsInteger},
    {"event", "tilt_mask", "event.tilt_mask", IsInteger},
    {"function_define", "type", "function_define.type", IsInteger},
    {"function_define", "press", "function_define.press", IsByteList},
    {"function_define", "release", "function_define.release", IsByteList},
    {"function_define", "url", "function_define.url", IsText},
};

}  // namespace

const char* WrongTypeMember(const Json& element) {
  for (const TypedMember& member : kTypedMembers) {
    const Json* holder = member.object == nullptr ? &element : ObjectAt(element, member.object);
    // A holder that is absent or not an object is left to MissingTriggerMember, and an absent key
    // is not a type error.
    if (holder == nullptr || !holder->is_object()) continue;
    const auto found = holder->find(member.key);
    if (found != holder->end() && !member.fits(*found)) return member.name;
  }
  return nullptr;
}

const char* MissingTriggerMember(const Json& element) {
  for (const char* member : {"event", "function_define"}) {
    if (ObjectAt(element, member) == nullptr) return member;
  }
  return nullptr;
}

std::vector<BUTTON_SETTING_DEF> ReadTriggerElement(const Json& element, size_t position) {
  std::vector<BUTTON_SETTING_DEF> records;
  // Both checks run before any reading, so every ObjectAt below finds an object.
  if (MissingTriggerMember(element) != nullptr || WrongTypeMember(element) != nullptr) return records;
  const Json& event = *ObjectAt(element, "event");
  BUTTON_SETTING_DEF record{};
  PX_TRIGGER_DEF& trigger = record.trigger;
  trigger.swap45 = Read8(event, "swap45");
  trigger.model_id = Read16(event, "model_id");
  trigger.hid_button = ReadUnsigned(event, "hid_button");
  trigger.mouse_button = ReadUnsigned(event, "mouse_button");
  trigger.usb_pid = ReadUnsigned(event, "usb_pid");
  trigger.usb_vid = ReadUnsigned(event, "usb_vid");
  trigger.pid = Read16(event, "pid");
  trigger.vid = Read16(event, "vid");
  // The trigger identifier is the element's position in the list, capped at 65535.
  trigger.trigger_id = static_cast<uint16_t>(std::min<size_t>(position, UINT16_MAX));
  ReadFunctionDefine(*ObjectAt(element, "function_define"), &trigger.function);
  CopyToField(ReadText(element, "function_name"), record.name);
  // The button record is pushed before the tilt and report numbers are read, so it carries them as
  // 0 from the zeroed record.
  if (trigger.hid_button != 0 || trigger.mouse_button != 0) records.push_back(record);
  trigger.hid_num_down = Read8(event, "hid_num_down");
  trigger.hid_num_up = Read8(event, "hid_num_up");
  trigger.tilt_mask = Read8(event, "tilt_mask");
  // From here on records bind only a tilt mask or report numbers, each still carrying the other's
  // values: hid_button 4, tilt_mask 1 and hid_num_down 250 with hid_num_up 0 give a button record
  // and a tilt record holding down number 250.
  trigger.hid_button = 0;
  trigger.mouse_button = 0;
  if (trigger.tilt_mask != 0) records.push_back(record);
  // Report numbers need both halves; one alone adds no record.
  if (trigger.hid_num_down != 0 && trigger.hid_num_up != 0) records.push_back(record);
  return records;
}

}  // namespace px::config
