// Firmware upgrades against the virtual devices' loaders: pages and frames, rewrites,
// refusals, failures, the running flag and the events the host sees.
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/host_events.h"
#include "device_fixture.h"
#include "devices/enumeration.h"
#include "devices/families/par2403/par2403_frames.h"
#include "devices/firmware/firmware_container.h"
#include "devices/firmware/firmware_settings.h"
#include "devices/workers.h"
#include "firmware_images.h"
#include "os/sim/sim_prompt.h"

namespace px::test {
namespace {

namespace fw = devices::firmware;

// Guards g_events and is the mutex g_finished waits with: the exports run the upgrade on a worker,
// so events are appended on that thread while WaitForFinish reads them on the test's.
std::mutex g_lock;
std::condition_variable g_finished;
// Every firmware-progress event of the current upgrade, in the order the host heard them. SetUp
// and several tests clear it, so front() is the first event of the upgrade under test and back()
// its last.
std::vector<PX_UPGRADE_PROGRESS> g_events;
// What PX_RefreshInfo returned when called from inside the upgrade's first writing event with
// progress above zero. It stays empty if no such event came, and holds at most one value.
std::vector<int> g_refreshes_during_writing;

// Host callback for the upgrade tests. It ignores every other event kind and keeps a copy of the
// progress struct, not the event's pointer.
void RecordUpgrade(HostEvent event) {
  if (event.kind != PX_EVENT_FIRMWARE_PROGRESS) return;
  const PX_UPGRADE_PROGRESS progress = *reinterpret_cast<const PX_UPGRADE_PROGRESS*>(event.data);
  // The empty() check makes the refresh run once per upgrade, at the first writing event past 0 %.
  // The device is busy then, so the refresh test expects it to report nothing.
  if (progress.phase == PX_UPGRADE_WRITING && progress.percent > 0.0f && g_refreshes_during_writing.empty()) {
    g_refreshes_during_writing.push_back(PX_RefreshInfo());
  }
  std::lock_guard<std::mutex> hold(g_lock);
  g_events.push_back(progress);
  // WaitForFinish's predicate looks at the last event, so waking it for any earlier phase would
  // only make it wait again.
  if (progress.phase == PX_UPGRADE_FINISHED) g_finished.notify_all();
}

// A worker drops its hold as the last thing it does, after it is no longer counted: the
// holds settle a moment after the count (real time, bounded).
bool HoldsSettleAt(int holds) {
  // Polls at most 10 000 times with 1 ms sleeps, so about ten seconds before it gives up. The
  // final comparison tells whether the count was reached or the wait ran out.
  for (int i = 0; i < 10000 && sim::Sim().resources.OwnModuleHolds() != holds; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return sim::Sim().resources.OwnModuleHolds() == holds;
}

// Each test starts with no scripted prompt answers, no shown prompts and no recorded upgrade
// events. Tests enumerate through EnumerateFirst so that only events after enumeration are
// recorded.
class DeviceUpgradeTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    sim::Prompts().Reset();
    g_events.clear();
    g_refreshes_during_writing.clear();
  }

  // Enumerates, then listens to the upgrade events only.
  PX_ITEM_DEF EnumerateFirst() {
    // Enumeration runs before the callback is installed, so its host events never reach
    // RecordUpgrade. The record returned is the one at index 0, which is the only device attached
    // in these tests.
    devices::RunFullEnumeration();
    core::SetHostCallback(RecordUpgrade);
    return PX_GetDeviceInfoByIndex(0);
  }

  // The final event of an upgrade started on a worker (a few seconds of real time at most).
  PX_UPGRADE_PROGRESS WaitForFinish() {
    std::unique_lock<std::mutex> hold(g_lock);
    // The predicate guards against spurious wake-ups and against a finish that came before the
    // wait began. After 20 s the wait returns anyway.
    g_finished.wait_for(hold, std::chrono::seconds(20), [] {
      return !g_events.empty() && g_events.back().phase == PX_UPGRADE_FINISHED;
    });
    // On a timeout with no events, a value-initialised struct is returned. Its status matches none
    // of the expected values, so the test fails instead of hanging.
    return g_events.empty() ? PX_UPGRADE_PROGRESS{} : g_events.back();
  }

