// The shipped catalogue's screen-tool entries (laser pen and spotlight, highlighter,
// region snap, magnifier) each open their tool when a button runs them: their bytes go
// through PX_ExecuteAction as the trigger table hands them over, press then release.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "config_fixture.h"
#include "input/close_tools.h"
#include "os/sim/sim_platform.h"
#include "pxlib.h"
#include "tools/presentation/screen_tools.h"
#include "tools/presentation/tool_roles.h"

namespace px::test {
namespace {

using tools::presentation::ScreenTools;

class ToolEntriesTest : public ConfigTest {
 protected:
  std::vector<PX_FUNCTION_DEF> ShippedToolEntries() {
    const config::ProgramFiles files{program, reinterpret_cast<PX_HINSTANCE>(0x4000)};
    sim.resources.Add(files.module, config::kFunctionResource, u"BINARY", ShippedPackage("function"));
    config::ProgramConfig config(files, settings);
    config.messages = Sink();
    config.system = {10, true};
    config::LoadFunctionPackage(config);
    std::vector<PX_FUNCTION_DEF> entries;
    for (const PX_FUNCTION_DEF& define : config.catalogue.FunctionDefineTable) {
      if (define.type == 14 || define.type == 17 || define.type == 18 || define.type == 20) entries.push_back(define);
    }
    return entries;
  }

  // The tool's window starts on its own thread at first use: waits (bounded) until it
  // has shown.
  bool Visible(os::WindowRole role) {
    for (int attempt = 0; attempt < 500; ++attempt) {
      sim.windows.Settle();
      const os::WindowId window = sim.windows.WindowOfRole(role);
      if (window != 0 && sim.windows.State(window).visible) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

TEST_F(ToolEntriesTest, EachShippedToolEntryOpensItsTool) {
  sim.desktop.AddMonitor({0, 0, {1920, 1080, 0}});
  sim.desktop.SetCursor({600, 500});
  const std::vector<PX_FUNCTION_DEF> entries = ShippedToolEntries();
  ASSERT_EQ(entries.size(), 4u);
  for (const PX_FUNCTION_DEF& entry : entries) {
    ScreenTools tools{os::Current(), os::Threads()};
    tools.Start(nullptr);
    tools::presentation::SetActiveScreenTools(&tools);
    const os::WindowRole role = entry.type == 14   ? tools::presentation::kSpotlightRole
                                : entry.type == 17 ? tools::presentation::kHighlighterRole
                                : entry.type == 18 ? tools::presentation::kSnapRole
                                                   : tools::presentation::kMagnifierRole;
    // A click: the press and the release, a moment apart.
    PX_ExecuteAction(entry.type, entry.press, 256, 1, nullptr);
    sim.windows.Settle();
    sim.windows.RunTimersFor(50);
    PX_ExecuteAction(entry.type, entry.release, 256, 0, nullptr);
    EXPECT_TRUE(Visible(role)) << "code " << int{entry.type};
    tools::presentation::SetActiveScreenTools(nullptr);
    tools.Stop();
  }
  EXPECT_TRUE(sim.windows.TakeViolations().empty());
}

}  // namespace
}  // namespace px::test
