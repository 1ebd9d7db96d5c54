/*
 * Tests the checks made before a firmware upgrade. Each image is built with ImageWithBlock and
 * identified by DescribeFirmware. CheckFirmware then compares it with the fixture's device_ and
 * current_ through an fw::UpgradeHost. Each test examines the result, the prompts the simulated
 * prompt service recorded, and the last progress event RecordUpgradeEvent kept. Further tests
 * cover RefuseLoad, the final event UpgradeHost sends when destroyed, and PairedMouseReachable.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <mutex>

#include "core/host_events.h"
#include "devices/firmware/upgrade_checks.h"
#include "firmware_images.h"
#include "os/sim/sim_prompt.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

namespace fw = devices::firmware;
using ::testing::ElementsAre;

// Guards g_events; the recorder and FinalStatus both take it.
std::mutex g_events_lock;
std::vector<PX_UPGRADE_PROGRESS> g_events;

void RecordUpgradeEvent(HostEvent event) {
  if (event.kind != PX_EVENT_FIRMWARE_PROGRESS) return;
  std::lock_guard<std::mutex> hold(g_events_lock);
  g_events.push_back(*reinterpret_cast<const PX_UPGRADE_PROGRESS*>(event.data));
}

// Copies ASCII into a fixed PX_CHAR field, stopping at N - 1 so the zeroed last element stays a
// terminator; with N 4, "Model 3" becomes "Mod".
template <size_t N>
void SetName(PX_CHAR (&field)[N], const char* text) {
  std::memset(field, 0, sizeof(field));
  for (size_t i = 0; text[i] != 0 && i + 1 < N; ++i) field[i] = static_cast<PX_CHAR>(text[i]);
}

class UpgradeChecksTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    sim::Prompts().Reset();
    g_events.clear();
    core::SetHostCallback(RecordUpgradeEvent);
    // Model 3 and sensor 2 are what a matching image must name; the names appear in the refusal
    // texts.
    std::memset(&device_, 0, sizeof(device_));
    device_.type = PX_FAMILY_PAR2801_D;
    device_.unique_id = 20;
    device_.model_id = 3;
    device_.sensor_index = 2;
    SetName(device_.name, "Model 3");
    SetName(device_.sensor_name, "Sensor 2");
  }
  void TearDown() override {
    core::SetHostCallback(nullptr);
    SimTest::TearDown();
  }

  // with_block false passes 0 for the block size, and required false marks the block as optional;
  // identity is read back from the built bytes with the test model and sensor tables.
  fw::LoadedFirmware Firmware(const ImageIdentity& identity, bool with_block = true, bool required = true) {
    fw::LoadedFirmware firmware;
    firmware.image.bytes = ImageWithBlock(3584, with_block ? 200 : 0, identity);
    firmware.image.identification_required = required;
    firmware.identity = fw::DescribeFirmware(firmware.image.bytes.data(), firmware.image.bytes.size(), TestModels,
                                             TestSensors);
    return firmware;
  }

  // The host lives only for the call, so its destructor's final event is sent before Check
  // returns; show_messages false suppresses every prompt.
  fw::CheckResult Check(const fw::LoadedFirmware& firmware, bool show_messages = true) {
    fw::UpgradeHost host(device_.unique_id, show_messages);
    return fw::CheckFirmware(device_, firmware, current_, host);
  }

  std::vector<std::string> PromptTexts() {
    std::vector<std::string> texts;
    for (const auto& shown : sim::Prompts().Shown()) texts.push_back(Utf8(shown.text));
    return texts;
  }

  // Encodes each UTF-16 unit on its own as one to three bytes, enough for the prompt texts
  // compared here; 0xE9 becomes C3 A9.
  static std::string Utf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
    return out;
  }

  // The last event must be the finished phase for this device; ~0u is returned when none arrived,
  // so the caller's status comparison also fails.
  uint32_t FinalStatus() {
    std::lock_guard<std::mutex> hold(g_events_lock);
    EXPECT_FALSE(g_events.empty());
    if (g_events.empty()) return ~0u;
    EXPECT_EQ(g_events.back().phase, static_cast<uint32_t>(PX_UPGRADE_FINISHED));
    EXPECT_EQ(g_events.back().unique_id, device_.unique_id);
    return g_events.back().status;
  }

  PX_ITEM_DEF device_;
  // Revision 20, build 7 and checksum 0x1234, as the confirmation texts print them.
  fw::DeviceFirmware current_{20, 7, 0x1234};
};

TEST_F(UpgradeChecksTest, RefusalsTellWhyAndReportStatusFour) {
  const struct {
    const char* name;
    ImageIdentity identity;
    bool with_block;
    const char* text;
  } cases[] = {
      {"no identification block", {}, false, "檔案錯誤!"},
      {"image for another controller", {3, 20, 2, PX_FAMILY_PAR2403_MOUSE, 7}, true, "IC不符!"},
      {"another sensor", {3, 20, 4, PX_FAMILY_PAR2801, 7}, true,
       "裝置Sensor: Sensor 2\n檔案適用Sensor: Sensor 4\n\nSensor不符!!"},
      {"another model", {5, 20, 2, PX_FAMILY_PAR2801, 7}, true, "裝置: Model 3\n檔案適用機種: BModel 5\n\n機種不符!!"},
  };
  for (const auto& c : cases) {
    sim::Prompts().Reset();
    g_events.clear();
    // ImageIdentity is given as model, revision, sensor, controller, build; each case differs from
    // the device in one of these or lacks the block.
    EXPECT_EQ(Check(Firmware(c.identity, c.with_block)), fw::CheckResult::kRefused) << c.name;
    EXPECT_THAT(PromptTexts(), ElementsAre(c.text)) << c.name;
    EXPECT_EQ(sim::Prompts().Shown()[0].kind, os::PromptKind::kWarning) << c.name;
    EXPECT_EQ(FinalStatus(), static_cast<uint32_t>(PX_UPGRADE_REFUSED)) << c.name;
  }
}

// A PAR2801_D device accepts images naming any of these three controllers.
TEST_F(UpgradeChecksTest, AnyChipOfTheFamilyTakesTheFamilysImages) {
  for (uint8_t controller : {PX_FAMILY_PAR2801, PX_FAMILY_PAR2801_B, PX_FAMILY_PAR2801_D}) {
    EXPECT_EQ(Check(Firmware({3, 20, 2, controller, 7})), fw::CheckResult::kPassed) << int(controller);
  }
}

// A PAR2801 device takes a D image and a C device a B image. RX and RX_B take each other's images.
// A mouse takes only mouse images. An RX_B device at slot 2 wants a mouse image, and AIT only its
// own.
TEST_F(UpgradeChecksTest, AnImageMustNameTheControllerOfTheDevice) {
  const struct {
    int type;
    uint8_t tx_index;
    uint8_t controller;
    fw::CheckResult result;
  } cases[] = {
      {PX_FAMILY_PAR2801, 0, PX_FAMILY_PAR2801_D, fw::CheckResult::kPassed},
      {PX_FAMILY_PAR2801_C, 0, PX_FAMILY_PAR2801_B, fw::CheckResult::kPassed},
      {PX_FAMILY_PAR2801_C, 0, PX_FAMILY_PAR2403_RX, fw::CheckResult::kRefused},
      {PX_FAMILY_PAR2403_RX_B, 0, PX_FAMILY_PAR2403_RX, fw::CheckResult::kPassed},
      {PX_FAMILY_PAR2403_RX, 0, PX_FAMILY_PAR2403_RX_B, fw::CheckResult::kPassed},
      {PX_FAMILY_PAR2403_RX, 0, PX_FAMILY_PAR2403_MOUSE, fw::CheckResult::kRefused},
      {PX_FAMILY_PAR2403_MOUSE, 0, PX_FAMILY_PAR2403_RX, fw::CheckResult::kRefused},
      {PX_FAMILY_PAR2403_MOUSE, 0, PX_FAMILY_PAR2403_MOUSE, fw::CheckResult::kPassed},
      {PX_FAMILY_PAR2403_RX_B, 2, PX_FAMILY_PAR2403_MOUSE, fw::CheckResult::kPassed},  // a paired mouse
      {PX_FAMILY_PAR2403_RX_B, 2, PX_FAMILY_PAR2403_RX, fw::CheckResult::kRefused},
      {PX_FAMILY_AIT, 0, PX_FAMILY_AIT, fw::CheckResult::kPassed},
      {PX_FAMILY_AIT, 0, PX_FAMILY_PAR2801, fw::CheckResult::kRefused},
  };
  for (const auto& c : cases) {
    device_.type = c.type;
    device_.tx_index = c.tx_index;
    // Messages are off so passing cases ask nothing and need no scripted answer.
    EXPECT_EQ(Check(Firmware({3, 20, 2, c.controller, 7}), false), c.result)
        << c.type << " slot " << int(c.tx_index) << " image " << int(c.controller);
  }
}

// A higher revision, or the same revision with a higher build, gets the plain question; equal
// versions and older images get their own wording. The space before the comma moves between the
// two lines in the older-image case. The checksum is formatted from the image's own identity.
TEST_F(UpgradeChecksTest, ConfirmationWordingFollowsTheNewerVersion) {
  const struct {
    uint8_t revision;
    uint8_t build;
    const char* text;
  } cases[] = {
      {21, 0, "原本版本:20 build 7 , checksum:1234\n檔案版本:21 build 0, checksum:%04X\n\n確認更新嗎?"},
      {20, 8, "原本版本:20 build 7 , checksum:1234\n檔案版本:20 build 8, checksum:%04X\n\n確認更新嗎?"},
      {20, 7, "原本版本:20 build 7 , checksum:1234\n檔案版本:20 build 7, checksum:%04X\n\n版本相同, 確認更新嗎?"},
      {20, 6,
       "原本版本:20 build 7, checksum:1234\n檔案版本:20 build 6 , checksum:%04X\n\n裝置版本較新, "
       "確認更新成舊版嗎?"},
      {19, 200,
       "原本版本:20 build 7, checksum:1234\n檔案版本:19 build 200 , checksum:%04X\n\n裝置版本較新, "
       "確認更新成舊版嗎?"},
  };
  for (const auto& c : cases) {
    sim::Prompts().Reset();
    const fw::LoadedFirmware firmware = Firmware({3, c.revision, 2, PX_FAMILY_PAR2801, c.build});
    EXPECT_EQ(Check(firmware), fw::CheckResult::kPassed);
    char expected[256];
    std::snprintf(expected, sizeof(expected), c.text, firmware.identity.checksum);
    EXPECT_THAT(PromptTexts(), ElementsAre(expected));
    EXPECT_EQ(sim::Prompts().Shown()[0].kind, os::PromptKind::kQuestion);
  }
}

TEST_F(UpgradeChecksTest, DecliningEndsTheUpgradeAsRefused) {
  // The scripted No makes the confirmation fail, which ends as kDeclined with a refused final
  // status.
  sim::Prompts().ScriptAnswers({os::PromptAnswer::kNo});
  EXPECT_EQ(Check(Firmware({3, 20, 2, PX_FAMILY_PAR2801, 7})), fw::CheckResult::kDeclined);
  EXPECT_EQ(FinalStatus(), static_cast<uint32_t>(PX_UPGRADE_REFUSED));
}

TEST_F(UpgradeChecksTest, WithoutMessagesNothingIsAskedAndRefusalsStillReachTheHost) {
  EXPECT_EQ(Check(Firmware({3, 20, 2, PX_FAMILY_PAR2801, 7}), false), fw::CheckResult::kPassed);
  // The second check lacks the block and is refused, silently, yet the host still gets the refused
  // final event.
  EXPECT_EQ(Check(Firmware({}, false), false), fw::CheckResult::kRefused);
  EXPECT_TRUE(sim::Prompts().Shown().empty());
  EXPECT_EQ(FinalStatus(), static_cast<uint32_t>(PX_UPGRADE_REFUSED));
}

TEST_F(UpgradeChecksTest, ACheckWordThatSkipsTheBlockSkipsTheIdentityChecks) {
  // With the block optional and absent, no identity check runs and only the confirmation is shown.
  EXPECT_EQ(Check(Firmware({}, false, false)), fw::CheckResult::kPassed);
  EXPECT_EQ(sim::Prompts().Shown().size(), 1u);  // only the confirmation
}

TEST_F(UpgradeChecksTest, LoadFailuresTellTheirReason) {
  const struct {
    fw::LoadResult result;
    const char* text;
  } cases[] = {{fw::LoadResult::kUnreadable, "檔案錯誤!"},
               {fw::LoadResult::kTruncatedHeader, "檔案錯誤!"},
               {fw::LoadResult::kEmpty, "檔案錯誤!"},
               {fw::LoadResult::kTooLarge, "檔案過大! (最大 65535 位元組)"}};
  for (const auto& c : cases) {
    sim::Prompts().Reset();
    g_events.clear();
    {
      // The host is scoped so its destructor runs before the checks below.
      fw::UpgradeHost host(device_.unique_id, true);
      fw::RefuseLoad(c.result, 65535, host);
    }
    EXPECT_THAT(PromptTexts(), ElementsAre(c.text));
    EXPECT_EQ(FinalStatus(), static_cast<uint32_t>(PX_UPGRADE_REFUSED));
    EXPECT_EQ(g_events.size(), 1u);  // no second final event from the destructor
  }
}

TEST_F(UpgradeChecksTest, AnUnfinishedUpgradeStillEndsWithAFinalEvent) {
  { fw::UpgradeHost host(device_.unique_id, false); }
  EXPECT_EQ(FinalStatus(), static_cast<uint32_t>(PX_UPGRADE_REFUSED));
  g_events.clear();
  {
    fw::UpgradeHost host(device_.unique_id, false);
    host.Start();
    host.EnterLoader();
    host.Progress(40.0f);
  }
  // After entering the loader, an unfinished upgrade ends with both status bits, and the last
  // percent reported is carried into the final event.
  EXPECT_EQ(FinalStatus(), static_cast<uint32_t>(PX_UPGRADE_IN_LOADER | PX_UPGRADE_WRITE_FAILED));
  EXPECT_FLOAT_EQ(g_events.back().percent, 40.0f);
  EXPECT_EQ(g_events.size(), 4u);
}

// For these receivers a paired mouse at slot 2 needs a nonzero link byte, while slot 0 is
// reachable with none and slot 9 is not. Slot 5 with link 1 is refused. A PAR2801 is reachable
// regardless.
TEST(PairedMouseTest, AMouseBehindAPar2403ReceiverNeedsALink) {
  const struct {
    int type;
    uint8_t tx_index;
    uint8_t link;
    bool reachable;
  } cases[] = {
      {PX_FAMILY_PAR2403_RX, 2, 3, true},    {PX_FAMILY_PAR2403_RX, 2, 0, false},
      {PX_FAMILY_PAR2403_RX_B, 5, 1, false}, {PX_FAMILY_PAR2403_RX, 0, 0, true},
      {PX_FAMILY_PAR2403_RX, 9, 3, false},   {PX_FAMILY_PAR2801, 2, 0, true},
  };
  for (const auto& c : cases) {
    PX_ITEM_DEF device;
    std::memset(&device, 0, sizeof(device));
    device.type = c.type;
    device.tx_index = c.tx_index;
    // Only indices below 6 are written, so slot 9 leaves every slot zeroed.
    if (c.tx_index < 6) device.slots[c.tx_index].bytes[1] = c.link;
    EXPECT_EQ(fw::PairedMouseReachable(device), c.reachable) << c.type << " slot " << int(c.tx_index);
  }
}

}  // namespace
}  // namespace px::test
