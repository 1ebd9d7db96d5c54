// The user-prompt port: a message box that tells the user something or asks a yes/no
// question, and waits for the answer. It blocks its thread, so only worker threads
// call it.
#pragma once

#include "os/platform.h"

namespace px::os {

enum class PromptKind {
  kInformation,  // an OK box
  kWarning,      // an OK box with the warning icon
  kQuestion,     // a Yes/No box
};

enum class PromptAnswer { kOk, kYes, kNo };

class PromptPort {
 public:
  virtual ~PromptPort() = default;
  virtual PromptAnswer Show(PromptKind kind, const Text& text) = 0;
};

// The prompt port of the platform the library runs on.
PromptPort& Prompt();

}  // namespace px::os
