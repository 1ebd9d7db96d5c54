// The simulated user-prompt port: records every prompt and answers questions from a
// script that tests set up.
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "os/prompt.h"

namespace px::sim {

struct ShownPrompt {
  os::PromptKind kind;
  os::Text text;
};

class SimPrompt : public os::PromptPort {
 public:
  // Records the prompt. A question takes the next scripted answer, or yes when the
  // script is used up; the other kinds answer OK.
  os::PromptAnswer Show(os::PromptKind kind, const os::Text& text) override;

  void ScriptAnswers(std::vector<os::PromptAnswer> answers);
  std::vector<ShownPrompt> Shown();
  // No prompts shown, no answers scripted.
  void Reset();

 private:
  std::mutex lock_;
  std::deque<os::PromptAnswer> script_;
  std::vector<ShownPrompt> shown_;
};

SimPrompt& Prompts();

}  // namespace px::sim
