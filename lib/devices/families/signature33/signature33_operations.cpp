// The signature-33 button mask: a feature report of 33 bytes carrying the signature.
#include "devices/exchange/exchange.h"
#include "devices/families/signature33/signature33_family.h"
#include "devices/operations/device_session.h"

namespace px::devices {
namespace {

constexpr uint32_t kSignature33Length = 33;

// Only the low byte of the mask is sent, and the trailing parameters are ignored.
int SetButtonMask(uint32_t unique_id, uint32_t mask, int, uint32_t, int) {
  DeviceSession session;
  // Returns kUnsupported when no session opens for the id.
  if (!OpenSession(unique_id, os::kHidOpenQuery, &session)) return kUnsupported;
  const uint8_t low = static_cast<uint8_t>(mask);
  uint8_t report[kSignature33Length] = {};
  // The signature comes first, then the mask byte, a zero and the mask byte XORed with 1. The rest
  // of the 33 bytes stay zero.
  PutBytes(report, {0x0C, 0x12, 0x03, 0x05, 0x01, low, 0x00, static_cast<uint8_t>(low ^ 0x01)});
  session.device->SetFeature(report, sizeof(report));
  return kDone;
}

}  // namespace

void InstallSignature33Operations(PX_ITEM_DEF& record) { record.operations.set_button_mask = SetButtonMask; }

}  // namespace px::devices
