/*
 * Opens a listed device for a settings operation and builds the command reports sent to it.
 * OpenSession must run first. It fills the session's record and family state, then takes the
 * device lock before opening the interface, so the lock stays held for as long as the session
 * object lives. ReportOfLength then sizes the report from the interface's capabilities, and
 * PutBytes fills the frame after the identifier byte.
 */
#include "devices/operations/device_session.h"

#include <cstring>

#include "devices/device_list.h"
#include "devices/operations/device_lock.h"
#include "devices/record_text.h"
#include "devices/transport.h"

namespace px::devices {

bool OpenSession(uint32_t unique_id, int mode, DeviceSession* session) {
  // An identifier of zero is refused outright, and a device whose upgrade runs is skipped before
  // any lookup or lock is taken.
  if (unique_id == 0 || UpgradeRunning(unique_id)) return false;
  session->record = RecordByUniqueId(unique_id, &session->state);
  // A zero unique_id in the returned record means no listed device matched.
  if (session->record.unique_id == 0) return false;
  // The lock is taken before the interface is opened. It stays in the session even when opening
  // fails, and is released when the caller's session goes.
  session->lock = LockDevice(unique_id);
  session->device = OpenInterface(TextOf(session->record.path), mode);
  return session->device != nullptr;
}

std::vector<uint8_t> ReportOfLength(os::HidDevice& device, uint16_t os::HidCaps::*kind, size_t frame_bytes) {
  os::HidCaps caps;
  // Example: frame_bytes 6 needs a length of at least 7, one byte for the report identifier. A
  // device reporting 65 gets a zeroed 65-byte report.
  if (!device.Caps(&caps) || caps.*kind < 1 + frame_bytes) return {};
  return std::vector<uint8_t>(caps.*kind, 0);
}

void PutBytes(uint8_t* command, std::initializer_list<uint8_t> bytes) {
  PutBytes(command, bytes.begin(), bytes.size());
}

// Byte 0 is left for the report identifier, so `command` must hold at least count + 1 bytes.
void PutBytes(uint8_t* command, const uint8_t* bytes, size_t count) { std::memcpy(command + 1, bytes, count); }

}  // namespace px::devices
