#include "translate/text_capture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "actions/input_synthesis.h"
#include "clipboard/clipboard_reader.h"
#include "translate/utf8_text.h"

namespace px::translate {
namespace {

constexpr char16_t kTooLong[] = u"_ERR_LEN";
constexpr char16_t kNoAnswer[] = u"_ERR";
constexpr char16_t kConnectError[] = u"Connect error...";

// Ctrl down, the key down and up, Ctrl up, with the library's marker, in one call so
// that nothing comes between them.
void CtrlKey(os::InputPort& input, uint16_t vk) {
  const os::InputRecord records[4] = {actions::ForegroundKey(actions::kVkControl, true, actions::kOwnInputMarker),
                                      actions::ForegroundKey(vk, true, actions::kOwnInputMarker),
                                      actions::ForegroundKey(vk, false, actions::kOwnInputMarker),
                                      actions::ForegroundKey(actions::kVkControl, false, actions::kOwnInputMarker)};
  input.Inject(records, 4);
}

bool WaitForCopy(os::Clock& clock, os::ClipboardPort& clipboard, uint32_t before) {
  for (uint32_t waited = 0; waited < kCopyWaitMs; waited += kCopyPollMs) {
    clock.SleepMs(kCopyPollMs);
    if (clipboard.SequenceNumber() != before) return true;
  }
  return false;
}

// The Unicode text up to its terminator; nothing when there is none or it is empty.
std::optional<os::Text> CopiedText(os::ClipboardPort& clipboard) {
  std::vector<uint8_t> bytes;
  if (!clipboard.Read(os::kClipboardUnicodeText, kMaxCapturedBytes, &bytes) || bytes.size() < 2) return std::nullopt;
  os::Text text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  text.resize(std::min(text.size(), text.find(u'\0')));
  if (text.empty()) return std::nullopt;
  return text;
}

os::ClipboardBlock UnicodeBlock(const os::Text& text) {
  os::ClipboardBlock block{os::kClipboardUnicodeText, std::vector<uint8_t>((text.size() + 1) * 2, 0)};
  std::memcpy(block.bytes.data(), text.data(), text.size() * 2);
  return block;
}

struct Answer {
  os::Text text;
  bool ok = false;
};

Answer Ask(const CaptureOptions& options, const CaptureServices& services, const os::Text& text,
           const os::Text& error_text) {
  if (options.summary) {
    std::optional<os::Text> summary = services.summarize(text);
    if (!summary) return {kConnectError, false};
    return {std::move(*summary), true};
  }
  const os::Text trimmed = TrimWhiteSpace(text);
  if (!trimmed.empty()) services.remember_source(trimmed);
  os::Text translation = services.translate(text);
  if (translation == kTooLong) return {error_text, false};
  if (translation == kNoAnswer) return {kConnectError, false};
  return {std::move(translation), true};
}

}  // namespace

CaptureOptions CaptureOptionsFrom(const uint8_t* parameters, int length) {
  CaptureOptions options;
  if (parameters == nullptr) return options;
  options.replace = length > 0 && parameters[0] == 1;
  options.summary = length > 1 && parameters[1] == 1;
  return options;
}

CaptureOutcome RunCapture(const CaptureOptions& options, const CaptureServices& services, os::Platform& os,
                          os::ClipboardPort& clipboard, const os::Text& error_text) {
  const uint32_t before = clipboard.SequenceNumber();
  CtrlKey(*os.input, 'C');
  // Without a new copy the clipboard holds whatever was there before (often a
  // password): nothing of it is sent anywhere.
  if (!WaitForCopy(*os.clock, clipboard, before)) return CaptureOutcome::kNothingCopied;
  // What the clipboard history may not keep is not sent to a web service either.
  if (clipboard::IsPrivate(clipboard, clipboard::RegisterHistoryFormats(clipboard), clipboard.Formats())) {
    return CaptureOutcome::kPrivate;
  }
  // The port reads and closes the clipboard at once: no program waits for it while the
  // request runs.
  const std::optional<os::Text> text = CopiedText(clipboard);
  if (!text) return CaptureOutcome::kNoText;
  services.start_waiting();
  const Answer answer = Ask(options, services, *text, error_text);
  services.stop_waiting();
  if (services.dismissed()) return CaptureOutcome::kDismissed;
  services.show(u"");
  if (!answer.ok) {
    services.show(answer.text);
    return CaptureOutcome::kFailed;
  }
  const bool placed = clipboard.Replace({UnicodeBlock(answer.text)}, 0);
  if (options.replace && placed) {
    CtrlKey(*os.input, 'V');
    return CaptureOutcome::kPasted;
  }
  services.show(answer.text);
  return CaptureOutcome::kShown;
}

}  // namespace px::translate
