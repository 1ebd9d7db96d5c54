/*
 * Paints the ring in two stages. PaintRing draws a square picture in which each outer slot is a
 * gradient cone from the centre, an outlined disc and either an icon or its digit, with the centre
 * disc drawn last. PaintFrame clears the window-sized frame, draws that picture scaled by the
 * model's scale around the model's centre, and may add the label slot's name in a rounded box.
 * Slot circles, label placement and label font size come from the ring model's helpers
 * (SlotCircle, PlaceLabel, LabelFontSize), so both stages share one geometry.
 */
#include "ring/ring_painter.h"

#include <cmath>
#include <string>

#include "core/round_path.h"
#include "core/text.h"

namespace px::ring {
namespace {

constexpr float kLabelTextLimit = 100000;  // the measuring box: no wrapping

// The box of side 2 * half centred on (x, y): Square(50, 50, 10) is {40, 40, 20, 20}.
os::RectF Square(double x, double y, double half) {
  return {static_cast<float>(x - half), static_cast<float>(y - half), static_cast<float>(2 * half),
          static_cast<float>(2 * half)};
}

// Puts floor(alpha) in the top byte over the low 24 bits of rgb, so callers pass alpha already in
// 0 to 255; WithAlpha(0x181818, 0.5 * 40) floors 20 and gives 0x14181818.
uint32_t WithAlpha(uint32_t rgb, double alpha) {
  return static_cast<uint32_t>(std::floor(alpha)) << 24 | (rgb & 0xFFFFFF);
}

// From the ring's centre to the slot circle's sides and round its far side.
void PaintCone(os::Canvas& canvas, double mid, const Circle& slot, bool hovered) {
  // u is the unit direction from the ring's centre to the slot and (-uy, ux) is u turned a right
  // angle, so corners 1 and 3 are the slot circle's two sides across that direction and corner 2
  // is its farthest point; the polygon runs centre, side, far point, other side.
  const double length = std::hypot(slot.x, slot.y);
  const double ux = slot.x / length, uy = slot.y / length;
  const double cx = mid + slot.x, cy = mid + slot.y, r = slot.radius;
  const os::PointF corners[4] = {
      {static_cast<float>(mid), static_cast<float>(mid)},
      {static_cast<float>(cx - uy * r), static_cast<float>(cy + ux * r)},
      {static_cast<float>(cx + ux * r), static_cast<float>(cy + uy * r)},
      {static_cast<float>(cx + uy * r), static_cast<float>(cy - ux * r)},
  };
  // The gradient starts at corners[0], the ring's centre, so the cone fades from kConeCentre there
  // to the edge colour at the slot; the disc painted afterwards covers its far end.
  canvas.FillGradientPolygon(corners, 4, corners[0], kConeCentre, hovered ? kHoveredConeEdge : kConeEdge);
}

// The fill is clipped to the circle, but the outline is drawn after RestoreState so the stroke is
// not cut in half by that clip. The radius comes from the width alone, so boxes are expected to be
// square.
void PaintDisc(os::Canvas& canvas, const os::RectF& box, bool hovered) {
  const float radius = box.width / 2;
  canvas.SaveState();
  canvas.ClipToCircle({box.x + radius, box.y + radius}, radius);
  canvas.FillRectangle(hovered ? kHoveredDisc : kSlotDisc, box);
  canvas.RestoreState();
  os::Stroke outline;
  outline.colour = hovered ? kHoveredOutline : kSlotOutline;
  outline.width = hovered ? 3 : 2;
  canvas.DrawEllipse(outline, box);
}

// The hovered look uses image_alt when it exists, else image; the result can still be null, which
// callers treat as no icon.
const PX_PICTURE* IconOf(const PX_MENU_BUTTON_DATA& item, bool hovered) {
  return hovered && item.image_alt != nullptr ? item.image_alt : item.image;
}

void PaintOuterSlot(os::Canvas& canvas, int size, int slot, bool hovered, const PX_MENU_BUTTON_DATA& item) {
  const double mid = size / 2.0;
  const Circle circle = SlotCircle(slot, size);
  PaintCone(canvas, mid, circle, hovered);
  PaintDisc(canvas, Square(mid + circle.x, mid + circle.y, circle.radius), hovered);
  // The icon box is a fixed size / 10 square whatever the disc's radius, while the digit fallback
  // is centred in the whole disc.
  const os::RectF icon_box = Square(mid + circle.x, mid + circle.y, size / 20.0);
  if (const PX_PICTURE* icon = IconOf(item, hovered)) return canvas.DrawPicture(*icon, icon_box);
  // The font size uses integer division: size 280 gives 20.
  const os::FontSpec font{kRingFace, static_cast<float>(size / 14), true};
  // The fallback label is one character, u'0' + slot, so it is a single digit only for slots 0 to
  // 9.
  canvas.DrawTextCentred(std::u16string(1, static_cast<char16_t>(u'0' + slot)), font, kSlotNumber,
                         Square(mid + circle.x, mid + circle.y, circle.radius));
}

// Unlike the outer slots, a centre icon fills the whole disc; without one, an X is drawn whose
// arms reach 0.35 of the radius, e.g. radius 40 gives lines from (m - 14, m - 14) to (m + 14, m +
// 14), with a stroke width of 1% of the size.
void PaintCentre(os::Canvas& canvas, int size, bool hovered, const PX_MENU_BUTTON_DATA& item) {
  const double mid = size / 2.0;
  const Circle circle = SlotCircle(0, size);
  const os::RectF disc = Square(mid, mid, circle.radius);
  PaintDisc(canvas, disc, hovered);
  if (const PX_PICTURE* icon = IconOf(item, hovered)) return canvas.DrawPicture(*icon, disc);
  os::Stroke cross;
  cross.colour = hovered ? kCrossHovered : kCross;
  cross.width = static_cast<float>(0.01 * size);
  cross.start_cap = cross.end_cap = os::LineCap::kRound;
  const float arm = static_cast<float>(0.35 * circle.radius), m = static_cast<float>(mid);
  canvas.DrawLine(cross, {m - arm, m - arm}, {m + arm, m + arm});
  canvas.DrawLine(cross, {m - arm, m + arm}, {m + arm, m - arm});
}

void PaintLabel(os::Canvas& canvas, const RingModel& model, const os::Text& name) {
  const int size = model.size();
  const os::FontSpec font{kRingFace, LabelFontSize(size), true};
  const os::SizeF text = canvas.MeasureText(name, font, {kLabelTextLimit, kLabelTextLimit});
  // PlaceLabel returns a box relative to the ring's centre, so the model's centre is added to put
  // it in frame coordinates.
  os::RectF box = PlaceLabel(model.label_slot(), size, text);
  box.x += static_cast<float>(model.centre().x);
  box.y += static_cast<float>(model.centre().y);
  // The height is truncated to whole pixels and the corner radius is a sixth of it, also
  // truncated: a height of 30 gives corners of 5.
  const int height = static_cast<int>(box.height);
  os::PathSegment outline[core::kMaxRoundSegments];
  const int count = core::RoundOutline(static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.width),
                                       height, height / 6, 0, outline);
  // One alpha fades the whole label: with 0.5, the fill is 0x7FFFFFFF (floor 127.5), the outline
  // 0x14181818 and the text 0x7F1E1E1E.
  const double alpha = model.label_alpha();
  canvas.FillPath(WithAlpha(0xFFFFFF, alpha * 255), outline, static_cast<size_t>(count));
  os::Stroke pen;
  pen.colour = WithAlpha(0x181818, alpha * 40);
  pen.width = 2;
  canvas.DrawPath(pen, outline, static_cast<size_t>(count));
  canvas.DrawTextCentred(name, font, WithAlpha(0x1E1E1E, alpha * 255), box);
}

}  // namespace

