// The PAR2403 settings operations (receivers 14 and 15, single mouse 16): every
// operation is open, command, close on feature report 0; the TX operations reach the
// paired mouse through the paired-mouse command.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "devices/device_list.h"
#include "devices/exchange/exchange.h"
#include "devices/families/par2403/par2403_exchange.h"
#include "devices/families/par2403/par2403_family.h"
#include "devices/families/par2403/par2403_frames.h"
#include "devices/families/par2403/par2403_link.h"
#include "devices/firmware/upgrade_checks.h"
#include "devices/firmware/upgrade_operations.h"
#include "devices/operations/device_session.h"
#include "devices/operations/eeprom_cache.h"
#include "devices/operations/report_interval.h"
#include "devices/records.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

// Bounds the reply poll of each single fetch inside PairedMouseCommand; the caller's time-out is
// checked only between fetches, so one slow fetch can run past it.
constexpr uint32_t kFetchTimeoutMs = 1000;
constexpr uint32_t kFetchPauseMs = 1;
// The echo wait for the TX operations sent through SendToPairedMouse, whose outcome is not
// reported to the caller.
constexpr uint32_t kTxCommandTimeoutMs = 20;

// Zeroes a full 65-byte report, places `count` bytes with PutBytes and runs the PAR2403 exchange
// with the fixed 20 ms reply bound; callers that ignore the answer get a local scratch reply, so
// Par2403Exchange always has a 65-byte target.
int Exchange(os::HidDevice& device, const uint8_t* bytes, size_t count, int flags, uint8_t* reply = nullptr) {
  uint8_t command[kPar2403Length] = {};
  uint8_t ignored[kPar2403Length] = {};
  PutBytes(command, bytes, count);
  return Par2403Exchange(device, command, reply != nullptr ? reply : ignored, par2403::kExchangeTimeoutMs, flags);
}

// Open, command, close on the record's interface; 256 when it cannot be opened.
int SendSequence(uint32_t unique_id, std::initializer_list<uint8_t> bytes) {
  DeviceSession session;
  if (!OpenSession(unique_id, os::kHidOpenQuery, &session)) return kUnsupported;
  // Only a failed open is reported; once the session is open the command's own result is dropped
  // and kDone returned.
  Par2403Sequence(*session.device, bytes, kNoReply);
  return kDone;
}

int StartPairing(PX_HANDLE handle, uint8_t time, int) {
  // Sent without kNoReply, yet the outcome is ignored and kDone returned; the third argument is
  // unused.
  Par2403Sequence(*DeviceOf(handle), {0x01, time}, 0);
  return kDone;
}

int SetButtonMask(uint32_t unique_id, uint32_t mask, int option, uint32_t, int model) {
  // A model of -1 means no model, making bytes 2 and 3 zero; the mask goes low byte first and
  // option is reduced to 0 or 1. Example: mask 0x0103, option 5, model -1 give {0x02, 0x00, 0x00,
  // 0x03, 0x01, 0x01}.
  const bool with_model = model != -1;
  return SendSequence(unique_id, {0x02, static_cast<uint8_t>(with_model ? 0x01 : 0x00),
                                  static_cast<uint8_t>(with_model ? model : 0), static_cast<uint8_t>(mask),
                                  static_cast<uint8_t>(mask >> 8), static_cast<uint8_t>(option != 0)});
}

int RemoveTx(uint32_t unique_id) {
  // The slot to remove is the record's tx_index, looked up by unique id before the session opens.
  const PX_ITEM_DEF record = RecordByUniqueId(unique_id);
  return SendSequence(unique_id, {0x06, 0x01, record.tx_index});
}

int RfTest(PX_HANDLE handle, int mode, uint8_t channel) {
  Par2403Sequence(*DeviceOf(handle), {0x07, static_cast<uint8_t>(mode), channel}, kNoReply);
  return kDone;
}

