// The probe of family 7: Mosart receivers, by USB vendor; "MO8" in feature report 1 marks
// the Win8 variant, otherwise indexed string 148 ("23") carries the firmware revision.
#include <algorithm>
#include <cstring>
#include <vector>

#include "devices/families/mosart/mosart_family.h"
#include "devices/probes/probe_session.h"
#include "devices/record_text.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

constexpr uint32_t kShortestReport = 6;  // the mark and revision in bytes 2 to 5
constexpr uint32_t kPauseMs = 50;

bool MosartVendor(const os::HidAttributes& attributes) {
  return (attributes.vendor_id == 0x062A && (attributes.product_id >> 8) == 0x41) || attributes.vendor_id == 0x056E;
}

}  // namespace

bool ProbeMosart(const std::u16string& path) {
  ProbeSession session;
  if (!session.Open(path, os::kHidOpenQuery, PX_FAMILY_MOSART, true)) return false;
  if (session.caps.usage_page != 1 || session.caps.usage != 2 || !MosartVendor(session.attributes)) return false;
  // Feature report 1 of the interface's length: the system takes no other.
  const uint32_t length = session.caps.feature_length;
  if (length < kShortestReport) return false;
  std::vector<uint8_t> report(length, 0);
  report[0] = 1;
  if (!session.device().SetFeature(report.data(), length)) return false;
  Wait(kPauseMs);
  std::fill(report.begin(), report.end(), 0);
  report[0] = 1;
  if (!session.device().GetFeature(report.data(), length)) return false;
  PX_ITEM_DEF& record = session.record;
  if (std::memcmp(report.data() + 2, "MO8", 3) == 0) {
    CopyText(record.name, u"Mosart Win8");
    record.fw_version = report[5];
    Wait(kPauseMs);
    session.ReadProductStrings();
    return session.Add();
  }
  CopyText(record.name, u"Mosart");
  uint8_t revision[8];
  if (session.ReadIndexedString(148, revision, sizeof(revision))) {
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