  // A listed PAR2801 once the enumeration's workers have gone, their holds included;
  // the upgrade events listened to.
  PX_ITEM_DEF Par2801Settled() {
    Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}");
    const PX_ITEM_DEF record = EnumerateFirst();
    WaitForWorkers();
    // One hold belongs to the test's action worker. Waiting for it here means a later hold count
    // measures only what the test itself starts.
    EXPECT_TRUE(HoldsSettleAt(1));  // the test's action worker alone
    return record;
  }

  // Calls the record's own upgrade_data operation on the calling thread. The tests read g_events
  // and the loader right after it returns, so the upgrade is over by then. Tests that check
  // prompts pass option 1. A refusal returns 0, a declined question returns 2, a completed upgrade
  // returns 1.
  static int Upgrade(const PX_ITEM_DEF& record, const std::vector<uint8_t>& file, int option = 0) {
    return record.operations.upgrade_data(record.unique_id, file.data(), static_cast<uint32_t>(file.size()), option,
                                          0);
  }

  // Wraps the image in a firmware container using the configured key. A check word of 0 is the
  // value one refusal case depends on.
  static std::vector<uint8_t> Container(const std::vector<uint8_t>& image, uint32_t check_word = 0) {
    return fw::BuildContainer(image.data(), image.size(), check_word, fw::ConfiguredKey());
  }

  // An image that fits the default virtual PAR2801 (model 4, sensor 3).
  static std::vector<uint8_t> Par2801Image(size_t length) {
    // The block at offset 64 carries model 4, revision 80, sensor 3 and the PAR2801 family. The
    // GamingFirmwareInfo test shows the second field read back as the revision.
    return ImageWithBlock(length, 64, {4, 80, 3, PX_FAMILY_PAR2801, 1});
  }

  static uint32_t Status(const PX_UPGRADE_PROGRESS& event) { return event.status; }
};

// 3584 bytes arrive as 224 frames in two commits, so a page is 112 frames of 16 bytes (1792
// bytes). The loader's checksum must match, and its image must equal the input byte for byte.
TEST_F(DeviceUpgradeTest, TwoPagesOfFramesLeaveExactlyTheImage) {
  auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}");
  const PX_ITEM_DEF record = EnumerateFirst();
  const std::vector<uint8_t> image = Par2801Image(3584);
  ASSERT_EQ(Upgrade(record, Container(image)), 1);
  const sim::DeviceLoader& loader = device->Settings().Loader();
  EXPECT_EQ(loader.FramesReceived(), 224);
  EXPECT_EQ(loader.Commits(), 2);
  EXPECT_TRUE(loader.SumMatched());
  EXPECT_EQ(loader.Image(), image);
  ASSERT_FALSE(g_events.empty());
  EXPECT_EQ(g_events.front().phase, static_cast<uint32_t>(PX_UPGRADE_STARTED));
  EXPECT_EQ(Status(g_events.back()), static_cast<uint32_t>(PX_UPGRADE_IN_LOADER));
  EXPECT_FLOAT_EQ(g_events.back().percent, 100.0f);
  // Bit 0 of the record's flags is the running flag. It must be clear again once the upgrade has
  // ended.
  EXPECT_EQ(PX_GetDeviceInfoByUinqueID(record.unique_id).flags & 1, 0u);
}

TEST_F(DeviceUpgradeTest, ADroppedFrameSendsThePageAgain) {
  auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}");
  const PX_ITEM_DEF record = EnumerateFirst();
  // Frame 150 lies in the second page (frames 112 to 223). Only that page is sent again: 224
  // frames plus 112 more, less the one dropped, gives 335.
  device->Settings().Loader().DropFrame(150);
  const std::vector<uint8_t> image = Par2801Image(3584);
  ASSERT_EQ(Upgrade(record, Container(image)), 1);
  EXPECT_EQ(device->Settings().Loader().FramesReceived(), 224 + 112 - 1);
  EXPECT_EQ(device->Settings().Loader().Image(), image);
}

