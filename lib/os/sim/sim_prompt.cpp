#include "os/sim/sim_prompt.h"

namespace px::sim {

os::PromptAnswer SimPrompt::Show(os::PromptKind kind, const os::Text& text) {
  std::lock_guard<std::mutex> hold(lock_);
  shown_.push_back({kind, text});
  if (kind != os::PromptKind::kQuestion) return os::PromptAnswer::kOk;
  if (script_.empty()) return os::PromptAnswer::kYes;
  const os::PromptAnswer answer = script_.front();
  script_.pop_front();
  return answer;
}

void SimPrompt::ScriptAnswers(std::vector<os::PromptAnswer> answers) {
  std::lock_guard<std::mutex> hold(lock_);
  script_.assign(answers.begin(), answers.end());
}

std::vector<ShownPrompt> SimPrompt::Shown() {
  std::lock_guard<std::mutex> hold(lock_);
  return shown_;
}

void SimPrompt::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  script_.clear();
  shown_.clear();
}

// Never destroyed, like the simulated platform: an upgrade worker may still ask while
// the process exits.
SimPrompt& Prompts() {
  static SimPrompt* prompt = new SimPrompt;
  return *prompt;
}

}  // namespace px::sim

namespace px::os {

PromptPort& Prompt() { return sim::Prompts(); }

}  // namespace px::os
