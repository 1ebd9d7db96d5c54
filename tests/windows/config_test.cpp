// The settings files in the Windows build: packages embedded as resources and read
// through PXLIB.dll, pictures decoded by GDI+, files next to the program opened by
// their wide-character path, and files replaced in one step.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h: the GDI+ headers take their types from it.
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/button_settings.h"
#include "config/files.h"
#include "config/model_description.h"
#include "config/package_password.h"
#include "config/program_config.h"
#include "config/skin.h"

namespace {

namespace fs = std::filesystem;
using namespace px::config;

class ConfigWindowsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
  }
  static void TearDownTestSuite() { Gdiplus::GdiplusShutdown(token_); }

  void SetUp() override {
    root_ = fs::temp_directory_path() / L"pointcraft \u00e9t\u00e9 \u8a2d\u5b9a";
    fs::remove_all(root_);
    fs::create_directories(root_ / L"settings");
  }
  void TearDown() override { fs::remove_all(root_); }

  ProgramFiles Files() { return {root_, GetModuleHandleW(nullptr)}; }

  static ULONG_PTR token_;
  fs::path root_;
};

ULONG_PTR ConfigWindowsTest::token_ = 0;

TEST_F(ConfigWindowsTest, TheEmbeddedPackagesLoadWithTheirPictures) {
  auto skin_package = OpenPackage(Files(), "skin.pkg", kSkinResource);
  ASSERT_TRUE(skin_package->IsOpen());
  const Skin skin = LoadSkinPackage(*skin_package);
  ASSERT_EQ(skin.pictures.count("image/num1.png"), 1u);
  EXPECT_EQ(skin.pictures.at("image/num1.png")->GetWidth(), 24u);
  EXPECT_EQ(skin.update_url, u"https://www.example.com/pointcraft/download");

  auto model_package = OpenPackage(Files(), "model.pkg", kModelResource);
  const ModelPackage models = LoadModelPackage(*model_package, 1033);
  ASSERT_EQ(models.models.size(), 8u);  // one per demonstration device family and the standard mouse
  EXPECT_EQ(models.version, "25");
  OwnedPicture picture = LoadPackagePicture(*model_package, models.models[0].picture);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetHeight(), 300u);

  ProgramConfig config(Files(), root_ / L"settings");
  config.languages.Load(1041, nullptr);
  LoadFunctionPackage(config);
  EXPECT_GT(config.catalogue.AllFunctionList.size(), 50u);
  EXPECT_NE(config.catalogue.AllFunctionList[0].image, nullptr);
  EXPECT_EQ(config.languages.Lookup(u"exit"), u"\u7d42\u4e86");
}

TEST_F(ConfigWindowsTest, APackageNextToTheProgramIsOpenedByItsWidePath) {
  const HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(kSkinResource), L"BINARY");
  ASSERT_NE(found, nullptr);
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
  std::ofstream(root_ / L"function.pkg", std::ios::binary).write(bytes, SizeofResource(nullptr, found));
  auto package = OpenPackage(Files(), "function.pkg", kFunctionResource);
  EXPECT_TRUE(package->Read("skin.json", kMaxTextMember).has_value());  // the file, not resource 135
  EXPECT_FALSE(package->Read("function.json", kMaxTextMember).has_value());
}

TEST_F(ConfigWindowsTest, SavesReplaceTheFileAndKeepTheAssignments) {
  const fs::path path = root_ / L"settings" / L"buttonSetting.json";
  ASSERT_TRUE(SaveFileAtomically(path, "old", false));
  ASSERT_TRUE(SaveFileAtomically(path, "new", true));
  {
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "new");
  }
  // While another reader holds the file, a save fails and leaves it whole.
  {
    std::ifstream reader(path, std::ios::binary);
    EXPECT_FALSE(SaveFileAtomically(path, "newer", false));
  }
  EXPECT_TRUE(fs::exists(root_ / L"settings" / L"buttonSetting.json.bak"));

  ProgramConfig config(Files(), root_ / L"settings");
  ASSERT_NE(config.assignment_mutex, nullptr);
  BUTTON_SETTING_DEF record{};
  record.trigger.hid_button = 2;
  record.trigger.function.type = 21;
  config.buttons.ApplyAssignment(record);
  ASSERT_TRUE(config.buttons.Save(1033, nullptr));
  config.buttons.Load({}, nullptr);
  EXPECT_EQ(config.buttons.Table().size(), 1u);
}

// A settings file another program holds open without sharing (a sync tool) cannot be
// read; it is not a missing file: the assignments stay and the file is not replaced.
TEST_F(ConfigWindowsTest, ASettingsFileHeldByAnotherProgramKeepsTheAssignments) {
  const fs::path path = root_ / L"settings" / L"buttonSetting.json";
  ProgramConfig config(Files(), root_ / L"settings");
  BUTTON_SETTING_DEF record{};
  record.trigger.hid_button = 2;
  record.trigger.function.type = 21;
  config.buttons.ApplyAssignment(record);
  ASSERT_TRUE(config.buttons.Save(1033, nullptr));
  HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadFileContent(path, kMaxTextMember).state, FileState::kUnreadable);
  std::vector<std::string> messages;
  EXPECT_FALSE(config.buttons.Load({}, [&](const std::string& message) { messages.push_back(message); }));
  EXPECT_EQ(messages, std::vector<std::string>{kSettingsUnreadableMessage});
  EXPECT_EQ(config.buttons.Table().size(), 1u);
  EXPECT_FALSE(config.buttons.Save(1033, nullptr));
  CloseHandle(held);
  EXPECT_TRUE(config.buttons.Load({}, nullptr));
  EXPECT_EQ(config.buttons.Table().size(), 1u);
  EXPECT_EQ(ReadFileContent(path, kMaxTextMember).state, FileState::kRead);
}

}  // namespace
