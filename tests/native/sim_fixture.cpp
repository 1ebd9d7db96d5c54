/*
 * Implements the simulated-platform fixture and the helpers that turn its records into text.
 * Injected input records and shell effects are each described as one line, merged by their stamps'
 * sequence numbers and tagged when made off the test thread. Two counters remember how far each
 * stream was read, so each TakeObservations call returns only new lines. SetUp resets the
 * simulator before starting the worker. TearDown stops the library's input and the worker before
 * checking thread violations and clearing process-wide modifier and layout state.
 */
#include "sim_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "actions/image_editor.h"
#include "actions/input_synthesis.h"
#include "actions/worker.h"

namespace px::test {

std::string Narrow(const std::u16string& text) {
  std::string result;
  // Keeps ASCII and turns every other UTF-16 unit into '?', so non-ASCII text compares only as
  // question marks.
  for (char16_t c : text) result.push_back(c < 128 ? static_cast<char>(c) : '?');
  return result;
}

namespace {

std::string DescribeKey(const os::InputRecord& record) {
  char line[64];
  const char* edge = (record.flags & os::kKeyUp) ? "up" : "down";
  // The scan-code flag picks whether the scan code or the virtual key is printed; a record
  // carrying both prints only the scan code.
  if (record.flags & os::kKeyScanCode) {
    std::snprintf(line, sizeof(line), "scan 0x%02X %s", record.scan, edge);
  } else {
    std::snprintf(line, sizeof(line), "key %u %s", record.vk, edge);
  }
  std::string text = line;
  if (record.flags & os::kKeyExtended) text += " ext";
  return text;
}

std::string DescribeMouse(const os::InputRecord& record) {
  struct Flag {
    uint32_t bit;
    const char* name;
  };
  static const Flag kFlags[] = {{os::kMouseLeftDown, "left down"},     {os::kMouseLeftUp, "left up"},
                                {os::kMouseRightDown, "right down"},   {os::kMouseRightUp, "right up"},
                                {os::kMouseMiddleDown, "middle down"}, {os::kMouseMiddleUp, "middle up"},
                                {os::kMouseXDown, "side down"},        {os::kMouseXUp, "side up"}};
  char line[64];
  // Wheel, horizontal wheel and move are matched by equality, so only flags that are exactly that
  // one value take those forms; any combination falls through to the button list.
  if (record.flags == os::kMouseWheel || record.flags == os::kMouseHWheel) {
    std::snprintf(line, sizeof(line), "%s %d", record.flags == os::kMouseWheel ? "wheel" : "hwheel",
                  record.mouse_data);
    return line;
  }
  if (record.flags == os::kMouseMove) {
    std::snprintf(line, sizeof(line), "move %d,%d", record.dx, record.dy);
    return line;
  }
  // Each set button bit is appended in table order; for example, left down with data 1 reads
  // "mouse left down data 1".
  std::string text = "mouse";
  for (const Flag& flag : kFlags) {
    if (record.flags & flag.bit) text += std::string(" ") + flag.name;
  }
  if (record.mouse_data != 0) text += " data " + std::to_string(record.mouse_data);
  return text;
}

}  // namespace

std::string DescribeInput(const os::InputRecord& record) {
  return record.kind == os::InputKind::kKeyboard ? DescribeKey(record) : DescribeMouse(record);
}

std::string DescribeShell(const os::ShellCommand& command) {
  // An empty verb prints as (default).
  std::string text = "shell " + (command.verb.empty() ? std::string("(default)") : Narrow(command.verb)) + " " +
                     Narrow(command.file);
  if (!command.parameters.empty()) text += " [" + Narrow(command.parameters) + "]";
  // Any show mode other than normal is reported as hidden.
  if (command.show != os::kShowNormal) text += " hidden";
  return text;
}

std::string DescribeShell(const sim::ShellEffect& effect) {
  switch (effect.kind) {
    case sim::ShellEffect::kExecute: return DescribeShell(effect.command);
    case sim::ShellEffect::kToggleDesktop: return "toggle desktop";
    case sim::ShellEffect::kLockWorkstation: return "lock workstation";
    case sim::ShellEffect::kWriteBrightness: return "brightness " + std::to_string(effect.brightness);
    case sim::ShellEffect::kEditorScript:
      // Editor scripts are told apart only by comparison with the reading script; every other
      // script reads as editor set.
      return effect.script == actions::EditorReadingScript() ? "editor read" : "editor set";
  }
  // Reached only for a kind outside the listed cases.
  return "?";
}

PX_TRIGGER_DEF MiddleHoldsM() {
  PX_TRIGGER_DEF middle;
  // Zeroed first, so every trigger field not set below is 0.
  std::memset(&middle, 0, sizeof(middle));
  middle.mouse_button = 4;
  middle.function.type = 2;
  middle.function.press[0] = 1;
  middle.function.press[1] = 'M';
  middle.function.release[1] = 'M';
  return middle;
}

void SimTest::SetUp() {
  // The simulator is reset before the worker starts, so the worker begins on a clean machine; the
  // counters restart at 0 to match the emptied records.
  sim.Reset();
  test_thread_ = std::this_thread::get_id();
  records_seen_ = 0;
  effects_seen_ = 0;
  worker.Start();
}

void SimTest::TearDown() {
  // The input threads and the worker stop first, so nothing runs on the simulator while violations
  // are read and global state is reset.
  library.StopInput();
  worker.Stop();
  EXPECT_TRUE(sim.windows.TakeViolations().empty()) << "a window's owner call came from another thread";
  // No test may leave modifiers held or a keyboard layout published for the next one.
  actions::SetModifierState(0);
  actions::PublishForegroundLayout(0);
}

std::vector<std::string> SimTest::TakeObservations() {
  std::vector<std::pair<sim::Stamp, std::string>> seen;
  const auto records = sim.input.Records();
  const auto stamps = sim.input.Stamps();
  // Starts at records_seen_, so records returned by an earlier call are skipped; records and
  // stamps are read by the same index.
  for (size_t i = records_seen_; i < records.size(); ++i) seen.emplace_back(stamps[i], DescribeInput(records[i]));
  records_seen_ = records.size();
  const auto effects = sim.shell.Effects();
  for (size_t i = effects_seen_; i < effects.size(); ++i) seen.emplace_back(effects[i].stamp, DescribeShell(effects[i]));
  effects_seen_ = effects.size();
  // Sorting by sequence interleaves input and shell lines in the order they happened.
  std::sort(seen.begin(), seen.end(),
            [](const auto& a, const auto& b) { return a.first.sequence < b.first.sequence; });
  std::vector<std::string> lines;
  for (const auto& [stamp, line] : seen) lines.push_back(stamp.thread == test_thread_ ? line : line + " [library thread]");
  return lines;
}

std::vector<std::string> SimTest::Execute(uint8_t code, std::vector<uint8_t> list, bool pressed,
                                          const std::u16string& text) {
  // Shorter lists are padded with zeros to the 256 entries passed on, and longer ones are cut.
  list.resize(256, 0);
  std::vector<PX_CHAR> chars(text.begin(), text.end());
  // Null-terminates the text for PX_ExecuteAction.
  chars.push_back(0);
  EXPECT_EQ(PX_ExecuteAction(code, list.data(), 256, pressed ? 1 : 0, chars.data()), 1) << "code " << int(code);
  // Waits for the worker so its injections and shell calls are recorded before they are collected.
  actions::WaitForWorker();
  return TakeObservations();
}

}  // namespace px::test
