// The PAR2801 settings operations (families 2, 11, 12, 13): register writes and
// actions on feature report 5, and the EEPROM of families 12 and 13.
#include <algorithm>

#include "devices/exchange/exchange.h"
#include "devices/families/par2801/par2801_exchange.h"
#include "devices/families/par2801/par2801_family.h"
#include "devices/families/par2801/par2801_frames.h"
#include "devices/firmware/upgrade_operations.h"
#include "devices/operations/device_session.h"
#include "devices/operations/eeprom_cache.h"
#include "devices/operations/report_interval.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

// These are the delays passed to the exchange for each kind of request.
constexpr uint32_t kSettingDelayMs = 20;
constexpr uint32_t kDpiDelayMs = 10;
constexpr uint32_t kEepromDelayMs = 20;

constexpr uint8_t kButtonMaskRegister = 0x11;
constexpr uint8_t kDeviceStateRegister = 0x0F;
constexpr uint8_t kPcIndexRegister = 0x12;
constexpr uint8_t kTempDpiRegister = 0x15;
constexpr uint8_t kLedAction = 0x0E;

// One register write or action, fire and forget; 256 when the device cannot be opened.
int SendRegister(uint32_t unique_id, uint8_t kind, uint8_t reg, std::initializer_list<uint8_t> data,
                 uint32_t delay_ms = kSettingDelayMs) {
  DeviceSession session;
  if (!OpenSession(unique_id, os::kHidOpenQuery, &session)) return kUnsupported;
  uint8_t command[kPar2801Length] = {};
  uint8_t reply[kPar2801Length] = {};
  // Data starts at command byte 5, right after the register, so at most 16 data bytes fit in the
  // 21-byte buffer; the calls below pass at most four.
  PutBytes(command, {0x00, 0x00, kind, reg});
  std::copy(data.begin(), data.end(), command + 5);
  // The exchange result is ignored, so kDone is returned whenever the session opened, whether or
  // not the device took the write.
  Par2801Exchange(*session.device, command, reply, delay_ms, kNoReply);
  return kDone;
}

// The mask is sent as its low byte, a zero, then bits 8 to 15, so mask 0x0123 gives 0x23, 0x00,
// 0x01. The other arguments are accepted but unused.
int SetButtonMask(uint32_t unique_id, uint32_t mask, int, uint32_t, int) {
  return SendRegister(unique_id, par2801::kRegisterWrite, kButtonMaskRegister,
                      {static_cast<uint8_t>(mask), 0, static_cast<uint8_t>(mask >> 8)});
}

int SetDeviceState(uint32_t unique_id, uint32_t state) {
  return SendRegister(unique_id, par2801::kRegisterWrite, kDeviceStateRegister, {static_cast<uint8_t>(state)});
}

int SetPcIndex(uint32_t unique_id, uint32_t index) {
  return SendRegister(unique_id, par2801::kRegisterWrite, kPcIndexRegister, {static_cast<uint8_t>(index)});
}

int SetTempDpi(uint32_t unique_id, uint8_t a, uint8_t b) {
  return SendRegister(unique_id, par2801::kRegisterWrite, kTempDpiRegister, {0x01, 0x00, a, b}, kDpiDelayMs);
}

// LED flashing is an action (0x10), not a register write; a and b are each cut to their low byte.
int LedFlash(uint32_t unique_id, uint32_t a, uint32_t b) {
  return SendRegister(unique_id, par2801::kAction, kLedAction, {static_cast<uint8_t>(a), static_cast<uint8_t>(b)});
}

