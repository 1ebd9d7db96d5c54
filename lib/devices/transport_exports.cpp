// The transport exports: px_openDevice and the family exchanges in their handle and
// unique-identifier forms.
#include <cstring>

#include "core/text.h"
#include "devices/device_list.h"
#include "devices/exchange/exchange.h"
#include "devices/families/ait/ait_exchange.h"
#include "devices/families/gaming/gaming_exchange.h"
#include "devices/families/loyal/loyal_exchange.h"
#include "devices/families/muchip/muchip_exchange.h"
#include "devices/families/par2403/par2403_exchange.h"
#include "devices/families/par2801/par2801_exchange.h"
#include "devices/record_text.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

// The limit px_openDevice passes to TextFrom with the caller's path.
constexpr size_t kMaxPathArgument = 1024;
// The fixed report size of px_fami_sendCommand: the write and the read must each move exactly 32
// bytes to count as done.
constexpr uint32_t kFamiLength = 32;

using Exchange = int (*)(os::HidDevice&, uint8_t*, uint8_t*, uint32_t, int);

// Negative delays become 0 instead of wrapping to a huge unsigned count: -5 gives 0, 20 gives 20.
uint32_t Ms(int value) { return static_cast<uint32_t>(value < 0 ? 0 : value); }

// A null handle or buffer fails before any I/O; otherwise the handle is used as the HidDevice that
// HandleOf released, and it stays open after the exchange.
int ByHandle(Exchange exchange, PX_HANDLE handle, uint8_t* command, uint8_t* reply, int delay_ms, int flags) {
  if (handle == nullptr || command == nullptr || reply == nullptr) return kExchangeFailed;
  return exchange(*DeviceOf(handle), command, reply, Ms(delay_ms), flags);
}

// Finds the record, opens its interface in mode 0, exchanges and closes.
template <class Body>
int ByUniqueId(uint32_t unique_id, Body body) {
  // A zero identifier is the "no device" mark of records, so it is refused before the lookup.
  if (unique_id == 0) return kExchangeFailed;
  // The record is held by value, so body works with the fields as they were at the lookup.
  const PX_ITEM_DEF record = RecordByUniqueId(unique_id);
  // A zero-filled record is the answer for an identifier that is not listed.
  if (record.unique_id == 0) return kExchangeFailed;
  // The unique_ptr closes the interface when this returns, after body finishes, so each ...ID call
  // opens and closes once.
  auto device = OpenInterface(TextOf(record.path), os::kHidOpenQuery);
  if (device == nullptr) return kExchangeFailed;
  return body(*device, record);
}

// The buffers are checked before the lookup, so a bad call opens nothing; the lambda captures by
// reference and runs within this call.
int ByUniqueId(Exchange exchange, uint32_t unique_id, uint8_t* command, uint8_t* reply, int delay_ms, int flags) {
  if (command == nullptr || reply == nullptr) return kExchangeFailed;
  return ByUniqueId(unique_id, [&](os::HidDevice& device, const PX_ITEM_DEF&) {
    return exchange(device, command, reply, Ms(delay_ms), flags);
  });
}

// value's four bytes go little-endian into bytes 1 to 4 of a zeroed PAR2801 command, byte 0
// staying 0, and no reply is awaited; 0x11223344 gives bytes 1 to 4 as 44 33 22 11.
int SendShort(os::HidDevice& device, uint32_t value) {
  uint8_t command[kPar2801Length] = {};
  uint8_t reply[kPar2801Length] = {};
  for (int i = 0; i < 4; ++i) command[1 + i] = static_cast<uint8_t>(value >> (8 * i));
  return Par2801Exchange(device, command, reply, 0, kNoReply);
}

}  // namespace
}  // namespace px::devices

using namespace px::devices;
namespace os = px::os;

// An empty text returns null before any open; otherwise the mode goes unchanged to OpenInterface,
// and a failed open also yields null through HandleOf.
extern "C" PXLIB_API PX_HANDLE px_openDevice(const PX_CHAR* path, int mode) {
  const std::u16string text = px::core::TextFrom(path, kMaxPathArgument);
  if (text.empty()) return nullptr;
  return HandleOf(OpenInterface(text, mode));
}