int ReadEeprom(PX_HANDLE handle, uint32_t address, uint8_t* buffer, uint32_t length, uint8_t* image,
               uint8_t* valid) {
  // A null buffer or a range FitsCache refuses fails before any traffic; a range fully valid in
  // the cache is answered without opening configuration access.
  if (buffer == nullptr || !FitsCache(address, length)) return kNotPossible;
  EepromCache cache{image, valid};
  if (cache.Read(address, buffer, length)) return kDone;
  os::HidDevice& device = *DeviceOf(handle);
  Par2403Open(device);
  // One open frame covers every chunk; each chunk is an 0x09 read at a 16-bit little-endian
  // address, higher address bits dropped, whose 63 data bytes start at reply byte 2.
  const bool read = ReadInChunks(address, buffer, length, par2403::kEepromReadChunk, [&](uint32_t at, uint8_t* chunk) {
    const uint8_t bytes[] = {par2403::kEepromRead[0], par2403::kEepromRead[1], static_cast<uint8_t>(at),
                             static_cast<uint8_t>(at >> 8)};
    uint8_t reply[kPar2403Length] = {};
    if (Exchange(device, bytes, sizeof(bytes), 0, reply) != kExchangeDone) return false;
    std::copy(reply + 2, reply + 2 + par2403::kEepromReadChunk, chunk);
    return true;
  });
  // Close runs even after a failed chunk, and the cache is filled only when the whole range was
  // read, so a partial read never marks bytes valid.
  Par2403Close(device);
  if (read) cache.Store(address, buffer, length);
  return read ? kDone : kNotPossible;
}

int WriteEeprom(PX_HANDLE handle, uint32_t address, const uint8_t* buffer, uint32_t length, uint8_t* image,
                uint8_t* valid) {
  if (buffer == nullptr || !FitsCache(address, length)) return kNotPossible;
  os::HidDevice& device = *DeviceOf(handle);
  Par2403Open(device);
  bool written = true;
  // Works in 58-byte chunks and stops at the first failed exchange. Example: 130 bytes at 0x10 go
  // as 58 at 0x10, 58 at 0x4A and 14 at 0x84.
  for (uint32_t done = 0; done < length && written; done += par2403::kEepromWriteChunk) {
    const uint32_t count = std::min(par2403::kEepromWriteChunk, length - done);
    const uint32_t at = address + done;
    // Five header bytes (command, 0x00, address low, high, count) plus at most 58 data bytes fill
    // report bytes 1 to 63, leaving byte 64 for the checksum.
    uint8_t bytes[5 + par2403::kEepromWriteChunk] = {par2403::kEepromWrite[0], par2403::kEepromWrite[1],
                                                     static_cast<uint8_t>(at), static_cast<uint8_t>(at >> 8),
                                                     static_cast<uint8_t>(count)};
    std::copy(buffer + done, buffer + done + count, bytes + 5);
    written = Exchange(device, bytes, 5 + count, 0) == kExchangeDone;
  }
  Par2403Close(device);
  // The cache is updated only when every chunk was accepted; after a failure the chunks already
  // sent stay in the device while the cache is left as it was.
  if (written) EepromCache{image, valid}.Store(address, buffer, length);
  return written ? kDone : kNotPossible;
}

// A TX operation: the paired-mouse command between open and close, on the receiver.
int SendToPairedMouse(uint32_t unique_id, std::initializer_list<uint8_t> payload) {
  DeviceSession session;
  if (!OpenSession(unique_id, os::kHidOpenQuery, &session)) return kUnsupported;
  uint8_t reply[kPar2403Length] = {};
  Par2403Open(*session.device);
  // The slot comes from the opened session's record; the echo result is ignored, so every TX
  // operation reports kDone once the receiver opened.
  PairedMouseCommand(*session.device, session.record.tx_index, payload.begin(), static_cast<uint32_t>(payload.size()),
                     kTxCommandTimeoutMs, reply);
  Par2403Close(*session.device);
  return kDone;
}

int TxSetButtonMask(uint32_t unique_id, uint32_t mask, int option, uint32_t option2, int) {
  // Bit 0 carries option and bit 1 option2; e.g. option 3 with option2 0 gives 0x01. The fifth
  // argument is unused.
  const uint8_t flags = static_cast<uint8_t>((option != 0 ? 1 : 0) | (option2 != 0 ? 2 : 0));
  return SendToPairedMouse(unique_id, {0x05, static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8), flags});
}

int TxSetPcIndex(uint32_t unique_id, uint32_t index) {
  return SendToPairedMouse(unique_id, {0x08, 0x01, static_cast<uint8_t>(index), 0});
}

