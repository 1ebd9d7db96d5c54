// The installed-program catalogue over the real records of a Wine prefix, which holds no
// programs of its own: the test makes its fixtures (copies of itself as programs, a
// Start-menu folder with shortcuts, a registered path under the user's root) and removes
// them afterwards.
#include <gtest/gtest.h>

#include "gdiplus_session.h"
// Before the library's headers: it takes back the names that windows.h turns into macros.
#include "os/win32/win32_platform.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "ring/app_catalogue.h"

namespace px::test {
namespace {

// SetUp creates this key under the user's root and TearDown deletes it.
constexpr wchar_t kAppPaths[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\px_catalogue_viewer.exe";

// Returns an empty string when the folder cannot be found. CoTaskMemFree is called either way and
// accepts null.
std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::wstring folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path))) folder = path;
  CoTaskMemFree(path);
  return folder;
}

// Requires COM on this thread. The && chain stops at the first failure, and persist is released
// only if it was obtained.
bool MakeShortcut(const std::wstring& file, const std::wstring& target) {
  IShellLinkW* link = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link)))) {
    return false;
  }
  IPersistFile* persist = nullptr;
  bool saved = SUCCEEDED(link->SetPath(target.c_str())) &&
               SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
               SUCCEEDED(persist->Save(file.c_str(), TRUE));
  if (persist != nullptr) persist->Release();
  link->Release();
  return saved;
}

class PrefixPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shell link object used by MakeShortcut needs COM on this thread.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    wchar_t self[MAX_PATH] = {}, temp[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"px_catalogue";
    CreateDirectoryW(folder_.c_str(), nullptr);
    // The test's own executable is copied under each name, so every target is a real program with
    // an icon.
    for (const wchar_t* name : {L"Sketch Pad.exe", L"unins000.exe", L"px_catalogue_viewer.exe"}) {
      ASSERT_TRUE(CopyFileW(self, (folder_ + L"\\" + name).c_str(), FALSE)) << GetLastError();
    }
    start_ = KnownFolder(FOLDERID_Programs) + L"\\Pointcraft Catalogue";
    CreateDirectoryW(start_.c_str(), nullptr);
    ASSERT_TRUE(MakeShortcut(start_ + L"\\Sketch Pad.lnk", folder_ + L"\\Sketch Pad.exe"));
    ASSERT_TRUE(MakeShortcut(start_ + L"\\Remove Sketch.lnk", folder_ + L"\\unins000.exe"));
    // gone.exe is never created, so this shortcut points nowhere.
    ASSERT_TRUE(MakeShortcut(start_ + L"\\Gone.lnk", folder_ + L"\\gone.exe"));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kAppPaths, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The spaces, quotes and %TEMP% are deliberate. The catalogue must trim, unquote and expand
    // the value, since it is stored as REG_EXPAND_SZ. The byte count includes the terminating
    // null.
    const std::wstring value = L" \"%TEMP%\\px_catalogue\\px_catalogue_viewer.exe\" ";
    RegSetValueExW(key, nullptr, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
  }

  // Undoes SetUp in reverse order and ignores failures, because a failed SetUp may have created
  // only part of it.
  void TearDown() override {
    RegDeleteKeyW(HKEY_CURRENT_USER, kAppPaths);
    for (const wchar_t* name : {L"Sketch Pad.lnk", L"Remove Sketch.lnk", L"Gone.lnk"}) {
      DeleteFileW((start_ + L"\\" + name).c_str());
    }
    RemoveDirectoryW(start_.c_str());
    for (const wchar_t* name : {L"Sketch Pad.exe", L"unins000.exe", L"px_catalogue_viewer.exe"}) {
      DeleteFileW((folder_ + L"\\" + name).c_str());
    }
    RemoveDirectoryW(folder_.c_str());
    CoUninitialize();
  }

  std::wstring folder_;
  std::wstring start_;
};

TEST_F(PrefixPrograms, ShortcutsAndRegisteredPathsBecomeProgramsWithIcons) {
  ring::AppCatalogue catalogue(os::AppSources());
  catalogue.Build();
  std::vector<std::u16string> names;
  const PX_MENU_BUTTON_DATA* sketch = nullptr;
  // The items are held in a local vector so the sketch pointer stays valid for the whole test.
  const std::vector<PX_MENU_BUTTON_DATA> items = catalogue.Items();
  for (const PX_MENU_BUTTON_DATA& item : items) {
    names.push_back(core::TextFrom(item.name, 260));
    if (names.back() == u"Sketch Pad") sketch = &item;
    EXPECT_EQ(item.define.type, ring::kTypeApplication);
    EXPECT_NE(item.image, nullptr) << "every program has its icon";
  }
  ASSERT_NE(sketch, nullptr);
  const std::u16string url = core::TextFrom(sketch->define.url, 256);
  EXPECT_NE(url.find(u"px_catalogue\\Sketch Pad.exe"), std::u16string::npos);
  EXPECT_GT(sketch->image->GetWidth(), 0u);
  auto listed = [&](const std::u16string& name) {
    for (const std::u16string& n : names) {
      if (n == name) return true;
    }
    return false;
  };
  EXPECT_TRUE(listed(u"px_catalogue_viewer")) << "the registered path, expanded and unquoted";
  EXPECT_FALSE(listed(u"Remove Sketch")) << "an uninstaller is left out";
  EXPECT_FALSE(listed(u"Gone")) << "a shortcut to a missing program is left out";
  // Neighbouring names are compared through ring::Lower, so the order ignores case.
  for (size_t i = 1; i < names.size(); ++i) {
    EXPECT_LE(ring::Lower(names[i - 1]), ring::Lower(names[i])) << "sorted by name";
  }
}

}  // namespace
}  // namespace px::test
