// The classification: the gates in turn; within a gate, each family's kinds in the
// family table's order, then the kinds every listed device sends. The first kind that
// matches takes the report. Kinds gated on the XOR see only reports whose payload XOR
// is zero; the marker kinds after them see the others, and the short ones that no XOR
// kind took.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "devices/families/family_table.h"
#include "input/reports/report_frames.h"
#include "input/reports/report_kinds.h"
#include "input/reports/report_records.h"

namespace px::input::reports {
namespace {

constexpr Gate kGates[] = {Gate::kAny, Gate::kXorZero, Gate::kMarkers};

constexpr ReportRow kListedDeviceReports[] = {
    {"long status", Gate::kXorZero, IsLongStatus, HandleLongStatus},
};

bool GateOpen(Gate gate, const VendorReport& report) {
  switch (gate) {
    case Gate::kAny:
      return true;
    case Gate::kXorZero:
      return report.x == 0;
    case Gate::kMarkers:
      return report.x != 0 || report.size <= kShortReportMax;
  }
  return false;
}

constexpr size_t CountRows() {
  size_t count = std::size(kListedDeviceReports);
  for (const devices::FamilyDescriptor* family : devices::kFamilies) {
    count += family->reports.size();
  }
  return count;
}

constexpr void Append(devices::Rows<ReportRow> rows, Gate gate, const ReportRow** ordered, size_t* count) {
  for (const ReportRow& row : rows) {
    if (row.gate == gate) ordered[(*count)++] = &row;
  }
}

// Every kind in the order the classification tries them, worked out once at compile
// time: the gates in turn; within a gate the families in table order, then the kinds of
// every listed device.
struct OrderedRows {
  const ReportRow* rows[CountRows()] = {};
};

constexpr OrderedRows Order() {
  OrderedRows ordered;
  size_t count = 0;
  for (Gate gate : kGates) {
    for (const devices::FamilyDescriptor* family : devices::kFamilies) {
      Append(family->reports, gate, ordered.rows, &count);
    }
    Append(kListedDeviceReports, gate, ordered.rows, &count);
  }
  return ordered;
}

constexpr OrderedRows kOrderedRows = Order();

const ReportRow* FindRow(const VendorReport& report) {
  for (const ReportRow* row : kOrderedRows.rows) {
    if (GateOpen(row->gate, report) && row->matches(report)) return row;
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

std::string_view Classify(const VendorReport& report) {
  const ReportRow* row = FindRow(report);
  return row == nullptr ? std::string_view() : row->name;
}

void HandleVendorReport(const char16_t* name, const uint8_t* bytes, uint32_t size) {
  VendorReport report;
  if (!OpenReport(name, bytes, size, &report)) return;
  if (const ReportRow* row = FindRow(report)) row->handle(report);
}

}  // namespace px::input::reports
