#include "sim_fixture.h"

#include <cstdio>

#include "actions/input_synthesis.h"

namespace px::test {

std::string Narrow(const std::u16string& text) {
  std::string result;
  for (char16_t c : text) result.push_back(c < 128 ? static_cast<char>(c) : '?');
  return result;
}

namespace {

std::string DescribeKey(const os::InputRecord& record) {
  char line[64];
  const char* edge = (record.flags & os::kKeyUp) ? "up" : "down";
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
  if (record.flags == os::kMouseWheel || record.flags == os::kMouseHWheel) {
    std::snprintf(line, sizeof(line), "%s %d", record.flags == os::kMouseWheel ? "wheel" : "hwheel",
                  record.mouse_data);
    return line;
  }
  if (record.flags == os::kMouseMove) {
    std::snprintf(line, sizeof(line), "move %d,%d", record.dx, record.dy);
    return line;
  }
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
  std::string text = "shell " + (command.verb.empty() ? std::string("(default)") : Narrow(command.verb)) + " " +
                     Narrow(command.file);
  if (!command.parameters.empty()) text += " [" + Narrow(command.parameters) + "]";
  if (command.show != os::kShowNormal) text += " hidden";
  return text;
}

void SimTest::SetUp() {
  sim.Reset();
  records_seen_ = 0;
  commands_seen_ = 0;
  toggles_seen_ = 0;
  locks_seen_ = 0;
}

void SimTest::TearDown() {
  // No test may leave modifiers held for the next one.
  actions::SetModifierState(0);
}

std::vector<std::string> SimTest::TakeObservations() {
  std::vector<std::string> lines;
  const auto records = sim.input.Records();
  for (size_t i = records_seen_; i < records.size(); ++i) lines.push_back(DescribeInput(records[i]));
  records_seen_ = records.size();
  const auto commands = sim.shell.Commands();
  for (size_t i = commands_seen_; i < commands.size(); ++i) lines.push_back(DescribeShell(commands[i]));
  commands_seen_ = commands.size();
  for (; toggles_seen_ < sim.shell.DesktopToggles(); ++toggles_seen_) lines.push_back("toggle desktop");
  for (; locks_seen_ < sim.shell.WorkstationLocks(); ++locks_seen_) lines.push_back("lock workstation");
  return lines;
}

std::vector<std::string> SimTest::Execute(uint8_t code, std::vector<uint8_t> list, bool pressed,
                                          const std::u16string& text) {
  list.resize(256, 0);
  std::vector<PX_CHAR> chars(text.begin(), text.end());
  chars.push_back(0);
  EXPECT_EQ(PX_ExecuteAction(code, list.data(), 256, pressed ? 1 : 0, chars.data()), 1) << "code " << int(code);
  return TakeObservations();
}

}  // namespace px::test