// Deleting through DeviceOf ends a handle from px_openDevice; deleting a null pointer does
// nothing, so a null handle is harmless here.
extern "C" PXLIB_API void px_closeDevice(PX_HANDLE device) { delete DeviceOf(device); }

extern "C" PXLIB_API int px_ait_sendCommand(PX_HANDLE device, uint8_t* command, uint8_t* reply, int delay_ms,
                                            int flags) {
  // Each family export pairs one exchange function with ByHandle or ByUniqueId; arguments pass
  // through unchanged except the delay, clamped at 0 by Ms.
  return ByHandle(AitExchange, device, command, reply, delay_ms, flags);
}

extern "C" PXLIB_API int px_ait_sendCommandID(uint32_t unique_id, uint8_t* command, uint8_t* reply, int delay_ms,
                                              int flags) {
  return ByUniqueId(AitExchange, unique_id, command, reply, delay_ms, flags);
}

extern "C" PXLIB_API int px_gaming_8bit_sendCommand(PX_HANDLE device, uint8_t* command, uint8_t* reply,
                                                    int delay_ms, int flags) {
  return ByHandle(Gaming8BitExchange, device, command, reply, delay_ms, flags);
}

extern "C" PXLIB_API int px_gaming_8bit_sendCommandID(uint32_t unique_id, uint8_t* command, uint8_t* reply,
                                                      int delay_ms, int flags) {
  return ByUniqueId(Gaming8BitExchange, unique_id, command, reply, delay_ms, flags);
}

extern "C" PXLIB_API int px_gaming_arm_sendCommand(PX_HANDLE device, uint8_t* command, uint8_t* reply, int delay_ms,
                                                   int flags) {
  return ByHandle(GamingArmExchange, device, command, reply, delay_ms, flags);
}

extern "C" PXLIB_API int px_gaming_arm_sendCommandID(uint32_t unique_id, uint8_t* command, uint8_t* reply,
                                                     int delay_ms, int flags) {
  return ByUniqueId(GamingArmExchange, unique_id, command, reply, delay_ms, flags);
}

extern "C" PXLIB_API int px_gaming_g4_sendCommand(PX_HANDLE device, uint8_t* command, uint8_t* reply, int delay_ms,
                                                  int flags) {
  return ByHandle(GamingG4Exchange, device, command, reply, delay_ms, flags);
}

extern "C" PXLIB_API int px_gaming_g4_sendCommandID(uint32_t unique_id, uint8_t* command, uint8_t* reply,
                                                    int delay_ms, int flags) {
  return ByUniqueId(GamingG4Exchange, unique_id, command, reply, delay_ms, flags);
}

extern "C" PXLIB_API int px_par2403_sendCommand(PX_HANDLE device, uint8_t* command, uint8_t* reply, int timeout_ms,
                                                int flags) {
  // Named timeout_ms here, but it takes the same path as the other families' delay_ms, clamped by
  // Ms.
  return ByHandle(Par2403Exchange, device, command, reply, timeout_ms, flags);
}

extern "C" PXLIB_API int px_par2403_sendCommandID(uint32_t unique_id, uint8_t* command, uint8_t* reply,
                                                  int timeout_ms, int flags) {
  return ByUniqueId(Par2403Exchange, unique_id, command, reply, timeout_ms, flags);
}

extern "C" PXLIB_API int px_par2801_sendCommand(PX_HANDLE device, uint8_t* command, uint8_t* reply, int delay_ms,
                                                int flags) {
  return ByHandle(Par2801Exchange, device, command, reply, delay_ms, flags);
}

extern "C" PXLIB_API int px_par2801_sendCommandID(uint32_t unique_id, uint8_t* command, uint8_t* reply,
                                                  int delay_ms, int flags) {
  return ByUniqueId(Par2801Exchange, unique_id, command, reply, delay_ms, flags);
}

