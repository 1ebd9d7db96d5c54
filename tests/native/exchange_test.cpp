// The family exchanges on the simulated clock, against the virtual devices.
#include <gmock/gmock.h>

#include <functional>

#include "device_fixture.h"
#include "devices/bluetooth_names.h"
#include "devices/exchange/exchange.h"
#include "devices/families/ait/ait_exchange.h"
#include "devices/families/gaming/gaming_exchange.h"
#include "devices/families/loyal/loyal_exchange.h"
#include "devices/families/muchip/muchip_exchange.h"
#include "devices/families/par2403/par2403_exchange.h"
#include "devices/families/par2801/par2801_exchange.h"
#include "devices/transport.h"

namespace px::test {
namespace {

using namespace devices;

using ExchangeFn = std::function<int(os::HidDevice&, uint8_t*, uint8_t*, uint32_t, int)>;

// Each family names its report length, a command code that its virtual device echoes in byte 1, a
// maker that attaches that device, and its exchange in one shared signature.
struct Family {
  const char* name;
  uint32_t length;
  uint8_t code;  // a command the virtual device answers with its code in byte 1
  std::function<std::shared_ptr<sim::FeatureDevice>(const std::u16string&)> make;
  ExchangeFn exchange;
};

template <class Device>
std::function<std::shared_ptr<sim::FeatureDevice>(const std::u16string&)> Maker() {
  // The device is attached to the simulated HID bus so that OpenInterface can find it by path.
  return [](const std::u16string& path) {
    auto device = std::make_shared<Device>(path, u"");
    sim::HidBus().Attach(device);
    return device;
  };
}

std::vector<Family> Families() {
  // gaming_8bit and gaming_arm share one virtual device but use different exchanges. G4 uses code
  // 3 instead.
  return {
      {"ait", kAitLength, 0x21, Maker<sim::VirtualAit>(), AitExchange},
      {"gaming_8bit", kGamingLength, 0x22, Maker<sim::VirtualGaming>(), Gaming8BitExchange},
      {"gaming_arm", kGamingLength, 0x22, Maker<sim::VirtualGaming>(), GamingArmExchange},
      {"gaming_g4", kG4Length, 3, Maker<sim::VirtualG4>(), GamingG4Exchange},
      {"par2403", kPar2403Length, 0x21, Maker<sim::VirtualPar2403>(), Par2403Exchange},
      {"par2801", kPar2801Length, 0x21, Maker<sim::VirtualPar2801>(), Par2801Exchange},
      {"loyal", 9, 0x21, Maker<sim::VirtualLoyal>(),
       [](os::HidDevice& device, uint8_t* command, uint8_t* reply, uint32_t delay, int flags) {
         // LoyalExchange also takes the report length, so the table fixes it at 9.
         return LoyalExchange(device, command, reply, 9, delay, flags);
       }},
  };
}

class ExchangeTest : public DeviceTest {
 protected:
  // Opens with query access, which the feature-report exchanges here use.
  std::unique_ptr<os::HidDevice> Open(const std::u16string& path) { return OpenInterface(path, os::kHidOpenQuery); }
};

struct FlagCase {
  int flags;
  int busy_before;
  bool sent;
  bool answered;      // reply byte 1 is the command's code
  bool busy_status;   // reply is a status report with the busy bit
  bool reply_untouched;
};

TEST_F(ExchangeTest, FlagsOnEveryFamily) {
  // With the device busy for 2 reads, kReadWhenReady sends nothing, and reply holds only a status
  // with byte 1's low seven bits clear. kReadNow returns that status with the busy bit set.
  // kNoReply sends but never writes the reply. Every case still returns kExchangeDone.
  const FlagCase cases[] = {
      {0, 0, true, true, false, false},   {kSkipPrePoll, 0, true, true, false, false},
      {kNoDelay, 0, true, true, false, false}, {kReadWhenReady, 2, false, false, false, false},
      {kReadNow, 2, false, false, true, false}, {kNoReply, 0, true, false, false, true},
  };
  int n = 0;
  for (const Family& family : Families()) {
    for (const FlagCase& c : cases) {
      // A new path for every case gives each device its own entry on the bus.
      const std::u16string path = HidPath(++n);
      auto device = family.make(path);
      device->StayBusy(c.busy_before);
      auto handle = Open(path);
      std::vector<uint8_t> command(family.length, 0);
      // Filling the reply with 0xEE shows whether the exchange wrote it.
      std::vector<uint8_t> reply(family.length, 0xEE);
      command[1] = family.code;
      // A delay of 5 is passed with each case's flags.
      const int result = family.exchange(*handle, command.data(), reply.data(), 5, c.flags);
      SCOPED_TRACE(std::string(family.name) + " flags " + std::to_string(c.flags));
      EXPECT_EQ(result, kExchangeDone);
      EXPECT_EQ(device->FeatureWrites(), c.sent ? 1 : 0);
      if (c.answered) {
        EXPECT_EQ(reply[1], family.code);
      }
      if (c.busy_status) {
        EXPECT_EQ(reply[1] & kBusyBit, kBusyBit);
      }
      if (!c.sent) {
        EXPECT_EQ(reply[1] & 0x7F, 0);  // the device's status, not an answer
      }
      if (c.reply_untouched) {
        EXPECT_EQ(reply[1], 0xEE);
      }
    }
  }
}

TEST_F(ExchangeTest, BusyForEightPollsThenReadyCompletes) {
  int n = 0;
  for (const Family& family : Families()) {
    const std::u16string path = HidPath(++n);
    auto device = family.make(path);
    // The device stays busy for eight polls before it answers.
    device->StayBusy(8);
    auto handle = Open(path);
    std::vector<uint8_t> command(family.length, 0), reply(family.length, 0);
    command[1] = family.code;
    // The G4 pre-poll gives up after nine reads and sends anyway; eight fit in it.
    EXPECT_EQ(family.exchange(*handle, command.data(), reply.data(), 5, 0), kExchangeDone) << family.name;
    EXPECT_EQ(device->FeatureWrites(), 1) << family.name;
    EXPECT_EQ(reply[1], family.code) << family.name;
  }
}

TEST_F(ExchangeTest, BusyThroughThePrePollGivesThreeWithoutSending) {
  int n = 0;
  for (const Family& family : Families()) {
    const std::u16string path = HidPath(++n);
    auto device = family.make(path);
    // The device stays busy both before and after the command. Every family but G4 gives up in its
    // pre-poll without writing.
    device->StayBusy(1000);
    device->SetBusyAfterCommand(1000);
    auto handle = Open(path);
    std::vector<uint8_t> command(family.length, 0), reply(family.length, 0);
    command[1] = family.code;
    const int result = family.exchange(*handle, command.data(), reply.data(), 5, 0);
    if (std::string(family.name) == "gaming_g4") {
      // G4 sends after its nine pre-poll reads; then the reply poll runs out.
      EXPECT_EQ(result, kExchangeBusy);
      EXPECT_EQ(device->FeatureWrites(), 1);
    } else {
      EXPECT_EQ(result, kExchangeBusy) << family.name;
      EXPECT_EQ(device->FeatureWrites(), 0) << family.name;
    }
  }
}

TEST_F(ExchangeTest, FailedReadsAndVanishingDevicesGiveZero) {
  int n = 0;
  for (const Family& family : Families()) {
    for (int failing_call : {1, 2, 3}) {
      const std::u16string path = HidPath(++n);
      auto device = family.make(path);
      auto handle = Open(path);
      // VanishAfter(n) makes the n-th call fail as if the device were gone.
      device->VanishAfter(failing_call);
      std::vector<uint8_t> command(family.length, 0), reply(family.length, 0);
      command[1] = family.code;
      // Calls: pre-poll read, command, reply read. PAR2403 ends its reply poll with 3
      // when a read fails.
      const bool par2403_reply = std::string(family.name) == "par2403" && failing_call == 3;
      EXPECT_EQ(family.exchange(*handle, command.data(), reply.data(), 5, 0),
                par2403_reply ? kExchangeBusy : kExchangeFailed)
          << family.name << " gone at call " << failing_call;
    }
    const std::u16string path = HidPath(++n);
    auto device = family.make(path);
    auto handle = Open(path);
    // Here the device stays present, but its first read fails. The command is left all zero, so it
    // never reaches a send.
    device->FailRead(1);
    std::vector<uint8_t> command(family.length, 0), reply(family.length, 0);
    EXPECT_EQ(family.exchange(*handle, command.data(), reply.data(), 5, 0), kExchangeFailed) << family.name;
  }
}

TEST_F(ExchangeTest, AitChecksumIsXorOfBytesOneToSeven) {
  auto device = Attach<sim::VirtualAit>(HidPath(1), u"");
  auto handle = Open(HidPath(1));
  // Byte 8 is left 0 here; AitExchange writes the checksum into the caller's command in place.
  uint8_t command[9] = {0, 0x21, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0};
  uint8_t reply[9] = {};
  ASSERT_EQ(AitExchange(*handle, command, reply, 5, 0), kExchangeDone);
  EXPECT_EQ(command[8], 0x21 ^ 0x02 ^ 0x04 ^ 0x08 ^ 0x10 ^ 0x20 ^ 0x40);
  EXPECT_EQ(device->BadChecksums(), 0);
  // The device received the same checksum byte that the exchange wrote.
  EXPECT_EQ(device->Commands().at(0)[8], command[8]);
}

TEST_F(ExchangeTest, G4CommandNineKeepsItsDataByte) {
  auto device = Attach<sim::VirtualG4>(HidPath(1), u"");
  auto handle = Open(HidPath(1));
  // For G4 command 9, byte 8 is data. It is kept and echoed back in reply[7].
  uint8_t command[9] = {0, 9, 0, 0, 0, 0, 0, 0, 0x2A};
  uint8_t reply[9] = {};
  ASSERT_EQ(GamingG4Exchange(*handle, command, reply, 1, 0), kExchangeDone);
  EXPECT_EQ(command[8], 0x2A);
  EXPECT_EQ(reply[7], 0x2A);
  uint8_t other[9] = {0, 3, 1, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(GamingG4Exchange(*handle, other, reply, 1, 0), kExchangeDone);
  // For other commands, byte 8 becomes the XOR of the command bytes. Here only 3 and 1 are
  // nonzero.
  EXPECT_EQ(other[8], 3 ^ 1);
  EXPECT_EQ(device->BadChecksums(), 0);
}

TEST_F(ExchangeTest, LoyalChecksumFailureAndCodeMismatch) {
  auto device = Attach<sim::VirtualLoyal>(HidPath(1), u"");
  auto handle = Open(HidPath(1));
  uint8_t command[9] = {0, 0x21};
  uint8_t reply[9] = {};
  // A bad checksum in the device's status fails the exchange before any command is written.
  device->SpoilChecksum();
  EXPECT_EQ(LoyalExchange(*handle, command, reply, 9, 5, 0), kExchangeFailed);
  EXPECT_EQ(device->FeatureWrites(), 0);
  device->AnswerWithCode(0x22);
  // The wrong code gives kExchangeMismatch once, and the next exchange succeeds with the right
  // code.
  EXPECT_EQ(LoyalExchange(*handle, command, reply, 9, 5, 0), kExchangeMismatch);
  EXPECT_EQ(LoyalExchange(*handle, command, reply, 9, 5, 0), kExchangeDone);
  EXPECT_EQ(device->BadChecksums(), 0);
  // Loyal has no 12-byte report, so this length fails.
  EXPECT_EQ(LoyalExchange(*handle, command, reply, 12, 5, 0), kExchangeFailed);  // no such report length
}

TEST_F(ExchangeTest, LoyalTimingOnTheClock) {
  auto device = Attach<sim::VirtualLoyal>(HidPath(1), u"");
  auto handle = Open(HidPath(1));
  uint8_t command[9] = {0, 0x21};
  uint8_t reply[9] = {};
  device->StayBusy(8);
  const uint64_t start = sim.clock.NowMs();
  ASSERT_EQ(LoyalExchange(*handle, command, reply, 9, 30, 0), kExchangeDone);
  // Eight busy reads, 50 ms apart; 200 ms after sending; the caller's 30 ms.
  EXPECT_EQ(sim.clock.NowMs() - start, 8u * 50 + 200 + 30);
  device->StayBusy(1000);
  const uint64_t busy_start = sim.clock.NowMs();
  EXPECT_EQ(LoyalExchange(*handle, command, reply, 9, 30, 0), kExchangeBusy);
  // A device that stays busy is given up on after 199 reads 50 ms apart, 9950 ms in all.
  EXPECT_EQ(sim.clock.NowMs() - busy_start, 199u * 50);
}

TEST_F(ExchangeTest, Par2403PollsUntilTheTimeoutOnTheClock) {
  auto device = Attach<sim::VirtualPar2403>(HidPath(1), u"");
  auto handle = Open(HidPath(1));
  uint8_t command[65] = {0, 0x21};
  uint8_t reply[65] = {};
  device->SetBusyAfterCommand(100000);
  const uint64_t start = sim.clock.NowMs();
  // The reply poll stops at the 40 ms delay and reports busy.
  EXPECT_EQ(Par2403Exchange(*handle, command, reply, 40, 0), kExchangeBusy);
  EXPECT_EQ(sim.clock.NowMs() - start, 40u);
  // kNoReply still pre-polls, finds the device busy and sends nothing, so the write count stays at
  // 1.
  EXPECT_EQ(Par2403Exchange(*handle, command, reply, 40, kNoReply), kExchangeBusy);  // still busy: not sent
  EXPECT_EQ(device->FeatureWrites(), 1);
  const uint64_t sent = sim.clock.NowMs();
  // Skipping the pre-poll sends at once, and with kNoReply the clock does not move at all.
  EXPECT_EQ(Par2403Exchange(*handle, command, reply, 40, kSkipPrePoll | kNoReply), kExchangeDone);
  EXPECT_EQ(device->FeatureWrites(), 2);
  EXPECT_EQ(sim.clock.NowMs(), sent);
}

TEST_F(ExchangeTest, MuchipRepeatsAtMostTwelveWritesAndReportsSilence) {
  auto device = Attach<sim::VirtualMuchip>(HidPath(1), u"", false);
  auto handle = OpenInterface(HidPath(1), os::kHidOpenReadWrite);
  uint8_t command[8] = {1, 0};
  uint8_t reply[8] = {};
  device->DropAnswers(3);
  // Three dropped answers mean four writes, and the fourth is answered.
  EXPECT_EQ(MuchipExchange(*handle, command, 8, reply, 8, true), kExchangeDone);
  EXPECT_EQ(device->OutputWrites(), 4);
  EXPECT_EQ(reply[1], 1);
  device->DropAnswers(100);
  // When answers never come, 12 more writes are made before it fails.
  EXPECT_EQ(MuchipExchange(*handle, command, 8, reply, 8, true), kExchangeFailed);
  EXPECT_EQ(device->OutputWrites(), 4 + 12);
  device->VanishAfter(0);
  // A device gone before the first call fails without retries.
  EXPECT_EQ(MuchipExchange(*handle, command, 8, reply, 8, false), kExchangeFailed);
}

// While the device is held exclusively, a read-write open is retried and then gives nullptr. The
// time waited falls between 150 and 447 ms.
TEST_F(ExchangeTest, ReadWriteOpenRetriesASharingViolationThreeTimes) {
  auto device = Attach<sim::VirtualMuchip>(HidPath(1), u"", false);
  device->HoldExclusively(true);
  const uint64_t start = sim.clock.NowMs();
  EXPECT_EQ(OpenInterface(HidPath(1), os::kHidOpenReadWrite), nullptr);
  const uint64_t waited = sim.clock.NowMs() - start;
  EXPECT_GE(waited, 150u);
  EXPECT_LE(waited, 447u);
  EXPECT_NE(OpenInterface(HidPath(1), os::kHidOpenQuery), nullptr);  // no data access: shared
  device->HoldExclusively(false);
  EXPECT_NE(OpenInterface(HidPath(1), os::kHidOpenReadWrite), nullptr);
  const uint64_t missing = sim.clock.NowMs();
  EXPECT_EQ(OpenInterface(HidPath(2), os::kHidOpenReadWrite), nullptr);
  EXPECT_EQ(sim.clock.NowMs(), missing);  // other failures end at once
}

TEST_F(ExchangeTest, ExportsByHandleAndByUniqueId) {
  auto device = Attach<sim::VirtualAit>(HidPath(1), u"");
  std::u16string path = HidPath(1);
  // px_openDevice takes a null-terminated PX_CHAR string, so the path is copied and a 0 appended.
  std::vector<PX_CHAR> text(path.begin(), path.end());
  text.push_back(0);
  PX_HANDLE handle = px_openDevice(text.data(), 0);
  ASSERT_NE(handle, nullptr);
  uint8_t command[9] = {0, 0x21};
  uint8_t reply[9] = {};
  // The exported calls return 1 on success and 0 on any failure.
  EXPECT_EQ(px_ait_sendCommand(handle, command, reply, 5, 0), 1);
  EXPECT_EQ(reply[1], 0x21);
  px_closeDevice(handle);
  // Closing releases the only handle the bus had open.
  EXPECT_EQ(sim::HidBus().OpenHandles(), 0);
  // Ids 0 and 12340 match no device, and a null handle or path also fails.
  EXPECT_EQ(px_ait_sendCommandID(0, command, reply, 5, 0), 0);
  EXPECT_EQ(px_ait_sendCommandID(12340, command, reply, 5, 0), 0);
  EXPECT_EQ(px_ait_sendCommand(nullptr, command, reply, 5, 0), 0);
  EXPECT_EQ(px_openDevice(nullptr, 0), nullptr);
}

TEST_F(ExchangeTest, FamiWritesAndReadsThirtyTwoBytesByListPosition) {
  // A receiver with 32-byte reports: the system takes reports of the interface's length only.
  auto device = Attach<sim::VirtualMuchip>(HidPath(1), u"", false, uint16_t{0x0102}, uint8_t{17}, uint16_t{32});
  sim::HidBus().Attach(std::make_shared<sim::VirtualMouse>(HidPath(2), u""));
  // PX_FindAllDevice returns 0 here, and the list is read only after WaitForWorkers.
  ASSERT_EQ(PX_FindAllDevice(), 0);
  WaitForWorkers();
  int index = -1;
  // px_fami_sendCommand takes a position in the device list, so the muchip receiver's index is
  // found among the two devices.
  for (int i = 0; i < PX_GetDeviceCount(); ++i) {
    if (PX_GetDeviceInfoByIndex(i).type == PX_FAMILY_MUCHIP) index = i;
  }
  ASSERT_GE(index, 0);
  uint8_t command[32] = {1, 0};
  uint8_t reply[32] = {};
  EXPECT_EQ(px_fami_sendCommand(index, command, reply, 5, 0), 1);
  EXPECT_EQ(reply[1], 1);
  device->DropAnswers(1);
  // With one answer dropped, no reply arrives and the call returns 0.
  EXPECT_EQ(px_fami_sendCommand(index, command, reply, 5, 0), 0);  // no reply arrived
  // kNoReply accepts a null reply buffer.
  EXPECT_EQ(px_fami_sendCommand(index, command, nullptr, 5, kNoReply), 1);
  // Indexes equal to the count or negative are rejected.
  EXPECT_EQ(px_fami_sendCommand(PX_GetDeviceCount(), command, reply, 5, 0), 0);
  EXPECT_EQ(px_fami_sendCommand(-1, command, reply, 5, 0), 0);
}

TEST_F(ExchangeTest, Par2801ShortCommandIsFireAndForget) {
  auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"");
  ASSERT_EQ(PX_FindAllDevice(), 0);
  WaitForWorkers();
  ASSERT_EQ(PX_GetDeviceCount(), 1);
  const uint32_t id = PX_GetDeviceInfoByIndex(0).unique_id;
  const size_t before = device->Commands().size();
  EXPECT_EQ(px_par2801_sendShortCommandID(id, 0x0A0B0C0D), 1);
  // Index 0 is the only device, so index 1 fails.
  EXPECT_EQ(px_par2801_sendShortCommand(0, 10), 1);
  EXPECT_EQ(px_par2801_sendShortCommand(1, 10), 0);
  const auto commands = device->Commands();
  ASSERT_EQ(commands.size(), before + 2);
  // The value is sent as report 5, followed by its bytes low first (0D 0C 0B 0A) and zeros to 21
  // bytes.
  EXPECT_EQ(commands[before], std::vector<uint8_t>({5, 0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(commands[before + 1][1], 10);
}

// The address is the twelve hex digits just before "&col". a0b1c2d3e4f5 becomes A0 ... F5. A
// non-hex z, only eleven digits, or no "&col" at all finds nothing.
TEST_F(ExchangeTest, BluetoothAddressNeedsTwelveHexDigitsBeforeCol) {
  struct Case {
    const char16_t* path;
    bool found;
  } cases[] = {
      {u"\\\\?\\hid#{00001812}&dev&vid_046d&pid_b01a&rev_0007&a0b1c2d3e4f5&col01#9&1&0&0000#{x}", true},
      {u"\\\\?\\hid#{00001812}&dev&vid_046d&pid_b01a&rev_0007&a0b1c2d3e4fz&col01#9&1&0&0000#{x}", false},
      {u"a0b1c2d3e4f&col01", false},
      {u"\\\\?\\hid#vid_046d&pid_b01a#9&1&0&0000#{x}", false},
  };
  for (const Case& c : cases) {
    uint8_t address[6] = {};
    EXPECT_EQ(devices::BluetoothAddressFromPath(c.path, address), c.found) << Narrow(c.path);
    if (c.found) {
      EXPECT_EQ(address[0], 0xA0);
      EXPECT_EQ(address[5], 0xF5);
    }
  }
}

}  // namespace
}  // namespace px::test
