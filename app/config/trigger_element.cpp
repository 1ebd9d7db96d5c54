#include "config/trigger_element.h"

#include <algorithm>
#include <cstdint>

namespace px::config {
namespace {

uint32_t ReadUnsigned(const Json& object, const char* key) { return static_cast<uint32_t>(ReadInteger(object, key)); }

uint16_t Read16(const Json& object, const char* key) {
  return static_cast<uint16_t>(ReadClamped(object, key, 0, UINT16_MAX));
}

uint8_t Read8(const Json& object, const char* key) { return static_cast<uint8_t>(ReadInteger(object, key)); }

}  // namespace

const char* MissingTriggerMember(const Json& element) {
  for (const char* member : {"event", "function_define"}) {
    if (ObjectAt(element, member) == nullptr) return member;
  }
  return nullptr;
}

std::vector<BUTTON_SETTING_DEF> ReadTriggerElement(const Json& element, size_t position) {
  std::vector<BUTTON_SETTING_DEF> records;
  if (MissingTriggerMember(element) != nullptr) return records;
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
  trigger.trigger_id = static_cast<uint16_t>(std::min<size_t>(position, UINT16_MAX));
  ReadFunctionDefine(*ObjectAt(element, "function_define"), &trigger.function);
  CopyToField(ReadText(element, "function_name"), record.name);
  if (trigger.hid_button != 0 || trigger.mouse_button != 0) records.push_back(record);
  trigger.hid_num_down = Read8(event, "hid_num_down");
  trigger.hid_num_up = Read8(event, "hid_num_up");
  trigger.tilt_mask = Read8(event, "tilt_mask");
  trigger.hid_button = 0;
  trigger.mouse_button = 0;
  if (trigger.tilt_mask != 0) records.push_back(record);
  if (trigger.hid_num_down != 0 && trigger.hid_num_up != 0) records.push_back(record);
  return records;
}

}  // namespace px::config
