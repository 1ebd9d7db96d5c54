/*
 * Everything the notification label needs apart from its window, kept as plain functions of their
 * inputs. The caller trims the text, picks the font, measures the text in the layout box, then
 * sizes and places the label and paints it. NoticeFade holds the only state, the opacity, which
 * its Start and Next calls move from opaque down to hidden.
 */
#include "tools/notices/notice_model.h"

#include <algorithm>

#include "core/round_path.h"

namespace px::tools {
namespace {

constexpr char16_t kNoticeFamily[] = u"Tahoma";
constexpr float kLayoutShare = 0.8f;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// One rounded outline (all corners) drawn or filled.
struct RoundedFigure {
  // RoundOutline fills the segment array and returns how many segments it used; only that many are
  // passed to the canvas.
  RoundedFigure(int x, int y, int width, int height, int radius) {
    count = core::RoundOutline(x, y, width, height, radius, 0, segments);
  }
  os::PathSegment segments[core::kMaxRoundSegments];
  int count;
};

}  // namespace

os::Text NoticeText(const os::Text& text) {
  if (text.size() <= kMaxNoticeChars) return text;
  size_t length = kMaxNoticeChars;
  // If the last kept unit is a high surrogate its partner would be cut off, so it goes too and
  // 4095 units remain.
  if (IsHighSurrogate(text[length - 1])) --length;
  return text.substr(0, length);
}

os::FontSpec NoticeFont(int scaled_font_size) {
  return {kNoticeFamily, static_cast<float>(std::clamp(scaled_font_size, kMinNoticeFont, kMaxNoticeFont)), false};
}

os::SizeF NoticeLayout(const os::Rect& monitor) {
  return {kLayoutShare * monitor.width(), kLayoutShare * monitor.height()};
}

LabelSize LabelSizeFor(os::SizeF text, const os::FontSpec& font, const os::Rect& monitor) {
  const int width = static_cast<int>(2 * font.size + text.width);
  // Example: font 20 and text 300 by 24 give 40 + 300 = 340 wide and int(16.67 + 24 + 4) = 44
  // high.
  const int height = static_cast<int>(font.size / 1.2f + text.height + 4);
  // The upper bound is at least kMinLabelSide, so std::clamp's low-not-above-high rule holds even
  // for a tiny monitor.
  return {std::clamp(width, kMinLabelSide, std::max(kMinLabelSide, monitor.width())),
          std::clamp(height, kMinLabelSide, std::max(kMinLabelSide, monitor.height()))};
}

os::Rect PlaceNotice(LabelSize size, int x, int y, const os::Rect& monitor, os::Point cursor) {
  int left = 0, top = 0;
  // Only both values at -1 centre the label; a single -1 is taken as a coordinate.
  if (x == -1 && y == -1) {
    left = monitor.left + monitor.width() / 2 - size.width / 2;
    top = monitor.top + monitor.height() / 2 - size.height / 2;
  } else {
    left = std::max(x, monitor.left);
    if (left + size.width > monitor.right - 2) left = cursor.x - size.width - 2;
    top = std::max(y, monitor.top);
    if (top + size.height > monitor.bottom - 2) top = cursor.y - size.height - 2;
    // Final clamp: the right or bottom limit is applied first and the monitor's left or top edge
    // wins, so a label that fits never leaves the monitor.
    left = std::max(monitor.left, std::min(left, monitor.right - size.width));
    top = std::max(monitor.top, std::min(top, monitor.bottom - size.height));
  }
  return {left, top, left + size.width, top + size.height};
}

uint32_t NoticeFade::Start(int duration_ms) {
  alpha_ = 255;
  // A negative display time becomes 0.
  return static_cast<uint32_t>(std::max(duration_ms, 0));
}

NoticeFade::Step NoticeFade::Next() {
  // Starting from 255 this takes nine calls: 225, 195 ... 15, then 0, which reports hide, about 90
  // ms of fading.
  alpha_ = std::max(alpha_ - kFadeStep, 0);
  return {alpha(), alpha_ == 0, kFadeStepMs};
}

void PaintNotice(os::Canvas& canvas, int width, int height, const os::Text& text, const os::FontSpec& font) {
  // The three outlines step outward by 2 pixels at a time and their radii grow by 2 at each step,
  // so the shadow rings follow the background's corners.
  const int r = height / 8;
  const RoundedFigure background(5, 5, width - 11, height - 11, r);
  const RoundedFigure outer(2, 2, width - 5, height - 5, r + 4);
  const RoundedFigure middle(4, 4, width - 9, height - 9, r + 2);
  canvas.Clear(0);
  canvas.FillPath(kNoticeBackground, background.segments, background.count);
  canvas.DrawTextCentred(text, font, kNoticeText, {0, 0, width - 1.0f, height - 1.0f});
  canvas.DrawPath({kNoticeShadowOuter, 3}, outer.segments, outer.count);
  canvas.DrawPath({kNoticeShadowInner, 3}, middle.segments, middle.count);
  // The outline is drawn last so it lies over the edge of the fill and the shadows.
  canvas.DrawPath({kNoticeOutline, 2}, background.segments, background.count);
}

}  // namespace px::tools
