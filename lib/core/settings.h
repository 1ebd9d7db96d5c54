// Library-wide settings that the host changes through the exported setters. Words are
// written without locks and read by other threads on their next event.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "os/platform.h"
#include "pxlib.h"

namespace px::core {

constexpr int kDefaultFontSize = 28;

struct LibrarySettings {
  std::atomic<PX_HWND> app_window{nullptr};
  std::atomic<PX_HINSTANCE> module_instance{nullptr};
  std::atomic<const PX_LANGUAGE_TABLE*> language{nullptr};
  std::atomic<int32_t> font_size{kDefaultFontSize};
  std::atomic<int32_t> scaled_font_size{40};
  std::atomic<int32_t> simple_mode{3};
  std::atomic<int32_t> no_filter{0};
  std::atomic<int32_t> active_notify{0};
  std::atomic<int32_t> raw_input_pass_through{0};
  std::atomic<int32_t> tilt{0};
  std::atomic<uint32_t> slowdown_modifier{0};
  std::atomic<int32_t> slowdown_divisor{8};
  std::atomic<bool> is_win11{false};

  // The texts change rarely and are read off the input path.
  os::Text ErrorText() const;
  void SetErrorText(os::Text text);
  os::Text FontFace() const;
  void SetFontFace(os::Text face);

 private:
  mutable std::mutex text_lock_;
  os::Text error_text_ = u"選取內容太長,請縮小範圍";
  os::Text font_face_ = u"Tahoma";
};

LibrarySettings& Settings();

}  // namespace px::core
