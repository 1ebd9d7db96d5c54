// Mosart pairing: indexed string 148 read first, then a feature report of the
// interface's length.
#include "devices/families/mosart/mosart_family.h"
#include "devices/operations/device_session.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

constexpr uint32_t kMosartStringIndex = 148;
constexpr uint32_t kMosartStringWaitMs = 10;

// Reads indexed string 148 into a discarded buffer, ignoring its result, then after 10 ms sends 00
// 04 3C padded to the feature length.
int StartPairing(PX_HANDLE handle, uint8_t, int) {
  os::HidDevice& device = *DeviceOf(handle);
  uint8_t ignored[64] = {};
  device.IndexedString(kMosartStringIndex, ignored, sizeof(ignored));
  Wait(kMosartStringWaitMs);
  const uint8_t frame[] = {0x00, 0x04, 0x3C};
  std::vector<uint8_t> report = ReportOfLength(device, &os::HidCaps::feature_length, sizeof(frame));
  // This is the only failure returned: kDone follows even when SetFeature fails.
  if (report.empty()) return kNotPossible;
  PutBytes(report.data(), frame, sizeof(frame));
  device.SetFeature(report.data(), static_cast<uint32_t>(report.size()));
  return kDone;
}

}  // namespace

// Only pairing is installed for this family.
void InstallMosartOperations(PX_ITEM_DEF& record) { record.operations.start_pairing = StartPairing; }

}  // namespace px::devices
