/*
 * Simulated rich-text drawing: text not starting with "{\rtf" is refused before anything is
 * recorded. Accepted calls are logged under g_lock, and TakeRichTextCalls returns the log and
 * empties it.
 */
#include "os/sim/sim_rich_text.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace px::sim {
namespace {

std::mutex g_lock;
std::vector<RichTextCall> g_calls;

}  // namespace

std::vector<RichTextCall> TakeRichTextCalls() {
  std::lock_guard<std::mutex> hold(g_lock);
  return std::exchange(g_calls, {});
}

}  // namespace px::sim

namespace px::os {

bool DrawRichText(const std::string& rtf, float zoom, const Rect& box, PixelImage* picture) {
  if (rtf.compare(0, 5, "{\\rtf") != 0) return false;
  {
    std::lock_guard<std::mutex> hold(sim::g_lock);
    sim::g_calls.push_back({rtf, zoom, box});
  }
  // The box is clipped to the picture. A box from left -5 to right 20 on a 10-wide picture fills
  // columns 0 to 9, and a box wholly outside fills nothing but still returns true.
  for (int y = std::max(0, box.top); y < std::min(picture->height, box.bottom); ++y) {
    for (int x = std::max(0, box.left); x < std::min(picture->width, box.right); ++x) {
      picture->pixels[static_cast<size_t>(y) * picture->width + x] = sim::kRichTextInk;
    }
  }
  return true;
}

}  // namespace px::os