TEST_F(DeviceUpgradeTest, TheLastPageIsPaddedAndTheLengthIsTheImages) {
  auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}");
  const PX_ITEM_DEF record = EnumerateFirst();
  // 1800 bytes is 8 more than one 1792-byte page, so a second page is needed. It is padded to a
  // full 112 frames, which again gives 224 frames. The loader still ends up with exactly 1800
  // bytes.
  const std::vector<uint8_t> image = Par2801Image(1800);
  // The image is passed without a container, so a bare image is accepted as well.
  ASSERT_EQ(Upgrade(record, image), 1);  // a plain image
  EXPECT_EQ(device->Settings().Loader().FramesReceived(), 224);
  EXPECT_EQ(device->Settings().Loader().Image(), image);
}

TEST_F(DeviceUpgradeTest, RefusalsTouchNothing) {
  auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}");
  const PX_ITEM_DEF record = EnumerateFirst();
  std::vector<uint8_t> at_zero = ImageWithBlock(3584, 0);
  // The same image as the first case, with these four bytes written over its start. Placed at
  // position 0, the signature does not make the file acceptable.
  const uint8_t signature[] = {0x0C, 0x12, 0x03, 0x05};
  std::copy(std::begin(signature), std::end(signature), at_zero.begin());
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    const char16_t* text;
  } cases[] = {
      {"check word 0 and no signature", Container(ImageWithBlock(3584, 0)), u"檔案錯誤!"},
      {"signature at position 0", Container(at_zero), u"檔案錯誤!"},
      {"shorter than the header", {0xAA, 0x55, 0x18, 0x12, 0, 0}, u"檔案錯誤!"},
      {"longer than 16-bit offsets reach", Container(Par2801Image(65536)), u"檔案過大! (最大 65535 位元組)"},
      {"another model", Container(ImageWithBlock(3584, 64, {9, 80, 3, PX_FAMILY_PAR2801, 1})), nullptr},
  };
  // The command count is taken once, before any case runs. Comparing it after the loop shows that
  // no refusal sent the device anything.
  const size_t commands = device->Commands().size();
  for (const auto& c : cases) {
    // Prompts and events are reset for each case, so Shown()[0] and g_events.back() belong to this
    // case alone.
    sim::Prompts().Reset();
    g_events.clear();
    EXPECT_EQ(Upgrade(record, c.file, 1), 0) << c.name;
    ASSERT_FALSE(sim::Prompts().Shown().empty()) << c.name;
    if (c.text != nullptr) {
      EXPECT_EQ(sim::Prompts().Shown()[0].text, c.text) << c.name;
    }
    EXPECT_EQ(Status(g_events.back()), static_cast<uint32_t>(PX_UPGRADE_REFUSED)) << c.name;
    EXPECT_EQ(g_events.back().phase, static_cast<uint32_t>(PX_UPGRADE_FINISHED)) << c.name;
  }
  EXPECT_EQ(device->Commands().size(), commands);
}

TEST_F(DeviceUpgradeTest, DecliningReturnsTwoAndSendsNothing) {
  auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}");
  const PX_ITEM_DEF record = EnumerateFirst();
  const size_t commands = device->Commands().size();
  // The upgrade's confirmation question is answered no. The export then returns 2, refuses, and
  // sends nothing.
  sim::Prompts().ScriptAnswers({os::PromptAnswer::kNo});
  EXPECT_EQ(Upgrade(record, Container(Par2801Image(3584)), 1), 2);
  EXPECT_EQ(device->Commands().size(), commands);
  EXPECT_EQ(Status(g_events.back()), static_cast<uint32_t>(PX_UPGRADE_REFUSED));
}

