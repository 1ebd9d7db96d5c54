// Probe 4, family 7: Mosart receivers, by USB vendor; "MO8" in feature report 1 marks
// the Win8 variant, otherwise indexed string 148 ("23") carries the firmware revision.
#include <cstring>

#include "devices/probes/probe_session.h"
#include "devices/record_text.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

constexpr uint32_t kLength = 9;
constexpr uint32_t kPauseMs = 50;

bool MosartVendor(const os::HidAttributes& attributes) {
  // A match needs either the first vendor with 0x41 as the product identifier's high byte, or the
  // second vendor with any product.
  return (attributes.vendor_id == 0x062A && (attributes.product_id >> 8) == 0x41) || attributes.vendor_id == 0x056E;
}

}  // namespace

bool ProbeMosart(const std::u16string& path) {
  ProbeSession session;
  if (!session.Open(path, os::kHidOpenQuery, PX_FAMILY_MOSART, true)) return false;
  // Usage page 1 with usage 2 is the generic-desktop mouse collection; the device's other
  // collections are rejected.
  if (session.caps.usage_page != 1 || session.caps.usage != 2 || !MosartVendor(session.attributes)) return false;
  // Only byte 0, the report identifier, is 1; the rest goes out as zeros.
  uint8_t report[kLength] = {1};
  if (!session.device().SetFeature(report, kLength)) return false;
  Wait(kPauseMs);
  // The identifier is set again before the same buffer receives the reply.
  report[0] = 1;
  if (!session.device().GetFeature(report, kLength)) return false;
  PX_ITEM_DEF& record = session.record;
  // The marker sits at bytes 2 to 4 of the reply, and byte 5 holds the firmware version.
  if (std::memcmp(report + 2, "MO8", 3) == 0) {
    CopyText(record.name, u"Mosart Win8");
    record.fw_version = report[5];
    Wait(kPauseMs);
    session.ReadProductStrings();
    return session.Add();
  }
  CopyText(record.name, u"Mosart");
  uint8_t revision[8];
  if (session.ReadIndexedString(148, revision, sizeof(revision))) {
    // Comparing 3 bytes includes the literal's terminating zero, so the first three bytes must be
    // '2', '3', 0, and byte 3 then holds the version.
    if (std::memcmp(revision, "23", 3) != 0) return false;
    record.fw_version = revision[3];
  } else if (session.attributes.product_id != 0x410C) {
    return false;
  }
  Wait(kPauseMs);
  session.ReadProductStrings();
  return session.Add();
}

}  // namespace px::devices
