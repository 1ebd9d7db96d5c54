// The clipboard history and the translator as the actions see them (codes 36 and 22).
// Their window threads implement these; every call returns at once.
#pragma once

#include <cstdint>

namespace px::actions {

class ClipboardHistoryControl {
 public:
  virtual ~ClipboardHistoryControl() = default;
  // Shows the history popup at the cursor's monitor, or hides it when it shows.
  virtual void Toggle() = 0;
};

class TranslatorControl {
 public:
  virtual ~TranslatorControl() = default;
  // Starts capturing the selection with the press parameters (byte 0 = 1: replace the
  // selection, byte 1 = 1: summarise). False, and nothing starts, while a capture or a
  // re-translation runs.
  virtual bool StartCapture(const uint8_t* parameters, int length) = 0;
};

}  // namespace px::actions
