/*
 * Checks ReadCommandLine's switch parsing, and DecideStart's single-instance choice over a fake
 * set of named events. It then checks WatchShowEvent's loop over fake manual-reset show and close
 * events. The fakes record calls and set names, so tests can assert the exact order of creates,
 * sets and waits.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "program/start_options.h"

namespace px::program {
namespace {

struct CommandLineCase {
  std::u16string line;
  bool close;
  bool hide;
};

// Switches are found case-insensitively anywhere from the second character on, but only as whole
// words: "/hidden" sets nothing. An empty line gives neither option.
TEST(ProgramCommandLine, SwitchesAnywhereAfterTheFirstCharacterInAnyCase) {
  const CommandLineCase cases[] = {
      {u"Pointcraft.exe", false, false},
      {u"Pointcraft.exe /HIDE", false, true},
      {u"\"C:\\Program Files\\Pointcraft.exe\" /hide", false, true},
      {u"Pointcraft.exe /close", true, false},
      {u"Pointcraft.exe /Close /hide", true, true},
      {u"Pointcraft.exe /hidden", false, false},
      {u"/hide", false, false},  // the first character is never a switch's start
      {u"x/hide", false, true},
      {u"", false, false},
  };
  for (const CommandLineCase& c : cases) {
    const StartOptions options = ReadCommandLine(c.line);
    EXPECT_EQ(options.close, c.close) << std::string(c.line.begin(), c.line.end());
    EXPECT_EQ(options.hide, c.hide) << std::string(c.line.begin(), c.line.end());
  }
}

// Named events of one user session, shared by the "instances" of a test.
class FakeEvents : public InstanceEvents {
 public:
  // The first create of a name reports kNew, later ones kExisted, and all of them kFailed while
  // fail_create is set.
  Created Create(const char16_t* name) override {
    calls.push_back(u"create " + std::u16string(name));
    if (fail_create) return Created::kFailed;
    return existing.insert(name).second ? Created::kNew : Created::kExisted;
  }
  bool SetExisting(const char16_t* name) override {
    calls.push_back(u"set " + std::u16string(name));
    // Setting an event no instance created fails, as with no program running.
    if (existing.count(name) == 0) return false;
    set.insert(name);
    return true;
  }
  bool WaitUntilGone(const char16_t* name, uint32_t) override {
    calls.push_back(u"wait " + std::u16string(name));
    return true;
  }
  std::set<std::u16string> existing;
  std::set<std::u16string> set;
  std::vector<std::u16string> calls;
  bool fail_create = false;
};

// A first start creates both named events and sets neither.
TEST(ProgramSingleInstance, FirstStartHoldsBothEventsAndRuns) {
  FakeEvents events;
  EXPECT_EQ(DecideStart(ReadCommandLine(u"p /hide"), events), StartDecision::kRun);
  EXPECT_EQ(events.existing, (std::set<std::u16string>{kShowEventName, kCloseEventName}));
  EXPECT_TRUE(events.set.empty());
}

TEST(ProgramSingleInstance, SecondStartSetsTheShowEventAndEnds) {
  FakeEvents events;
  ASSERT_EQ(DecideStart(ReadCommandLine(u"p /hide"), events), StartDecision::kRun);
  EXPECT_EQ(DecideStart(ReadCommandLine(u"p /hide"), events), StartDecision::kEndAfterShow);
  EXPECT_EQ(events.set, (std::set<std::u16string>{kShowEventName}));
}

// /close sets the close event and then waits on the show event, which outlives the running
// instance. With nothing running, the set fails, no wait follows and no event is created, so this
// start cannot become the instance.
TEST(ProgramSingleInstance, CloseSetsTheCloseEventWaitsAndNeverStartsAnInstance) {
  FakeEvents running;
  ASSERT_EQ(DecideStart(ReadCommandLine(u"p"), running), StartDecision::kRun);
  running.calls.clear();
  EXPECT_EQ(DecideStart(ReadCommandLine(u"p /close /hide"), running), StartDecision::kEndAfterClose);
  EXPECT_EQ(running.calls, (std::vector<std::u16string>{u"set " + std::u16string(kCloseEventName),
                                                        u"wait " + std::u16string(kShowEventName)}));

  FakeEvents nothing_runs;
  EXPECT_EQ(DecideStart(ReadCommandLine(u"p /CLOSE"), nothing_runs), StartDecision::kEndAfterClose);
  EXPECT_TRUE(nothing_runs.existing.empty());
  EXPECT_EQ(nothing_runs.calls, (std::vector<std::u16string>{u"set " + std::u16string(kCloseEventName)}));
}

TEST(ProgramSingleInstance, ShowEventThatCannotBeMadeEndsTheStart) {
  FakeEvents events;
  events.fail_create = true;
  EXPECT_EQ(DecideStart(ReadCommandLine(u"p"), events), StartDecision::kEndOnFailure);
}

}  // namespace
}  // namespace px::program

namespace px::program {
namespace {

// Manual-reset events: set stays set until reset, as the named events of the program.
class FakeHeldEvents : public HeldEvents {
 public:
  // Close wins over a pending show. The fake reports close once show is clear, which ends a test's
  // run.
  Woke WaitShowOrClose() override {
    ++waits;
    if (close_set || waits > 10) return Woke::kClose;  // the bound keeps a broken watcher from spinning
    if (!show_set) return Woke::kClose;  // nothing set: in this fake, the run is over
    return Woke::kShow;
  }
  void ResetShow() override {
    show_set = false;
    ++resets;
  }
  bool show_set = false;
  bool close_set = false;
  int waits = 0;
  int resets = 0;
};

// Two shows with two resets are only possible if the show event is reset before the callback runs.
// Resetting after it would clear the second start's set and lose that show.
TEST(ProgramShowWatcher, AStartWhileTheDialogIsShownIsNotLost) {
  FakeHeldEvents events;
  events.show_set = true;
  std::atomic<bool> closing{false};
  int shows = 0;
  WatchShowEvent(events, closing, [&] {
    ++shows;
    if (shows == 1) events.show_set = true;  // a second start while the first show runs
  });
  EXPECT_EQ(shows, 2);
  EXPECT_EQ(events.resets, 2);
}

// A set close event ends the watcher before any show. The closing flag alone does the same, with
// show still set.
TEST(ProgramShowWatcher, CloseEndsTheWatcherEvenWithAShowPending) {
  FakeHeldEvents events;
  events.show_set = true;
  events.close_set = true;
  std::atomic<bool> closing{false};
  int shows = 0;
  WatchShowEvent(events, closing, [&] { ++shows; });
  EXPECT_EQ(shows, 0);

  closing = true;
  events.close_set = false;
  WatchShowEvent(events, closing, [&] { ++shows; });
  EXPECT_EQ(shows, 0);
}

}  // namespace
}  // namespace px::program
