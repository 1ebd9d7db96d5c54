// The `loyal` button mask: kept in the listed records and sent through the checksummed
// exchange without waiting for a reply.
#include <algorithm>
#include <mutex>

#include "devices/device_list.h"
#include "devices/exchange/exchange.h"
#include "devices/families/loyal/loyal_exchange.h"
#include "devices/families/loyal/loyal_family.h"
#include "devices/operations/device_session.h"

namespace px::devices {
namespace {

constexpr uint32_t kLoyalDelayMs = 20;

// Keeps the mask in the listed devices: the physical one and, for a logical identifier,
// that logical one.
void StoreButtonMask(uint32_t unique_id, uint32_t mask) {
  std::lock_guard<std::mutex> hold(ListLock());
  DeviceLists& lists = ListsLocked();
  for (auto* list : {&lists.physical, &lists.logical}) {
    for (Device& device : *list) {
      if (device.unique_id() == unique_id) device.family_state<LoyalState>().button_mask = mask;
    }
  }
}

int SetButtonMask(uint32_t unique_id, uint32_t mask, int, uint32_t, int) {
  StoreButtonMask(unique_id, mask);
  DeviceSession session;
  if (!OpenSession(unique_id, os::kHidOpenQuery, &session)) return kUnsupported;
  uint8_t command[kLoyalMaxLength] = {};
  uint8_t reply[kLoyalMaxLength] = {};
  PutBytes(command, {0x02, 0x00, 0x00, static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8)});
  const uint32_t length =
      std::clamp(ListedState<LoyalState>(session).report_length, kLoyalMinLength, kLoyalMaxLength);
  LoyalExchange(*session.device, command, reply, length, kLoyalDelayMs, kNoReply);
  return kDone;
}

}  // namespace

void InstallLoyalOperations(PX_ITEM_DEF& record) { record.operations.set_button_mask = SetButtonMask; }

}  // namespace px::devices
