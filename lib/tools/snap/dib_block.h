// The clipboard's packed device-independent bitmap of a capture: a 40-byte information
// header (32 bits a pixel, no compression, rows bottom-up), the pixels as the system
// lays them out (blue, green, red, alpha), then 12 zero bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "os/canvas.h"

namespace px::tools::snap {

constexpr size_t kDibHeaderBytes = 40;
constexpr size_t kDibTrailingBytes = 12;

std::vector<uint8_t> DibBlock(const os::PixelImage& image);

}  // namespace px::tools::snap
