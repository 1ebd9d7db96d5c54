// The PAR2801 exchange: feature report 5 of 21 bytes without checksum, 20 x 20 ms polls,
// serialised across processes by the named mutex "Local\px_2801MLIB".
#include "devices/exchange/exchange.h"
#include "devices/exchange/feature_exchange.h"
#include "devices/families/par2801/par2801_exchange.h"

namespace px::devices {
namespace {

constexpr FeatureFamily kPar2801 = {5, kPar2801Length, nullptr, 20, 20, 20, 20, false, false};

os::NamedMutex* ExchangeMutex() {
  static std::unique_ptr<os::NamedMutex> mutex = os::Current().sync->CreateNamedMutex(u"Local\\px_2801MLIB");
  return mutex.get();
}

}  // namespace

int Par2801Exchange(os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay_ms, int flags) {
  return FeatureExchange(device, kPar2801, command, reply, delay_ms, flags, ExchangeMutex());
}

}  // namespace px::devices
