// The report-7 button mask: an output report 7 of the interface's length.
#include "devices/families/report7/report7_family.h"
#include "devices/operations/device_session.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

constexpr uint8_t kReport7Id = 7;

// The session is opened for read and write because the mask goes out as an output report. The
// frame ends with the mask's low byte, and the buffer is sized to the interface's output length;
// an empty buffer gives kUnsupported.
int SetButtonMask(uint32_t unique_id, uint32_t mask, int, uint32_t, int) {
  DeviceSession session;
  if (!OpenSession(unique_id, os::kHidOpenReadWrite, &session)) return kUnsupported;
  const uint8_t frame[] = {0x01, 0x0C, 0x12, 0x03, 0x05, static_cast<uint8_t>(mask)};
  std::vector<uint8_t> report = ReportOfLength(*session.device, &os::HidCaps::output_length, sizeof(frame));
  if (report.empty()) return kUnsupported;
  report[0] = kReport7Id;
  PutBytes(report.data(), frame, sizeof(frame));
  // The write result is not checked, so kDone follows any successful open.
  WriteOutput(*session.device, report.data(), static_cast<uint32_t>(report.size()));
  return kDone;
}

}  // namespace

void InstallReport7Operations(PX_ITEM_DEF& record) { record.operations.set_button_mask = SetButtonMask; }

}  // namespace px::devices