int TxLedFlash(uint32_t unique_id, uint32_t a, uint32_t b) {
  // Nothing is sent, yet kDone is returned, for a record without a paired slot (tx_index 0) or a
  // zero b.
  if (LogicalByUniqueId(unique_id).tx_index == 0 || b == 0) return kDone;
  // With a nonzero a, subcommand 1 sends a and b; otherwise subcommand 2 sends only b, each as a
  // 16-bit little-endian value.
  if (a != 0) {
    return SendToPairedMouse(unique_id, {0x06, 0x01, static_cast<uint8_t>(a), static_cast<uint8_t>(a >> 8),
                                         static_cast<uint8_t>(b), static_cast<uint8_t>(b >> 8)});
  }
  return SendToPairedMouse(unique_id, {0x06, 0x02, static_cast<uint8_t>(b), static_cast<uint8_t>(b >> 8)});
}

// Reads or writes the paired mouse's EEPROM chunk by chunk; a chunk that fails is
// tried again, up to ten failures in a row.
template <class Chunk>
int PairedEeprom(const PX_ITEM_DEF& record, uint32_t address, uint32_t length, uint32_t chunk_size, Chunk chunk) {
  // The slot index must be below 6, the number of receiver slots, and the slot's first byte, set
  // by the probe from the identification's presence bits, must be nonzero.
  if (!FitsCache(address, length)) return kNotPossible;
  if (record.tx_index >= 6 || record.slots[record.tx_index].bytes[0] == 0) return kNotPossible;
  DeviceSession session;
  if (!OpenSession(record.unique_id, os::kHidOpenQuery, &session)) return kNotPossible;
  // OperationLock is held for the whole transfer, taken after the session opened; the logical
  // record is fetched again under it because its buffers back the cache.
  std::lock_guard<std::mutex> hold_buffers(OperationLock());
  const PX_ITEM_DEF listed = LogicalByUniqueId(record.unique_id);
  // A unique id no longer among the logical records ends the operation before the open frame, so
  // no close is owed.
  if (listed.unique_id == 0) return kNotPossible;
  EepromCache cache{listed.buffer_a, listed.buffer_b};
  Par2403Open(*session.device);
  int failures = 0;
  // A success resets the count; the loop ends once failures exceeds 10, i.e. after 11 failed
  // attempts in a row. A zero length sends only open and close and returns kDone.
  for (uint32_t done = 0; done < length && failures <= par2403::kPairedMaxFailures;) {
    const uint32_t count = std::min(chunk_size, length - done);
    // The callback gets the absolute address and the offset into the caller's buffer; the slot is
    // taken from the freshly listed record.
    if (chunk(*session.device, listed.tx_index, address + done, done, count, cache)) {
      done += count;
      failures = 0;
    } else {
      ++failures;
    }
  }
  Par2403Close(*session.device);
  return failures <= par2403::kPairedMaxFailures ? kDone : kNotPossible;
}

}  // namespace

int Par2403Sequence(os::HidDevice& device, std::initializer_list<uint8_t> bytes, int flags) {
  Par2403Open(device);
  // Open and close results are dropped; only the middle command's result reaches the caller.
  const int result = Exchange(device, bytes.begin(), bytes.size(), flags);
  Par2403Close(device);
  return result;
}

void Par2403Open(os::HidDevice& device) { Exchange(device, par2403::kOpenFrame, sizeof(par2403::kOpenFrame), 0); }

void Par2403Close(os::HidDevice& device) {
  Exchange(device, par2403::kCloseFrame, sizeof(par2403::kCloseFrame), 0);
}