TEST_F(DeviceUpgradeTest, AcceptingShowsTheCompletionMessage) {
  Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}");
  const PX_ITEM_DEF record = EnumerateFirst();
  ASSERT_EQ(Upgrade(record, Container(Par2801Image(3584)), 1), 1);
  // Two prompts: the confirmation question first, then the completion message with the time taken.
  const auto shown = sim::Prompts().Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].kind, os::PromptKind::kQuestion);
  // Fixed waits: 150 + 600 + 100 + 500 ms; two pages of 112 frames with 1 ms pauses;
  // two commits of 40 ms.
  EXPECT_EQ(shown[1].text, u"更新完成，請將裝置電源關閉再重開。\n共花費 1.66 秒");
}

TEST_F(DeviceUpgradeTest, AFailedStatusReadEndsWithStatusTwoAndClearsTheFlag) {
  auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}");
  const PX_ITEM_DEF record = EnumerateFirst();
  // With the loader's status read failing, the upgrade returns 0. It ends in the loader with the
  // write-failed bit set, and clears the running flag on both the physical and the logical record.
  device->Settings().Loader().FailStatusRead();
  EXPECT_EQ(Upgrade(record, Container(Par2801Image(3584))), 0);
  EXPECT_EQ(Status(g_events.back()), static_cast<uint32_t>(PX_UPGRADE_IN_LOADER | PX_UPGRADE_WRITE_FAILED));
  EXPECT_EQ(PX_GetDeviceInfoByUinqueID(record.unique_id).flags & 1, 0u);
  EXPECT_EQ(PX_GetDeviceLogicInfoByUinqueID(record.unique_id).flags & 1, 0u);
  EXPECT_FALSE(device->Settings().Loader().Finished());
}

TEST_F(DeviceUpgradeTest, ADeviceThatVanishesMidUpgrade) {
  auto device = Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}");
  const PX_ITEM_DEF record = EnumerateFirst();
  // The device goes away partway through the upgrade. The upgrade must still end with a finished
  // event and a cleared flag.
  device->VanishAfter(60);
  EXPECT_EQ(Upgrade(record, Container(Par2801Image(3584))), 0);
  EXPECT_EQ(g_events.back().phase, static_cast<uint32_t>(PX_UPGRADE_FINISHED));
  // Only the write-failed bit is checked here; the other status bits are left open for a vanished
  // device.
  EXPECT_EQ(Status(g_events.back()) & PX_UPGRADE_WRITE_FAILED, static_cast<uint32_t>(PX_UPGRADE_WRITE_FAILED));
  EXPECT_EQ(PX_GetDeviceInfoByUinqueID(record.unique_id).flags & 1, 0u);
}

TEST_F(DeviceUpgradeTest, RefreshSkipsADeviceWhileItsUpgradeRuns) {
  auto device = Attach<sim::VirtualAit>(HidPath(1), u"{c1}");
  const PX_ITEM_DEF record = EnumerateFirst();
  // The AIT's image uses model 7 and no sensor. The refresh made from inside the writing event
  // returned 0, while the same call after the upgrade returns 1.
  const std::vector<uint8_t> image = ImageWithBlock(5000, 64, {7, 80, 0, PX_FAMILY_AIT, 1});
  ASSERT_EQ(Upgrade(record, Container(image)), 1);
  EXPECT_THAT(g_refreshes_during_writing, ::testing::ElementsAre(0));
  EXPECT_EQ(PX_RefreshInfo(), 1);
  // The refresh that returned 1 starts device workers. They are waited for before the loader's
  // image is read.
  WaitForWorkers();
  EXPECT_EQ(device->Settings().Loader().Image(), image);
}

TEST_F(DeviceUpgradeTest, Par2403LoaderTakesTheImage) {
  auto device = Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}");
  const PX_ITEM_DEF record = EnumerateFirst();
  // The model is taken from the enumerated record, so the image fits whatever the virtual receiver
  // reports. Its pages are 2048 bytes: 70000 bytes need (70000 + 2047) / 2048 = 35 commits.
  const std::vector<uint8_t> image = ImageWithBlock(70000, 64, {record.model_id, 80, 0, PX_FAMILY_PAR2403_RX, 1});
  ASSERT_EQ(Upgrade(record, Container(image)), 1);
  EXPECT_EQ(device->Settings().Loader().Image(), image);
  EXPECT_EQ(device->Settings().Loader().Commits(), (70000 + 2047) / 2048);
}

