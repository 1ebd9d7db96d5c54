// Pointcraft.exe's own resources, read from the program file as data.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads the executable only as data and resource image, so none of its code runs, yet its
// resources can be read.
class ProgramResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bare file name is searched for along the normal load path, so the program has to sit
    // beside the test or on that path.
    module = LoadLibraryExW(L"Pointcraft.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << GetLastError();
  }
  // Runs even after a failed SetUp; FreeLibrary then gets null.
  void TearDown() override { FreeLibrary(module); }
  HMODULE module = nullptr;
};

TEST_F(ProgramResources, IconAtEverySizeTheShellAsksFor) {
  for (int side : {16, 32, 64, 256}) {
    // Asks for icon 128 at each size in turn; LoadImageW picks the entry in the group that best
    // fits the size.
    HICON icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(128), IMAGE_ICON, side, side, 0));
    ASSERT_NE(icon, nullptr) << side;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    // A monochrome icon has no colour bitmap, so the mask is measured instead; only the width is
    // checked.
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, side);
    // GetIconInfo makes copies of both bitmaps, which the caller must delete.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

TEST_F(ProgramResources, CutAndPenCursorsWithTheirHotSpots) {
  struct Case {
    int id;
    DWORD hot_x, hot_y;
  };
  // One cursor with its hot spot at (16, 16) and seven with it at (2, 30), all loaded at 32 by 32.
  for (const Case& c : {Case{146, 16, 16}, Case{147, 2, 30}, Case{149, 2, 30}, Case{150, 2, 30}, Case{151, 2, 30},
                        Case{152, 2, 30}, Case{153, 2, 30}, Case{148, 2, 30}}) {
    HCURSOR cursor = static_cast<HCURSOR>(LoadImageW(module, MAKEINTRESOURCEW(c.id), IMAGE_CURSOR, 32, 32, 0));
    ASSERT_NE(cursor, nullptr) << c.id;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info)) << c.id;
    // fIcon false means the resource was loaded as a cursor, which is what has a meaningful hot
    // spot.
    EXPECT_FALSE(info.fIcon) << c.id;
    EXPECT_EQ(info.xHotspot, c.hot_x) << c.id;
    EXPECT_EQ(info.yHotspot, c.hot_y) << c.id;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyCursor(cursor);
  }
}

TEST_F(ProgramResources, DialogsTextAndScanCodeTable) {
  // Looks up three resources of type 5; only their presence is checked.
  for (int id : {102, 133, 139}) EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5)), nullptr) << id;
  wchar_t text[256] = {};
  // LoadStringW returns the string length in characters, which must be more than 10.
  EXPECT_GT(LoadStringW(module, 103, text, 256), 10);

  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(142), L"BINARY");
  ASSERT_NE(found, nullptr);
  // The locked resource stays valid while the module is loaded; it has no terminating null, so its
  // length comes from SizeofResource.
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
  const std::string table(bytes, SizeofResource(module, found));
  // Lines "usage scan": A is usage 4 and scan code 30, Enter 40 and 28, left Ctrl 224 and 29.
  EXPECT_EQ(table.rfind("4 30\n", 0), 0u);
  EXPECT_NE(table.find("\n40 28\n"), std::string::npos);
  EXPECT_NE(table.find("\n224 29\n"), std::string::npos);
  // Every byte must be a digit, a space or a newline.
  for (char c : table) EXPECT_TRUE((c >= '0' && c <= '9') || c == ' ' || c == '\n');
}

}  // namespace
