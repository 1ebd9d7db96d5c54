#include "input/library_devices.h"

#include <string_view>

#include "devices/device_list.h"
#include "os/hid.h"

namespace px::input {
namespace {

std::u16string_view ViewOf(const PX_CHAR* path) { return std::u16string_view(reinterpret_cast<const char16_t*>(path)); }

}  // namespace

bool LibraryDevices::FindByPath(const PX_CHAR* path, PX_ITEM_DEF* record) {
  if (path == nullptr) return false;
  *record = devices::PhysicalByPath(ViewOf(path));
  return record->unique_id != 0;
}

bool LibraryDevices::AnyDevice() { return devices::PhysicalCount() > 0; }

bool LibraryDevices::ReadUsbIds(const PX_CHAR* path, uint32_t* usb_vid, uint32_t* usb_pid) {
  if (path == nullptr) return false;
  os::HidOpenResult result;
  std::unique_ptr<os::HidDevice> device = os::Hid().Open(os::Text(ViewOf(path)), os::kHidOpenQuery, &result);
  os::HidAttributes attributes;
  if (!device || !device->Attributes(&attributes)) return false;
  *usb_vid = attributes.vendor_id;
  *usb_pid = attributes.product_id;
  return true;
}

}  // namespace px::input
