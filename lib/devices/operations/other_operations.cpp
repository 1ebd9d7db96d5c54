// The settings operations of the families without a loader: signature-33 and
// report-7 (button masks as direct reports), `loyal` (button mask through its
// checksummed exchange), Mosart and Muchip (pairing).
#include <algorithm>
#include <mutex>
#include <vector>

#include "devices/device_list.h"
#include "devices/operations/device_session.h"
#include "devices/operations/family_operations.h"
#include "devices/exchange/exchange.h"
#include "devices/families/muchip/muchip_frames.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

// Fixed feature report length for signature-33 devices. The report goes out at this size without
// asking the interface.
constexpr uint32_t kSignature33Length = 33;
constexpr uint8_t kReport7Id = 7;
constexpr uint32_t kLoyalDelayMs = 20;
constexpr uint32_t kMosartStringIndex = 148;
constexpr uint32_t kMosartStringWaitMs = 10;

// A report of the interface's length of its kind, as the system takes no other
// length; empty when the device gives none or one too short for `frame_bytes` bytes
// after the identifier.
std::vector<uint8_t> ReportOfLength(os::HidDevice& device, uint16_t os::HidCaps::*kind, size_t frame_bytes) {
  os::HidCaps caps;
  // Example: a 6-byte frame needs a length of at least 7. A device reporting 9 gets a zeroed
  // 9-byte vector.
  if (!device.Caps(&caps) || caps.*kind < 1 + frame_bytes) return {};
  return std::vector<uint8_t>(caps.*kind, 0);
}

// The parameters after the mask are ignored. The function returns kDone once the session opens,
// whatever SetFeature reports.
int Signature33ButtonMask(uint32_t unique_id, uint32_t mask, int, uint32_t, int) {
  DeviceSession session;
  if (!OpenSession(unique_id, os::kHidOpenQuery, &session)) return kUnsupported;
  // Only the low byte of the mask is sent. The last frame byte is that byte with bit 0 flipped:
  // mask 0x1F sends 0x1F, then 0x1E.
  const uint8_t low = static_cast<uint8_t>(mask);
  // Byte 0, the report identifier, stays 0 because PutBytes fills from byte 1.
  uint8_t report[kSignature33Length] = {};
  PutBytes(report, {0x0C, 0x12, 0x03, 0x05, 0x01, low, 0x00, static_cast<uint8_t>(low ^ 0x01)});
  session.device->SetFeature(report, sizeof(report));
  return kDone;
}

int Report7ButtonMask(uint32_t unique_id, uint32_t mask, int, uint32_t, int) {
  DeviceSession session;
  // Opened read-write, as this family takes an output report rather than a feature report.
  if (!OpenSession(unique_id, os::kHidOpenReadWrite, &session)) return kUnsupported;
  const uint8_t frame[] = {0x01, 0x0C, 0x12, 0x03, 0x05, static_cast<uint8_t>(mask)};
  std::vector<uint8_t> report = ReportOfLength(*session.device, &os::HidCaps::output_length, sizeof(frame));
  if (report.empty()) return kUnsupported;
  // The identifier goes into byte 0. PutBytes fills from byte 1 on and leaves the zeroed tail as
  // it is.
  report[0] = kReport7Id;
  PutBytes(report.data(), frame, sizeof(frame));
  WriteOutput(*session.device, report.data(), static_cast<uint32_t>(report.size()));
  return kDone;
}

// Keeps the mask in the listed records of the device: the physical one and, for a
// logical identifier, that logical one.
void StoreButtonMask(uint32_t unique_id, uint32_t mask) {
  // The list lock is released when this returns, before OpenSession takes the device lock, so the
  // order of device lock before list lock is never reversed.
  std::lock_guard<std::mutex> hold(ListLock());
  DeviceLists& lists = ListsLocked();
  // Every record with this identifier in either list is updated, not just the first.
  for (auto* list : {&lists.physical, &lists.logical}) {
    for (PX_ITEM_DEF& record : *list) {
      if (record.unique_id == unique_id) record.button_mask = mask;
    }
  }
}

int LoyalButtonMask(uint32_t unique_id, uint32_t mask, int, uint32_t, int) {
  // The mask is stored in the list before the device is opened, so it is kept even when the
  // session cannot open and kUnsupported is returned.
  StoreButtonMask(unique_id, mask);
  DeviceSession session;
  if (!OpenSession(unique_id, os::kHidOpenQuery, &session)) return kUnsupported;
  uint8_t command[kLoyalMaxLength] = {};
  uint8_t reply[kLoyalMaxLength] = {};
  // The mask goes out as two bytes, low then high: 0x0102 sends 0x02, then 0x01. Bits above 16 are
  // dropped.
  PutBytes(command, {0x02, 0x00, 0x00, static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8)});
  // The record's report length is pulled into the range the exchange takes. A length below
  // kLoyalMinLength becomes kLoyalMinLength.
  const uint32_t length = std::clamp(session.record.report_length, kLoyalMinLength, kLoyalMaxLength);
  // The exchange's result is not passed on. kDone follows any successful open.
  LoyalExchange(*session.device, command, reply, length, kLoyalDelayMs, kNoReply);
  return kDone;
}

// Works on a handle that is already open, as PX_StartPairing's WithHandle supplies. The time and
// last argument are unused here.
int MosartPairing(PX_HANDLE handle, uint8_t, int) {
  os::HidDevice& device = *DeviceOf(handle);
  uint8_t ignored[64] = {};
  // The string's content and the read's result are discarded. Only the request and the short wait
  // come before the pairing frame.
  device.IndexedString(kMosartStringIndex, ignored, sizeof(ignored));
  Wait(kMosartStringWaitMs);
  const uint8_t frame[] = {0x00, 0x04, 0x3C};
  std::vector<uint8_t> report = ReportOfLength(device, &os::HidCaps::feature_length, sizeof(frame));
  // A feature length under 4 bytes (identifier plus the 3-byte frame) gives kNotPossible and sends
  // nothing.
  if (report.empty()) return kNotPossible;
  PutBytes(report.data(), frame, sizeof(frame));
  device.SetFeature(report.data(), static_cast<uint32_t>(report.size()));
  return kDone;
}

int MuchipPairing(PX_HANDLE handle, uint8_t, int) {
  os::HidDevice& device = *DeviceOf(handle);
  // The report must hold the identifier plus the whole muchip pairing frame.
  std::vector<uint8_t> report = ReportOfLength(device, &os::HidCaps::output_length, sizeof(muchip::kPairing));
  if (report.empty()) return kNotPossible;
  report[0] = muchip::kReportId;
  PutFrame(report.data(), muchip::kPairing);
  WriteOutput(device, report.data(), static_cast<uint32_t>(report.size()));
  return kDone;
}

}  // namespace

// Each family sets exactly one entry, leaving every other entry as it was. Families not named here
// get nothing.
void InstallDirectReportOperations(PX_ITEM_DEF& record) {
  PX_DEVICE_OPERATIONS& operations = record.operations;
  switch (record.type) {
    case PX_FAMILY_SIGNATURE33:
      operations.set_button_mask = Signature33ButtonMask;
      break;
    case PX_FAMILY_REPORT7:
      operations.set_button_mask = Report7ButtonMask;
      break;
    case PX_FAMILY_LOYAL:
      operations.set_button_mask = LoyalButtonMask;
      break;
    case PX_FAMILY_MOSART:
      operations.start_pairing = MosartPairing;
      break;
    case PX_FAMILY_MUCHIP:
      operations.start_pairing = MuchipPairing;
      break;
    default:
      break;
  }
}

}  // namespace px::devices
