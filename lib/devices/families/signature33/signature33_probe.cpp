// The probe of family 10: feature report 0 of 33 bytes with the signature 0x0C 0x12 0x03
// 0x05 'P' 'X'.
#include <cstring>

#include "devices/families/signature33/signature33_family.h"
#include "devices/probes/probe_session.h"
#include "devices/record_text.h"
#include "devices/transport.h"

namespace px::devices {

bool ProbeSignature33(const std::u16string& path) {
  constexpr uint32_t kLength = 33;
  constexpr uint8_t kSignature[] = {0x0C, 0x12, 0x03, 0x05, 'P', 'X'};
  constexpr size_t kNameStart = 17;
  ProbeSession session;
  if (!session.Open(path, os::kHidOpenQuery, PX_FAMILY_SIGNATURE33, true)) return false;
  // A device whose feature length is not 33 bytes is refused before any read.
  if (session.caps.feature_length != kLength) return false;
  uint8_t report[kLength] = {};
  if (!session.device().GetFeature(report, kLength)) return false;
  // The signature is compared from byte 1, because byte 0 is the report identifier.
  if (std::memcmp(report + 1, kSignature, sizeof(kSignature)) != 0) return false;
  PX_ITEM_DEF& record = session.record;
  // The identity follows the six signature bytes: firmware at byte 7, model at 8 and vid at 9. The
  // name fills bytes 17 to 32.
  record.fw_version = report[7];
  record.model_id = report[8];
  record.vid = report[9];
  WidenBytes(record.name, report + kNameStart, kLength - kNameStart);
  session.ReadProductStrings();
  Wait(RandomMs(10, 10));
  // Acceptance uses the vid and model read from the device. Add is reached only after every check
  // passes.
  if (!session.Accepted(record.vid, 0, record.model_id, true)) return false;
  return session.Add();
}

}  // namespace px::devices
