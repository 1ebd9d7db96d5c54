// A capture editor model opened over a 1920 x 1080 screen, with the recording canvas
// measuring text, and the gestures tests drive it with.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "os/sim/sim_canvas.h"
#include "tools/editor/editor_model.h"

namespace px::ScreenCapturer {

inline std::ostream& operator<<(std::ostream& out, const IntRect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

class EditorTest : public ::testing::Test {
 protected:
  static constexpr int kToolbarHeight = 72;  // a 1920-pixel primary screen

  void SetUp() override { model.Open(1920, 1080, kToolbarHeight, &measurer); }

  void DragOut(int x0, int y0, int x1, int y1) {
    model.Press(x0, y0);
    model.Drag((x0 + x1) / 2, (y0 + y1) / 2);
    model.Drag(x1, y1);
    model.Release();
  }
  // Phase 1 with the region (100, 100) - (500, 400).
  void ChooseRegion() {
    DragOut(100, 100, 500, 400);
    ASSERT_EQ(model.phase(), 1);
  }
  void Draw(int tool, int x0, int y0, int x1, int y1) {
    model.SetTool(tool);
    DragOut(x0, y0, x1, y1);
  }
  void Type(const std::u16string& units) {
    for (char16_t unit : units) model.Character(unit);
  }
  TextAnnotation* Editing() { return model.editing(); }

  sim::RecordingCanvas measurer;
  EditorModel model;
};

}  // namespace px::ScreenCapturer
