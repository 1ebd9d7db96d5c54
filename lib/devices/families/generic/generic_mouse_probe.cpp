// The probe of family 254: any HID mouse that no family probe claimed and whose device the
// path lookup does not know yet.
#include <mutex>

#include "devices/bluetooth_names.h"
#include "devices/device_list.h"
#include "devices/families/generic/generic_family.h"
#include "devices/probes/probe_session.h"
#include "devices/record_text.h"

namespace px::devices {

bool ProbeGenericMouse(const std::u16string& path) {
  constexpr size_t kBluetoothNameLimit = 50;
  ProbeSession session;
  if (!session.Open(path, os::kHidOpenQuery, PX_FAMILY_GENERIC_MOUSE, true)) return false;
  if (session.caps.usage_page != 1 || session.caps.usage != 2) return false;
  {
    std::lock_guard<std::mutex> hold(ListLock());
    if (FindByPathLocked(path) >= 0) return false;
  }
  PX_ITEM_DEF& record = session.record;
  CopyText(record.name, u"Mouse");
  session.ReadProductStrings();
  uint8_t address[6];
  if (record.product[0] == 0 && BluetoothAddressFromPath(path, address)) {
    CopyText(record.product, BluetoothFriendlyName(address), kBluetoothNameLimit);
  }
  if (!session.Accepted(kAnyCode, kAnyCode, kAnyCode, true)) return false;
  return session.Add();
}

}  // namespace px::devices
