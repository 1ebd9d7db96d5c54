// Muchip pairing: the pairing frame as an output report of the interface's length.
#include "devices/families/muchip/muchip_family.h"
#include "devices/families/muchip/muchip_frames.h"
#include "devices/operations/device_session.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

int StartPairing(PX_HANDLE handle, uint8_t, int) {
  os::HidDevice& device = *DeviceOf(handle);
  std::vector<uint8_t> report = ReportOfLength(device, &os::HidCaps::output_length, sizeof(muchip::kPairing));
  if (report.empty()) return kNotPossible;
  report[0] = muchip::kReportId;
  PutFrame(report.data(), muchip::kPairing);
  WriteOutput(device, report.data(), static_cast<uint32_t>(report.size()));
  return kDone;
}

}  // namespace

// The Nordic variant that the same probe finds offers no pairing.
void InstallMuchipOperations(PX_ITEM_DEF& record) {
  if (record.type == PX_FAMILY_MUCHIP) record.operations.start_pairing = StartPairing;
}

}  // namespace px::devices