// A receiver with a mouse of model 9 paired in slot 2, linked or not.
class PairedMouseUpgradeTest : public DeviceUpgradeTest {
 protected:
  // The logical record of a paired mouse has the receiver's unique id plus its slot number. That
  // is how both AttachReceiver and ExpectNotRunning move between the two records.
  static constexpr int kSlot = 2;
  static constexpr uint8_t kMouseModel = 9;

  // The paired mouse's logical record.
  PX_ITEM_DEF AttachReceiver(bool linked) {
    sim::Par2403Identity identity;
    identity.slots[kSlot].paired = true;
    identity.slots[kSlot].linked = linked;
    // Only byte 2 of the slot is set; the rest of the identity stays as the default-constructed
    // one.
    identity.slots[kSlot].bytes[2] = kMouseModel;  // lands in slot byte 2, the model
    receiver_ = Attach<sim::VirtualPar2403>(HidPath(1), u"{c1}", identity);
    const PX_ITEM_DEF physical = EnumerateFirst();
    return PX_GetDeviceLogicInfoByUinqueID(physical.unique_id + kSlot);
  }

  static std::vector<uint8_t> MouseImage(size_t length, uint8_t controller = PX_FAMILY_PAR2403_MOUSE) {
    return ImageWithBlock(length, 64, {kMouseModel, 80, 0, controller, 1});
  }

  sim::PairedMouseFirmware& Mouse() { return receiver_->Settings().Mouse(kSlot); }

  // Bytes 1 to 3 of the last command the receiver took.
  std::vector<uint8_t> LastCommand() {
    // Byte 0 of the command is skipped. Bytes 1 to 3 are compared against the receiver's close
    // frame, so the tests can check that the close frame went last.
    const std::vector<uint8_t> last = receiver_->Commands().back();
    return std::vector<uint8_t>(last.begin() + 1, last.begin() + 4);
  }

  void ExpectNotRunning(const PX_ITEM_DEF& mouse) {
    EXPECT_EQ(PX_GetDeviceInfoByUinqueID(mouse.unique_id - kSlot).flags & 1, 0u);
    EXPECT_EQ(PX_GetDeviceLogicInfoByUinqueID(mouse.unique_id).flags & 1, 0u);
  }

  std::shared_ptr<sim::VirtualPar2403> receiver_;
};

TEST_F(PairedMouseUpgradeTest, PagesReachTheMouseThroughTheReceiver) {
  const PX_ITEM_DEF mouse = AttachReceiver(true);
  ASSERT_NE(mouse.operations.upgrade_data, nullptr);
  const std::vector<uint8_t> image = MouseImage(3000);
  ASSERT_EQ(Upgrade(mouse, Container(image)), 1);
  EXPECT_EQ(Mouse().loader.Image(), image);
  // 3000 bytes take three pages of 64 frames through the receiver, one commit each. The receiver's
  // own loader is never finished.
  EXPECT_EQ(Mouse().loader.FramesReceived(), 3 * 64);
  EXPECT_EQ(Mouse().loader.Commits(), 3);
  EXPECT_FALSE(receiver_->Settings().Loader().Finished());  // the receiver keeps its firmware
  EXPECT_EQ(LastCommand(), std::vector<uint8_t>(std::begin(devices::par2403::kCloseFrame),
                                                std::end(devices::par2403::kCloseFrame)));
  EXPECT_EQ(g_events.front().phase, static_cast<uint32_t>(PX_UPGRADE_STARTED));
  EXPECT_EQ(g_events.back().phase, static_cast<uint32_t>(PX_UPGRADE_FINISHED));
  EXPECT_EQ(Status(g_events.back()), static_cast<uint32_t>(PX_UPGRADE_IN_LOADER));
  EXPECT_FLOAT_EQ(g_events.back().percent, 100.0f);
  const auto progress = std::count_if(g_events.begin(), g_events.end(), [](const PX_UPGRADE_PROGRESS& e) {
    return e.phase == PX_UPGRADE_WRITING && e.percent > 0.0f;
  });
  EXPECT_GE(progress, 19);  // every tenth of 192 frames
  ExpectNotRunning(mouse);
}

