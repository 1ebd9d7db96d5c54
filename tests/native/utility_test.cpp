/*
 * Tests standalone helpers: hexadecimal parsing with PX_MISC_Hex2Dec, rounded-rectangle paths from
 * PX_MISC_CreateRoundPath flattened into Seg lists, isWin11 reading the build number from the
 * simulated registry, and binary and PNG loading from simulated module resources.
 */
#include <gmock/gmock.h>

#include "core/win_version.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

using ::testing::ElementsAreArray;

// Every character that is not a hex digit is skipped and the digits accumulate in 32 bits. "1 2-3"
// gives 0x123, and "0x1A" drops the x to give 26. "80000000" wraps to INT32_MIN, and "1FFFFFFFF"
// keeps its low 32 bits, -1. Null gives 0.
TEST(Hex2DecTest, DigitsAnywhereInTheText) {
  struct Case {
    std::u16string text;
    int expected;
  } cases[] = {
      {u"FF", 255},         {u"ff", 255},      {u"g1", 1},          {u"0x1A", 26},       {u"", 0},
      {u"0X7fffFFFF", 0x7FFFFFFF}, {u"80000000", INT32_MIN}, {u"1FFFFFFFF", -1}, {u"1 2-3", 0x123}, {u"xyz", 0},
      {u"é9", 9},
  };
  for (const Case& c : cases) {
    // PX_MISC_Hex2Dec takes a terminated PX_CHAR string, so the text is widened and a 0 appended.
    std::vector<PX_CHAR> text(c.text.begin(), c.text.end());
    text.push_back(0);
    EXPECT_EQ(PX_MISC_Hex2Dec(text.data()), c.expected) << Narrow(c.text);
  }
  EXPECT_EQ(PX_MISC_Hex2Dec(nullptr), 0);
}

// A path segment flattened for comparison: two points for a line, four for a curve.
struct Seg {
  bool bezier;
  std::vector<int> xy;  // x0, y0, x1, y1 (, x2, y2, x3, y3 for curves)
  bool operator==(const Seg& other) const { return bezier == other.bezier && xy == other.xy; }
};

std::ostream& operator<<(std::ostream& out, const Seg& s) {
  out << (s.bezier ? "bezier" : "line");
  for (int v : s.xy) out << ' ' << v;
  return out;
}

std::vector<Seg> RoundPath(int x, int y, int w, int h, int r, int kind) {
  PX_PATH path;
  PX_MISC_CreateRoundPath(path, x, y, w, h, r, kind);
  std::vector<Seg> result;
  for (const os::PathSegment& s : path.segments) {
    Seg seg{s.bezier, {}};
    for (int i = 0; i < (s.bezier ? 4 : 2); ++i) {
      seg.xy.push_back(s.points[i].x);
      seg.xy.push_back(s.points[i].y);
    }
    result.push_back(seg);
  }
  return result;
}

// Builders for expected segments; L is a line and C a cubic curve with start, two control points
// and end.
Seg L(int x0, int y0, int x1, int y1) { return {false, {x0, y0, x1, y1}}; }
Seg C(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
  return {true, {x0, y0, x1, y1, x2, y2, x3, y3}};
}

TEST(RoundPathTest, AllCornersRounded) {
  // x 10, y 20, width 100, height 50, radius 9: R 110, B 70, g 4.
  EXPECT_THAT(RoundPath(10, 20, 100, 50, 9, 0),
              ElementsAreArray({L(19, 20, 101, 20), C(101, 20, 106, 20, 110, 24, 110, 29), L(110, 29, 110, 61),
                                C(110, 61, 110, 66, 106, 70, 101, 70), L(101, 70, 19, 70),
                                C(19, 70, 14, 70, 10, 66, 10, 61), L(10, 61, 10, 29),
                                C(10, 29, 10, 24, 14, 20, 19, 20)}));
}

TEST(RoundPathTest, RoundedBottom) {
  // Kind 1 rounds only the bottom corners, so the path starts at the square top-left corner and
  // has six segments.
  EXPECT_THAT(RoundPath(0, 0, 40, 30, 6, 1),
              ElementsAreArray({L(0, 0, 40, 0), L(40, 0, 40, 24), C(40, 24, 40, 27, 37, 30, 34, 30),
                                L(34, 30, 6, 30), C(6, 30, 3, 30, 0, 27, 0, 24), L(0, 24, 0, 0)}));
}

TEST(RoundPathTest, RoundedTop) {
  // Kind 2 rounds only the top corners; the bottom edge and its two corners stay square.
  EXPECT_THAT(RoundPath(0, 0, 40, 30, 6, 2),
              ElementsAreArray({L(6, 0, 34, 0), C(34, 0, 37, 0, 40, 3, 40, 6), L(40, 6, 40, 30), L(40, 30, 0, 30),
                                L(0, 30, 0, 6), C(0, 6, 0, 3, 3, 0, 6, 0)}));
}