extern "C" PXLIB_API int px_par2801_sendShortCommand(int index, uint32_t value) {
  const std::u16string path = PathAt(index);
  // An empty path from PathAt fails before any open.
  if (path.empty()) return kExchangeFailed;
  auto device = OpenInterface(path, os::kHidOpenQuery);
  // The interface is opened in query mode and closed when device leaves scope, after SendShort
  // returns.
  return device == nullptr ? kExchangeFailed : SendShort(*device, value);
}

extern "C" PXLIB_API int px_par2801_sendShortCommandID(uint32_t unique_id, uint32_t value) {
  // The identifier form: lookup, query-mode open and close are ByUniqueId's; only the short
  // command is built here.
  return ByUniqueId(unique_id, [&](os::HidDevice& device, const PX_ITEM_DEF&) { return SendShort(device, value); });
}

extern "C" PXLIB_API int px_loyal_sendCommand(PX_HANDLE device, uint8_t* command, uint8_t* reply, int length,
                                              int delay_ms, int flags) {
  // A negative length fails here rather than becoming a huge unsigned count; the caller's length
  // is passed as the report length.
  if (device == nullptr || command == nullptr || reply == nullptr || length < 0) return kExchangeFailed;
  return LoyalExchange(*DeviceOf(device), command, reply, static_cast<uint32_t>(length),
                       Ms(delay_ms), flags);
}

extern "C" PXLIB_API int px_loyal_sendCommandID(uint32_t unique_id, uint8_t* command, uint8_t* reply, int delay_ms,
                                                int flags) {
  if (command == nullptr || reply == nullptr) return kExchangeFailed;
  return ByUniqueId(unique_id, [&](os::HidDevice& device, const PX_ITEM_DEF& record) {
    // The length comes from the listed record's report_length, not from a caller argument.
    return LoyalExchange(device, command, reply, record.report_length,
                         Ms(delay_ms), flags);
  });
}

extern "C" PXLIB_API int px_muchip_sendCommand(PX_HANDLE device, const uint8_t* command, int command_length,
                                               uint8_t* reply, int reply_length, int expect_reply) {
  // reply may be null only when no reply is expected; a reply_length of 0 passes the checks.
  if (device == nullptr || command == nullptr || command_length <= 0 || (expect_reply && reply == nullptr) ||
      reply_length < 0) {
    return kExchangeFailed;
  }
  // expect_reply is reduced to a bool: any non-zero value asks for a reply.
  return MuchipExchange(*DeviceOf(device), command, static_cast<uint32_t>(command_length), reply,
                        static_cast<uint32_t>(reply_length), expect_reply != 0);
}

// Opens physical record `index` for reading and writing, writes 32 bytes as an output
// report and, unless flag 8 is set, waits and reads 32 bytes back.
extern "C" PXLIB_API int px_fami_sendCommand(int index, const uint8_t* command, uint8_t* reply, int delay_ms,
                                             int flags) {
  const std::u16string path = PathAt(index);
  if (path.empty() || command == nullptr) return kExchangeFailed;
  // Read-write mode, unlike the ...ID forms, so this open may retry on a sharing violation, three
  // attempts in all.
  auto device = OpenInterface(path, os::kHidOpenReadWrite);
  if (device == nullptr) return kExchangeFailed;
  // A short or failed write fails the call before any wait; command must hold at least 32 bytes.
  if (WriteOutput(*device, command, kFamiLength).bytes != kFamiLength) return kExchangeFailed;
  // Checked before reply, so a null reply passes when kNoReply is set.
  if (flags & kNoReply) return kExchangeDone;
  if (reply == nullptr) return kExchangeFailed;
  // Example: delay_ms 10 sleeps 10 ms, then ReadInput waits up to 20 ms more; 32 bytes back gives
  // kExchangeDone.
  Wait(Ms(delay_ms));
  return ReadInput(*device, reply, kFamiLength).bytes == kFamiLength ? kExchangeDone : kExchangeFailed;
}