TEST_F(PairedMouseUpgradeTest, UnansweredFramesAndStatusSendThePageAgain) {
  const PX_ITEM_DEF mouse = AttachReceiver(true);
  const std::vector<uint8_t> image = MouseImage(3000);
  // Frame 70 lies in the second page (frames 64 to 127). That page is sent again, giving 192 + 64
  // − 1 frames.
  Mouse().loader.DropFrame(70);
  ASSERT_EQ(Upgrade(mouse, Container(image)), 1);
  EXPECT_EQ(Mouse().loader.FramesReceived(), 3 * 64 + 64 - 1);
  EXPECT_EQ(Mouse().loader.Image(), image);

  // The same mouse is upgraded a second time with its status read failing. The page is sent again,
  // so the upgrade still returns 1 and the image still matches.
  Mouse().loader.FailStatusRead();
  g_events.clear();
  ASSERT_EQ(Upgrade(mouse, Container(image)), 1);
  EXPECT_EQ(Mouse().loader.Image(), image);
}

TEST_F(PairedMouseUpgradeTest, AMouseOutOfReachEndsWithStatusTwo) {
  const PX_ITEM_DEF mouse = AttachReceiver(true);
  // The mouse answers 100 more times and then no longer answers. The upgrade fails with
  // write-failed, yet the close frame still goes out last and both running flags are cleared.
  Mouse().answers_left = 100;
  EXPECT_EQ(Upgrade(mouse, Container(MouseImage(3000))), 0);
  EXPECT_EQ(Status(g_events.back()), static_cast<uint32_t>(PX_UPGRADE_IN_LOADER | PX_UPGRADE_WRITE_FAILED));
  EXPECT_FALSE(Mouse().loader.Finished());
  EXPECT_EQ(LastCommand(), std::vector<uint8_t>(std::begin(devices::par2403::kCloseFrame),
                                                std::end(devices::par2403::kCloseFrame)));
  ExpectNotRunning(mouse);
}

TEST_F(PairedMouseUpgradeTest, RefusalsSendNothing) {
  const struct {
    bool linked;
    uint8_t controller;
    int result;
    const char16_t* text;
  } cases[] = {
      {false, PX_FAMILY_PAR2403_MOUSE, 5, u"未偵測到連線"},
      {true, PX_FAMILY_PAR2403_RX, 0, u"IC不符!"},  // the receiver's own firmware
  };
  for (const auto& c : cases) {
    // The bus and the library's device list are cleared, in that order, before each case. The new
    // receiver then takes HidPath(1) and index 0 again, and the previous case's logical records
    // are gone.
    sim::HidBus().Reset();
    devices::ClearDevices();
    sim::Prompts().Reset();
    const PX_ITEM_DEF mouse = AttachReceiver(c.linked);
    // The count is taken after enumeration, so only commands sent by the refused upgrade would
    // change it.
    const size_t commands = receiver_->Commands().size();
    EXPECT_EQ(Upgrade(mouse, Container(MouseImage(3000, c.controller)), 1), c.result);
    ASSERT_EQ(sim::Prompts().Shown().size(), 1u);
    EXPECT_EQ(sim::Prompts().Shown()[0].text, c.text);
    EXPECT_EQ(Status(g_events.back()), static_cast<uint32_t>(PX_UPGRADE_REFUSED));
    EXPECT_EQ(receiver_->Commands().size(), commands);
  }
}

TEST_F(PairedMouseUpgradeTest, TheExportStartsIt) {
  const PX_ITEM_DEF mouse = AttachReceiver(true);
  const std::vector<uint8_t> file = Container(MouseImage(3000));
  // The export only starts the upgrade and returns 1. The result comes from the finished event on
  // the worker.
  ASSERT_EQ(PX_UpgradeFirmware(mouse.unique_id, file.data(), static_cast<uint32_t>(file.size()), 0, 0), 1);
  EXPECT_EQ(Status(WaitForFinish()), static_cast<uint32_t>(PX_UPGRADE_IN_LOADER));
  EXPECT_EQ(Mouse().loader.Image(), MouseImage(3000));
}

