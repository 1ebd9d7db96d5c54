#include "core/text_lines.h"

namespace px::core {
namespace {

constexpr char16_t kEllipsis = u'\u2026';
// No line of any window holds more characters: a longer run without blanks is looked at
// only this far, so that a huge text costs what shows.
constexpr size_t kLongestLine = 2048;

bool IsBreak(char16_t c) { return c == u'\n' || c == u'\r'; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

class LineMaker {
 public:
  LineMaker(os::TextMeasurer& measurer, const os::Text& text, const os::FontSpec& font, float width)
      : measurer_(measurer), text_(text), font_(font), width_(width) {}

  bool AtEnd() const { return at_ >= text_.size(); }

  // The next line, and the position after it (past its line break, and past the blanks
  // where it wrapped).
  os::Text Next() {
    os::Text line;
    while (at_ < text_.size() && !IsBreak(text_[at_])) {
      size_t word_end = at_;
      while (word_end < text_.size() && word_end - at_ < kLongestLine && !IsBreak(text_[word_end]) &&
             text_[word_end] != u' ') {
        ++word_end;
      }
      while (word_end < text_.size() && text_[word_end] == u' ') ++word_end;  // the blanks ride with their word
      const os::Text candidate = line + text_.substr(at_, word_end - at_);
      if (Fits(TrimmedEnd(candidate))) {
        line = candidate;
        at_ = word_end;
        continue;
      }
      if (line.empty()) line = CutWord(word_end);
      break;
    }
    SkipLineEnd();
    return TrimmedEnd(line);
  }

  bool Fits(const os::Text& line) { return measurer_.TextWidth(line, font_) <= width_; }

 private:
  static os::Text TrimmedEnd(os::Text line) {
    while (!line.empty() && line.back() == u' ') line.pop_back();
    return line;
  }

  // As much of a word too wide for a line as fits, at least one character.
  os::Text CutWord(size_t word_end) {
    size_t end = at_ + 1;
    if (end < word_end && IsLowSurrogate(text_[end])) ++end;
    while (end < word_end) {
      size_t next = end + 1;
      if (next < word_end && IsLowSurrogate(text_[next])) ++next;
      if (!Fits(text_.substr(at_, next - at_))) break;
      end = next;
    }
    os::Text piece = text_.substr(at_, end - at_);
    at_ = end;
    return piece;
  }

  void SkipLineEnd() {
    while (at_ < text_.size() && text_[at_] == u' ') ++at_;
    if (at_ >= text_.size() || !IsBreak(text_[at_])) return;
    if (text_[at_] == u'\r' && at_ + 1 < text_.size() && text_[at_ + 1] == u'\n') ++at_;
    ++at_;
  }

  os::TextMeasurer& measurer_;
  const os::Text& text_;
  const os::FontSpec& font_;
  const float width_;
  size_t at_ = 0;
};

}  // namespace

std::vector<os::Text> WrapLines(os::TextMeasurer& measurer, const os::Text& text, const os::FontSpec& font,
                                float width, int max_lines, bool ellipsis) {
  std::vector<os::Text> lines;
  LineMaker maker(measurer, text, font, width);
  while (!maker.AtEnd() && static_cast<int>(lines.size()) < max_lines) lines.push_back(maker.Next());
  if (!ellipsis || maker.AtEnd() || lines.empty()) return lines;
  os::Text& last = lines.back();
  while (!last.empty() && !maker.Fits(last + kEllipsis)) {
    last.pop_back();
    if (!last.empty() && last.back() >= 0xD800 && last.back() <= 0xDBFF) last.pop_back();  // half a pair
  }
  last += kEllipsis;
  return lines;
}

}  // namespace px::core