TEST(RoundPathTest, NoRadiusGivesStraightSidesOnly) {
  EXPECT_THAT(RoundPath(5, 5, 10, 20, 0, 0),
              ElementsAreArray({L(5, 5, 15, 5), L(15, 5, 15, 25), L(15, 25, 5, 25), L(5, 25, 5, 5)}));
  // A zero or negative radius gives four straight sides whatever the kind.
  EXPECT_EQ(RoundPath(5, 5, 10, 20, -3, 1).size(), 4u);
  EXPECT_EQ(RoundPath(5, 5, 10, 20, 0, 2).size(), 4u);
}

TEST(RoundPathTest, SegmentsAppendToWhatThePathHolds) {
  PX_PATH path;
  PX_MISC_CreateRoundPath(path, 0, 0, 10, 10, 2, 0);
  PX_MISC_CreateRoundPath(path, 0, 0, 10, 10, 2, 1);
  // The path is not cleared, so the second call's six segments follow the first call's eight.
  EXPECT_EQ(path.segments.size(), 8u + 6u);
}

class WinVersionTest : public SimTest {};

TEST_F(WinVersionTest, BuildNumberAbove21999IsWindows11) {
  struct Case {
    std::u16string build;
    bool expected;
  } cases[] = {{u"22000", true}, {u"26100", true},    {u"21999", false}, {u"19045", false}, {u"7601", false},
               {u"", false},     {u"22000a", false}, {u" 22000", false}, {u"-22000", false},
               {u"99999999999", false}};
  for (const Case& c : cases) {
    // Each case overwrites the same value, so every call sees only its own text.
    sim.registry.SetMachineText(u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", u"CurrentBuild", c.build);
    EXPECT_EQ(isWin11(), c.expected) << Narrow(c.build);
  }
}

// The value is never written here, so the lookup fails.
TEST_F(WinVersionTest, MissingValueIsNotWindows11) { EXPECT_FALSE(isWin11()); }

class ResourceTest : public SimTest {
 protected:
  // Only a key for the simulated resources, never dereferenced by these tests.
  PX_HINSTANCE module = reinterpret_cast<PX_HINSTANCE>(0x400000);
  // A PNG signature and header for a 3 x 2 picture; the pixel data does not matter here.
  std::vector<uint8_t> png = {0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                              0,    0,    0,    3,    0,    0,    0,    2,    8, 6, 0, 0,  0};
};

TEST_F(ResourceTest, BinaryResourceIsCopiedForTheCaller) {
  sim.resources.Add(module, 7, u"BINARY", {1, 2, 3, 4, 5});
  uint8_t* bytes = nullptr;
  // The size is returned and the bytes are copied into an array the caller frees with delete[].
  ASSERT_EQ(PX_MISC_LoadBinaryFromID(7, &bytes, module), 5);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 5), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  delete[] bytes;
}

TEST_F(ResourceTest, MissingEmptyOrOtherTypeLeavesTheOutputUntouched) {
  sim.resources.Add(module, 8, u"BINARY", {});
  sim.resources.Add(module, 9, u"PNG", png);
  uint8_t sentinel = 0;
  uint8_t* bytes = &sentinel;
  EXPECT_EQ(PX_MISC_LoadBinaryFromID(7, &bytes, module), 0);
  EXPECT_EQ(PX_MISC_LoadBinaryFromID(8, &bytes, module), 0);
  EXPECT_EQ(PX_MISC_LoadBinaryFromID(9, &bytes, module), 0);
  EXPECT_EQ(PX_MISC_LoadBinaryFromID(9, nullptr, module), 0);
  // The sentinel pointer is unchanged, so no failing call writes the output.
  EXPECT_EQ(bytes, &sentinel);
}

TEST_F(ResourceTest, PngResourceDecodesToAPicture) {
  sim.resources.Add(module, 101, u"PNG", png);
  PX_PICTURE* picture = PX_MISC_LoadPNGFromID(101, module);
  ASSERT_NE(picture, nullptr);
  // Width and height come from the header alone; the caller deletes the picture.
  EXPECT_EQ(picture->width, 3u);
  EXPECT_EQ(picture->height, 2u);
  delete picture;
}

TEST_F(ResourceTest, MissingOrBrokenPngGivesNoPicture) {
  std::vector<uint8_t> broken = png;
  broken[1] = 'X';
  sim.resources.Add(module, 102, u"PNG", broken);
  sim.resources.Add(module, 103, u"PNG", std::vector<uint8_t>(png.begin(), png.begin() + 20));
  sim.resources.Add(module, 104, u"BINARY", png);
  // 100 was never added, 102 has a changed signature, 103 ends inside the header, and 104 holds
  // valid bytes under the wrong type.
  for (unsigned id : {100u, 102u, 103u, 104u}) EXPECT_EQ(PX_MISC_LoadPNGFromID(id, module), nullptr) << id;
}

}  // namespace
}  // namespace px::test
