// The vendor reports that virtual devices send to the raw-input window, built on the
// families' report layouts.
#include <algorithm>
#include <array>

#include "devices/families/ait/ait_report_frames.h"
#include "devices/families/loyal/loyal_report_frames.h"
#include "devices/families/par2403/par2403_report_frames.h"
#include "devices/families/report7/report7_report_frames.h"
#include "devices/families/signature33/signature33_report_frames.h"
#include "input/reports/report_frames.h"
#include "os/platform.h"
#include "os/sim/devices/virtual_devices.h"

namespace px::sim {
namespace {

using namespace input::reports;

// Buttons 1 to 32 map to bits 0 to 31 of the button word; button n sits at bit n - 1.
constexpr int kMaxButtons = 32;
constexpr uint8_t kSignature33ReportId = 0;
constexpr uint32_t kSignature33Size = 8;
constexpr uint8_t kAitReportId = 0;
constexpr uint32_t kAitSize = 18;  // bytes 0 .. 16 and a last byte that keeps the XOR off zero
constexpr uint8_t kLongReportId = 6;
constexpr uint32_t kLongSize = 16;

uint8_t Low(uint32_t word) { return static_cast<uint8_t>(word & 0xFF); }
uint8_t High(uint32_t word) { return static_cast<uint8_t>((word >> 8) & 0xFF); }

// Reports that are not sealed but longer than 12 bytes (AIT, the long report-7 form):
// their last byte keeps the payload XOR off zero, so that a listed sender's report is
// never read as a long status report.
void KeepXorOffZero(uint8_t* report, uint32_t size) {
  // The last byte is cleared first so that a stale value cannot sway the XOR. If the payload still
  // XORs to zero, 1 is written there.
  report[size - 1] = 0;
  if (XorOfPayload(report, size) == 0) report[size - 1] = 1;
}

}  // namespace

// ---- Every device

bool VirtualDevice::SetButton(int, bool) { return false; }

bool VirtualDevice::SendReport(const uint8_t* report, uint32_t size) {
  // The report goes to the current platform's raw-input port under this device's path, and the
  // result is whatever DeliverReport returns.
  return os::Current().raw_input->DeliverReport(path_, report, size);
}

uint32_t VirtualDevice::ChangeButton(int button, bool down) {
  std::lock_guard<std::mutex> hold(lock_);
  // A button out of range leaves the state alone and returns it. Button 3 down sets 0x4, and
  // button 3 up clears it. The lock keeps this read-modify-write whole against other senders.
  if (button < 1 || button > kMaxButtons) return buttons_;
  const uint32_t bit = 1u << (button - 1);
  buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
  return buttons_;
}

uint32_t VirtualDevice::CurrentButtons() {
  std::lock_guard<std::mutex> hold(lock_);
  return buttons_;
}

// ---- `loyal`: buttons in bytes 2, 3 and the wheel in byte 5; links in byte 2.

bool VirtualLoyal::SendLoyalReport(std::array<uint8_t, 16> report) {
  // The report goes out at length_, but never shorter than kLoyalMinSize. SealLoyal seals over the
  // same size that is sent.
  const uint32_t size = std::max(length_, kLoyalMinSize);
  SealLoyal(report.data(), size);
  return SendReport(report.data(), size);
}

bool VirtualLoyal::SendButtons(uint32_t buttons, int8_t wheel) {
  // Only the low 16 bits of the word reach bytes 2 and 3. The wheel goes in as its
  // two's-complement byte, so -1 becomes 0xFF.
  return SendLoyalReport({kLoyalReportId, kLoyalButtons, Low(buttons), High(buttons), 0, static_cast<uint8_t>(wheel)});
}

bool VirtualLoyal::SetButton(int button, bool down) {
  if (button < 1 || button > ButtonCount()) return false;
  // SetButton sends wheel 0, and SendWheel resends the current buttons, so every button report
  // carries the full button state.
  return SendButtons(ChangeButton(button, down), 0);
}

bool VirtualLoyal::SendWheel(int8_t steps) { return SendButtons(CurrentButtons(), steps); }

bool VirtualLoyal::SendLink(bool linked) {
  return SendLoyalReport({kLoyalReportId, kLoyalLink, static_cast<uint8_t>(linked ? 1 : 0)});
}

// ---- Report 7: 8 bytes sealed with the XOR; the long form of 35 bytes.

bool VirtualReport7::SendSealed(std::array<uint8_t, 8> report) {
  // Sealing and sending both use kReport7Size, so the whole 8-byte array is covered.
  SealXor(report.data(), kReport7Size);
  return SendReport(report.data(), kReport7Size);
}

bool VirtualReport7::SendShort(uint32_t buttons, uint8_t code) {
  return SendSealed({kReport7Id, Low(buttons), High(buttons), code});
}

bool VirtualReport7::SetButton(int button, bool down) {
  if (button < 1 || button > ButtonCount()) return false;
  return SendShort(ChangeButton(button, down), 0);
}

bool VirtualReport7::SendCode(uint8_t code) { return SendShort(CurrentButtons(), code); }

bool VirtualReport7::SendStatus(uint8_t state, uint8_t dpi_level) {
  return SendSealed({kReport7Id, kReport7Status[0], kReport7Status[1], state, dpi_level});
}

bool VirtualReport7::SendKeepAlive() {
  std::array<uint8_t, kReport7Size> report{kReport7Id};
  // The keep-alive bytes follow the report id from byte 1 on, and the rest stay zero.
  std::copy(std::begin(kReport7KeepAlive), std::end(kReport7KeepAlive), report.begin() + 1);
  return SendSealed(report);
}

bool VirtualReport7::SendLongButtons(uint8_t buttons) {
  // The long form is not sealed; only its last byte is adjusted, to keep the XOR off zero.
  std::array<uint8_t, kReport7LongSize> report{kReport7Id, buttons};
  KeepXorOffZero(report.data(), kReport7LongSize);
  return SendReport(report.data(), kReport7LongSize);
}

// ---- PAR2403: 33 bytes sealed with the XOR; byte 2 names the slot and the sender.

int VirtualPar2403::ButtonCount() const { return identity_.type == 1 ? 0 : 8; }

bool VirtualPar2403::SendSlotReport(int slot, uint8_t what, uint8_t byte7, uint8_t byte8) {
  if (slot < 0 || slot >= static_cast<int>(identity_.slots.size())) return false;
  // Type 1 sends as a mouse, type 2 as the second receiver kind, and any other type as the
  // receiver. The kind shares byte 2 with the slot, which is shifted up by kPar2403SlotShift, and
  // byte 3 carries the slot's third identity byte.
  const uint8_t kind = identity_.type == 1 ? kPar2403Mouse : identity_.type == 2 ? kPar2403ReceiverB : kPar2403Receiver;
  std::array<uint8_t, kPar2403Size> report{kPar2403Id, kPar2403Mark,
                                           static_cast<uint8_t>((slot << kPar2403SlotShift) | kind),
                                           identity_.slots[slot].bytes[2], 0, 0, what, byte7, byte8};
  SealXor(report.data(), kPar2403Size);
  return SendReport(report.data(), kPar2403Size);
}

bool VirtualPar2403::SetButton(int button, bool down) {
  if (button < 1 || button > ButtonCount()) return false;
  // Button changes always go out on slot 1, with the word cut to its low byte. Type 1 has no
  // buttons, so SetButton always returns false for it.
  return SendMouseButtons(1, static_cast<uint8_t>(ChangeButton(button, down)));
}

bool VirtualPar2403::SendMouseButtons(int slot, uint8_t buttons) {
  return SendSlotReport(slot, kPar2403Buttons, buttons, 0);
}

bool VirtualPar2403::SendWheel(int slot, int8_t steps) {
  return SendSlotReport(slot, kPar2403Wheel, static_cast<uint8_t>(steps), 0);
}

bool VirtualPar2403::SendStatus(int slot, uint8_t state, uint8_t dpi_level) {
  return SendSlotReport(slot, kPar2403Status, state, dpi_level);
}

// ---- Signature-33: the signature and eight buttons in byte 5.

bool VirtualSignature33::SetButton(int button, bool down) {
  if (button < 1 || button > ButtonCount()) return false;
  std::array<uint8_t, kSignature33Size> report{kSignature33ReportId};
  std::copy(std::begin(kSignature33Mark), std::end(kSignature33Mark), report.begin() + 1);
  // Only the low byte of the button word is sent, in byte 5.
  report[5] = static_cast<uint8_t>(ChangeButton(button, down));
  return SendReport(report.data(), kSignature33Size);
}

// ---- AIT: byte 1 0x12, byte 2 the kind, the model in byte 16.

namespace {

using AitReport = std::array<uint8_t, kAitSize>;

AitReport AitReportOf(uint8_t kind, uint8_t model_id) {
  // Every AIT report starts with the id, kAitMark and the kind, and holds the model at
  // kAitModelByte. Every other byte is zero until the caller fills it.
  AitReport report{kAitReportId, kAitMark, kind};
  report[kAitModelByte] = model_id;
  return report;
}

}  // namespace

bool VirtualAit::SendAitReport(AitReport report) {
  // KeepXorOffZero always overwrites the last byte, so callers must leave that byte to it.
  KeepXorOffZero(report.data(), kAitSize);
  return SendReport(report.data(), kAitSize);
}

bool VirtualAit::SendButtonWord(uint32_t buttons, uint8_t code) {
  AitReport report = AitReportOf(kAitButtons, identity_.model_id);
  report[3] = Low(buttons);
  report[4] = High(buttons);
  report[5] = code;
  return SendAitReport(report);
}

bool VirtualAit::SetButton(int button, bool down) {
  if (button < 1 || button > ButtonCount()) return false;
  return SendButtonWord(ChangeButton(button, down), 0);
}

bool VirtualAit::SendCode(uint8_t code) { return SendButtonWord(CurrentButtons(), code); }

bool VirtualAit::SendByteButtons(uint8_t buttons, bool refresh) {
  AitReport report = AitReportOf(kAitByteButtons, identity_.model_id);
  report[3] = buttons;
  // The refresh request sits in byte 7 here, but in byte 8 of a status report.
  report[7] = refresh ? kAitAsksRefresh : 0;
  return SendAitReport(report);
}

bool VirtualAit::SendStatus(uint8_t model_id, uint8_t fw_sub, uint8_t mode, bool refresh) {
  // A status report leaves the header's model byte at 0 and carries the model in byte 5 instead.
  AitReport report = AitReportOf(kAitStatus, 0);
  report[4] = fw_sub;
  report[5] = model_id;
  report[8] = refresh ? kAitAsksRefresh : 0;
  report[9] = mode;
  return SendAitReport(report);
}

// ---- PAR2801: long reports of 16 bytes sealed with the XOR.

bool VirtualPar2801::SendDpiStatus(uint8_t level, uint8_t state, uint8_t dpi_x, uint8_t dpi_y) {
  // Unlike the AIT reports and the long report-7 form, these 16-byte reports are sealed with
  // SealXor.
  std::array<uint8_t, kLongSize> report{kLongReportId, kLongDpi, level, dpi_x, dpi_y, state};
  SealXor(report.data(), kLongSize);
  return SendReport(report.data(), kLongSize);
}

bool VirtualPar2801::SendButtonWord(uint16_t buttons) {
  std::array<uint8_t, kLongSize> report{kLongReportId, kLongButtonWord, Low(buttons), High(buttons)};
  SealXor(report.data(), kLongSize);
  return SendReport(report.data(), kLongSize);
}

bool VirtualPar2801::SendAcknowledgement(uint8_t code, uint32_t data) {
  // The kind is written to both byte 1 and byte 2. data goes little-endian into bytes 4 to 6, so
  // 0x01020304 gives 04 03 02 and the top byte is dropped.
  std::array<uint8_t, kLongSize> report{kLongReportId,     kLongAcknowledge,  kLongAcknowledge,
                                        0,                 Low(data),         High(data),
                                        Low(data >> 16),   code};
  SealXor(report.data(), kLongSize);
  return SendReport(report.data(), kLongSize);
}

}  // namespace px::sim