TEST_F(DeviceUpgradeTest, ExportsCopyTheirInputAndRunOnAWorker) {
  Attach<sim::VirtualPar2801>(HidPath(1), u"{c1}");
  const PX_ITEM_DEF record = EnumerateFirst();
  {
    std::vector<uint8_t> file = Container(Par2801Image(3584));
    ASSERT_EQ(PX_UpgradeFirmware(record.unique_id, file.data(), static_cast<uint32_t>(file.size()), 0, 0), 1);
    // The caller's buffer is zeroed right after the export returns. The upgrade still succeeds,
    // which shows the worker read its own copy.
    std::fill(file.begin(), file.end(), 0);  // the worker has its own copy
  }
  EXPECT_EQ(Status(WaitForFinish()), static_cast<uint32_t>(PX_UPGRADE_IN_LOADER));

  g_events.clear();
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "pxfw-upgrade-test.bin";
  const std::vector<uint8_t> file = Container(Par2801Image(3584));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  const std::u16string name = path.u16string();
  std::vector<PX_CHAR> chars(name.begin(), name.end());
  chars.push_back(0);
  // The file variant takes a NUL-terminated path of PX_CHARs. The file is read when the upgrade
  // runs.
  ASSERT_EQ(PX_UpgradeFirmware(record.unique_id, chars.data(), 0, 0), 1);
  EXPECT_EQ(Status(WaitForFinish()), static_cast<uint32_t>(PX_UPGRADE_IN_LOADER));

  g_events.clear();
  std::filesystem::remove(path);  // a file that vanished
  // A file that no longer exists still lets the export start (it returns 1); the worker then ends
  // with a refusal.
  ASSERT_EQ(PX_UpgradeFirmware(record.unique_id, chars.data(), 0, 0), 1);
  EXPECT_EQ(Status(WaitForFinish()), static_cast<uint32_t>(PX_UPGRADE_REFUSED));

  g_events.clear();
  // A 1 MB buffer of one repeated byte is also started, then refused for its size.
  const std::vector<uint8_t> huge(1 << 20, 0x33);  // only the part that proves it too large is copied
  ASSERT_EQ(PX_UpgradeFirmware(record.unique_id, huge.data(), static_cast<uint32_t>(huge.size()), 0, 0), 1);
  EXPECT_EQ(Status(WaitForFinish()), static_cast<uint32_t>(PX_UPGRADE_REFUSED));

  // An id with no device is refused at once, with no worker and no event.
  EXPECT_EQ(PX_UpgradeFirmware(999, file.data(), 10, 0, 0), 0);
}

// -1 until a writing event is seen, so a test that never reaches writing fails its comparison.
std::atomic<int> g_holds_while_writing{-1};

// Samples the module holds at each writing event, then passes every event on to RecordUpgrade so
// WaitForFinish still works.
void RecordHoldsWhileWriting(HostEvent event) {
  const auto* progress = reinterpret_cast<const PX_UPGRADE_PROGRESS*>(event.data);
  if (event.kind == PX_EVENT_FIRMWARE_PROGRESS && progress->phase == PX_UPGRADE_WRITING) {
    g_holds_while_writing.store(sim::Sim().resources.OwnModuleHolds());
  }
  RecordUpgrade(event);
}

// A host that unloads the library during an upgrade must not pull the code from under
// the worker: it holds the module until it has ended.
TEST_F(DeviceUpgradeTest, TheUpgradeWorkerHoldsTheModuleWhileItRuns) {
  const PX_ITEM_DEF record = Par2801Settled();
  const int holds_before = 1;  // the test's action worker
  core::SetHostCallback(RecordHoldsWhileWriting);
  const std::vector<uint8_t> file = Container(Par2801Image(3584));
  ASSERT_EQ(PX_UpgradeFirmware(record.unique_id, file.data(), static_cast<uint32_t>(file.size()), 0, 0), 1);
  EXPECT_EQ(Status(WaitForFinish()), static_cast<uint32_t>(PX_UPGRADE_IN_LOADER));
  // While the upgrade writes, the worker adds exactly one hold to the action worker's. Once the
  // workers are gone, the count settles back to 1.
  EXPECT_EQ(g_holds_while_writing.load(), holds_before + 1);
  WaitForWorkers();
  EXPECT_TRUE(HoldsSettleAt(holds_before));
}

