// The per-device lock: another caller's frames never land inside an EEPROM read. The
// virtual receiver stops the read between its command and the reply; the second caller
// starts then, and the read goes on once the second caller either waits for the
// device's lock or has reached the device. Without the lock its frames would answer
// the read's reply poll.
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "device_fixture.h"
#include "devices/enumeration.h"
#include "devices/families/par2403/par2403_frames.h"
#include "devices/operations/device_lock.h"

namespace px::test {
namespace {

namespace par2403 = devices::par2403;
using Frame = std::vector<uint8_t>;

constexpr uint32_t kAddress = 200;
constexpr uint32_t kLength = 20;
constexpr uint32_t kPairedSlot = 1;
// Only a bound for a broken run: every wait below ends on its condition.
constexpr auto kBound = std::chrono::seconds(10);

bool Eventually(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + kBound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

// Bytes 1 to 3 of a command.
Frame Head(const Frame& command) { return Frame(command.begin() + 1, command.begin() + 4); }

class DeviceLockTest : public DeviceTest {
 protected:
  // A receiver with a linked mouse in slot 1; its EEPROM counts in steps of 7.
  uint32_t AttachReceiver() {
    sim::Par2403Identity identity;
    identity.slots[kPairedSlot].paired = true;
    identity.slots[kPairedSlot].linked = true;
    receiver_ = Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", identity);
    std::vector<uint8_t>& eeprom = receiver_->Settings().Eeprom();
    for (size_t i = 0; i < eeprom.size(); ++i) eeprom[i] = static_cast<uint8_t>(i * 7);
    devices::RunFullEnumeration();
    return PX_GetDeviceInfoByIndex(0).unique_id;
  }

  std::shared_ptr<sim::VirtualPar2403> receiver_;
};

TEST_F(DeviceLockTest, ASecondCallerWaitsForTheWholeEepromRead) {
  const struct {
    const char* name;
    std::function<int(uint32_t receiver_id)> call;
    std::function<Frame(sim::VirtualPar2403&)> taken;  // what the device applied last
    Frame expected;
  } cases[] = {
      {"button mask of the receiver", [](uint32_t id) { return PX_SetButtonMask(id, 0x0102, 0, 0, -1); },
       [](sim::VirtualPar2403& r) {
         const Frame& last = r.Settings().Applied().back();
         return Frame(last.begin(), last.begin() + 6);
       },
       Frame{0x02, 0x00, 0x00, 0x02, 0x01, 0x00}},
      {"host slot of the paired mouse", [](uint32_t id) { return PX_SetPCIndex(id + kPairedSlot, 2); },
       [](sim::VirtualPar2403& r) { return r.Settings().Mouse(kPairedSlot).applied.back(); },
       Frame{0x08, 0x01, 0x02, 0x00}},
  };
  const Frame read_command = {par2403::kEepromRead[0], par2403::kEepromRead[1], kAddress & 0xFF, kAddress >> 8};
  const Frame close_frame(std::begin(par2403::kCloseFrame), std::end(par2403::kCloseFrame));
  for (const auto& c : cases) {
    sim::HidBus().Reset();
    devices::ClearDevices();
    const uint32_t id = AttachReceiver();
    receiver_->PauseAfter(read_command);

    std::vector<uint8_t> bytes(kLength);
    int read = -1;
    std::thread first([&] { read = PX_ReadEEPROM(id, kAddress, bytes.data(), kLength); });
    const bool paused = receiver_->WaitUntilPaused(10000);
    const size_t commands = receiver_->Commands().size();
    int second_result = -1;
    std::thread second([&] { second_result = c.call(id); });
    const bool second_acted = Eventually(
        [&] { return devices::CallersWaitingForDevice(id) > 0 || receiver_->Commands().size() > commands; });
    receiver_->Resume();
    first.join();
    second.join();
    ASSERT_TRUE(paused) << c.name;
    ASSERT_TRUE(second_acted) << c.name;

    EXPECT_EQ(read, 1) << c.name;
    const std::vector<uint8_t>& eeprom = receiver_->Settings().Eeprom();
    EXPECT_EQ(bytes, Frame(eeprom.begin() + kAddress, eeprom.begin() + kAddress + kLength)) << c.name;
    const std::vector<Frame> log = receiver_->Commands();
    const auto at = std::find_if(log.begin(), log.end(),
                                 [&](const Frame& f) { return Frame(f.begin() + 1, f.begin() + 5) == read_command; });
    ASSERT_NE(at, log.end()) << c.name;
    ASSERT_NE(at + 1, log.end()) << c.name;
    EXPECT_EQ(Head(*(at + 1)), close_frame) << c.name << ": the read's close frame follows its command";
    EXPECT_EQ(second_result, 1) << c.name;
    EXPECT_EQ(c.taken(*receiver_), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace px::test
