// The recording canvas of the simulated platform.
#include "os/sim/sim_canvas.h"

namespace px::sim {
namespace {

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
  return text.size() * kCharacterWidth * font.size;
}

void RecordingCanvas::DrawRectangle(const os::Stroke& stroke, const RectF& box) {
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
  CanvasCall call = Fill(CanvasOp::kText, colour, {origin});
  call.size = font.size;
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
  call.image = &image;
  calls.push_back(call);
}

}  // namespace px::sim
