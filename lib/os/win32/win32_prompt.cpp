// Prompts as system message boxes.
#include "os/prompt.h"

#include "os/win32/win32_platform.h"

namespace px::os {
namespace {

class WinPrompt : public PromptPort {
 public:
  PromptAnswer Show(PromptKind kind, const Text& text) override {
    // No owner: the host's windows belong to other threads, and an owned box would
    // tie this worker's input to theirs.
    UINT style = MB_TOPMOST | MB_SETFOREGROUND;
    switch (kind) {
      case PromptKind::kQuestion:
        style |= MB_YESNO | MB_ICONQUESTION;
        break;
      case PromptKind::kWarning:
        style |= MB_OK | MB_ICONWARNING;
        break;
      case PromptKind::kInformation:
        style |= MB_OK | MB_ICONINFORMATION;
        break;
    }
    const int answer = MessageBoxW(nullptr, win32::Wide(text), L"Pointcraft", style);
    if (kind != PromptKind::kQuestion) return PromptAnswer::kOk;
    // A box that could not be shown answers no.
    return answer == IDYES ? PromptAnswer::kYes : PromptAnswer::kNo;
  }
};

}  // namespace

PromptPort& Prompt() {
  static WinPrompt prompt;
  return prompt;
}

}  // namespace px::os
