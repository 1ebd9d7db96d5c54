/*
 * Records what the program asks of the simulated shell as a time-stamped list of effects, and
 * answers queries on files, environment variables, brightness and editor scripts from values tests
 * set. COM sessions are thin objects that forward to the recorder; OpenComSession counts each one
 * up and notes its thread, and destruction counts it down. Effects, Commands and EditorScripts
 * read the list back, the latter two filtered by kind.
 */
#include "os/sim/sim_platform.h"

namespace px::sim {
namespace {

class SimComSession : public os::ComSession {
 public:
  explicit SimComSession(ShellRecorder& shell) : shell_(shell) {}
  // Pairs with the count taken in OpenComSession, so OpenSessions shows sessions not yet
  // destroyed.
  ~SimComSession() override { shell_.CloseSession(); }
  bool ReadBrightness(int* percent) override { return shell_.ReadBrightness(percent); }
  bool WriteBrightness(int percent) override { return shell_.WriteBrightness(percent); }
  void ToggleDesktop() override { shell_.ToggleDesktop(); }
  bool RunEditorScript(const Text& script, Text* result) override { return shell_.RunEditorScript(script, result); }

 private:
  ShellRecorder& shell_;
};

}  // namespace

void ShellRecorder::Record(ShellEffect::Kind kind, const os::ShellCommand& command, int brightness,
                           const Text& script) {
  const Stamp stamp = NextStamp();
  std::lock_guard<std::mutex> hold(lock_);
  effects_.push_back(ShellEffect{kind, command, brightness, script, stamp});
}

void ShellRecorder::Execute(const os::ShellCommand& command) { Record(ShellEffect::kExecute, command, 0); }

void ShellRecorder::ToggleDesktop() { Record(ShellEffect::kToggleDesktop, {}, 0); }

void ShellRecorder::LockWorkstation() { Record(ShellEffect::kLockWorkstation, {}, 0); }

bool ShellRecorder::FileExists(const Text& path) {
  std::lock_guard<std::mutex> hold(lock_);
  return files_.count(path) != 0;
}

// Replaces each %NAME% that names a known variable; others stay as they are.
Text ShellRecorder::ExpandEnvironment(const Text& text) {
  std::lock_guard<std::mutex> hold(lock_);
  Text result;
  size_t i = 0;
  while (i < text.size()) {
    // A % starts a variable only if a closing % follows and the name between is known. With HOME
    // set, "%NOPE%x%HOME%" keeps "%NOPE%x" as text and then appends HOME's value.
    size_t close = text[i] == u'%' ? text.find(u'%', i + 1) : Text::npos;
    auto found = close == Text::npos ? environment_.end() : environment_.find(text.substr(i + 1, close - i - 1));
    if (found == environment_.end()) {
      result.push_back(text[i++]);
      continue;
    }
    result += found->second;
    i = close + 1;
  }
  return result;
}

Text ShellRecorder::LocalAppDataFolder() {
  std::lock_guard<std::mutex> hold(lock_);
  return local_app_data_;
}

bool ShellRecorder::ReadBrightness(int* percent) {
  std::lock_guard<std::mutex> hold(lock_);
  // A negative brightness means none can be adjusted: reads and writes both fail. Reset sets -1.
  if (brightness_ < 0) return false;
  *percent = brightness_;
  return true;
}

bool ShellRecorder::WriteBrightness(int percent) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (brightness_ < 0) return false;
    brightness_ = percent;
  }
  // Recorded only after a successful write, outside the lock because Record locks it itself.
  Record(ShellEffect::kWriteBrightness, {}, percent);
  return true;
}

bool ShellRecorder::RunEditorScript(const Text& script, Text* result) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Scripts fail until SetEditorAnswer marks the editor running. Each later run returns that
    // same answer and is recorded.
    if (!editor_running_) return false;
    *result = editor_answer_;
  }
  Record(ShellEffect::kEditorScript, {}, 0, script);
  return true;
}

std::unique_ptr<os::ComSession> ShellRecorder::OpenComSession() {
  std::lock_guard<std::mutex> hold(lock_);
  ++open_sessions_;
  session_threads_.push_back(std::this_thread::get_id());
  return std::make_unique<SimComSession>(*this);
}

void ShellRecorder::CloseSession() {
  std::lock_guard<std::mutex> hold(lock_);
  --open_sessions_;
}

int ShellRecorder::OpenSessions() {
  std::lock_guard<std::mutex> hold(lock_);
  return open_sessions_;
}

std::vector<std::thread::id> ShellRecorder::SessionThreads() {
  std::lock_guard<std::mutex> hold(lock_);
  return session_threads_;
}

// Sessions stay as they are: they belong to threads that outlive a reset.
void ShellRecorder::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  effects_.clear();
  files_.clear();
  environment_.clear();
  brightness_ = -1;
  local_app_data_.clear();
  editor_running_ = false;
  editor_answer_.clear();
  session_threads_.clear();
}

std::vector<ShellEffect> ShellRecorder::Effects() {
  std::lock_guard<std::mutex> hold(lock_);
  return effects_;
}

std::vector<os::ShellCommand> ShellRecorder::Commands() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<os::ShellCommand> commands;
  for (const ShellEffect& effect : effects_) {
    if (effect.kind == ShellEffect::kExecute) commands.push_back(effect.command);
  }
  return commands;
}

void ShellRecorder::AddFile(const Text& path) {
  std::lock_guard<std::mutex> hold(lock_);
  files_.insert(path);
}

void ShellRecorder::SetEnvironment(const Text& name, const Text& value) {
  std::lock_guard<std::mutex> hold(lock_);
  environment_[name] = value;
}

void ShellRecorder::SetLocalAppDataFolder(const Text& folder) {
  std::lock_guard<std::mutex> hold(lock_);
  local_app_data_ = folder;
}

void ShellRecorder::SetEditorAnswer(const Text& answer) {
  std::lock_guard<std::mutex> hold(lock_);
  editor_running_ = true;
  editor_answer_ = answer;
}

std::vector<Text> ShellRecorder::EditorScripts() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<Text> scripts;
  for (const ShellEffect& effect : effects_) {
    if (effect.kind == ShellEffect::kEditorScript) scripts.push_back(effect.script);
  }
  return scripts;
}

void ShellRecorder::SetBrightness(int percent) {
  std::lock_guard<std::mutex> hold(lock_);
  brightness_ = percent;
}

int ShellRecorder::Brightness() {
  std::lock_guard<std::mutex> hold(lock_);
  return brightness_;
}

}  // namespace px::sim
