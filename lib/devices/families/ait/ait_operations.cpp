// The AIT receiver's settings operations (family 1): each setting goes out between
// the configuration open and close frames, on the 9-byte feature report.
#include <algorithm>
#include <atomic>

#include "devices/exchange/exchange.h"
#include "devices/families/ait/ait_exchange.h"
#include "devices/families/ait/ait_family.h"
#include "devices/families/ait/ait_frames.h"
#include "devices/firmware/upgrade_operations.h"
#include "devices/operations/device_session.h"
#include "devices/operations/eeprom_cache.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

// Delay handed to AitExchange for every setting and frame sent through Send or SendFrame, unless a
// caller passes another.
constexpr uint32_t kReplyDelayMs = 8;
// Receivers reporting a fw_version below this get no set_temp_dpi entry from InstallAitOperations.
constexpr uint8_t kFirstTempDpiRevision = 40;
// Receivers with a fw_version above this take half the pairing time the host asked for; see
// AitPairingTime.
constexpr uint8_t kFastPairingRevision = 26;
constexpr uint32_t kLinkTableClearWaitMs = 10;

// Shared by all SetDeviceState calls; the atomic increment gives concurrent calls distinct counts,
// of which only the low four bits reach the device.
std::atomic<uint8_t> g_sequence{0};

// Zero-fills a command of kAitLength bytes and lays `bytes` into it; the reply lands in `reply`
// when given, otherwise in a local buffer that is dropped. Returns AitExchange's result unchanged.
int Send(os::HidDevice& device, std::initializer_list<uint8_t> bytes, uint32_t delay_ms = kReplyDelayMs,
         uint8_t* reply = nullptr) {
  uint8_t command[kAitLength] = {};
  uint8_t ignored[kAitLength] = {};
  PutBytes(command, bytes);
  return AitExchange(device, command, reply != nullptr ? reply : ignored, delay_ms, 0);
}

// Same as Send for a fixed frame array, always with the default delay and with the reply
// discarded.
template <size_t N>
int SendFrame(os::HidDevice& device, const uint8_t (&frame)[N]) {
  uint8_t command[kAitLength] = {};
  uint8_t reply[kAitLength] = {};
  PutFrame(command, frame);
  return AitExchange(device, command, reply, kReplyDelayMs, 0);
}

// Open, the setting, close; 256 when the receiver cannot be opened.
int SendSetting(uint32_t unique_id, std::initializer_list<uint8_t> bytes) {
  // The results of the three exchanges are not checked: once the session opens, the result is
  // kDone.
  DeviceSession session;
  if (!OpenSession(unique_id, os::kHidOpenQuery, &session)) return kUnsupported;
  SendFrame(*session.device, ait::kOpenFrame);
  Send(*session.device, bytes);
  SendFrame(*session.device, ait::kCloseFrame);
  return kDone;
}

// The unnamed parameter is ignored; mask and model are cut to their low byte and option becomes 0
// or 1, e.g. mask 0x1FF with option 5 sends 0xFF and 1.
int SetButtonMask(uint32_t unique_id, uint32_t mask, int option, uint32_t, int model) {
  return SendSetting(unique_id, {0x02, static_cast<uint8_t>(mask), static_cast<uint8_t>(model),
                                 static_cast<uint8_t>(option != 0)});
}

int SetDeviceState(uint32_t unique_id, uint32_t state) {
  // Upper nibble fixed at 0xE, lower nibble the count plus one modulo 16: the first call sends
  // 0xE1, and a call that finds the count at 15 sends 0xE0. The last byte is value XOR sequence;
  // state 3 on the first call gives 3 ^ 0xE1 = 0xE2.
  const uint8_t sequence = static_cast<uint8_t>(0xE0 | ((g_sequence.fetch_add(1) + 1) & 0x0F));
  const uint8_t value = static_cast<uint8_t>(state);
  return SendSetting(unique_id, {0x06, sequence, value, 0, static_cast<uint8_t>(value ^ sequence)});
}

int SetTempDpi(uint32_t unique_id, uint8_t a, uint8_t b) {
  // Check byte is a ^ b ^ 0xD0, e.g. a = 1, b = 2 gives 0xD3.
  return SendSetting(unique_id, {0x06, 0xD0, a, b, static_cast<uint8_t>(a ^ b ^ 0xD0)});
}

int RfTest(PX_HANDLE handle, int type, uint8_t channel) {
  os::HidDevice& device = *DeviceOf(handle);
  // Type 1 maps to mode 2, type 2 to mode 4, any other type to 3; a channel above 128 is replaced
  // by 32.
  const uint8_t mode = type == 1 ? 2 : type == 2 ? 4 : 3;
  SendFrame(device, ait::kOpenFrame);
  Send(device, {0x03, mode, static_cast<uint8_t>(channel <= 128 ? channel : 32)});
  SendFrame(device, ait::kCloseFrame);
  return kDone;
}