// When the system makes no more threads, the exports that start device workers fail
// plainly: nothing runs, nothing is counted, no hold stays behind.
TEST_F(DeviceUpgradeTest, ExportsThatNeedAThreadFailWithoutOne) {
  const PX_ITEM_DEF record = Par2801Settled();
  const int holds_before = 1;  // the test's action worker
  const std::vector<uint8_t> file = Container(Par2801Image(3584));
  const PX_CHAR path[] = {'f', 'w', '.', 'b', 'i', 'n', 0};
  struct Case {
    const char* name;
    int (*call)(uint32_t unique_id, const std::vector<uint8_t>& file, const PX_CHAR* path);
  } cases[] = {
      {"upgrade from memory",
       [](uint32_t id, const std::vector<uint8_t>& data, const PX_CHAR*) {
         return PX_UpgradeFirmware(id, data.data(), static_cast<uint32_t>(data.size()), 0, 0);
       }},
      {"upgrade from a file",
       [](uint32_t id, const std::vector<uint8_t>&, const PX_CHAR* name) { return PX_UpgradeFirmware(id, name, 0, 0); }},
      {"refresh", [](uint32_t, const std::vector<uint8_t>&, const PX_CHAR*) { return PX_RefreshInfo(); }},
  };
  // With no threads available, each of the three exports must return 0 and leave no worker
  // counted.
  sim.threads.LimitThreads(0);
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(record.unique_id, file, path), 0) << c.name;
    EXPECT_EQ(devices::RunningWorkers(), 0) << c.name;
  }
  sim.threads.LimitThreads(-1);
  // No upgrade started, so no progress event may have reached the host, and the hold count is
  // unchanged.
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(sim.resources.OwnModuleHolds(), holds_before);
}

TEST_F(DeviceUpgradeTest, GamingFirmwareInfo) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "pxfw-gaming-info.bin";
  // Each call rewrites the same temporary file and returns what PX_GetGamingTXFirmwareInfo reads
  // from it.
  const auto write = [&](const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::u16string name = path.u16string();
    std::vector<PX_CHAR> chars(name.begin(), name.end());
    chars.push_back(0);
    return PX_GetGamingTXFirmwareInfo(chars.data());
  };
  // An image whose block gives revision 21 is read as identified with revision 21. A 40000-byte
  // image is reported as having no identification.
  PX_FIRMWARE_DEF info = write(Container(ImageWithBlock(30000, 64, {4, 21, 3, PX_FAMILY_PAR2801, 2})));
  EXPECT_EQ(info.no_identification, 0);
  EXPECT_EQ(info.revision, 21);
  EXPECT_EQ(info.length, 22784u);
  info = write(Container(ImageWithBlock(20000, 64)));
  EXPECT_EQ(info.length, 20000u);
  info = write(Container(ImageWithBlock(40000, 64)));
  EXPECT_EQ(info.no_identification, 1);
  // 32 KB is the whole file, the container's header included: a longer file is refused.
  const size_t kFile = 32 * 1024;
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    bool read;
  } sizes[] = {
      {"container of 32 KB", Container(ImageWithBlock(kFile - 12, 64)), true},
      {"container one byte longer", Container(ImageWithBlock(kFile - 11, 64)), false},
      {"plain image of 32 KB", ImageWithBlock(kFile, 64), true},
      {"plain image one byte longer", ImageWithBlock(kFile + 1, 64), false},
  };
  for (const auto& size : sizes) {
    info = write(size.file);
    EXPECT_EQ(info.no_identification, size.read ? 0 : 1) << size.name;
    EXPECT_EQ(info.length, size.read ? 22784u : 0u) << size.name;
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace px::test
