// The classification table: the first row whose gate is open and whose kind matches
// takes the report. Rows gated on the XOR see only reports whose payload XOR is zero;
// the marker rows after them see the others, and the short ones that no XOR row took.
#include <algorithm>
#include <cstring>

#include "input/reports/report_frames.h"
#include "input/reports/report_kinds.h"
#include "input/reports/report_records.h"

namespace px::input::reports {
namespace {

enum class Gate { kAny, kXorZero, kMarkers };

struct Row {
  ReportKind kind;
  Gate gate;
  bool (*matches)(const VendorReport& report);
  void (*handle)(VendorReport& report);
};

void Ignore(VendorReport&) {}

constexpr Row kRows[] = {
    {ReportKind::kLoyalLink, Gate::kAny, IsLoyalLink, HandleLoyalLink},
    {ReportKind::kLoyalUnlink, Gate::kAny, IsLoyalUnlink, HandleLoyalUnlink},
    {ReportKind::kLoyalButtons, Gate::kAny, IsLoyalButtons, HandleLoyalButtons},
    {ReportKind::kReport7KeepAlive, Gate::kXorZero, IsReport7KeepAlive, HandleReport7KeepAlive},
    {ReportKind::kReport7Status, Gate::kXorZero, IsReport7Status, HandleReport7Status},
    {ReportKind::kReport7Buttons, Gate::kXorZero, IsReport7Buttons, HandleReport7Buttons},
    {ReportKind::kPar2403Receiver, Gate::kXorZero, IsPar2403Receiver, HandlePar2403Receiver},
    {ReportKind::kPar2403Mouse, Gate::kXorZero, IsPar2403Mouse, HandlePar2403Mouse},
    {ReportKind::kPar2403Other, Gate::kXorZero, IsPar2403Other, Ignore},
    {ReportKind::kLongStatus, Gate::kXorZero, IsLongStatus, HandleLongStatus},
    {ReportKind::kSignature33Buttons, Gate::kMarkers, IsSignature33Buttons, HandleSignature33Buttons},
    {ReportKind::kAitButtons, Gate::kMarkers, IsAitButtons, HandleAitButtons},
    {ReportKind::kAitStatus, Gate::kMarkers, IsAitStatus, HandleAitStatus},
    {ReportKind::kAitByteButtons, Gate::kMarkers, IsAitByteButtons, HandleAitByteButtons},
    {ReportKind::kReport7Long, Gate::kMarkers, IsReport7Long, HandleReport7Long},
};

bool GateOpen(Gate gate, const VendorReport& report) {
  switch (gate) {
    case Gate::kAny: return true;
    case Gate::kXorZero: return report.x == 0;
    case Gate::kMarkers: return report.x != 0 || report.size <= kShortReportMax;
  }
  return false;
}

const Row* FindRow(const VendorReport& report) {
  for (const Row& row : kRows) {
    if (GateOpen(row.gate, report) && row.matches(report)) return &row;
  }
  return nullptr;
}

}  // namespace

bool OpenReport(const char16_t* name, const uint8_t* bytes, uint32_t size, VendorReport* report) {
  if (size < 2) return false;
  report->bytes = bytes;
  report->size = size;
  report->x = XorOfPayload(bytes, size);
  PX_VENDOR_REPORT& packet = report->packet;
  packet.device_name = reinterpret_cast<const PX_CHAR*>(name);
  packet.report_id = bytes[0];
  packet.payload_length = static_cast<uint8_t>(std::min<uint32_t>(size - 1, sizeof(packet.payload)));
  std::memcpy(packet.payload, bytes + 1, packet.payload_length);
  report->known = LookUpSender(name, report);
  return true;
}

ReportKind Classify(const VendorReport& report) {
  const Row* row = FindRow(report);
  return row == nullptr ? ReportKind::kNone : row->kind;
}

void HandleVendorReport(const char16_t* name, const uint8_t* bytes, uint32_t size) {
  VendorReport report;
  if (!OpenReport(name, bytes, size, &report)) return;
  if (const Row* row = FindRow(report)) row->handle(report);
}

}  // namespace px::input::reports
