// The pop-up item list window: top-most, layered for its fade-in, never activated (the
// dialog keeps the keyboard). Folders open a child list beside it after half a second
// of hovering. A pick is copied into the root list and announced to the owner with the
// caller's value.
#pragma once

#include "os/win32/win32_platform.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "program/item_list_model.h"
#include "program/win32/win32_support.h"

namespace px::program::win32 {

class ItemListWindow {
 public:
  // `pick_message` is posted to `owner` with the caller's value as its first parameter.
  ItemListWindow(HINSTANCE instance, HWND owner, UINT pick_message, ItemListWindow* parent = nullptr);
  ~ItemListWindow();
  ItemListWindow(const ItemListWindow&) = delete;
  ItemListWindow& operator=(const ItemListWindow&) = delete;

  void Fill(const std::vector<config::QxItemListDB>& source, const ItemFilter& filter);
  void Show(POINT at, bool at_once, double scale, int width, int caller_value);
  void Hide();
  bool Visible() const { return window_ != nullptr && IsWindowVisible(window_); }
  HWND window() const { return window_; }
  // The screen area of the list and its open child list together.
  RECT Area() const;
  void SetFont(const config::Text& family) { font_family_ = family; }
  void Wheel(int direction);

  // The item picked last, taken once.
  std::optional<config::QxItemListDB> TakePicked();
  // The screen centre of the shown item named `name`, in this list or its open child.
  std::optional<POINT> ItemCentre(const config::Text& name) const;

 private:
  friend INT_PTR CALLBACK DialogProcedure<ItemListWindow>(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR Start(HWND) { return FALSE; }
  INT_PTR Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void OnMove(int y);
  int ItemAtY(int y) const;
  void OnRelease(int y);
  void OnTimer(UINT_PTR id);
  void OpenFolder();
  void CloseChild();
  ItemListWindow& Root() { return parent_ == nullptr ? *this : parent_->Root(); }

  HINSTANCE instance_;
  HWND owner_;
  UINT pick_message_;
  ItemListWindow* parent_;
  HWND window_ = nullptr;
  std::vector<config::QxItemListDB> source_;
  std::vector<config::QxItemListDB> shown_;
  ItemFilter filter_;
  ListMetrics metrics_;
  ListFrame frame_;
  SmoothScroll scroll_;
  FadeIn fade_;
  ItemClick click_;
  int hovered_ = -1;
  int folder_ = -1;  // the hovered folder waiting for timer 5
  int caller_value_ = 0;
  double scale_ = 1;
  config::Text font_family_ = u"Tahoma";
  std::unique_ptr<ItemListWindow> child_;
  std::optional<config::QxItemListDB> picked_;
};

}  // namespace px::program::win32