os::Text SlotName(const PX_MENU_BUTTON_DATA& slot) {
  return core::TextFrom(slot.name, sizeof(slot.name) / sizeof(slot.name[0]));
}

// With pass_through the picture is cleared fully transparent and only a circle of radius size /
// 2.06 (200 for size 412) gets the near-invisible kCatchMouse fill, so the mouse is caught just
// inside the ring's round edge; otherwise the whole square catches it.
void PaintRing(os::Canvas& canvas, int size, bool pass_through, int hovered, const Slots& slots) {
  canvas.Clear(pass_through ? 0 : kCatchMouse);
  if (pass_through) {
    const double mid = size / 2.0;
    canvas.SaveState();
    canvas.ClipToCircle({static_cast<float>(mid), static_cast<float>(mid)}, static_cast<float>(size / 2.06));
    canvas.FillRectangle(kCatchMouse, {0, 0, static_cast<float>(size), static_cast<float>(size)});
    canvas.RestoreState();
  }
  // Outer slots use slots[1] up to slots[kOuterSlots] and compare hovered with their own index;
  // slots[0] is the centre, matched against kCentreHit.
  for (int slot = 1; slot <= kOuterSlots; ++slot) {
    PaintOuterSlot(canvas, size, slot, hovered == slot, slots[static_cast<size_t>(slot)]);
  }
  PaintCentre(canvas, size, hovered == kCentreHit, slots[0]);
}

void PaintFrame(os::Canvas& canvas, const os::PixelImage& ring, const RingModel& model, const Slots& slots) {
  canvas.Clear(model.pass_through() ? 0 : kCatchMouse);
  // The scaled picture is size * scale wide, centred on the model's centre: size 400 at scale 0.5
  // gives a 200 x 200 box.
  const double side = model.size() * model.scale();
  canvas.DrawImageScaled(ring, Square(model.centre().x, model.centre().y, side / 2));
  const int slot = model.label_slot();
  // The label shows only while its alpha is positive, its slot is an outer slot and the picture is
  // at full scale or larger; an empty name draws nothing.
  if (model.label_alpha() <= 0 || slot < 1 || slot > kOuterSlots || model.scale() < 1) return;
  const os::Text name = SlotName(slots[static_cast<size_t>(slot)]);
  if (!name.empty()) PaintLabel(canvas, model, name);
}

}  // namespace px::ring
