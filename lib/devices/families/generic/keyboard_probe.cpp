// The probe of family 250: the maker's keyboard, told by its serial-number string.
#include "devices/device_settings.h"
#include "devices/families/generic/generic_family.h"
#include "devices/probes/probe_session.h"
#include "devices/record_text.h"

namespace px::devices {

// Claims a device only when it opens read-write, its output report is 32 bytes, and its serial
// string read as 32 bytes of UTF-16 equals the settings' keyboard designation; that text then
// becomes the record's name.
bool ProbeKeyboard(const std::u16string& path) {
  constexpr uint32_t kOutputLength = 32;
  constexpr uint32_t kSerialBytes = 32;
  ProbeSession session;
  if (!session.Open(path, os::kHidOpenReadWrite, PX_FAMILY_KEYBOARD, true)) return false;
  if (session.caps.output_length != kOutputLength) return false;
  // The buffer is zeroed and two bytes longer than the 32 read, so a zero UTF-16 unit always
  // follows the serial.
  uint8_t serial[kSerialBytes + 2] = {};
  if (!session.ReadString(os::HidString::kSerial, serial, kSerialBytes)) return false;
  const std::u16string text = TextOfUtf16Bytes(serial, kSerialBytes);
  if (text != KeyboardDesignation()) return false;
  CopyText(session.record.name, text);
  session.ReadProductStrings();
  return session.Add();
}

}  // namespace px::devices
