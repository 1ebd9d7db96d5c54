// Capturing the selection of the program in front (action 22): Ctrl+C, the copied text
// read once and the clipboard closed again at once, the text translated or summarised,
// and the answer shown in the translator popup or pasted over the selection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "os/clipboard.h"
#include "os/platform.h"

namespace px::translate {

// How long the copy has to reach the clipboard after Ctrl+C (programs take 1 to 5 ms
// under Wine; when nothing is selected, nothing changes at all), looked at every 10 ms.
constexpr uint32_t kCopyWaitMs = 300;
constexpr uint32_t kCopyPollMs = 10;
// A longer copy is not read: no service takes it.
constexpr size_t kMaxCapturedBytes = size_t{1} << 20;

struct CaptureOptions {
  bool replace = false;  // byte 0 = 1: paste the answer over the selection
  bool summary = false;  // byte 1 = 1: summarise instead of translating
};

CaptureOptions CaptureOptionsFrom(const uint8_t* parameters, int length);

// What a capture talks to besides the ports. The popup calls only post.
struct CaptureServices {
  std::function<os::Text(const os::Text&)> translate;                  // the answer, "_ERR_LEN" or "_ERR"
  std::function<std::optional<os::Text>(const os::Text&)> summarize;  // nothing when there is no summary
  std::function<void()> start_waiting;
  std::function<void()> stop_waiting;
  std::function<void(const os::Text&)> show;
  // True once the user closed the popup during this capture: nothing is shown or pasted.
  std::function<bool()> dismissed;
  std::function<void(const os::Text&)> remember_source;  // the trimmed text sent for translation
};

enum class CaptureOutcome {
  kNothingCopied,  // Ctrl+C changed nothing: no text was selected
  kNoText,         // the clipboard held no Unicode text, or stayed busy
  kPrivate,        // the program marked the copy as private: it goes nowhere
  kShown,          // the answer is in the popup
  kPasted,         // the answer replaced the selection
  kFailed,         // a marker or "Connect error..." is in the popup
  kDismissed,      // closed by the user before the answer came
};

// Runs one capture on the calling thread. `error_text` is shown for a text too long.
CaptureOutcome RunCapture(const CaptureOptions& options, const CaptureServices& services, os::Platform& os,
                          os::ClipboardPort& clipboard, const os::Text& error_text);

}  // namespace px::translate
