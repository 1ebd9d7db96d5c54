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
  const PlacementCase cases[] = {
      // 100 % to 200 %: twice the size, room enough.
      {{0, 0, 3840, 2120}, {2000, 100, 3152, 914}, 1152 / 2400.0},
      // 200 % to 100 %: half the size.
      {{0, 0, 1920, 1040}, {300, 200, 1452, 1014}, 1152 / 2400.0},
      // 100 % to a 150 % laptop: 1728 x 1221 does not fit 1366 x 728; the proportions stay.
      {{0, 0, 1366, 728}, {100, 0, 1130, 728}, 1030 / 2400.0},
      // Never wider than the design width.
      {{0, 0, 7680, 4280}, {100, 100, 2500, 2100}, 1.0},
      // A monitor left of the primary one, the suggestion hanging past its corner.
      {{-1920, 0, 0, 1040}, {-1152, 226, 0, 1040}, 1152 / 2400.0},
  };
  const os::Rect suggested[] = {
      {2000, 100, 3152, 914}, {300, 200, 1452, 1014}, {100, 50, 1828, 1271}, {100, 100, 2900, 2434},
      {-500, 900, 652, 1714},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const PlacementCase& c = cases[i];
    SCOPED_TRACE(i);
    const DialogPlacement placement = PlaceAfterScaleChange(suggested[i], c.work_area);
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
