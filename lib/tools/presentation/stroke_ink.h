// The highlighter's strokes on their way from the pointer to the painter. The pointer
// adds points as they come; the painter takes what came since its last frame, stroke by
// stroke, so a stroke whose button came up before the frame is still drawn to its end,
// and a new stroke never joins the last one.
#pragma once

#include <vector>

#include "os/platform.h"

namespace px::tools::presentation {

class StrokeInk {
 public:
  using Polyline = std::vector<os::Point>;

  // The left button went down at `point`: a new stroke.
  void Begin(os::Point point);
  // The pointer moved while the button is held; ignored otherwise.
  void Extend(os::Point point);
  // The button came up at `point`: the stroke ends there.
  void End(os::Point point);
  // Drops everything not yet taken (the canvas was cleared).
  void Clear();
  bool drawing() const { return drawing_; }

  // The pieces to draw since the last call, each a poly-line in order (one point draws
  // a dot). A stroke still being drawn continues in the next call from its last point.
  std::vector<Polyline> Take();

 private:
  std::vector<Polyline> pending_;
  bool drawing_ = false;
};

}  // namespace px::tools::presentation
