// Packed device-independent bitmaps, the clipboard's picture format: an information
// header (40 bytes or a later, longer one), bit masks or a colour table, then the rows.
// Clipboard blocks come from any program, so every size is checked before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "os/canvas.h"

namespace px::clipboard {

struct DibShape {
  int width = 0;
  int height = 0;          // rows, whichever way they run
  bool bottom_up = true;   // the first row in the block is the picture's bottom row
  uint16_t bits = 0;       // per pixel
  size_t pixel_offset = 0; // where the rows start
  size_t stride = 0;       // bytes per row, padded to four
};

// False for a block too short for its header, masks, colour table or rows, or with a
// size, depth or compression that no plain bitmap has.
bool ReadDibShape(const std::vector<uint8_t>& dib, DibShape* shape);

// The picture scaled (nearest pixel) to fit within max_width x max_height, its
// proportions kept, every pixel opaque. False for a block ReadDibShape refuses and for
// depths other than 24 and 32 bits, which get no preview.
bool DibPreview(const std::vector<uint8_t>& dib, int max_width, int max_height, os::PixelImage* preview);

}  // namespace px::clipboard
