// The popup menu port on Win32: an owner-drawn menu tracked by the system, whose owner
// is a hidden window of the library's class made for the one call, and the common
// file-open dialog.
// The system's headers first: they rename some names the port headers use.
#include "os/win32/win32_canvas.h"
#include "os/win32/win32_platform.h"
#include "os/win32/win32_window_class.h"

#include "os/popup_menu.h"

// After windows.h, which it needs.
#include <commdlg.h>

namespace px::os::win32 {
namespace {

constexpr size_t kPathCapacity = 261;  // 260 characters and the terminator

// Owns the menu's handles and answers the system's measuring and drawing requests.
class MenuOwner : public WindowTarget {
 public:
  explicit MenuOwner(MenuPainter& painter) : painter_(painter) {
    measure_picture_.width = measure_picture_.height = 1;
    measure_picture_.pixels.assign(1, 0);
    measurer_ = CanvasOnPicture(measure_picture_);
  }

  bool OnMessage(UINT message, WPARAM, LPARAM lparam, LRESULT* result) override {
    if (message == WM_MEASUREITEM) {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
      if (item->CtlType != ODT_MENU || measurer_ == nullptr) return false;
      const SizeF size = painter_.Measure(item->itemData, *measurer_);
      item->itemWidth = static_cast<UINT>(size.width);
      item->itemHeight = static_cast<UINT>(size.height);
      *result = TRUE;
      return true;
    }
    if (message == WM_DRAWITEM) {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
      if (item->CtlType != ODT_MENU) return false;
      Gdiplus::Graphics graphics(item->hDC);
      graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
      graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
      GdiplusCanvas canvas(graphics);
      const RECT& r = item->rcItem;
      painter_.Draw(item->itemData, canvas,
                    {static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right - r.left),
                     static_cast<float>(r.bottom - r.top)},
                    (item->itemState & ODS_SELECTED) != 0);
      *result = TRUE;
      return true;
    }
    return false;
  }

 private:
  MenuPainter& painter_;
  PixelImage measure_picture_;
  std::unique_ptr<Canvas> measurer_;
};

HMENU BuildMenu(const std::vector<MenuEntry>& entries) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  UINT position = 0;
  for (const MenuEntry& entry : entries) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_ID;
    info.fType = entry.kind == MenuEntry::Kind::kSeparator ? MFT_SEPARATOR : MFT_OWNERDRAW;
    info.dwItemData = entry.tag;
    info.wID = entry.command;
    if (entry.kind == MenuEntry::Kind::kSubmenu) {
      info.fMask |= MIIM_SUBMENU;
      info.hSubMenu = BuildMenu(entry.children);
    }
    InsertMenuItemW(menu, position++, TRUE, &info);
  }
  return menu;
}

class WinPopupMenus : public PopupMenuPort {
 public:
  uint32_t Track(const std::vector<MenuEntry>& entries, Point screen, MenuPainter& painter) override {
    if (!RegisterLibraryWindowClass()) return 0;
    HWND owner = CreateWindowExW(WS_EX_TOOLWINDOW, kLibraryWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 OwnModule(), nullptr);
    if (owner == nullptr) return 0;
    MenuOwner target(painter);
    AttachTarget(owner, &target);
    HMENU menu = BuildMenu(entries);
    uint32_t command = 0;
    if (menu != nullptr) {
      // The menu closes when the user clicks elsewhere only while its owner is in front.
      SetForegroundWindow(owner);
      command = static_cast<uint32_t>(TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                       screen.x, screen.y, owner, nullptr));
      PostMessageW(owner, WM_NULL, 0, 0);
      DestroyMenu(menu);  // and its submenus
    }
    AttachTarget(owner, nullptr);
    DestroyWindow(owner);
    return command;
  }

  bool ChooseProgramFile(const Text& filter_name, Text* path) override {
    // The filter: its name, its pattern, and an empty pair to end the list.
    Text filter = filter_name;
    filter.push_back(0);
    filter += u"*.exe";
    filter.push_back(0);
    filter.push_back(0);
    wchar_t chosen[kPathCapacity] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.lpstrFilter = Wide(filter);
    dialog.lpstrFile = chosen;
    dialog.nMaxFile = kPathCapacity;
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&dialog)) return false;
    *path = TextOf(chosen, wcsnlen(chosen, kPathCapacity));
    return !path->empty();
  }
};

}  // namespace
}  // namespace px::os::win32

namespace px::os {

PopupMenuPort& PopupMenus() {
  static win32::WinPopupMenus* menus = new win32::WinPopupMenus;
  return *menus;
}

}  // namespace px::os