// A null buffer or a range the cache cannot hold gives kNotPossible. A cache hit returns without
// touching the device. Otherwise the range is read in 18-byte chunks from reply bytes 3 to 20, and
// the cache is filled only when every chunk was read.
int ReadEeprom(PX_HANDLE handle, uint32_t address, uint8_t* buffer, uint32_t length, uint8_t* image,
               uint8_t* valid) {
  if (buffer == nullptr || !FitsCache(address, length)) return kNotPossible;
  EepromCache cache{image, valid};
  if (cache.Read(address, buffer, length)) return kDone;
  os::HidDevice& device = *DeviceOf(handle);
  const bool read = ReadInChunks(address, buffer, length, par2801::kEepromReadChunk, [&](uint32_t at, uint8_t* chunk) {
    uint8_t command[kPar2801Length] = {};
    uint8_t reply[kPar2801Length] = {};
    PutBytes(command, {par2801::kEeprom, par2801::kEepromReadCode, static_cast<uint8_t>(at),
                       static_cast<uint8_t>(at >> 8)});
    if (Par2801Exchange(device, command, reply, kEepromDelayMs, 0) != kExchangeDone) return false;
    std::copy(reply + 3, reply + 3 + par2801::kEepromReadChunk, chunk);
    return true;
  });
  if (read) cache.Store(address, buffer, length);
  return read ? kDone : kNotPossible;
}

// Writes go in chunks of at most 14 bytes, with the count in byte 5 and data from byte 6; 30 bytes
// at 0x0100 go as 14 at 0x0100, 14 at 0x010E and 2 at 0x011C. The first failed chunk returns
// kNotPossible. Earlier chunks stay written, but the cache is not updated.
int WriteEeprom(PX_HANDLE handle, uint32_t address, const uint8_t* buffer, uint32_t length, uint8_t* image,
                uint8_t* valid) {
  if (buffer == nullptr || !FitsCache(address, length)) return kNotPossible;
  os::HidDevice& device = *DeviceOf(handle);
  for (uint32_t done = 0; done < length;) {
    const uint32_t count = std::min(par2801::kEepromWriteChunk, length - done);
    const uint32_t at = address + done;
    uint8_t command[kPar2801Length] = {};
    uint8_t reply[kPar2801Length] = {};
    PutBytes(command, {par2801::kEeprom, par2801::kEepromWriteCode, static_cast<uint8_t>(at),
                       static_cast<uint8_t>(at >> 8), static_cast<uint8_t>(count)});
    std::copy(buffer + done, buffer + done + count, command + 6);
    if (Par2801Exchange(device, command, reply, kEepromDelayMs, 0) != kExchangeDone) return kNotPossible;
    done += count;
  }
  EepromCache{image, valid}.Store(address, buffer, length);
  return kDone;
}

}  // namespace

// Only PX_FAMILY_PAR2801_D accepts the value. It is first stored in EEPROM, and only if that
// succeeds is register 0x0F written with 0x02. The exchange code is returned as it stands.
int SetPar2801ReportInterval(const PX_ITEM_DEF& record, uint8_t value) {
  if (record.type != PX_FAMILY_PAR2801_D) return kUnsupported;
  if (PX_WriteEEPROM(record.unique_id, kReportIntervalAddress, &value, 1) != kDone) return kNotPossible;
  DeviceSession session;
  if (!OpenSession(record.unique_id, os::kHidOpenQuery, &session)) return kNotPossible;
  uint8_t command[kPar2801Length] = {};
  uint8_t reply[kPar2801Length] = {};
  PutBytes(command, {0x00, 0x00, par2801::kRegisterWrite, 0x0F, 0x02});
  return Par2801Exchange(*session.device, command, reply, 0, kNoReply);
}

// Every code gets the settings operations and the upgrade paths; only PX_FAMILY_PAR2801_C and
// PX_FAMILY_PAR2801_D get EEPROM read and write.
void InstallPar2801Operations(PX_ITEM_DEF& record) {
  PX_DEVICE_OPERATIONS& operations = record.operations;
  operations.set_button_mask = SetButtonMask;
  operations.set_device_state = SetDeviceState;
  operations.set_pc_index = SetPcIndex;
  operations.set_temp_dpi = SetTempDpi;
  operations.led_flash = LedFlash;
  operations.upgrade_file = firmware::UpgradeFile<firmware::MakePar2801Loader>;
  operations.upgrade_data = firmware::UpgradeData<firmware::MakePar2801Loader>;
  if (record.type == PX_FAMILY_PAR2801_C || record.type == PX_FAMILY_PAR2801_D) {
    operations.read_eeprom = ReadEeprom;
    operations.write_eeprom = WriteEeprom;
  }
}

}  // namespace px::devices
