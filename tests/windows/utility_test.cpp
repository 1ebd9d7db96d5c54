// The utility exports against this program's own resources, GDI+ and the registry.
#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "case_name.h"
#include "gdiplus_session.h"
#include "pxlib.h"
#include "test_resource_ids.h"

namespace {

// GetModuleHandleW(nullptr) gives the module of the running executable, so every lookup below
// searches the resources compiled into this test program.
PX_HINSTANCE ThisProgram() { return GetModuleHandleW(nullptr); }

// No test resource uses this id, so any lookup with it has to come back empty.
constexpr unsigned kMissingId = 999;
// 0x10000 + 101 is 65637, which cut to 16 bits is 101, the id of the binary resource. The case
// expects nothing found, so the export has to refuse an id above 16 bits rather than truncate it
// and return the binary.
constexpr unsigned kWrappedId = 0x10000 + PX_TEST_BINARY;  // the same id once cut to 16 bits

// ---------------------------------------------------------------------------
// PX_MISC_LoadBinaryFromID

struct BinaryCase {
  const char* name;
  unsigned id;
  std::vector<uint8_t> expected;  // empty: not found
};

// Present holds a 0x00 in the middle, so a copy that stopped at a zero byte would come up short.
// OtherType asks for an id whose resource has another type, and Empty asks for one of zero size.
// Each of these gives size 0, the same as a missing id.
const BinaryCase kBinaryCases[] = {
    {"Present", PX_TEST_BINARY, {'P', 'X', 'L', 'I', 'B', 0x00, 0x01, 0x02, 0xFE, 0xFF}},
    {"MissingId", kMissingId, {}},
    {"OtherType", PX_TEST_PICTURE, {}},
    {"Empty", PX_TEST_EMPTY, {}},
    {"IdBeyondSixteenBits", kWrappedId, {}},
};

class LoadBinaryTest : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(LoadBinaryTest, CopiesTheResourceOrLeavesTheOutputAlone) {
  const BinaryCase& test = GetParam();
  // The output starts at a local sentinel so the test can tell whether the export wrote it. A
  // failing lookup must leave it at &untouched.
  uint8_t untouched = 0;
  uint8_t* out = &untouched;
  const int size = PX_MISC_LoadBinaryFromID(test.id, &out, ThisProgram());
  ASSERT_EQ(size, static_cast<int>(test.expected.size()));
  if (test.expected.empty()) {
    EXPECT_EQ(out, &untouched);
    return;
  }
  ASSERT_NE(out, &untouched);
  EXPECT_EQ(std::vector<uint8_t>(out, out + size), test.expected);
  // The copy is released with delete[], so the caller owns a buffer that the export allocated with
  // new[].
  delete[] out;
}

INSTANTIATE_TEST_SUITE_P(Resources, LoadBinaryTest, ::testing::ValuesIn(kBinaryCases), px::test::CaseName());

TEST(LoadBinary, NullOutputIsRefused) {
  // A null output pointer gives 0 even though the resource exists.
  EXPECT_EQ(PX_MISC_LoadBinaryFromID(PX_TEST_BINARY, nullptr, ThisProgram()), 0);
}

// ---------------------------------------------------------------------------
// PX_MISC_LoadPNGFromID

struct UnloadablePictureCase {
  const char* name;
  unsigned id;
};

// The three ways a load can fail: no resource at all, a resource of another type, and data that
// GDI+ cannot decode as a picture.
const UnloadablePictureCase kUnloadablePictures[] = {
    {"MissingId", kMissingId},
    {"OtherType", PX_TEST_BINARY},
    {"NotAPicture", PX_TEST_NOT_A_PICTURE},
};

class UnloadablePictureTest : public ::testing::TestWithParam<UnloadablePictureCase> {};

TEST_P(UnloadablePictureTest, GivesNull) {
  PX_PICTURE* picture = PX_MISC_LoadPNGFromID(GetParam().id, ThisProgram());
  EXPECT_EQ(picture, nullptr);
  // Deleting null does nothing. The delete only matters if the export returned an object after
  // all, and then it keeps that object from leaking.
  delete picture;
}

INSTANTIATE_TEST_SUITE_P(Resources, UnloadablePictureTest, ::testing::ValuesIn(kUnloadablePictures),
                         px::test::CaseName());

struct Pixel {
  int x;
  int y;
  Gdiplus::ARGB colour;
};

// The colours data/make_pixels_png.py writes.
const Pixel kPixels[] = {
    {0, 0, 0xFFFF0000}, {1, 0, 0xFF00FF00}, {2, 0, 0xFF0000FF},
    {0, 1, 0xFFFFFFFF}, {1, 1, 0xFF000000}, {2, 1, 0xFF123456},
};

TEST(LoadPicture, DecodesSizeAndColoursThatOutliveTheCall) {
  // The pixels are read after the export has returned, which checks that the bitmap's data does
  // not depend on anything the call freed on its way out.
  std::unique_ptr<Gdiplus::Bitmap> picture(PX_MISC_LoadPNGFromID(PX_TEST_PICTURE, ThisProgram()));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetWidth(), 3u);
  EXPECT_EQ(picture->GetHeight(), 2u);
  for (const Pixel& pixel : kPixels) {
    Gdiplus::Color colour;
    // GetValue gives the full 32-bit ARGB, so the fully opaque alpha byte is compared along with
    // the colour.
    ASSERT_EQ(picture->GetPixel(pixel.x, pixel.y, &colour), Gdiplus::Ok);
    EXPECT_EQ(colour.GetValue(), pixel.colour) << "at " << pixel.x << "," << pixel.y;
  }
}

