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

}  // namespace
}  // namespace px::program
