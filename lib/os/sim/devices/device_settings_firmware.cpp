/*
 * Simulates the settings firmware of AIT, PAR2801 and PAR2403 devices. Each Answer first copies
 * the command into the reply as an echo, then tries its loader and its EEPROM commands before its
 * family's setting commands. Accepted settings are recorded in applied_, and anything unrecognised
 * returns false. Each family keeps an EEPROM byte array and a DeviceLoader that is reached only
 * after the unlock word; PAR2801 also needs an entry frame before the unlock word and a start word
 * after it. PAR2403 also relays payloads to paired mice: a paired command stores one pending
 * payload, and a later fetch for a slot hands it to that mouse's firmware and echoes it.
 */
#include "os/sim/devices/device_settings_firmware.h"

#include <algorithm>
#include <cstring>

#include "devices/families/ait/ait_frames.h"
#include "devices/families/par2403/par2403_frames.h"
#include "devices/families/par2801/par2801_frames.h"
#include "devices/firmware/firmware_settings.h"

namespace px::sim {
namespace {

namespace ait = devices::ait;
namespace par2403 = devices::par2403;
namespace par2801 = devices::par2801;

constexpr uint32_t kParEepromSize = 16 * 1024;

template <size_t N>
bool Is(const uint8_t* command, const uint8_t (&frame)[N]) {
  // The frame is compared against the command from byte 1 on; byte 0 is not compared.
  return std::memcmp(command + 1, frame, N) == 0;
}

uint32_t Little(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  // The bytes are read little-endian, so {0x34, 0x12} gives 0x1234.
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// Copies `count` bytes of `memory` from `address` on; zeros past its end.
void CopyOut(const std::vector<uint8_t>& memory, uint32_t address, uint8_t* out, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) out[i] = address + i < memory.size() ? memory[address + i] : 0;
}

void CopyIn(std::vector<uint8_t>& memory, uint32_t address, const uint8_t* bytes, uint32_t count) {
  // Writes past the end of memory are dropped, and memory never grows.
  for (uint32_t i = 0; i < count && address + i < memory.size(); ++i) memory[address + i] = bytes[i];
}

// The unlock word is compared as a 4-byte little-endian value.
bool UnlockWordIn(const uint8_t* bytes) { return Little(bytes, 4) == devices::firmware::LoaderUnlockWord(); }

// The loader frames the AIT and PAR2403 loaders share: data with a 2-byte offset in
// the page, commits and the final frame with 3-byte offsets; the status names the
// frames of the page in byte 3.
bool AnswerPagedLoader(DeviceLoader& loader, const uint8_t* command, uint8_t* reply) {
  switch (command[1]) {
    case ait::kLoaderData:
      // The result of Frame is ignored, so a lost frame shows only as a frame count one short in
      // reply byte 3.
      loader.Frame(Little(command + 2, 2), command + 4);
      reply[2] = ait::kLoaderData;
      reply[3] = static_cast<uint8_t>(loader.FramesInPage());
      return true;
    case ait::kLoaderCommit:
      loader.Commit(Little(command + 2, 3), Little(command + 5, 2));
      reply[2] = ait::kLoaderCommit;
      return true;
    case ait::kLoaderFinish:
      loader.Finish(Little(command + 2, 3), static_cast<uint16_t>(Little(command + 5, 2)));
      reply[2] = ait::kLoaderFinish;
      return true;
    default:
      return false;
  }
}

bool IsPairedLoaderPayload(uint8_t code) {
  return code == par2403::kTxLoaderEnter || code == par2403::kTxLoaderData || code == par2403::kTxLoaderStatus ||
         code == par2403::kTxLoaderCommit || code == par2403::kTxLoaderFinish;
}

// What the paired mouse's loader does with a loader payload; true when it echoes it.
// Its frames are taken only once the loader was entered with the unlock word.
bool AnswerPairedLoader(DeviceLoader& loader, Frame payload, uint8_t* reply) {
  // The payload is taken by value, so padding it with zeros up to kPairedPayloadMax keeps the
  // fixed-offset reads below within the copy and leaves the caller's payload alone.
  payload.resize(par2403::kPairedPayloadMax, 0);
  const uint8_t* bytes = payload.data();
  if (bytes[0] == par2403::kTxLoaderEnter) {
    // An enter frame without the unlock word changes nothing and reports whether the loader is
    // already active.
    if (UnlockWordIn(bytes + 1)) loader.Enter();
    return loader.Active();
  }
  if (!loader.Active()) return false;
  switch (bytes[0]) {
    case par2403::kTxLoaderData:
      return loader.Frame(Little(bytes + 1, 2), bytes + 3);
    case par2403::kTxLoaderStatus:
      // A forced status failure returns false, so AnswerFetch sends no echo.
      if (loader.TakeStatusFailure()) return false;
      reply[par2403::kPairedDataOffset] = static_cast<uint8_t>(loader.FramesInPage());
      return true;
    case par2403::kTxLoaderCommit:
      loader.Commit(Little(bytes + 1, 3), Little(bytes + 4, 2));
      return true;
    default:
      // Only the five loader codes reach this point and enter is handled above, so this case is
      // the finish frame.
      loader.Finish(Little(bytes + 1, 3), static_cast<uint16_t>(Little(bytes + 4, 2)));
      return true;
  }
}

}  // namespace

// ---- AIT

AitSettingsFirmware::AitSettingsFirmware() : eeprom_(ait::kEepromSize, 0), loader_(ait::kLoaderFrameBytes) {}

bool AitSettingsFirmware::Answer(const uint8_t* command, uint8_t* reply) {
  // The reply starts as the command's 9 bytes, so commands that write nothing else are echoed.
  std::memcpy(reply, command, 9);
  if (Is(command, ait::kOpenFrame) || Is(command, ait::kCloseFrame)) {
    // Open and close set configuring_, and setting commands are recorded only between the two.
    configuring_ = Is(command, ait::kOpenFrame);
    return true;
  }
  if (AnswerLoader(command, reply) || AnswerEeprom(command, reply)) return true;
  // Setting codes 1, 2, 3, 5 and 6 are kept as command bytes 1 to 7.
  const bool setting = command[1] == 0x01 || command[1] == 0x02 || command[1] == 0x03 || command[1] == 0x05 ||
                       command[1] == 0x06;
  if (!setting || !configuring_) return false;
  applied_.emplace_back(command + 1, command + 8);
  return true;
}

bool AitSettingsFirmware::AnswerEeprom(const uint8_t* command, uint8_t* reply) {
  if (command[1] != ait::kEeprom) return false;
  // Any command with the EEPROM code returns true, even while access is closed or the subcode is
  // unknown, and its reply then stays the echo.
  if (Is(command, ait::kEepromAccessOpen) || Is(command, ait::kEepromAccessClose)) {
    eeprom_access_ = Is(command, ait::kEepromAccessOpen);
  } else if (eeprom_access_ && command[2] == ait::kEepromReadByte) {
    // A read copies kEepromChunk bytes from the one-byte address in byte 3 into the reply from
    // byte 2 on; bytes past the end read as 0.
    CopyOut(eeprom_, command[3], reply + 2, ait::kEepromChunk);
  } else if (eeprom_access_ && command[2] == ait::kEepromWriteByte) {
    eeprom_[command[3]] = command[4];
  }
  return true;
}

bool AitSettingsFirmware::AnswerLoader(const uint8_t* command, uint8_t* reply) {
  // Entering needs the unlock word in bytes 2 to 5. Once the loader is active, reply bytes 1 to 8
  // are cleared before each loader frame is answered.
  if (command[1] == ait::kLoaderEnter && UnlockWordIn(command + 2)) {
    loader_.Enter();
    return true;
  }
  if (!loader_.Active()) return false;
  std::memset(reply + 1, 0, 8);
  return AnswerPagedLoader(loader_, command, reply);
}

// ---- PAR2801

Par2801SettingsFirmware::Par2801SettingsFirmware()
    : eeprom_(kParEepromSize, 0), loader_(par2801::kLoaderFrameBytes) {}

bool Par2801SettingsFirmware::Answer(const uint8_t* command, uint8_t* reply) {
  // These are 21-byte commands, echoed unless overwritten.
  std::memcpy(reply, command, 21);
  if (AnswerLoader(command, reply) || AnswerEeprom(command, reply)) return true;
  const bool write = command[1] == 0 && command[2] == 0 && command[3] == par2801::kRegisterWrite;
  // Writes and actions have bytes 1 and 2 zero, with the code in byte 3. Host-slot and name
  // queries are not recorded and return false; everything else is kept as bytes 3 to 20.
  const bool action = command[1] == 0 && command[2] == 0 && command[3] == par2801::kAction &&
                      command[4] != par2801::kHostSlotQuery && command[4] != par2801::kNameQuery;
  if (!write && !action) return false;
  applied_.emplace_back(command + 3, command + 21);
  return true;
}

bool Par2801SettingsFirmware::AnswerEeprom(const uint8_t* command, uint8_t* reply) {
  if (command[1] != par2801::kEeprom) return false;
  // The address is bytes 3 and 4, little-endian.
  const uint32_t address = Little(command + 3, 2);
  if (command[2] == par2801::kEepromReadCode) {
    CopyOut(eeprom_, address, reply + 3, par2801::kEepromReadChunk);
  } else if (command[2] == par2801::kEepromWriteCode) {
    // The write length is byte 5, capped at kEepromWriteChunk, and the data starts at byte 6.
    CopyIn(eeprom_, address, command + 6, std::min<uint32_t>(command[5], par2801::kEepromWriteChunk));
  }
  return true;
}

bool Par2801SettingsFirmware::AnswerLoader(const uint8_t* command, uint8_t* reply) {
  // A short command has bytes 5 to 20 all zero. The unlock word and the start word are taken only
  // as short commands, and only in order: the entry frame, then the unlock word, then the start
  // word.
  const bool short_command = std::all_of(command + 5, command + 21, [](uint8_t b) { return b == 0; });
  if (Is(command, par2801::kLoaderEntry)) {
    entry_requested_ = true;
    return true;
  }
  if (short_command && entry_requested_ && UnlockWordIn(command + 1)) {
    unlocked_ = true;
    return true;
  }
  if (short_command && unlocked_ && Little(command + 1, 4) == par2801::kLoaderStart) {
    loader_.Enter();
    return true;
  }
  if (!loader_.Active()) return false;
  std::memset(reply + 1, 0, 20);
  switch (command[1]) {
    case par2801::kLoaderData:
      loader_.Frame(Little(command + 2, 2), command + 4);
      reply[2] = par2801::kLoaderData;
      reply[par2801::kLoaderStatusCountByte] = static_cast<uint8_t>(loader_.FramesInPage());
      return true;
    case par2801::kLoaderCommit:
      // PAR2801 takes 2-byte offsets here, where the AIT and PAR2403 loaders take 3 bytes.
      loader_.Commit(Little(command + 2, 2), Little(command + 4, 2));
      reply[2] = par2801::kLoaderCommit;
      return true;
    case par2801::kLoaderFinish:
      loader_.Finish(Little(command + 2, 2), static_cast<uint16_t>(Little(command + 4, 2)));
      // Finishing also deactivates the loader and resets both flags, so the next upgrade must
      // repeat all three steps.
      entry_requested_ = unlocked_ = false;
      return true;
    default:
      return false;
  }
}

// ---- PAR2403

Par2403SettingsFirmware::Par2403SettingsFirmware()
    : eeprom_(kParEepromSize, 0), loader_(par2403::kLoaderFrameBytes) {}

bool Par2403SettingsFirmware::Answer(const uint8_t* command, uint8_t* reply) {
  std::memcpy(reply, command, 65);
  if (Is(command, par2403::kOpenFrame) || Is(command, par2403::kCloseFrame)) {
    configuring_ = Is(command, par2403::kOpenFrame);
    return true;
  }
  if (AnswerLoader(command, reply) || AnswerEeprom(command, reply)) return true;
  if (command[1] == par2403::kPairedCommand && command[2] == 0 && command[4] == par2403::kPairedMarker) {
    // Byte 3 counts two bytes more than the payload: 7 stores bytes 5 to 9, five bytes in all.
    // Values below 2 store nothing, and the result is capped at kPairedPayloadMax. A new command
    // replaces any payload not yet fetched.
    const uint32_t length = std::min<uint32_t>(command[3] >= 2 ? command[3] - 2 : 0, par2403::kPairedPayloadMax);
    pending_.assign(command + 5, command + 5 + length);
    return true;
  }
  if (command[1] == par2403::kPairedFetch) {
    // Byte 2 names the mouse slot to fetch from.
    AnswerFetch(command[2], reply);
    return true;
  }
  // Setting codes 1, 2, 6 and 7, and the reload frame, are kept only while configuring.
  const bool setting = command[1] == 0x01 || command[1] == 0x02 || command[1] == 0x06 || command[1] == 0x07 ||
                       Is(command, par2403::kReloadSettings);
  if (!setting || !configuring_) return false;
  applied_.emplace_back(command + 1, command + 8);
  return true;
}

bool Par2403SettingsFirmware::AnswerEeprom(const uint8_t* command, uint8_t* reply) {
  const uint32_t address = Little(command + 3, 2);
  // Read and write are recognised by whole frames from byte 1. A read places kEepromReadChunk
  // bytes at reply byte 2.
  if (Is(command, par2403::kEepromRead)) {
    CopyOut(eeprom_, address, reply + 2, par2403::kEepromReadChunk);
    return true;
  }
  if (Is(command, par2403::kEepromWrite)) {
    // Byte 5 gives the length, capped at kEepromWriteChunk, and the data starts at byte 6.
    CopyIn(eeprom_, address, command + 6, std::min<uint32_t>(command[5], par2403::kEepromWriteChunk));
    return true;
  }
  return false;
}

bool Par2403SettingsFirmware::AnswerLoader(const uint8_t* command, uint8_t* reply) {
  if (command[1] == par2403::kLoaderEnter && UnlockWordIn(command + 2)) {
    loader_.Enter();
    return true;
  }
  if (!loader_.Active()) return false;
  // Once the loader is active, reply bytes 1 to 64 are cleared before each loader frame is
  // answered.
  std::memset(reply + 1, 0, 64);
  return AnswerPagedLoader(loader_, command, reply);
}

void Par2403SettingsFirmware::AnswerFetch(uint8_t slot, uint8_t* reply) {
  std::memset(reply + 1, 0, 64);
  reply[1] = par2403::kPairedFetch;
  // Slot 0, a slot past the mice, no pending payload or an unlinked mouse each leave only the
  // fetch code in the reply, and the payload stays pending.
  if (slot == 0 || slot >= mice_.size() || pending_.empty() || !mice_[slot].linked) return;
  PairedMouseFirmware& mouse = mice_[slot];
  // silent_fetches makes the mouse skip that many fetches while the payload stays pending.
  if (mouse.silent_fetches > 0) {
    --mouse.silent_fetches;
    return;
  }
  // An answers_left of 0 never answers, a negative value answers without limit, and a positive
  // value counts down.
  if (mouse.answers_left == 0) return;
  if (mouse.answers_left > 0) --mouse.answers_left;
  // The payload is taken out before the mouse answers, so each payload is answered at most once.
  // pending_ is cleared because a moved-from vector has unspecified contents.
  const Frame payload = std::move(pending_);
  pending_.clear();
  // The address is payload bytes 1 and 2, little-endian; shorter payloads use 0.
  const uint32_t address = payload.size() >= 3 ? Little(payload.data() + 1, 2) : 0;
  if (IsPairedLoaderPayload(payload[0])) {
    // A loader payload the mouse refuses (inactive loader, lost frame or forced status failure)
    // leaves the reply without an echo.
    if (!AnswerPairedLoader(mouse.loader, payload, reply)) return;
  } else if (payload[0] == par2403::kPairedEepromRead) {
    CopyOut(mouse.eeprom, address, reply + par2403::kPairedDataOffset, par2403::kPairedEepromReadChunk);
  } else if (payload[0] == par2403::kPairedEepromWrite) {
    // The write data follows the address, from payload byte 3 on.
    CopyIn(mouse.eeprom, address, payload.data() + 3, static_cast<uint32_t>(payload.size() - 3));
  } else {
    mouse.applied.push_back(payload);
  }
  // The echo is up to kPairedEchoLength payload bytes, written from reply byte 2.
  std::copy(payload.begin(), payload.begin() + std::min<size_t>(payload.size(), par2403::kPairedEchoLength),
            reply + 2);
}

}  // namespace px::sim