// ---------------------------------------------------------------------------
// PX_MISC_CreateRoundPath

struct PathPoint {
  int x;
  int y;
  BYTE type;
};

// point_count is the whole path, while first_points checks only its beginning. kind picks which
// corners are rounded.
struct RoundPathCase {
  const char* name;
  int radius;
  int kind;
  int point_count;
  bool curved;
  std::vector<PathPoint> first_points;
};

// All cases outline the rectangle at (10, 20), 100 wide and 50 high. A segment that
// starts where the previous one ended adds no point of its own there.
constexpr int kLeft = 10, kTop = 20, kWidth = 100, kHeight = 50;
constexpr BYTE kStart = Gdiplus::PathPointTypeStart;
constexpr BYTE kLine = Gdiplus::PathPointTypeLine;
constexpr BYTE kBezier = Gdiplus::PathPointTypeBezier;

// Radius 0 gives a start point and four lines: (10,20), right edge at x=110, bottom at y=70, and
// back to the start, 5 points in all. With radius 10 the top edge runs from (20,20) to (100,20),
// that is from left+10 to right-10. The first curve then has control points (105,20) and (110,25)
// and ends at (110,30), top+10. Four rounded corners give 1 + 4×(line + 3 Bézier) = 17 points. Two
// rounded corners give 1 + 2×4 + 2 lines = 11.
const RoundPathCase kRoundPaths[] = {
    {"SquareCornersAreFourLines", 0, 0, 5, false,
     {{10, 20, kStart}, {110, 20, kLine}, {110, 70, kLine}, {10, 70, kLine}, {10, 20, kLine}}},
    {"AllCornersRound", 10, 3, 17, true,
     {{20, 20, kStart}, {100, 20, kLine}, {105, 20, kBezier}, {110, 25, kBezier}, {110, 30, kBezier}}},
    {"BottomCornersRound", 10, 1, 11, true,
     {{10, 20, kStart}, {110, 20, kLine}, {110, 60, kLine}, {110, 65, kBezier}, {105, 70, kBezier}}},
    {"TopCornersRound", 10, 2, 11, true,
     {{20, 20, kStart}, {100, 20, kLine}, {105, 20, kBezier}, {110, 25, kBezier}, {110, 30, kBezier}}},
};

class RoundPathTest : public ::testing::TestWithParam<RoundPathCase> {};

TEST_P(RoundPathTest, OutlinesTheRectangle) {
  const RoundPathCase& test = GetParam();
  Gdiplus::GraphicsPath path;
  PX_MISC_CreateRoundPath(path, kLeft, kTop, kWidth, kHeight, test.radius, test.kind);

  // The count is checked before the buffers sized from test.point_count are filled.
  ASSERT_EQ(path.GetPointCount(), test.point_count);
  std::vector<Gdiplus::Point> points(test.point_count);
  std::vector<BYTE> types(test.point_count);
  ASSERT_EQ(path.GetPathPoints(points.data(), test.point_count), Gdiplus::Ok);
  ASSERT_EQ(path.GetPathTypes(types.data(), test.point_count), Gdiplus::Ok);
  for (size_t i = 0; i < test.first_points.size(); ++i) {
    const PathPoint& expected = test.first_points[i];
    EXPECT_TRUE(points[i].Equals(Gdiplus::Point(expected.x, expected.y)))
        << "point " << i << " is " << points[i].X << "," << points[i].Y;
    EXPECT_EQ(types[i], expected.type) << "point " << i;
  }
  // Type bytes can carry flags in their high bits, such as the close-subpath marker, so the mask
  // is applied before comparing with Bezier.
  const bool curved = std::any_of(types.begin(), types.end(), [](BYTE type) {
    return (type & Gdiplus::PathPointTypePathTypeMask) == Gdiplus::PathPointTypeBezier;
  });
  EXPECT_EQ(curved, test.curved);

  // The curves stay inside the rectangle, so whatever the radius, the bounds must equal it
  // exactly.
  Gdiplus::Rect bounds;
  ASSERT_EQ(path.GetBounds(&bounds), Gdiplus::Ok);
  EXPECT_TRUE(bounds.Equals(Gdiplus::Rect(kLeft, kTop, kWidth, kHeight)))
      << bounds.X << "," << bounds.Y << " " << bounds.Width << "x" << bounds.Height;
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoundPathTest, ::testing::ValuesIn(kRoundPaths), px::test::CaseName());

// ---------------------------------------------------------------------------
// isWin11

TEST(WindowsVersion, IsWin11FollowsTheBuildNumberInTheRegistry) {
  wchar_t build[64] = {};
  // RegGetValueW takes the buffer size in bytes, not in characters.
  DWORD size = sizeof(build);
  ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", L"CurrentBuild",
                         RRF_RT_REG_SZ, nullptr, build, &size),
            ERROR_SUCCESS);
  // Builds of 22000 and above count as Windows 11, and isWin11 must agree with that.
  const bool newer = std::stoi(build) > 21999;
  EXPECT_EQ(isWin11(), newer) << "build " << std::stoi(build);
}

}  // namespace
