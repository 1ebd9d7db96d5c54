/*
 * Shows a pop-up list of items that fades in, scrolls smoothly and opens folder items as a child
 * list of the same class. Show resets the hover, click and scroll state and places the frame, and
 * timers then drive the fade, folder open and close, and scroll steps. Mouse messages map a y
 * coordinate to an index in `shown_`. A release on a function item stores the item in the root
 * list and posts the pick message to the owner. Each list owns at most one child, created on first
 * use and reused.
 */
#include "program/win32/item_list_window.h"

#include "program/item_list_painter.h"
#include "program/win32/program_resources.h"
#include "program/win32/win32_support.h"

namespace px::program::win32 {
namespace {

constexpr UINT_PTR kFadeTimer = 4;
constexpr UINT_PTR kFolderOpenTimer = 5;
constexpr UINT_PTR kFolderCloseTimer = 6;
constexpr UINT_PTR kScrollTimer = 7;
constexpr UINT kFolderDelayMs = 500;
constexpr UINT kScrollStepMs = 10;
// The child list overlaps the parent's right edge by this many pixels.
constexpr int kChildOverlap = 11;

}  // namespace

ItemListWindow::ItemListWindow(HINSTANCE instance, HWND owner, UINT pick_message, ItemListWindow* parent)
    : instance_(instance), owner_(owner), pick_message_(pick_message), parent_(parent) {
  // `this` is handed over as the creation parameter for DialogProcedure.
  window_ = CreateDialogParamW(instance, MAKEINTRESOURCEW(kListDialog), owner, DialogProcedure<ItemListWindow>,
                               reinterpret_cast<LPARAM>(this));
  if (window_ == nullptr) return;
  // WS_EX_LAYERED is needed for the alpha set in Show, and WS_EX_NOACTIVATE keeps the owner
  // active.
  SetWindowLongPtrW(window_, GWL_EXSTYLE,
                    GetWindowLongPtrW(window_, GWL_EXSTYLE) | WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW |
                        WS_EX_NOACTIVATE);
}

ItemListWindow::~ItemListWindow() {
  // The child's window is destroyed before this one.
  child_.reset();
  if (window_ != nullptr) DestroyWindow(window_);
}

void ItemListWindow::Fill(const std::vector<config::QxItemListDB>& source, const ItemFilter& filter) {
  // The whole source is kept so a child list can filter its folder's items from it.
  source_ = source;
  filter_ = filter;
  shown_ = ShownItems(source_, filter);
}

void ItemListWindow::Show(POINT at, bool at_once, double scale, int width, int caller_value) {
  // Hiding first clears the child and any running timers before the state is reset.
  Hide();
  if (window_ == nullptr) return;
  scale_ = scale;
  caller_value_ = caller_value;
  metrics_ = ListMetrics::ForScale(scale, width);
  hovered_ = -1;
  folder_ = -1;
  click_.Reset();
  scroll_.Reset();
  frame_ = PlaceList(shown_, metrics_, {at.x, at.y}, WorkAreaAtPointer());
  fade_.Start(at_once);
  SetLayeredWindowAttributes(window_, 0, static_cast<BYTE>(fade_.alpha()), LWA_ALPHA);
  SetWindowPos(window_, HWND_TOPMOST, frame_.frame.left, frame_.frame.top, frame_.frame.width(),
               frame_.frame.height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(window_, nullptr, FALSE);
  // With `at_once`, there is no fade timer and the alpha from Start stays.
  if (!at_once) SetTimer(window_, kFadeTimer, FadeIn::kFirstDelayMs, nullptr);
}

void ItemListWindow::Hide() {
  // The child is closed even when this list is already hidden; the timers are killed only while
  // visible.
  CloseChild();
  if (window_ == nullptr || !IsWindowVisible(window_)) return;
  KillTimer(window_, kFadeTimer);
  KillTimer(window_, kFolderOpenTimer);
  KillTimer(window_, kFolderCloseTimer);
  KillTimer(window_, kScrollTimer);
  ShowWindow(window_, SW_HIDE);
}

void ItemListWindow::Wheel(int direction) {
  // While a child is visible, the wheel scrolls the child instead.
  if (child_ != nullptr && child_->Visible()) return child_->Wheel(direction);
  scroll_.Wheel(direction, shown_.size(), frame_.visible_items);
  SetTimer(window_, kScrollTimer, kScrollStepMs, nullptr);
}

RECT ItemListWindow::Area() const {
  RECT area{};
  GetWindowRect(window_, &area);
  if (child_ != nullptr && child_->Visible()) {
    const RECT child = child_->Area();
    UnionRect(&area, &area, &child);
  }
  return area;
}

std::optional<config::QxItemListDB> ItemListWindow::TakePicked() {
  std::optional<config::QxItemListDB> picked = picked_;
  picked_.reset();
  return picked;
}

std::optional<POINT> ItemListWindow::ItemCentre(const config::Text& name) const {
  if (child_ != nullptr && child_->Visible()) {
    if (std::optional<POINT> found = child_->ItemCentre(name)) return found;
  }
  if (!Visible()) return std::nullopt;
  // Walks the rows from the first visible one, starting at margin plus scroll offset. With margin
  // 4, offset -6 and 24-pixel rows, the third row starts at 46 and its centre is 58 below the
  // frame top.
  int top = metrics_.margin + scroll_.offset();
  for (size_t i = scroll_.first(); i < shown_.size(); ++i) {
    const int height = metrics_.HeightOf(shown_[i]);
    if (config::FieldText(shown_[i].name) == name) {
      return POINT{frame_.frame.left + metrics_.width / 2, frame_.frame.top + top + height / 2};
    }
    top += height;
  }
  return std::nullopt;
}

INT_PTR ItemListWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      ItemListView view;
      view.shown = &shown_;
      view.metrics = metrics_;
      view.first = scroll_.first();
      view.offset = scroll_.offset();
      view.hovered = hovered_;
      view.height = frame_.frame.height();
      view.font_family = font_family_;
      PaintBuffered(window_, [&](os::Canvas& canvas) { PaintItemList(canvas, view); });
      return TRUE;
    }
    case WM_ERASEBKGND:
      // The buffered paint covers the whole client area, so erasing is skipped.
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_MOUSEACTIVATE:
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, MA_NOACTIVATE);
      return TRUE;
    case WM_MOUSEMOVE:
      OnMove(static_cast<short>(HIWORD(lparam)));
      return TRUE;
    case WM_LBUTTONDOWN:
      click_.Press(ItemAtY(static_cast<short>(HIWORD(lparam))));
      return TRUE;
    case WM_LBUTTONUP:
      OnRelease(static_cast<short>(HIWORD(lparam)));
      return TRUE;
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      CloseChild();
      return TRUE;
    case WM_MOUSEWHEEL:
      // A negative delta (toward the user) scrolls forward by +1.
      Wheel(GET_WHEEL_DELTA_WPARAM(wparam) < 0 ? 1 : -1);
      return TRUE;
    case WM_TIMER:
      OnTimer(wparam);
      return TRUE;
    default:
      return FALSE;
  }
}

