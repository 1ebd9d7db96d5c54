// The recording canvas of the simulated platform.
#include "os/sim/sim_canvas.h"

#include <algorithm>

namespace px::sim {
namespace {

// Outline, Fill and Clip fill the fields each kind of call uses, leaving the others default. For
// Clip, size holds the stroke width or the circle radius.
CanvasCall Outline(CanvasOp op, const os::Stroke& stroke, std::vector<PointF> points, const RectF& box = {}) {
  CanvasCall call{op};
  call.stroke = stroke;
  call.points = std::move(points);
  call.box = box;
  return call;
}

CanvasCall Fill(CanvasOp op, uint32_t colour, std::vector<PointF> points, const RectF& box = {}) {
  CanvasCall call{op};
  call.colour = colour;
  call.points = std::move(points);
  call.box = box;
  return call;
}

CanvasCall Clip(CanvasOp op, std::vector<PointF> points, float size) {
  CanvasCall call{op};
  call.points = std::move(points);
  call.size = size;
  return call;
}

}  // namespace

float RecordingCanvas::TextWidth(const os::Text& text, const os::FontSpec& font) {
  // Uses a fixed-width model: every UTF-16 unit is kCharacterWidth times the font size wide, with
  // no wrapping.
  return text.size() * kCharacterWidth * font.size;
}

// Lines break at line breaks and after as many characters as the width takes (at least
// one); the lines that fit the height whole are kept.
os::SizeF RecordingCanvas::MeasureText(const os::Text& text, const os::FontSpec& font, os::SizeF layout) {
  // Empty text or a non-positive font size measures as zero.
  if (font.size <= 0 || text.empty()) return {};
  const float character = kCharacterWidth * font.size;
  const float line_height = kLineHeight * font.size;
  // At least one character goes on each line even when the width holds less than one. The line
  // count is floored, so a height under one line height keeps no lines.
  const size_t per_line = std::max<size_t>(1, static_cast<size_t>(layout.width / character));
  const size_t max_lines = static_cast<size_t>(layout.height / line_height);
  size_t lines = 0;
  size_t widest = 0;
  size_t start = 0;
  // Allowing start to equal text.size() makes a trailing line break count an empty last line:
  // "ab\n" measures two lines.
  while (lines < max_lines && start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == os::Text::npos) end = text.size();
    // With 4 characters per line, a 10-character paragraph runs lengths 10→6→2 and gives lines of
    // 4, 4 and 2. An empty paragraph still counts one line of width zero.
    for (size_t length = end - start; lines < max_lines;) {  // one paragraph, wrapped
      const size_t taken = std::min(length, per_line);
      widest = std::max(widest, taken);
      ++lines;
      if (length <= per_line) break;
      length -= taken;
    }
    start = end + 1;
  }
  // The width is clamped because a single forced character can be wider than the layout.
  return {std::min(widest * character, layout.width), lines * line_height};
}

void RecordingCanvas::DrawRectangle(const os::Stroke& stroke, const RectF& box) {
  // Each drawing method appends one CanvasCall to calls and paints nothing; the recorded list is
  // what gets inspected.
  calls.push_back(Outline(CanvasOp::kRectangle, stroke, {}, box));
}

void RecordingCanvas::DrawEllipse(const os::Stroke& stroke, const RectF& box) {
  calls.push_back(Outline(CanvasOp::kEllipse, stroke, {}, box));
}

void RecordingCanvas::DrawLine(const os::Stroke& stroke, PointF from, PointF to) {
  calls.push_back(Outline(CanvasOp::kLine, stroke, {from, to}));
}

void RecordingCanvas::DrawLines(const os::Stroke& stroke, const PointF* points, size_t count) {
  calls.push_back(Outline(CanvasOp::kLines, stroke, {points, points + count}));
}

void RecordingCanvas::FillPolygon(uint32_t colour, const PointF* points, size_t count) {
  calls.push_back(Fill(CanvasOp::kFillPolygon, colour, {points, points + count}));
}

void RecordingCanvas::FillRectangle(uint32_t colour, const RectF& box) {
  calls.push_back(Fill(CanvasOp::kFillRectangle, colour, {}, box));
}

void RecordingCanvas::DrawText(const os::Text& text, const os::FontSpec& font, uint32_t colour, PointF origin) {
  // The origin is the only point; the size and boldness come from the font.
  CanvasCall call = Fill(CanvasOp::kText, colour, {origin});
  call.size = font.size;
  call.bold = font.bold;
  call.text = text;
  calls.push_back(call);
}

void RecordingCanvas::SaveState() { calls.push_back(CanvasCall{CanvasOp::kSave}); }

void RecordingCanvas::RestoreState() { calls.push_back(CanvasCall{CanvasOp::kRestore}); }

void RecordingCanvas::ClipToStroke(const PointF* points, size_t count, float width) {
  calls.push_back(Clip(CanvasOp::kClipStroke, {points, points + count}, width));
}

void RecordingCanvas::ClipToCircle(PointF centre, float radius) {
  calls.push_back(Clip(CanvasOp::kClipCircle, {centre}, radius));
}

void RecordingCanvas::DrawImage(const os::PixelImage& image) {
  CanvasCall call{CanvasOp::kImage};
  // Only the image's address is recorded, so the image must stay alive as long as the recorded
  // call is read.
  call.image = &image;
  calls.push_back(call);
}

void RecordingCanvas::Clear(uint32_t colour) {
  CanvasCall call{CanvasOp::kClear};
  call.colour = colour;
  calls.push_back(call);
}

void RecordingCanvas::FillPath(uint32_t colour, const os::PathSegment* segments, size_t count) {
  CanvasCall call = Fill(CanvasOp::kFillPath, colour, {});
  // Path calls carry their segments and no points.
  call.segments.assign(segments, segments + count);
  calls.push_back(call);
}

void RecordingCanvas::DrawPath(const os::Stroke& stroke, const os::PathSegment* segments, size_t count) {
  CanvasCall call = Outline(CanvasOp::kDrawPath, stroke, {});
  call.segments.assign(segments, segments + count);
  calls.push_back(call);
}

void RecordingCanvas::DrawTextCentred(const os::Text& text, const os::FontSpec& font, uint32_t colour,
                                      const RectF& box) {
  CanvasCall call = Fill(CanvasOp::kTextCentred, colour, {}, box);
  call.size = font.size;
  call.bold = font.bold;
  call.text = text;
  calls.push_back(call);
}

void RecordingCanvas::DrawPicture(const PX_PICTURE& picture, const RectF& box) {
  CanvasCall call{CanvasOp::kPicture};
  call.box = box;
  // Only the picture's address is recorded, so the picture must stay alive as long as the call is
  // read.
  call.picture = &picture;
  calls.push_back(call);
}

void RecordingCanvas::DrawImageScaled(const os::PixelImage& image, const RectF& box) {
  CanvasCall call{CanvasOp::kScaledImage};
  call.box = box;
  call.image = &image;
  calls.push_back(call);
}

void RecordingCanvas::FillGradientPolygon(const PointF* points, size_t count, PointF centre, uint32_t centre_colour,
                                          uint32_t edge_colour) {
  // The edge colour goes in colour, and the centre is appended after the outline, so it is always
  // the last point.
  CanvasCall call = Fill(CanvasOp::kGradientPolygon, edge_colour, {points, points + count});
  call.points.push_back(centre);
  call.centre_colour = centre_colour;
  calls.push_back(call);
}

}  // namespace px::sim
