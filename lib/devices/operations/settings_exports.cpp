// The device settings exports: each finds the record by unique identifier and calls
// the operation its family installed.
#include <cmath>
#include <cstring>
#include <mutex>

#include "devices/device_list.h"
#include "devices/exchange/exchange.h"
#include "devices/families/family_table.h"
#include "devices/families/par2403/par2403_link.h"
#include "devices/operations/device_lock.h"
#include "devices/operations/device_session.h"
#include "devices/operations/report_interval.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

// Used when neither the caller nor the family's pairing_time gives a nonzero time.
constexpr uint8_t kDefaultPairingTime = 30;

bool IsPar2403Receiver(int family) { return family == PX_FAMILY_PAR2403_RX || family == PX_FAMILY_PAR2403_RX_B; }

// The link state byte of the record's own slot.
uint8_t SlotLink(const PX_ITEM_DEF& record) {
  // Only slots 0 to 5 exist, so an index of 6 or more counts as unlinked. The par2403 probe sets
  // byte 1 to 3 when linked and to 0 otherwise.
  return record.tx_index < 6 ? record.slots[record.tx_index].bytes[1] : 0;
}

// A device with no slot of its own, or a paired mouse that is connected.
bool SlotConnected(const PX_ITEM_DEF& record) { return record.tx_index == 0 || SlotLink(record) != 0; }

// Runs a handle operation on the device's interface, opened in mode 0, with the
// device's lock and (for the record's buffers) the device-operation lock held.
template <class Operation>
int WithHandle(uint32_t unique_id, int mode, Operation operation) {
  // The session takes the device lock first and the operation lock is taken after it, as the
  // documented lock order requires.
  DeviceSession session;
  if (!OpenSession(unique_id, mode, &session)) return kNotPossible;
  std::lock_guard<std::mutex> hold_buffers(OperationLock());
  // The record is looked up again under both locks. A device removed since the caller's lookup
  // gives kNotPossible, and the operation gets the buffers as listed now.
  const PX_ITEM_DEF listed = RecordByUniqueId(unique_id);
  if (listed.unique_id == 0) return kNotPossible;
  // The handle is the session's HidDevice pointer. The session, and with it the lock and the open
  // interface, outlives the call.
  return operation(static_cast<PX_HANDLE>(session.device.get()), listed);
}

// Reads into `read_buffer` or writes `write_buffer`, whichever `write` names.
int TransferEeprom(uint32_t unique_id, uint32_t address, uint8_t* read_buffer, const uint8_t* write_buffer,
                   uint32_t length, bool write) {
  // This lookup only chooses the path. WithHandle looks the record up again under the locks.
  const PX_ITEM_DEF record = RecordByUniqueId(unique_id);
  if (record.unique_id == 0) return kUnsupported;
  // Only the buffer the direction uses must be non-null; the other is ignored.
  if (write ? write_buffer == nullptr : read_buffer == nullptr) return kNotPossible;
  // A par2403 receiver record with a slot of its own (nonzero tx_index) goes through the
  // paired-link read or write, not through WithHandle.
  if (IsPar2403Receiver(record.type) && record.tx_index != 0) {
    return write ? PairedEepromWrite(record, address, write_buffer, length)
                 : PairedEepromRead(record, address, read_buffer, length);
  }
  if ((write ? record.operations.write_eeprom == nullptr : record.operations.read_eeprom == nullptr)) {
    return kUnsupported;
  }
  // Opened in query mode. The listed record's two work buffers are passed to the family's
  // operation together with the range.
  return WithHandle(unique_id, os::kHidOpenQuery, [&](PX_HANDLE handle, const PX_ITEM_DEF& listed) {
    return write ? listed.operations.write_eeprom(handle, address, write_buffer, length, listed.buffer_a,
                                                 listed.buffer_b)
                 : listed.operations.read_eeprom(handle, address, read_buffer, length, listed.buffer_a,
                                                listed.buffer_b);
  });
}

}  // namespace

uint8_t ReportIntervalValue(float ms) {
  // Example: 2 ms gives 2 × 32.768 − 30 = 35.536, stored as 35. 1 ms gives 2.768, stored as 2.
  const double value = static_cast<double>(ms) * 32.768 - 30.0;
  // The negated comparison makes NaN, for which every comparison is false, return 0 along with
  // zero and negative values.
  if (!(value > 0.0)) return 0;
  // Saturates: 10 ms gives 297.68, stored as 255. The cast below only sees values between 0 and
  // 255, so the byte cannot overflow.
  if (value >= 255.0) return 255;
  return static_cast<uint8_t>(value);
}

}  // namespace px::devices

using namespace px::devices;
namespace os = px::os;

extern "C" PXLIB_API int PX_SetButtonMask(uint32_t unique_id, uint32_t mask, int option, uint32_t option2,
                                          int model) {
  // Each export does its own lookup. A zero unique_id in the result means the device is not
  // listed.
  const PX_ITEM_DEF record = RecordByUniqueId(unique_id);
  if (record.unique_id == 0 || record.operations.set_button_mask == nullptr) return kUnsupported;
  // The family operation's own result is returned, unlike the exports below, which return kDone
  // after the call.
  return record.operations.set_button_mask(unique_id, mask, option, option2, model);
}

extern "C" PXLIB_API int PX_SetDeviceState(uint32_t unique_id, uint32_t state) {
  const PX_ITEM_DEF record = RecordByUniqueId(unique_id);
  if (record.unique_id == 0 || record.operations.set_device_state == nullptr) return kUnsupported;
  // The operation's result is not passed back. Any listed device that has the entry gets kDone.
  record.operations.set_device_state(unique_id, state);
  return kDone;
}

