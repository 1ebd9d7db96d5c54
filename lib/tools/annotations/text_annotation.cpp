// Text boxes: lines of text with the caret and selection of an edit in progress.
#include <algorithm>

#include "tools/annotations/annotations.h"
#include "tools/annotations/bounds.h"

namespace px::ScreenCapturer {
namespace {

constexpr float kBoundsMargin = 10;
constexpr float kMinSelectionWidth = 4;

// One line of the text: the characters from `begin` up to `end` (the line feed or
// the end of the text).
struct LineSpan {
  size_t begin;
  size_t end;
};

std::vector<LineSpan> SplitLines(const Text& text) {
  std::vector<LineSpan> lines;
  size_t begin = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') {
      lines.push_back({begin, i});
      begin = i + 1;
    }
  }
  lines.push_back({begin, text.size()});
  return lines;
}

}  // namespace

void TextAnnotation::Layout(TextMeasurer& measurer) {
  const std::vector<LineSpan> lines = SplitLines(text);
  const size_t at = std::min<size_t>(caret, text.size());
  float widest = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const LineSpan& line = lines[i];
    widest = std::max(widest, measurer.TextWidth(text.substr(line.begin, line.end - line.begin), Font()));
    if (at >= line.begin && at <= line.end) {
      caret_x = x + kPaddingX + measurer.TextWidth(text.substr(line.begin, at - line.begin), Font());
      caret_y = y + kPaddingY + i * LineHeight();
    }
  }
  width = std::max(4 * font_size, 1.2f * font_size + widest + 20);
  height = std::max(1.5f * font_size, lines.size() * LineHeight() + 12);
}

void TextAnnotation::Draw(Canvas& graphics, const PixelImage*) const {
  if (text.empty() && !editing) return;
  const std::vector<LineSpan> lines = SplitLines(text);
  if (editing && caret != anchor) {
    const size_t first = std::min<size_t>(std::min(caret, anchor), text.size());
    const size_t last = std::min<size_t>(std::max(caret, anchor), text.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      const size_t begin = std::max(lines[i].begin, first), end = std::min(lines[i].end, last);
      if (begin >= end) continue;
      const float left =
          x + kPaddingX + graphics.TextWidth(text.substr(lines[i].begin, begin - lines[i].begin), Font());
      const float selected = std::max(kMinSelectionWidth, graphics.TextWidth(text.substr(begin, end - begin), Font()));
      graphics.FillRectangle(kSelectionColour, {left, y + kPaddingY + i * LineHeight(), selected, LineHeight()});
    }
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].begin == lines[i].end) continue;
    graphics.DrawText(text.substr(lines[i].begin, lines[i].end - lines[i].begin), Font(), colour,
                      {x + kPaddingX, y + kPaddingY + i * LineHeight()});
  }
}

bool TextAnnotation::HitTest(int px, int py) const {
  return px >= x && px <= x + width && py >= y && py <= y + height;
}

IntRect TextAnnotation::GetBounds() const { return GrownBox(x, y, x + width, y + height, kBoundsMargin); }

std::unique_ptr<AnnotationObject> TextAnnotation::Clone() const { return std::make_unique<TextAnnotation>(*this); }

}  // namespace px::ScreenCapturer
