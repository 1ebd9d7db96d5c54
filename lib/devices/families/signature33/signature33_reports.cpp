// Signature-33 reports: eight buttons in byte 5.
#include <cstring>

#include "devices/families/signature33/signature33_family.h"
#include "devices/families/signature33/signature33_report_frames.h"
#include "input/reports/report_dispatch.h"

namespace px::input::reports {
namespace {

PreviousButtons g_buttons;

}  // namespace

bool IsSignature33Buttons(const VendorReport& report) {
  // At least six bytes are needed so that byte 5 exists. The known flag is not tested here; the
  // handler drops unknown reports instead.
  return report.size >= kSignature33MinSize &&
         std::memcmp(&report.bytes[1], kSignature33Mark, sizeof(kSignature33Mark)) == 0;
}

void HandleSignature33Buttons(VendorReport& report) {
  if (!report.known) return;
  // Dispatches the buttons from byte 5 with code 0.
  DispatchButtons(g_buttons, EventFor(report.packet.device), report[5], 0, Changes::kOnly);
}

}  // namespace px::input::reports
