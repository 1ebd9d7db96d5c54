#include <gtest/gtest.h>

#include "program/dialog_placement.h"

namespace px::program {
namespace {

struct PlacementCase {
  os::Rect work_area;
  os::Rect frame;
  double scale;
};

TEST(ProgramDialogPlacement, SizeScaleAndPlaceFromTheWorkArea) {
  const PlacementCase cases[] = {
      {{0, 0, 1280, 720}, {240, 40, 1040, 680}, 800 / 2400.0},
      {{0, 0, 1366, 728}, {273, 75, 1092, 653}, 819 / 2400.0},
      {{0, 0, 1920, 1040}, {384, 113, 1536, 927}, 0.48},
      {{0, 0, 3840, 2160}, {768, 266, 3072, 1894}, 0.96},
      {{0, 0, 4096, 2160}, {848, 80, 3248, 2080}, 1.0},
      // Wide and low: 2400 x 2000 would not fit; the height is the work area's.
      {{0, 0, 5120, 1400}, {1360, 0, 3760, 1400}, 1.0},
      // Smaller than the floor: never beyond the work area.
      {{0, 0, 1024, 600}, {112, 0, 912, 600}, 800 / 2400.0},
      // Work areas away from the origin: a task bar on the left, a second monitor.
      {{60, 0, 1980, 1040}, {444, 113, 1596, 927}, 0.48},
      {{1920, 200, 3200, 920}, {2160, 240, 2960, 880}, 800 / 2400.0},
      {{-1280, -100, 0, 620}, {-1040, -60, -240, 580}, 800 / 2400.0},
  };
  for (const PlacementCase& c : cases) {
    const DialogPlacement placement = PlaceDialog(c.work_area);
    const os::Rect& f = placement.frame;
    SCOPED_TRACE(testing::Message() << c.work_area.width() << " x " << c.work_area.height() << " at "
                                    << c.work_area.left << "," << c.work_area.top);
    EXPECT_EQ(f.left, c.frame.left);
    EXPECT_EQ(f.top, c.frame.top);
    EXPECT_EQ(f.right, c.frame.right);
    EXPECT_EQ(f.bottom, c.frame.bottom);
    EXPECT_DOUBLE_EQ(placement.scale, c.scale);
    EXPECT_GE(f.left, c.work_area.left);
    EXPECT_GE(f.top, c.work_area.top);
    EXPECT_LE(f.right, c.work_area.right);
    EXPECT_LE(f.bottom, c.work_area.bottom);
  }
}

// Dragged across monitors of different scales, the dialog takes the size the system
// suggests unless that is wider than the design or does not fit the new work area.
TEST(ProgramDialogPlacement, AScaleChangeKeepsTheDialogInsideTheNewWorkArea) {
  struct Case {
    const char* what;
    os::Rect suggested;
    os::Rect work_area;
    os::Rect frame;
    double scale;
  };
  const Case cases[] = {
      {"100 % to 200 %, room enough", {2000, 100, 3152, 914}, {0, 0, 3840, 2120}, {2000, 100, 3152, 914}, 0.48},
      {"200 % to 100 %", {300, 200, 1452, 1014}, {0, 0, 1920, 1040}, {300, 200, 1452, 1014}, 0.48},
      {"1728 x 1221 on a 1366 x 728 laptop: smaller, proportions kept",
       {100, 50, 1828, 1271}, {0, 0, 1366, 728}, {100, 0, 1130, 728}, 1030 / 2400.0},
      {"never wider than the design", {100, 100, 2900, 2434}, {0, 0, 7680, 4280}, {100, 100, 2500, 2100}, 1.0},
      {"past the corner of a monitor left of the primary one",
       {-500, 900, 652, 1714}, {-1920, 0, 0, 1040}, {-1152, 226, 0, 1040}, 0.48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DialogPlacement placement = PlaceAfterScaleChange(c.suggested, c.work_area);
    const os::Rect& f = placement.frame;
    EXPECT_EQ(f.left, c.frame.left);
    EXPECT_EQ(f.top, c.frame.top);
    EXPECT_EQ(f.right, c.frame.right);
    EXPECT_EQ(f.bottom, c.frame.bottom);
    EXPECT_NEAR(placement.scale, c.scale, 1e-9);
    EXPECT_GE(f.left, c.work_area.left);
    EXPECT_GE(f.top, c.work_area.top);
    EXPECT_LE(f.right, c.work_area.right);
    EXPECT_LE(f.bottom, c.work_area.bottom);
  }
}

}  // namespace
}  // namespace px::program