int ItemListWindow::ItemAtY(int y) const { return ItemAt(shown_, metrics_, scroll_.first(), y - scroll_.offset()); }

void ItemListWindow::OnMove(int y) {
  const int item = ItemAtY(y);
  // Timers restart only when the hovered row changes, so a steady hover keeps its 500 ms
  // countdown.
  if (item == hovered_) return;
  hovered_ = item;
  InvalidateRect(window_, nullptr, FALSE);
  KillTimer(window_, kFolderOpenTimer);
  KillTimer(window_, kFolderCloseTimer);
  const bool folder = item >= 0 && shown_[item].kind == config::kItemFolder;
  if (folder) {
    folder_ = item;
    SetTimer(window_, kFolderOpenTimer, kFolderDelayMs, nullptr);
  } else if (child_ != nullptr && child_->Visible()) {
    SetTimer(window_, kFolderCloseTimer, kFolderDelayMs, nullptr);
  }
}

void ItemListWindow::OnRelease(int y) {
  const int item = click_.Release(ItemAtY(y));
  if (item < 0 || shown_[item].kind != config::kItemFunction) return;
  // The pick is stored in the root so the owner can take it from the top-level list whichever list
  // was clicked.
  Root().picked_ = shown_[item];
  PostMessageW(owner_, pick_message_, static_cast<WPARAM>(caller_value_), shown_[item].position);
}

void ItemListWindow::OnTimer(UINT_PTR id) {
  switch (id) {
    case kFadeTimer: {
      const bool more = fade_.Step();
      SetLayeredWindowAttributes(window_, 0, static_cast<BYTE>(fade_.alpha()), LWA_ALPHA);
      if (more) {
        // After the first delay, the fade keeps stepping at FadeIn::kStepMs until Step reports no
        // more.
        SetTimer(window_, kFadeTimer, FadeIn::kStepMs, nullptr);
      } else {
        KillTimer(window_, kFadeTimer);
      }
      break;
    }
    case kFolderOpenTimer:
      KillTimer(window_, kFolderOpenTimer);
      OpenFolder();
      break;
    case kFolderCloseTimer:
      KillTimer(window_, kFolderCloseTimer);
      CloseChild();
      break;
    case kScrollTimer:
      if (scroll_.Step(shown_, metrics_)) {
        InvalidateRect(window_, nullptr, FALSE);
      } else {
        KillTimer(window_, kScrollTimer);
      }
      break;
  }
}

void ItemListWindow::OpenFolder() {
  // Guards against a stale folder index after the list was refilled.
  if (folder_ < 0 || folder_ >= static_cast<int>(shown_.size())) return;
  if (child_ == nullptr) child_ = std::make_unique<ItemListWindow>(instance_, owner_, pick_message_, this);
  child_->SetFont(font_family_);
  child_->Fill(source_, ItemFilter{shown_[folder_].index, filter_.exclude_type, filter_.mask});
  int top = metrics_.margin + scroll_.offset();
  for (size_t i = scroll_.first(); i < static_cast<size_t>(folder_); ++i) top += metrics_.HeightOf(shown_[i]);
  // The child opens at the folder row's top minus the margin, so its first item lines up with that
  // row.
  const POINT at{frame_.frame.right - kChildOverlap, frame_.frame.top + top - metrics_.margin};
  child_->Show(at, true, scale_, metrics_.width, caller_value_);
}

void ItemListWindow::CloseChild() {
  if (child_ != nullptr) child_->Hide();
}

}  // namespace px::program::win32
