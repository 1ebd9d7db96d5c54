#include "devices/probes/probe_session.h"

#include <cstring>
#include <utility>
#include <vector>

#include "devices/device_list.h"
#include "devices/operations/family_operations.h"
#include "devices/record_text.h"
#include "devices/records.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

constexpr uint32_t kProductBytes = 128;
constexpr uint32_t kManufacturerBytes = 64;

// A driver string read with room for its terminator, into a record field.
template <size_t N>
void ReadInto(ProbeSession& session, os::HidString which, uint32_t bytes, PX_CHAR (&field)[N]) {
  std::vector<uint8_t> buffer(bytes + 2, 0);
  if (session.ReadString(which, buffer.data(), bytes)) CopyText(field, TextOfUtf16Bytes(buffer.data(), bytes));
}

}  // namespace

ProbeSession::~ProbeSession() { Close(); }

bool ProbeSession::Open(const std::u16string& path, int mode, int family, bool presence_test) {
  if (path.size() >= std::size(record.path)) return false;  // a cut path never matches again
  device_ = OpenInterface(path, mode);
  if (device_ == nullptr) return false;
  if (presence_test && !FamilyPresent(core::Models(), family)) return false;
  path_ = path;
  record = EmptyRecord();
  record.type = family;
  CopyText(record.path, path);
  if (!device_->Caps(&caps)) return false;
  if (device_->Attributes(&attributes)) {
    record.usb_vid = attributes.vendor_id;
    record.usb_pid = attributes.product_id;
  }
  return true;
}

void ProbeSession::ReadProductStrings() {
  ReadInto(*this, os::HidString::kProduct, kProductBytes, record.product);
  ReadInto(*this, os::HidString::kManufacturer, kManufacturerBytes, record.manufacturer);
}

bool ProbeSession::ReadString(os::HidString which, uint8_t* buffer, uint32_t size) {
  std::memset(buffer, 0, size);
  return device_->String(which, buffer, size);
}

bool ProbeSession::ReadIndexedString(uint32_t index, uint8_t* buffer, uint32_t size) {
  std::memset(buffer, 0, size);
  return device_->IndexedString(index, buffer, size);
}

bool ProbeSession::Accepted(uint16_t vid, uint16_t pid, uint16_t model_id, bool with_usb) const {
  Identification id;
  id.family = record.type;
  if (with_usb) {
    id.usb_vid = record.usb_vid;
    id.usb_pid = record.usb_pid;
  }
  id.vid = vid;
  id.pid = pid;
  id.model_id = model_id;
  return Accepts(core::Models(), id);
}

bool ProbeSession::Add() {
  Close();
  InstallOperations(record);
  // A duplicate or a device that left is claimed too: the chain stops. The record keeps
  // the identifier (0 when not listed) for what the probe does after.
  record.unique_id = AddDevice(std::move(made), in_flight_.started());
  return true;
}

void StoreRefreshed(const PX_ITEM_DEF& fresh, void (*take)(PX_ITEM_DEF& listed, const PX_ITEM_DEF& fresh)) {
  StoreRefreshed(fresh, FamilyState{}, take);
}

void StoreRefreshed(const PX_ITEM_DEF& fresh, const FamilyState& state,
                    void (*take)(PX_ITEM_DEF& listed, const PX_ITEM_DEF& fresh)) {
  std::lock_guard<std::mutex> hold(ListLock());
  for (Device& listed : ListsLocked().physical) {
    if (listed.unique_id() != fresh.unique_id) continue;
    take(listed.record(), fresh);
    // A family without a state of its own leaves the listed one as it is.
    if (!std::holds_alternative<std::monostate>(state)) listed.set_state(state);
  }
}

void ProbeSession::Close() {
  if (device_ == nullptr) return;
  device_->CancelIo();
  device_.reset();
}

}  // namespace px::devices
