/*
 * Checks that SetSlowdownModifier stores the captured modifier in the button settings file, and
 * that the library's slowdown_modifier only gets it while SetSlowdownEnabled is on. Each test gets
 * fresh ButtonSettings over the fixture's settings folder, guarded by a named mutex created first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "config_fixture.h"
#include "core/settings.h"
#include "program/slowdown.h"

namespace px::program {
namespace {

class ProgramSlowdown : public test::ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    // ButtonSettings is given this mutex, so it must exist before the settings object.
    mutex = sim.sync.CreateNamedMutex(u"Local\\bumutex_KTVLIB");
    buttons = std::make_unique<config::ButtonSettings>(settings, mutex.get());
  }
  std::string File() { return test::ReadText(settings / config::kButtonSettingsFile); }
  // Reads what the library side would see, not the stored setting.
  uint32_t LibraryModifier() { return core::Settings().slowdown_modifier.load(); }

  std::unique_ptr<os::NamedMutex> mutex;
  std::unique_ptr<config::ButtonSettings> buttons;
};

TEST_F(ProgramSlowdown, RightCtrlAndLeftShiftStoreMaskThreeAndReachTheLibraryWhileOn) {
  ASSERT_TRUE(SetSlowdownEnabled(*buttons, true, 1033, Sink()));
  // The captured flags 0x12 are stored and forwarded as modifier 3.
  ASSERT_TRUE(SetSlowdownModifier(*buttons, 0x10 | 0x02, 1033, Sink()));
  EXPECT_EQ(buttons->Slowdown().modifier, 3u);
  EXPECT_EQ(LibraryModifier(), 3u);
  EXPECT_NE(File().find("\"slowdown modifier\":\"3\""), std::string::npos) << File();
}

TEST_F(ProgramSlowdown, TurningOffGivesTheLibraryZeroAndKeepsTheModifier) {
  ASSERT_TRUE(SetSlowdownEnabled(*buttons, true, 1033, Sink()));
  ASSERT_TRUE(SetSlowdownModifier(*buttons, 0x44, 1033, Sink()));
  ASSERT_EQ(LibraryModifier(), 4u);
  ASSERT_TRUE(SetSlowdownEnabled(*buttons, false, 1033, Sink()));
  EXPECT_EQ(LibraryModifier(), 0u);
  EXPECT_EQ(buttons->Slowdown().modifier, 4u);
  EXPECT_NE(File().find("\"slowdown enable\":\"0\""), std::string::npos) << File();
  EXPECT_NE(File().find("\"slowdown modifier\":\"4\""), std::string::npos) << File();
  // A new key while off is stored, and the library still gets nothing.
  ASSERT_TRUE(SetSlowdownModifier(*buttons, 0x80, 1033, Sink()));
  EXPECT_EQ(LibraryModifier(), 0u);
  EXPECT_EQ(buttons->Slowdown().modifier, 8u);
}

TEST_F(ProgramSlowdown, NoModifierCapturedChangesNothing) {
  ASSERT_TRUE(SetSlowdownModifier(*buttons, 0x02, 1033, Sink()));
  // A capture with no modifier is refused and the earlier value 2 stays.
  EXPECT_FALSE(SetSlowdownModifier(*buttons, 0, 1033, Sink()));
  EXPECT_EQ(buttons->Slowdown().modifier, 2u);
}

}  // namespace
}  // namespace px::program