bool EepromFits(uint32_t address, uint32_t length) { return RangeFits(address, length, ait::kEepromSize); }

int ReadEeprom(PX_HANDLE handle, uint32_t address, uint8_t* buffer, uint32_t length, uint8_t*, uint8_t*) {
  // Null buffers and ranges outside kEepromSize are refused before the device is touched.
  if (buffer == nullptr || !EepromFits(address, length)) return kNotPossible;
  os::HidDevice& device = *DeviceOf(handle);
  SendFrame(device, ait::kEepromAccessOpen);
  // Each chunk re-sends the open frame before its read command, and only the low byte of the chunk
  // address goes out; the data starts at reply byte 2.
  const bool read = ReadInChunks(address, buffer, length, ait::kEepromChunk, [&](uint32_t at, uint8_t* chunk) {
    uint8_t reply[kAitLength] = {};
    SendFrame(device, ait::kOpenFrame);
    if (Send(device, {ait::kEeprom, ait::kEepromReadByte, static_cast<uint8_t>(at)}, ait::kEepromReplyDelayMs,
             reply) != kExchangeDone) {
      return false;
    }
    std::copy(reply + 2, reply + 2 + ait::kEepromChunk, chunk);
    return true;
  });
  // Access is closed whether or not every chunk was read.
  SendFrame(device, ait::kEepromAccessClose);
  return read ? kDone : kNotPossible;
}

// One exchange per byte, sending the low byte of address + i; the loop stops at the first failed
// exchange, and the close frame goes out either way.
bool WriteBytes(os::HidDevice& device, uint32_t address, const uint8_t* bytes, uint32_t length) {
  SendFrame(device, ait::kEepromAccessOpen);
  bool written = true;
  for (uint32_t i = 0; i < length && written; ++i) {
    written = Send(device, {ait::kEeprom, ait::kEepromWriteByte, static_cast<uint8_t>(address + i), bytes[i]},
                   ait::kEepromReplyDelayMs) == kExchangeDone;
  }
  SendFrame(device, ait::kEepromAccessClose);
  return written;
}

int WriteEeprom(PX_HANDLE handle, uint32_t address, const uint8_t* buffer, uint32_t length, uint8_t*, uint8_t*) {
  if (buffer == nullptr || !EepromFits(address, length)) return kNotPossible;
  return WriteBytes(*DeviceOf(handle), address, buffer, length) ? kDone : kNotPossible;
}

int StartPairing(PX_HANDLE handle, uint8_t time, int clear) {
  os::HidDevice& device = *DeviceOf(handle);
  // Clearing overwrites the link table with kLinkTableClear; the write's result is ignored, and
  // the wait separates it from the forget-links frame.
  if (clear != 0) {
    WriteBytes(device, ait::kLinkTableAddress, ait::kLinkTableClear, sizeof(ait::kLinkTableClear));
    Wait(kLinkTableClearWaitMs);
  }
  SendFrame(device, ait::kForgetLinksFrame);
  SendFrame(device, ait::kOpenFrame);
  // The seconds in `time` become units of kPairingUnitMs, worked in unsigned arithmetic (at most
  // 255000 before the division) and capped at 255 so the result fits one byte.
  const uint32_t window = std::min<uint32_t>(time * 1000u / ait::kPairingUnitMs, 255);
  Send(device, {ait::kPairingCommand, static_cast<uint8_t>(window), ait::kPairingMode});
  return kDone;
}

}  // namespace

uint8_t AitPairingTime(const PX_ITEM_DEF& record, uint8_t time) {
  // Above the revision, halve the time: 30 becomes 15. Otherwise it passes through unchanged.
  return record.fw_version > kFastPairingRevision ? (time >> 1) & 0x7F : time;
}

void InstallAitOperations(PX_ITEM_DEF& record) {
  PX_DEVICE_OPERATIONS& operations = record.operations;
  operations.set_button_mask = SetButtonMask;
  operations.set_device_state = SetDeviceState;
  // Older receivers keep whatever set_temp_dpi entry the record already had.
  if (record.fw_version >= kFirstTempDpiRevision) operations.set_temp_dpi = SetTempDpi;
  operations.rf_test = RfTest;
  operations.start_pairing = StartPairing;
  operations.read_eeprom = ReadEeprom;
  operations.write_eeprom = WriteEeprom;
  // Both upgrade paths build their loader through MakeAitLoader.
  operations.upgrade_file = firmware::UpgradeFile<firmware::MakeAitLoader>;
  operations.upgrade_data = firmware::UpgradeData<firmware::MakeAitLoader>;
}

}  // namespace px::devices
