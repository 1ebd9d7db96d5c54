// CPointcraftDlg: the program's only top-level window. It brings the library and the
// program's data up in their order, shows the current mouse with its marks and labels
// and the settings panel, composes assignments, keeps the notification icon, and takes
// everything down again in order.
#pragma once

#include "os/win32/win32_platform.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "config/program_config.h"
#include "config/skin.h"
#include "program/button_slots.h"
#include "program/dialog_layout.h"
#include "program/frame_player.h"
#include "program/dialog_placement.h"
#include "program/host_events.h"
#include "program/library_port.h"
#include "program/model_detection.h"
#include "program/start_options.h"
#include "program/tray_clicks.h"
#include "program/win32/item_list_window.h"
#include "program/win32/win32_support.h"

namespace px::program::win32 {

// Carries the instance handle, the parsed start options and the show and close event handles into
// the dialog's constructor; event_watcher_ is the member that waits on the two events.
struct ProgramStart {
  HINSTANCE instance = nullptr;
  StartOptions options;
  HANDLE show_event = nullptr;
  HANDLE close_event = nullptr;
};

// Its window_ comes through DialogProcedure<MainDialog>, which hands WM_INITDIALOG to Start and
// every later message to Handle, so this object must outlive the dialog window.
class MainDialog {
 public:
  explicit MainDialog(const ProgramStart& start);
  ~MainDialog();
  // Runs the dialog modally until the close path ends it.
  void Run();

 private:
  // The purposes are plain ints, so they can travel as the caller_value that ShowList takes and
  // OnPick receives; kListFunctions sits at 0 and the other three at 100 to 102.
  enum ListPurpose : int { kListFunctions = 0, kListModels = 100, kListLanguages = 101, kListTray = 102 };

  // Befriended so the shared template procedure can reach the private Start and Handle.
  friend INT_PTR CALLBACK DialogProcedure<MainDialog>(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR Start(HWND window);
  // Static, so it can be passed as a plain function pointer; it receives only the event and no
  // instance.
  static void HostCallback(HostEvent event);
  INT_PTR Handle(UINT message, WPARAM wparam, LPARAM lparam);

  void Initialise();
  void SetUpFolders();
  void LoadPackages();
  void Place();
  void StartWatchers();
  void ReloadModelNames();
  void OnTimer(UINT_PTR id);
  void OnHostEvents();
  void StartReload();
  void Detect();
  void RefreshLabels();
  void Relayout();
  void RestartFrames();
  void ArmFrameTimer(int delay_ms);
  void OnFrameTimer();
  void Paint();
  void OnLeftDown(LPARAM lparam);
  void OpenSlotList(int slot);
  void OnPick(int caller_value);
  void Assign(int slot, const config::QxItemListDB& item);
  void OnPanel(PanelItem item);
  void OnRingCustomKey(int slot);
  void OpenModelList();
  void OpenLanguageList();
  void CaptureSlowdownKey();
  void ShowMain();
  void OpenTrayMenu();
  void AddTrayIcon();
  void OnTray(WPARAM wparam, LPARAM lparam);
  void OnClose();
  void OnDestroy();
  LRESULT OnAutomation(const COPYDATASTRUCT& data);
  int PressVirtualButton(int button);
  LRESULT AreaOf(const std::string& part);
  void ShowList(ItemListWindow& list, POINT at, int width, int caller_value);
  void Report(const std::string& message);
  void ShowQueuedReports();
  config::Text Caption(const char16_t* key) const;
  const config::MODEL_DEF* CurrentModel() const;
  PX_PICTURE* PictureOf(int model);
  POINT ToScreen(os::PointF point) const;
  // Narrows placement_.scale to float for drawing arithmetic.
  float Scale() const { return static_cast<float>(placement_.scale); }

  ProgramStart start_;
  HWND window_ = nullptr;
  PxLibrary library_;
  // Members are destroyed in reverse declaration order, so the threads, the list window and the
  // queues further down go before config_ and library_.
  std::unique_ptr<config::ProgramConfig> config_;
  std::unique_ptr<config::Package> model_package_;
  std::unique_ptr<os::NamedMutex> second_mutex_;
  std::map<int, config::OwnedPicture> model_pictures_;
  config::Skin skin_;
  std::vector<config::MODEL_DEF> models_;
  std::string model_version_;
  ModelSelection selection_;
  // Mutable so the const CurrentModel() can fill it in.
  mutable std::optional<config::MODEL_DEF> current_model_;  // CurrentModel()'s answer
  bool settings_loaded_ = false;
  int connected_ = 0;
  SlotLabels labels_;
  DialogPlacement placement_;
  DialogLayout layout_;
  FramePlayer frames_;
  int framed_model_ = -1;  // the model whose picture frames_ steps
  // Starts at -1, before any slot has been chosen.
  int selected_slot_ = -1;
  bool hide_after_first_paint_ = false;
  bool first_paint_done_ = false;
  bool timer5_first_ = false;
  TrayClicks tray_clicks_;
  UINT taskbar_created_ = 0;
  std::unique_ptr<ItemListWindow> list_;
  HostEventQueue events_;
  ReloadGate reload_;
  // A std::thread that is still joinable when destroyed ends the process, so both threads must be
  // joined before the dialog is destroyed.
  std::thread reload_thread_;
  std::thread event_watcher_;  // the show and close events
  // Atomic so the reload and watcher threads may read it while the window thread sets it.
  std::atomic<bool> closing_{false};
  HPOWERNOTIFY power_notify_ = nullptr;
  HWND foreground_ = nullptr;
  std::vector<PX_MODEL_FILTER> filter_;
  // Guards reports_, which Report appends to and ShowQueuedReports reads.
  std::mutex reports_lock_;
  std::vector<std::string> reports_;
  config::Text font_face_ = u"Tahoma";
};

}  // namespace px::program::win32
