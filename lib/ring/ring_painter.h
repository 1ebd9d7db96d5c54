// Painting the ring: the ring picture (S x S, the slots with their cones, discs, icons
// or numbers, and the centre) and the window's frame (the picture scaled around the
// ring's centre, and the hovered slot's name label).
#pragma once

#include <array>
#include <cstdint>

#include "os/canvas.h"
#include "pxlib.h"
#include "ring/ring_model.h"

namespace px::ring {

constexpr uint32_t kSlotDisc = 0xFFDCDCDC;
constexpr uint32_t kHoveredDisc = 0xFFB4B4B4;
constexpr uint32_t kSlotOutline = 0x20181818;
constexpr uint32_t kHoveredOutline = 0x60181818;
constexpr uint32_t kConeCentre = 0x32000000;
constexpr uint32_t kConeEdge = 0xDEDEDEDE;
constexpr uint32_t kHoveredConeEdge = 0xFF919BAC;
constexpr uint32_t kCross = 0xFF282828;
constexpr uint32_t kCrossHovered = 0xFFFFFFFF;
constexpr uint32_t kSlotNumber = 0xFF000000;
// Invisible, yet the window catches the mouse there.
constexpr uint32_t kCatchMouse = 0x01000000;
constexpr char16_t kRingFace[] = u"Microsoft JhengHei";

using Slots = std::array<PX_MENU_BUTTON_DATA, 10>;

// The ring picture, S x S with the ring's centre in its middle. `hovered` is a hit
// (0 none, 1 to 9, 10 the centre).
void PaintRing(os::Canvas& canvas, int size, bool pass_through, int hovered, const Slots& slots);

// The window's frame, the monitor's size: cleared, the ring picture scaled by the
// model's scale around its centre, then the label slot's name when it shows.
void PaintFrame(os::Canvas& canvas, const os::PixelImage& ring, const RingModel& model, const Slots& slots);

// The name a slot shows: its text up to its terminator or the record's end.
os::Text SlotName(const PX_MENU_BUTTON_DATA& slot);

}  // namespace px::ring
