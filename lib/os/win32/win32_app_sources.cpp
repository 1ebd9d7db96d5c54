// The program records on Win32: known folders and their files, shortcuts through the
// shell's link object, the registry, version resources, the application folder through
// shell items, and program icons turned into pictures with alpha.
// The system's headers first: they rename some names the port headers use.
#include "os/win32/win32_canvas.h"
#include "os/win32/win32_platform.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "os/app_sources.h"

#include <knownfolders.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace px::os::win32 {
namespace {

constexpr size_t kPathCapacity = MAX_PATH + 1;
constexpr DWORD kMaxKeyName = 256;

// COM on the calling thread for the span of one call; a thread already in COM (of
// either model) keeps it as it is.
class ComScope {
 public:
  ComScope() : entered_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComScope() {
    if (entered_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool entered_;
};

// Returns an empty text when the folder is unknown; the path is freed whichever way the call went,
// since freeing null does nothing.
Text KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  Text folder;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)) && path != nullptr) folder = TextOf(path, wcslen(path));
  CoTaskMemFree(path);
  return folder;
}

// Any root other than kMachine reads the current user's hive.
HKEY RootKey(RegistryRoot root) { return root == RegistryRoot::kMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

// The icon's colour bitmap as straight ARGB: its own alpha when it has any, else opaque
// where the mask lets the icon through.
PX_PICTURE* PictureOfIcon(HICON icon) {
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return nullptr;
  PX_PICTURE* picture = nullptr;
  BITMAP colour{};
  if (info.hbmColor != nullptr && GetObjectW(info.hbmColor, sizeof(colour), &colour) == sizeof(colour)) {
    const int width = colour.bmWidth, height = colour.bmHeight;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    // A negative height asks GetDIBits for rows top-down, the order the GDI+ bitmap below is
    // filled in.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    std::vector<uint32_t> mask(pixels.size());
    HDC screen = GetDC(nullptr);
    // GetDIBits answers with the number of rows it copied, so anything short of `height` counts as
    // a failed read.
    const bool read = GetDIBits(screen, info.hbmColor, 0, height, pixels.data(), &format, DIB_RGB_COLORS) == height;
    const bool masked = GetDIBits(screen, info.hbmMask, 0, height, mask.data(), &format, DIB_RGB_COLORS) == height;
    ReleaseDC(nullptr, screen);
    bool has_alpha = false;
    // One pixel with a non-zero top byte is enough to trust the icon's own alpha and skip the
    // mask.
    for (uint32_t pixel : pixels) has_alpha = has_alpha || (pixel >> 24) != 0;
    for (size_t i = 0; !has_alpha && i < pixels.size(); ++i) {
      // When the mask could not be read, every pixel is made opaque.
      pixels[i] = masked && (mask[i] & 0xFFFFFF) != 0 ? 0 : pixels[i] | 0xFF000000u;
    }
    if (read) {
      auto* bitmap = new Gdiplus::Bitmap(width, height, PixelFormat32bppARGB);
      Gdiplus::BitmapData data{};
      Gdiplus::Rect all(0, 0, width, height);
      if (bitmap->GetLastStatus() == Gdiplus::Ok &&
          bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
        for (int row = 0; row < height; ++row) {
          // GDI+ rows may be padded, so each row is copied on its own at the locked stride.
          std::memcpy(static_cast<uint8_t*>(data.Scan0) + row * data.Stride, &pixels[static_cast<size_t>(row) * width],
                      static_cast<size_t>(width) * 4);
        }
        bitmap->UnlockBits(&data);
        picture = bitmap;
      } else {
        delete bitmap;
      }
    }
  }
  // GetIconInfo hands over both bitmaps, so they are deleted here on every path.
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  return picture;
}

HICON ShellIcon(const Text& path) {
  SHFILEINFOW file{};
  // Paths that do not begin with "shell:" are asked about directly; "shell:" names are first
  // parsed into an item list, which needs COM on this thread.
  if (path.rfind(u"shell:", 0) != 0) {
    if (SHGetFileInfoW(Wide(path), 0, &file, sizeof(file), SHGFI_ICON | SHGFI_LARGEICON) == 0) return nullptr;
    return file.hIcon;
  }
  ComScope com;
  PIDLIST_ABSOLUTE item = nullptr;
  if (FAILED(SHParseDisplayName(Wide(path), nullptr, &item, 0, nullptr))) return nullptr;
  const DWORD_PTR found = SHGetFileInfoW(reinterpret_cast<LPCWSTR>(item), 0, &file, sizeof(file),
                                         SHGFI_PIDL | SHGFI_ICON | SHGFI_LARGEICON);
  CoTaskMemFree(item);
  // The icon handed back belongs to the caller, who destroys it.
  return found == 0 ? nullptr : file.hIcon;
}

class WinAppSources : public AppSourcePort {
 public:
  Text CommonProgramsFolder() override { return KnownFolder(FOLDERID_CommonPrograms); }
  Text UserProgramsFolder() override { return KnownFolder(FOLDERID_Programs); }

  // Entries are appended without clearing the list. A folder holding only "." and ".." still
  // answers true with nothing added.
  bool ListFolder(const Text& folder, std::vector<FolderEntry>* entries) override {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(Wide(folder + u"\\*"), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    do {
      FolderEntry entry;
      entry.name = TextOf(found.cFileName, wcsnlen(found.cFileName, MAX_PATH));
      // In a do-while loop, continue goes straight to FindNextFileW, so the dot entries are
      // skipped without stopping the listing.
      if (entry.name == u"." || entry.name == u"..") continue;
      entry.folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      entry.link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
      entries->push_back(std::move(entry));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
  }

  bool ResolveShortcut(const Text& shortcut, Text* target) override {
    // Declared before the interface references so that they are released before COM is left.
    ComScope com;
    ComRef<IShellLinkW> link;
    ComRef<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.OutVoid())) ||
        FAILED(link->QueryInterface(IID_IPersistFile, file.OutVoid())) ||
        FAILED(file->Load(Wide(shortcut), STGM_READ))) {
      return false;
    }
    wchar_t path[kPathCapacity] = {};
    // GetPath can succeed without writing a path, for a link whose target is not a file; the empty
    // check below turns that into false.
    if (FAILED(link->GetPath(path, static_cast<int>(kPathCapacity), nullptr, 0))) return false;
    *target = TextOf(path, wcsnlen(path, kPathCapacity));
    return !target->empty();
  }

  // A folder at `path` counts as no file.
  bool FileExists(const Text& path) override {
    const DWORD attributes = GetFileAttributesW(Wide(path));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  }

  // The first call only reports the size needed, terminator included; on any failure the text
  // comes back unexpanded.
  Text ExpandEnvironment(const Text& text) override {
    const DWORD needed = ExpandEnvironmentStringsW(Wide(text), nullptr, 0);
    if (needed == 0) return text;
    std::vector<wchar_t> expanded(needed);
    const DWORD written = ExpandEnvironmentStringsW(Wide(text), expanded.data(), needed);
    if (written == 0 || written > needed) return text;
    // wcsnlen drops the terminator that `needed` counts.
    return TextOf(expanded.data(), wcsnlen(expanded.data(), needed));
  }

  std::vector<Text> SubkeyNames(RegistryRoot root, const Text& key) override {
    std::vector<Text> names;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(RootKey(root), Wide(key), 0, KEY_READ, &opened) != ERROR_SUCCESS) return names;
    for (DWORD index = 0;; ++index) {
      wchar_t name[kMaxKeyName] = {};
      // On input the buffer size in characters; on success the name's length without its
      // terminator, so TextOf takes exactly the name.
      DWORD length = kMaxKeyName;
      const LSTATUS status = RegEnumKeyExW(opened, index, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_MORE_DATA) continue;  // a name longer than any program's: skipped
      // ERROR_NO_MORE_ITEMS, or any other error, ends the listing with the names found so far.
      if (status != ERROR_SUCCESS) break;
      names.push_back(TextOf(name, length));
    }
    RegCloseKey(opened);
    return names;
  }

  // Reads the key's unnamed value. On success `value` holds the type and exactly the bytes stored,
  // and `size` shrinks from `max_bytes` to the stored length.
  bool ReadDefaultValue(RegistryRoot root, const Text& key, uint32_t max_bytes, RegistryValue* value) override {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(RootKey(root), Wide(key), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    std::vector<uint8_t> bytes(max_bytes);
    DWORD type = 0, size = max_bytes;
    const LSTATUS status = RegQueryValueExW(opened, nullptr, nullptr, &type, bytes.data(), &size);
    RegCloseKey(opened);
    if (status != ERROR_SUCCESS) return false;  // missing, or longer than max_bytes
    bytes.resize(size);
    value->type = type;
    value->bytes = std::move(bytes);
    return true;
  }

  bool ReadVersionValue(const Text& path, const Text& sub_block, std::vector<uint8_t>* bytes) override {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(Wide(path), &ignored);
    if (size == 0) return false;
    std::vector<uint8_t> block(size);
    if (!GetFileVersionInfoW(Wide(path), 0, size, block.data())) return false;
    void* found = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), Wide(sub_block), &found, &length) || found == nullptr) return false;
    // Text values are counted in characters, the others in bytes.
    const size_t byte_count = sub_block.rfind(u"\\StringFileInfo", 0) == 0 ? size_t{length} * 2 : length;
    const auto* start = static_cast<const uint8_t*>(found);
    const uint8_t* end = block.data() + block.size();
    // The value must lie inside the version block; the copy is also cut at the block's end, so a
    // length reaching past it is shortened.
    if (start < block.data() || start > end) return false;
    bytes->assign(start, start + std::min<size_t>(byte_count, static_cast<size_t>(end - start)));
    return true;
  }

  std::vector<AppFolderItem> AppsFolderItems() override {
    std::vector<AppFolderItem> apps;
    ComScope com;
    ComRef<IShellItem> folder;
    ComRef<IEnumShellItems> items;
    if (FAILED(SHGetKnownFolderItem(FOLDERID_AppsFolder, KF_FLAG_DEFAULT, nullptr, IID_IShellItem,
                                    folder.OutVoid())) ||
        FAILED(folder->BindToHandler(nullptr, BHID_EnumItems, IID_IEnumShellItems, items.OutVoid()))) {
      return apps;
    }
    for (;;) {
      ComRef<IShellItem> item;
      // Next answers S_FALSE once the folder is exhausted, which ends the loop.
      if (items->Next(1, item.Out(), nullptr) != S_OK) break;
      PWSTR display = nullptr, parsing = nullptr;
      if (SUCCEEDED(item->GetDisplayName(SIGDN_NORMALDISPLAY, &display)) &&
          SUCCEEDED(item->GetDisplayName(SIGDN_PARENTRELATIVEPARSING, &parsing))) {
        // Items lacking either name are left out; both strings are freed on every path, null
        // included.
        apps.push_back({TextOf(display, wcslen(display)), TextOf(parsing, wcslen(parsing))});
      }
      CoTaskMemFree(display);
      CoTaskMemFree(parsing);
    }
    return apps;
  }

  PX_PICTURE* ProgramIcon(const Text& path) override {
    // The lock covers the whole lookup, so two threads asking for the same path make its picture
    // once.
    std::lock_guard<std::mutex> hold(lock_);
    auto found = icons_.find(path);
    if (found != icons_.end()) return found->second;
    HICON icon = ShellIcon(path);
    PX_PICTURE* picture = PictureOfIcon(icon);
    if (icon != nullptr) DestroyIcon(icon);
    // A failed lookup is cached as null too, so that path is not tried again.
    icons_[path] = picture;  // kept for the run, as the items that point to it
    return picture;
  }

  PX_PICTURE* GenericProgramIcon() override {
    std::lock_guard<std::mutex> hold(lock_);
    if (generic_ == nullptr) {
      const int side = GetSystemMetrics(SM_CXSMICON);
      // The icon is loaded shared and so is never destroyed here. A failed load leaves generic_
      // null, and the next call tries again.
      generic_ = PictureOfIcon(static_cast<HICON>(
          LoadImageW(nullptr, MAKEINTRESOURCEW(32512), IMAGE_ICON, side, side, LR_SHARED)));  // IDI_APPLICATION
    }
    return generic_;
  }

  PX_PICTURE* OpenFolderIcon() override {
    std::lock_guard<std::mutex> hold(lock_);
    if (open_folder_ == nullptr) {
      SHSTOCKICONINFO info{};
      info.cbSize = sizeof(info);
      // On failure open_folder_ stays null and a later call tries again; the stock icon is the
      // caller's to destroy, hence DestroyIcon.
      if (SUCCEEDED(SHGetStockIconInfo(SIID_FOLDEROPEN, SHGSI_ICON | SHGSI_SMALLICON, &info))) {
        open_folder_ = PictureOfIcon(info.hIcon);
        DestroyIcon(info.hIcon);
      }
    }
    return open_folder_;
  }

 private:
  std::mutex lock_;
  std::map<Text, PX_PICTURE*> icons_;
  PX_PICTURE* generic_ = nullptr;
  PX_PICTURE* open_folder_ = nullptr;
};

}  // namespace
}  // namespace px::os::win32

namespace px::os {

AppSourcePort& AppSources() {
  // Never deleted, so the cached pictures it hands out stay valid until the process ends.
  static win32::WinAppSources* sources = new win32::WinAppSources;
  return *sources;
}

}  // namespace px::os