bool PairedMouseCommand(os::HidDevice& device, uint8_t slot, const uint8_t* payload, uint32_t length,
                        uint32_t timeout_ms, uint8_t* reply) {
  // Payloads over 30 bytes are cut to 30 without an error. The frame is 0x04, 0x00, payload length
  // + 2, 0x90, payload; e.g. a 3-byte read gives a length byte of 5.
  length = std::min(length, par2403::kPairedPayloadMax);
  uint8_t command[4 + par2403::kPairedPayloadMax] = {par2403::kPairedCommand, 0x00, static_cast<uint8_t>(length + 2),
                                                     par2403::kPairedMarker};
  std::copy(payload, payload + length, command + 4);
  // The command itself expects no reply; the mouse's answer is collected by the fetch loop below.
  if (Exchange(device, command, 4 + length, kNoReply) != kExchangeDone) return false;
  // At most the first three payload bytes are compared; a zero-length payload compares nothing, so
  // the first successful fetch counts as the echo.
  const uint32_t echo = std::min(length, par2403::kPairedEchoLength);
  os::Clock& clock = *os::Current().clock;
  const uint64_t start = clock.NowMs();
  // The do-while makes one fetch even when timeout_ms is 0. Each pass sends a fresh 0x05, slot
  // report; a fetch that fails or carries another answer is retried after a 1 ms pause until the
  // clock passes timeout_ms.
  do {
    const uint8_t fetch[] = {par2403::kPairedFetch, slot};
    uint8_t command_copy[kPar2403Length] = {};
    PutBytes(command_copy, fetch, sizeof(fetch));
    if (Par2403Exchange(device, command_copy, reply, kFetchTimeoutMs, 0) == kExchangeDone &&
        std::memcmp(reply + 2, payload, echo) == 0) {
      return true;
    }
    Wait(kFetchPauseMs);
  } while (clock.NowMs() - start < timeout_ms);
  // On time-out `reply` holds whatever the last fetch left in it.
  return false;
}

int PairedEepromRead(const PX_ITEM_DEF& record, uint32_t address, uint8_t* buffer, uint32_t length) {
  if (buffer == nullptr) return kNotPossible;
  return PairedEeprom(record, address, length, par2403::kPairedEepromReadChunk,
                      [&](os::HidDevice& device, uint8_t slot, uint32_t at, uint32_t offset, uint32_t count,
                          EepromCache& cache) {
                        // A chunk already valid in the logical record's cache costs no traffic.
                        // Chunks are 28 bytes, so 60 bytes go as 28, 28 and 4.
                        if (cache.Read(at, buffer + offset, count)) return true;
                        const uint8_t payload[] = {par2403::kPairedEepromRead, static_cast<uint8_t>(at),
                                                   static_cast<uint8_t>(at >> 8)};
                        uint8_t reply[kPar2403Length] = {};
                        if (!PairedMouseCommand(device, slot, payload, sizeof(payload),
                                                par2403::kPairedEepromTimeoutMs, reply)) {
                          return false;
                        }
                        // Read data start at reply byte 5, after the three echoed payload bytes;
                        // with at most 28 bytes the copy ends by byte 33 of the 65-byte reply.
                        std::copy(reply + par2403::kPairedDataOffset, reply + par2403::kPairedDataOffset + count,
                                  buffer + offset);
                        // Each chunk is cached as soon as it is read, so a later failure leaves
                        // earlier chunks valid in the cache.
                        cache.Store(at, buffer + offset, count);
                        return true;
                      });
}

int PairedEepromWrite(const PX_ITEM_DEF& record, uint32_t address, const uint8_t* buffer, uint32_t length) {
  if (buffer == nullptr) return kNotPossible;
  return PairedEeprom(record, address, length, par2403::kPairedEepromWriteChunk,
                      [&](os::HidDevice& device, uint8_t slot, uint32_t at, uint32_t offset, uint32_t count,
                          EepromCache& cache) {
                        // Payload 0x0C, address low, high, then up to 27 data bytes, filling the
                        // 30-byte maximum; unlike the receiver write there is no count byte, the
                        // length travels in the paired-command header.
                        uint8_t payload[par2403::kPairedPayloadMax] = {par2403::kPairedEepromWrite,
                                                                       static_cast<uint8_t>(at),
                                                                       static_cast<uint8_t>(at >> 8)};
                        std::copy(buffer + offset, buffer + offset + count, payload + 3);
                        uint8_t reply[kPar2403Length] = {};
                        if (!PairedMouseCommand(device, slot, payload, 3 + count, par2403::kPairedEepromTimeoutMs,
                                                reply)) {
                          return false;
                        }
                        // The cache is written only after the mouse echoed this chunk's first
                        // three bytes.
                        cache.Store(at, buffer + offset, count);
                        return true;
                      });
}