extern "C" PXLIB_API int PX_SetTempDPI(uint32_t unique_id, uint8_t a, uint8_t b) {
  const PX_ITEM_DEF record = RecordByUniqueId(unique_id);
  if (record.unique_id == 0 || record.operations.set_temp_dpi == nullptr) return kUnsupported;
  record.operations.set_temp_dpi(unique_id, a, b);
  return kDone;
}

extern "C" PXLIB_API int PX_SetPCIndex(uint32_t unique_id, uint32_t index) {
  const PX_ITEM_DEF record = RecordByUniqueId(unique_id);
  // A missing entry gives kNotPossible here, where the mask, state and DPI exports give
  // kUnsupported.
  if (record.unique_id == 0 || record.operations.set_pc_index == nullptr) return kNotPossible;
  // A paired mouse that is not connected is skipped, and kDone is still returned.
  if (SlotConnected(record)) record.operations.set_pc_index(unique_id, index);
  return kDone;
}

extern "C" PXLIB_API int PX_LedFlashOn(uint32_t unique_id, uint32_t a, uint32_t b) {
  const PX_ITEM_DEF record = RecordByUniqueId(unique_id);
  if (record.unique_id == 0 || record.operations.led_flash == nullptr) return kNotPossible;
  if (SlotConnected(record)) record.operations.led_flash(unique_id, a, b);
  return kDone;
}

extern "C" PXLIB_API int PX_GetPCIndex(uint32_t unique_id, uint8_t* index) {
  const PX_ITEM_DEF record = RecordByUniqueId(unique_id);
  // Only the listed record is read and nothing is sent to the device. Only the base par2801 family
  // answers.
  if (record.unique_id == 0 || record.type != PX_FAMILY_PAR2801 || index == nullptr) return kNotPossible;
  *index = record.pc_index;
  return kDone;
}

// This overload, which has no C linkage, scans the physical records under the list lock. It
// answers from the first base par2801 record whose 6 address bytes match.
PXLIB_API int PX_GetPCIndex(const uint8_t* bt_address, uint8_t* index) {
  if (bt_address == nullptr || index == nullptr) return kNotPossible;
  std::lock_guard<std::mutex> hold(ListLock());
  for (const Device& device : ListsLocked().physical) {
    const PX_ITEM_DEF& record = device.record();
    if (record.type == PX_FAMILY_PAR2801 && std::memcmp(record.bt_address, bt_address, 6) == 0) {
      *index = record.pc_index;
      return kDone;
    }
  }
  return kNotPossible;
}

extern "C" PXLIB_API int PX_SetRFTestMode(uint32_t unique_id, int mode, uint8_t channel) {
  const PX_ITEM_DEF record = RecordByUniqueId(unique_id);
  if (record.unique_id == 0 || record.operations.rf_test == nullptr) return kNotPossible;
  // Opened in query mode. The operation's result is dropped and kDone is returned.
  return WithHandle(unique_id, os::kHidOpenQuery, [&](PX_HANDLE handle, const PX_ITEM_DEF& listed) {
    listed.operations.rf_test(handle, mode, channel);
    return kDone;
  });
}

extern "C" PXLIB_API int PX_StartPairing(uint32_t unique_id, uint8_t time, int arg) {
  const PX_ITEM_DEF record = RecordByUniqueId(unique_id);
  if (record.unique_id == 0 || record.operations.start_pairing == nullptr) return kNotPossible;
  const FamilyDescriptor* family = FamilyOf(record.type);
  // The family may replace the caller's time. A zero from either source then becomes the default
  // of 30.
  if (family != nullptr && family->pairing_time != nullptr) time = family->pairing_time(record, time);
  if (time == 0) time = kDefaultPairingTime;
  const bool writes = family != nullptr && family->writes_output_reports;
  // Families that write output reports need read-write access; the others open in query mode.
  const int mode = writes ? os::kHidOpenReadWrite : os::kHidOpenQuery;
  return WithHandle(unique_id, mode, [&](PX_HANDLE handle, const PX_ITEM_DEF& listed) {
    listed.operations.start_pairing(handle, time, arg);
    return kDone;
  });
}

extern "C" PXLIB_API int PX_RemoveTx(uint32_t unique_id) {
  const PX_ITEM_DEF record = RecordByUniqueId(unique_id);
  if (record.unique_id == 0 || record.operations.remove_tx == nullptr) return kNotPossible;
  record.operations.remove_tx(unique_id);
  return kDone;
}

extern "C" PXLIB_API int PX_SetReportInterval(uint32_t unique_id, float ms) {
  const PX_ITEM_DEF record = RecordByUniqueId(unique_id);
  const FamilyDescriptor* family = FamilyOf(record.type);
  // The interval goes through the family descriptor rather than the record's operations.
  if (record.unique_id == 0 || family == nullptr || family->set_report_interval == nullptr) return kUnsupported;
  // The milliseconds become the stored byte here, so families receive the value already clamped to
  // 0..255.
  return family->set_report_interval(record, ReportIntervalValue(ms));
}

extern "C" PXLIB_API int PX_ReadEEPROM(uint32_t unique_id, uint32_t address, uint8_t* buffer, uint32_t length) {
  // Reads pass no write buffer; TransferEeprom checks only the buffer the direction uses.
  return TransferEeprom(unique_id, address, buffer, nullptr, length, false);
}

extern "C" PXLIB_API int PX_WriteEEPROM(uint32_t unique_id, uint32_t address, const uint8_t* buffer,
                                        uint32_t length) {
  return TransferEeprom(unique_id, address, nullptr, buffer, length, true);
}
