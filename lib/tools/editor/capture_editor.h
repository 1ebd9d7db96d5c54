// The capture editor's windows: a helper thread with a hidden message-only window that
// any thread asks to open (1125), close (1126) or toggle (1127) the editor, and on that
// thread the editor window over the whole virtual screen (the frozen screen, dimmed
// outside the region, with the annotations) and its toolbar. The thread lives from
// Start (PX_InitLib) to Stop (PX_FreeLib); every window, painting and input of the
// editor is handled on it.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "actions/capture_editor_control.h"
#include "core/notices.h"
#include "os/threads.h"
#include "os/window.h"
#include "tools/editor/editor_model.h"
#include "tools/editor/toolbar_layout.h"

namespace px::ScreenCapturer {

// Requests of the helper window.
constexpr uint32_t kOpenEditor = 1125;
constexpr uint32_t kCloseEditor = 1126;
constexpr uint32_t kToggleEditor = 1127;

class CaptureEditor : public actions::CaptureEditorControl, private os::WindowHandler {
 public:
  CaptureEditor(os::Platform& os, os::ThreadPort& threads);
  ~CaptureEditor() override;
  CaptureEditor(const CaptureEditor&) = delete;
  CaptureEditor& operator=(const CaptureEditor&) = delete;

  // Starts the helper thread and waits (with a bound) for its window. False when no
  // thread could be made.
  bool Start();
  // Closes an open editor and ends the helper thread.
  void Stop();
  // Where the editor says what went wrong (a busy clipboard); null for nowhere.
  void SetNotices(core::NoticeSink* notices);

  // From any thread: makes sure the helper runs, then posts the request. False when
  // the helper could not be made or is stopped.
  bool Request(uint32_t code);
  void Toggle() override { Request(kToggleEditor); }

 private:
  // The editor window's and the toolbar's input, on the helper thread.
  class EditorWindow : public os::WindowHandler {
   public:
    explicit EditorWindow(CaptureEditor& editor) : editor_(editor) {}
    void OnTimer(uint32_t timer) override;
    void OnRequest(const os::WindowRequest&) override {}
    void OnPaint() override;
    void OnPointer(const os::PointerEvent& event) override;
    void OnKey(const os::KeyEvent& event) override;
    void OnCharacter(char16_t unit) override;
    void OnCaptureLost() override;

   private:
    CaptureEditor& editor_;
  };
  class ToolbarWindow : public os::WindowHandler {
   public:
    explicit ToolbarWindow(CaptureEditor& editor) : editor_(editor) {}
    void OnTimer(uint32_t) override {}
    void OnRequest(const os::WindowRequest&) override {}
    void OnPaint() override;
    void OnPointer(const os::PointerEvent& event) override;

   private:
    CaptureEditor& editor_;
  };

  bool EnsureHelper();
  void Run();
  // The helper window's requests.
  void OnTimer(uint32_t) override {}
  void OnRequest(const os::WindowRequest& request) override;
  void OnPaint() override {}

  // Helper thread only.
  void PostToSelf(uint32_t code);
  void OpenEditor();
  bool Capture();
  void CloseEditor();
  // Applies what the model changed: repaints, the toolbar, the caret timer, the
  // requests to confirm or close.
  void Sync();
  void Repaint(const IntRect& area);
  void ShowToolbar();
  void RepaintToolbar();
  void PointerOnToolbar(const os::PointerEvent& event);
  void SetHovered(int button);
  void UpdateCursor(os::Point screen_point);
  const os::CursorImage* CursorFor(EditorCursor cursor);
  std::unique_ptr<os::CursorImage> MakeCursor(EditorCursor cursor, float reach);
  void Output();
  os::Point ToEditor(os::Point screen_point) const;

  os::Platform& os_;
  os::ThreadPort& threads_;

  std::mutex ensure_lock_;  // one caller at a time makes the helper
  std::mutex lock_;
  std::condition_variable changed_;
  bool enabled_ = false;   // between Start and Stop
  bool started_ = false;   // the thread made its window, or failed to
  bool stopping_ = false;
  os::Window* helper_ = nullptr;  // while its loop may run
  core::NoticeSink* notices_ = nullptr;
  std::unique_ptr<os::Thread> thread_;

  // The helper thread only.
  os::Window* own_helper_ = nullptr;
  EditorWindow editor_handler_{*this};
  ToolbarWindow toolbar_handler_{*this};
  EditorModel model_;
  ToolbarMetrics metrics_;
  os::Rect screen_;  // the virtual screen when the editor opened
  bool open_ = false;
  // Kept from one opening to the next: a picture of the same size reuses its memory.
  os::PixelImage screen_copy_;
  os::PixelImage mosaic_;
  os::PixelImage back_buffer_;
  os::PixelImage measure_picture_;
  std::unique_ptr<os::Canvas> measurer_;
  std::unique_ptr<os::Window> editor_window_;
  std::unique_ptr<os::Window> toolbar_window_;
  os::PixelImage toolbar_picture_;
  os::Rect toolbar_area_;
  int hovered_ = kNoButton;
  bool dragging_toolbar_ = false;
  os::Point grab_;  // the pointer's place on the toolbar while it is dragged
  bool caret_timer_ = false;
  std::unique_ptr<os::CursorImage> crosshair_;
  std::unique_ptr<os::CursorImage> pen_ring_;
  std::unique_ptr<os::CursorImage> highlighter_ring_;
  float pen_ring_size_ = 0;
  float highlighter_ring_size_ = 0;
};

}  // namespace px::ScreenCapturer
