// AIT reports: the button word with a code, the button byte, and the status. Button
// reports from an interface the library never probed still count when its name carries
// the vendor and product numbers: they stand for a family-1 device.
#include <string>

#include "core/hex.h"
#include "core/host_events.h"
#include "devices/families/ait/ait_family.h"
#include "devices/families/ait/ait_report_frames.h"
#include "input/reports/device_jobs.h"
#include "input/reports/report_dispatch.h"
#include "input/reports/report_records.h"

namespace px::input::reports {
namespace {

PreviousButtons g_buttons;
PreviousButtons g_byte_buttons;

constexpr size_t kIdDigits = 4;

bool IsAit(const VendorReport& report, uint8_t kind, uint32_t min_size) {
  return report.size >= min_size && report[1] == kAitMark && report[2] == kind;
}

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// The four hexadecimal digits after `key` (lower case) in `name`, compared without
// regard to case; false when the key is missing or fewer digits follow.
bool NumberAfter(const char16_t* name, const char16_t* key, uint32_t* value) {
  const size_t key_length = std::char_traits<char16_t>::length(key);
  for (const char16_t* at = name; *at != 0; ++at) {
    size_t matched = 0;
    while (matched < key_length && at[matched] != 0 && Lower(at[matched]) == key[matched]) ++matched;
    if (matched < key_length) continue;
    const char16_t* digits = at + key_length;
    size_t count = 0;
    while (count < kIdDigits && digits[count] != 0) ++count;
    if (count < kIdDigits) return false;
    *value = static_cast<uint32_t>(core::HexDigitsValue(os::Text(digits, kIdDigits)));
    return true;
  }
  return false;
}

// The family-1 record that a button report from an unlisted interface stands for.
bool TemporaryRecord(const VendorReport& report, PX_ITEM_DEF* record) {
  const auto* name = reinterpret_cast<const char16_t*>(report.packet.device_name);
  uint32_t vid = 0;
  uint32_t pid = 0;
  const bool numbered = NumberAfter(name, u"vid_", &vid) && NumberAfter(name, u"pid_", &pid);
  if (report.size <= kAitModelByte || !numbered || pid == 0) return false;
  *record = PX_ITEM_DEF{};
  record->type = PX_FAMILY_AIT;
  record->usb_vid = vid;
  record->usb_pid = pid;
  record->model_id = report[kAitModelByte];
  return true;
}

// The sender of a button report, or the temporary record when `fallback` allows it;
// false when it is no family-1 device or no host listens.
bool ButtonSender(const VendorReport& report, bool fallback, PX_ITEM_DEF* record) {
  if (report.known) {
    *record = report.packet.device;
  } else if (!fallback || !TemporaryRecord(report, record)) {
    return false;
  }
  return record->type == PX_FAMILY_AIT && core::HasHostCallback();
}

uintptr_t RefreshAsked(uint8_t flags) { return (flags & kAitAsksRefresh) != 0 ? kAsksRefresh : 0; }

}  // namespace

bool IsAitButtons(const VendorReport& report) { return IsAit(report, kAitButtons, kAitButtonsMinSize); }

bool IsAitStatus(const VendorReport& report) {
  return IsAit(report, kAitStatus, kAitStatusMinSize) && report.known &&
         report.packet.device.type == PX_FAMILY_AIT && core::HasHostCallback();
}

bool IsAitByteButtons(const VendorReport& report) { return IsAit(report, kAitByteButtons, kAitByteButtonsMinSize); }

void HandleAitButtons(VendorReport& report) {
  const uint32_t buttons = report.Word(3);
  const uint8_t code = report[5];
  const bool changed = buttons != g_buttons.Load();
  PX_ITEM_DEF sender;
  if (!ButtonSender(report, changed || code != 0, &sender)) return;
  DispatchButtons(g_buttons, EventFor(sender), buttons, code, Changes::kOnly);
  RaiseReport(report);
}

void HandleAitByteButtons(VendorReport& report) {
  const uint32_t buttons = report[3];
  const bool changed = buttons != g_byte_buttons.Load();
  PX_ITEM_DEF sender;
  if (!ButtonSender(report, changed, &sender)) return;
  DispatchButtons(g_byte_buttons, EventFor(sender), buttons, 0, Changes::kAlways);
  const uintptr_t refresh = RefreshAsked(report[7]);
  RaiseReport(report, refresh);
  if (refresh != 0 && report.known) StartRefresh(report.packet.device);
}

void HandleAitStatus(VendorReport& report) {
  const uint8_t fw_sub = report[4];
  const uint8_t model = report[5];
  const uint8_t mode = report[9];
  const bool listed = UpdateSender(report, [&](PX_ITEM_DEF& record) {
    record.mode_value = mode;
    record.fw_sub = fw_sub;
    record.model_id = model;
    record.slots[0].bytes[2] = model;
    record.slots[0].bytes[4] = mode;
    record.slots[0].bytes[5] = fw_sub;
  });
  if (!listed) return;
  const uintptr_t refresh = RefreshAsked(report[8]);
  RaiseReport(report, refresh);
  if (refresh != 0) StartRefresh(report.packet.device);
  RaiseDeviceChanged(report);
  RaiseLogicalChanged(report);
}

}  // namespace px::input::reports
