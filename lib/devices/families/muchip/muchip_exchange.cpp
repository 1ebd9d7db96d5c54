// The Muchip exchange: the command as an output report, the reply as an input report.
// While no reply comes the command is written again, at most 12 writes in all.
#include "devices/exchange/exchange.h"
#include "devices/families/muchip/muchip_exchange.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

constexpr int kMaxWrites = 12;

}  // namespace

int MuchipExchange(os::HidDevice& device, const uint8_t* command, uint32_t command_length, uint8_t* reply,
                   uint32_t reply_length, bool expect_reply) {
  for (int writes = 1;; ++writes) {
    if (WriteOutput(device, command, command_length).bytes != command_length) return kExchangeFailed;
    if (!expect_reply) return kExchangeDone;
    Wait(1);
    const os::HidTransfer read = ReadInput(device, reply, reply_length);
    if (!read.incomplete) return read.bytes == reply_length ? kExchangeDone : kExchangeFailed;
    if (writes == kMaxWrites) return kExchangeFailed;
  }
}

}  // namespace px::devices
