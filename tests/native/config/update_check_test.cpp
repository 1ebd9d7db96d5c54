// The update page and the version line.
#include "config/update_check.h"
#include "config_fixture.h"

namespace px::test {
namespace {

class UpdateCheckTest : public ConfigTest {};

// Each case resets the simulated shell first, so the command list holds only what this one call
// asked for. An accepted address must give exactly one open command that carries the address
// unchanged, with no parameters and a normal window.
TEST_F(UpdateCheckTest, OnlyAnHttpsAddressIsOpened) {
  struct Case {
    std::u16string url;
    bool opened;
  };
  // Only the first two are accepted, and the scheme is compared without regard to case. The rest
  // include a plain http scheme, nothing or a bare path after the scheme, a space, local and share
  // paths, a bare command and other schemes.
  const Case cases[] = {
      {u"https://www.example.com/pointcraft/download", true},
      {u"HTTPS://example.com", true},
      {u"http://example.com/", false},
      {u"", false},
      {u"https://", false},
      {u"https:///etc/passwd", false},
      {u"https://example.com/ cmd", false},
      {u"C:\\Windows\\System32\\cmd.exe", false},
      {u"\\\\server\\share\\setup.exe", false},
      {u"cmd /c del *", false},
      {u"file:///C:/setup.exe", false},
      {u"javascript:alert(1)", false},
  };
  for (const Case& c : cases) {
    sim.shell.Reset();
    EXPECT_EQ(config::OpenUpdatePage(c.url), c.opened) << Narrow(c.url);
    const auto commands = sim.shell.Commands();
    if (c.opened) {
      ASSERT_EQ(commands.size(), 1u);
      EXPECT_EQ(commands[0].verb, u"open");
      EXPECT_EQ(commands[0].file, c.url);
      EXPECT_EQ(commands[0].parameters, u"");
      EXPECT_EQ(commands[0].show, os::kShowNormal);
    } else {
      EXPECT_TRUE(commands.empty()) << Narrow(c.url);
    }
  }
}

TEST_F(UpdateCheckTest, TheVersionLineJoinsBothVersions) {
  EXPECT_EQ(Narrow(config::VersionLine(u"Software version", "25")), "Software version 0.0.2.13.25");
}

}  // namespace
}  // namespace px::test