namespace {

// The paired mouse whose logical record owns `image`: the TX entries are called with
// the logical record's buffers, which tell the slot. Empty when none does.
PX_ITEM_DEF PairedMouseOwning(const uint8_t* image) {
  // The list lock is held only for the scan; the match is returned as an exported copy, which
  // PairedEeprom replaces with the listed record under its own lock.
  std::lock_guard<std::mutex> hold(ListLock());
  for (const Device& device : ListsLocked().logical) {
    // Only a paired logical record (tx_index nonzero) whose work_a buffer is exactly `image`
    // matches; a null image matches none.
    if (device.record().tx_index != 0 && image != nullptr && device.work_a() == image) return device.Export();
  }
  return EmptyRecord();
}

int TxReadEeprom(PX_HANDLE, uint32_t address, uint8_t* buffer, uint32_t length, uint8_t* image, uint8_t*) {
  // The handle and the valid map are unused: the slot and the cache both come from the logical
  // record owning `image`.
  return PairedEepromRead(PairedMouseOwning(image), address, buffer, length);
}

int TxWriteEeprom(PX_HANDLE, uint32_t address, const uint8_t* buffer, uint32_t length, uint8_t* image, uint8_t*) {
  return PairedEepromWrite(PairedMouseOwning(image), address, buffer, length);
}

}  // namespace

int SetPar2403ReportInterval(const PX_ITEM_DEF& record, uint8_t value) {
  // Any type other than the single mouse counts as a receiver, which needs a paired slot whose
  // mouse PairedMouseReachable confirms.
  const bool receiver = record.type != PX_FAMILY_PAR2403_MOUSE;
  if (receiver && (record.tx_index == 0 || !firmware::PairedMouseReachable(record))) return kUnsupported;
  // The value is first stored at kReportIntervalAddress through the public EEPROM write for this
  // record, and only then is the device told to reload its settings from EEPROM; the reverse order
  // would reload the old value.
  if (PX_WriteEEPROM(record.unique_id, kReportIntervalAddress, &value, 1) != kDone) return kNotPossible;
  DeviceSession session;
  if (!OpenSession(record.unique_id, os::kHidOpenQuery, &session)) return kNotPossible;
  if (!receiver) {
    Par2403Sequence(*session.device, {par2403::kReloadSettings[0], par2403::kReloadSettings[1]}, kNoReply);
    return kDone;
  }
  uint8_t reply[kPar2403Length] = {};
  Par2403Open(*session.device);
  // A receiver forwards the four-byte reload to the paired mouse with a 20 ms echo wait; whether
  // it echoed is not checked.
  PairedMouseCommand(*session.device, record.tx_index, par2403::kPairedReloadSettings,
                     sizeof(par2403::kPairedReloadSettings), par2403::kExchangeTimeoutMs, reply);
  Par2403Close(*session.device);
  return kDone;
}

void InstallPar2403Operations(PX_ITEM_DEF& record) {
  PX_DEVICE_OPERATIONS& operations = record.operations;
  operations.rf_test = RfTest;
  operations.read_eeprom = ReadEeprom;
  operations.write_eeprom = WriteEeprom;
  operations.upgrade_file = firmware::UpgradeFile<firmware::MakePar2403Loader>;
  // rf_test, the EEPROM pair and upgrade_file are set for all three families; everything below is
  // installed for receivers only.
  if (record.type == PX_FAMILY_PAR2403_MOUSE) return;  // a single mouse pairs nothing and takes a file only
  operations.upgrade_data = firmware::UpgradeData<firmware::MakePar2403Loader>;
  operations.tx_upgrade_file = firmware::UpgradeFile<firmware::MakePairedMouseLoader>;
  operations.tx_upgrade_data = firmware::UpgradeData<firmware::MakePairedMouseLoader>;
  operations.start_pairing = StartPairing;
  operations.set_button_mask = SetButtonMask;
  operations.remove_tx = RemoveTx;
  operations.tx_read_eeprom = TxReadEeprom;
  operations.tx_write_eeprom = TxWriteEeprom;
  operations.tx_set_button_mask = TxSetButtonMask;
  operations.tx_set_pc_index = TxSetPcIndex;
  operations.tx_led_flash = TxLedFlash;
}

}  // namespace px::devices
