// What the library knows of a device family: its probe, the family codes of the records
// the probe makes, the operations those records get and the vendor report kinds the
// family sends. Each family folder describes itself with one of these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "input/reports/report_kinds.h"
#include "pxlib.h"

namespace px::devices {

// A constant array seen as a range; empty by default.
template <class T>
class Rows {
 public:
  constexpr Rows() = default;
  template <size_t N>
  constexpr Rows(const T (&rows)[N]) : begin_(rows), end_(rows + N) {}  // NOLINT: converts like a span

  constexpr const T* begin() const { return begin_; }
  constexpr const T* end() const { return end_; }
  constexpr size_t size() const { return static_cast<size_t>(end_ - begin_); }

 private:
  const T* begin_ = nullptr;
  const T* end_ = nullptr;
};

struct FamilyDescriptor {
  const char* name;
  // Claims a lower-case interface path: true when it added (or found listed) a record.
  bool (*probe)(const std::u16string& path);
  // The family codes (`PX_FAMILY`) of the records the probe makes.
  Rows<int> codes;
  // Fills the entries of the operation table that the family offers; null:
  // none.
  void (*install_operations)(PX_ITEM_DEF& record);
  // The family's vendor report kinds, tried in this order within their gate.
  Rows<input::reports::ReportRow> reports;
  // Gives a listed device of the family a new report interval, `value` as
  // ReportIntervalValue makes it; returns the export's result. Null: no device of the
  // family takes one.
  int (*set_report_interval)(const PX_ITEM_DEF& record, uint8_t value) = nullptr;
  // The pairing time the family's start_pairing entry takes for the `time` a host asked
  // for; null: the time as asked.
  uint8_t (*pairing_time)(const PX_ITEM_DEF& record, uint8_t time) = nullptr;
  // The family sends output reports: its handle operations need an interface opened
  // for writing.
  bool writes_output_reports = false;
  // The family code that firmware images name for the controller of devices of `code`
  // (the codes of one controller share it); null: each code names itself.
  int (*controller_of)(int code) = nullptr;
};

}  // namespace px::devices
