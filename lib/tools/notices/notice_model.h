// The notification label, apart from its window: size, place, fade-out and painting.
#pragma once

#include <cstddef>
#include <cstdint>

#include "os/canvas.h"
#include "os/window.h"

namespace px::tools {

constexpr uint32_t kNoticeTimer = 777;
constexpr uint32_t kFadeStepMs = 10;
constexpr int kFadeStep = 30;  // opacity lost per step: 255, 225, ... 15, then hidden

constexpr uint32_t kNoticeBackground = 0xFF718C51;
constexpr uint32_t kNoticeText = 0xFFFFFFFF;
constexpr uint32_t kNoticeOutline = 0xFFDEDEDE;
constexpr uint32_t kNoticeShadowOuter = 0x08000000;
constexpr uint32_t kNoticeShadowInner = 0x10000000;

// Longer texts are cut: more would not fit on any monitor at the smallest font, and
// every character costs measuring and painting.
constexpr size_t kMaxNoticeChars = 4096;
// The label font's size in pixels is the scaled font size kept within these bounds.
constexpr int kMinNoticeFont = 1;
constexpr int kMaxNoticeFont = 400;
// The label is never smaller than this, so its rounded outlines keep a positive size.
constexpr int kMinLabelSide = 12;

// The text as shown: at most kMaxNoticeChars, never ending in half a surrogate pair.
os::Text NoticeText(const os::Text& text);

// "Tahoma", regular, at the scaled font size (within the bounds above).
os::FontSpec NoticeFont(int scaled_font_size);

// The layout box the text is measured in: 80 % of the monitor's width and height.
os::SizeF NoticeLayout(const os::Rect& monitor);

// The label for text that measured `text`: 2 S wide and S / 1.2 + 4 high around it
// (fractions dropped), at least kMinLabelSide and at most the monitor's size.
struct LabelSize {
  int width;
  int height;
};
LabelSize LabelSizeFor(os::SizeF text, const os::FontSpec& font, const os::Rect& monitor);

// Where the label goes. x = y = -1 centres it on the monitor; otherwise its top-left
// corner goes to (x, y), at least at the monitor's top-left corner, and a label that
// would pass the monitor's right (bottom) edge - 2 goes left of (above) the cursor, 2
// pixels away. In the end the label is kept on the monitor.
os::Rect PlaceNotice(LabelSize size, int x, int y, const os::Rect& monitor, os::Point cursor);

// The opacity over time: fully opaque for the display time, then down kFadeStep every
// kFadeStepMs until hidden.
class NoticeFade {
 public:
  struct Step {
    uint8_t alpha;
    bool hide;         // the fade is over
    uint32_t next_ms;  // when the timer fires next (when not hidden)
  };
  // A new notice: opaque again; returns the display time for the timer.
  uint32_t Start(int duration_ms);
  // The timer fired.
  Step Next();
  // The notice is hidden before its time: nothing left to show.
  void Stop() { alpha_ = 0; }
  uint8_t alpha() const { return static_cast<uint8_t>(alpha_); }

 private:
  int alpha_ = 0;
};

// Paints the label of `width` x `height` pixels on a cleared canvas: the rounded
// background, the text centred in white, two soft shadow outlines and the outline.
void PaintNotice(os::Canvas& canvas, int width, int height, const os::Text& text, const os::FontSpec& font);

}  // namespace px::tools
