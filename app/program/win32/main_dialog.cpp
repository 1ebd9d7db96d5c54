/*
 * Runs the program's main window as a modal dialog. It loads settings and model packages, starts
 * the device library, and draws the current model with its button slots and a panel of global
 * settings. Library events are queued in events_ and drained on the dialog thread through
 * kHostEventMessage. A watcher thread turns the show and close events into posted messages, and a
 * reload thread rereads the button settings. Clicking a slot or panel item opens the shared item
 * list, whose pick returns as kPickMessage with a caller value that tells slots, models, languages
 * and the tray menu apart.
 */
#include "program/win32/main_dialog.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "config/action_codes.h"
#include "config/system.h"
#include "config/update_check.h"
#include "program/assignment.h"
#include "program/dialog_painter.h"
#include "program/fonts.h"
#include "program/key_capture.h"
#include "program/library_session.h"
#include "program/ring_custom_key.h"
#include "program/slowdown.h"
#include "program/win32/key_capture_dialog.h"
#include "program/win32/picture_frames.h"
#include "program/win32/program_resources.h"
#include "program/win32/tray_icon.h"
#include "program/win32/win32_support.h"
#include "pxlib_virtual.h"

namespace px::program::win32 {
namespace {

constexpr wchar_t kTitle[] = L"Tavora Mouse Setting";
constexpr char16_t kSettingsFolderName[] = u"Tavora Mouse Setting";
constexpr char16_t kSecondMutexName[] = u"Local\\bumd2dutex_KTVLIB";

// Private messages posted to the dialog from its worker threads, the library notifier and the item
// list.
constexpr UINT kHostEventMessage = WM_APP + 1;
constexpr UINT kReloadedMessage = WM_APP + 2;
constexpr UINT kShowMessage = WM_APP + 3;
constexpr UINT kPickMessage = WM_APP + 4;
constexpr UINT kReportMessage = WM_APP + 5;
// Fixed numbers rather than registered messages, so each must equal what the posting side uses.
constexpr UINT kCloseListMessage = 12181;
constexpr UINT kForegroundMessage = 62399;
constexpr UINT kRingCustomKeyMessage = 33968;
constexpr UINT kRingChangedMessage = 33969;

// Timer ids. OnTimer also switches on kFrameTimer and kTrayTimer, so none of these may share their
// values.
constexpr UINT_PTR kRepaintTimer = 1;
constexpr UINT_PTR kReloadTimer = 2;
constexpr UINT_PTR kFirstPaintTimer = 3;
constexpr UINT_PTR kLateReloadTimer = 5;
constexpr UINT_PTR kForegroundTimer = 62399;
// After a reload timer, a second reload follows 5 s later. When the current model's id is
// kSlowReloadModel, one more follows 300 s after that.
constexpr UINT kLateReloadMs = 5000;
constexpr UINT kLongReloadMs = 300000;
constexpr uint8_t kSlowReloadModel = 51;

// A WM_COPYDATA must carry this value in dwData to count as an automation request; any other value
// is left to default handling.
constexpr ULONG_PTR kAutomationTag = 0x50435452;  // WM_COPYDATA from the program's tour and tests

// Set just before StartLibrary and cleared in OnDestroy. HostCallback drops any event that arrives
// outside that span.
MainDialog* the_dialog = nullptr;  // the host callback's way to the dialog

// Appends the settings folder name to base and creates it, along with any missing parents. Errors
// are ignored, so the path is returned even when creation failed.
std::filesystem::path FolderWithin(const std::filesystem::path& base) {
  std::filesystem::path folder = base / std::filesystem::path(kSettingsFolderName);
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

// Enumerates the families with this face name in any charset. The callback sets the flag and
// returns 0, which stops the enumeration at the first match. lstrcpynW truncates the name to
// LF_FACESIZE characters, the terminating null included.
bool FontInstalled(const config::Text& family) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, os::win32::Wide(family), LF_FACESIZE);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(
      screen, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found_flag) -> int {
        *reinterpret_cast<bool*>(found_flag) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

// A screen rectangle in four 16-bit words: left, top, right, bottom from the lowest.
LRESULT PackRect(RECT rect) {
  // Each value keeps only its low 16 bits, so a negative coordinate becomes a two's complement
  // word. For example, left -10 is stored as 0xFFF6.
  const auto word = [](LONG value) { return static_cast<uint64_t>(static_cast<uint16_t>(value)); };
  return static_cast<LRESULT>(word(rect.left) | word(rect.top) << 16 | word(rect.right) << 32 | word(rect.bottom) << 48);
}

// x goes in the low 16 bits and y in the next 16. For example, (100, 200) gives 0x00C80064. As in
// PackRect, a negative value keeps only its low word.
LRESULT PackPoint(POINT point) {
  return static_cast<LRESULT>((static_cast<uint32_t>(point.y & 0xFFFF) << 16) | static_cast<uint32_t>(point.x & 0xFFFF));
}


}  // namespace

// The notifier posts kHostEventMessage. Until Start sets window_, it posts nothing and events only
// wait in the queue.
MainDialog::MainDialog(const ProgramStart& start)
    : start_(start), events_([this] {
        if (window_ != nullptr) PostMessageW(window_, kHostEventMessage, 0, 0);
      }) {
  // With /hide, kFirstPaintTimer still lays out and shows the window once, then hides it.
  hide_after_first_paint_ = start.options.hide;
}

// The watcher thread ends only after WatchShowEvent returns, so this join waits for that.
MainDialog::~MainDialog() {
  if (reload_thread_.joinable()) reload_thread_.join();
  if (event_watcher_.joinable()) event_watcher_.join();
}

// Passes this as the init parameter for DialogProcedure<MainDialog>. The call returns once
// EndDialog runs in OnClose.
void MainDialog::Run() {
  DialogBoxParamW(start_.instance, MAKEINTRESOURCEW(kMainDialog), nullptr, DialogProcedure<MainDialog>,
                  reinterpret_cast<LPARAM>(this));
}

INT_PTR MainDialog::Start(HWND window) {
  // window_ must be set before Initialise, since its steps and the threads it starts use it.
  window_ = window;
  Initialise();
  return TRUE;
}

// Only queues the event. The notifier from the constructor wakes the dialog thread, where
// OnHostEvents acts on it.
void MainDialog::HostCallback(HostEvent event) {
  if (MainDialog* dialog = the_dialog) dialog->events_.Post(event);
}

// The order of these steps is what the library and the settings files depend on.
void MainDialog::Initialise() {
  // Apartment for this thread, undone by CoUninitialize in OnDestroy.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  static const unsigned kPenCursors[] = {153, 149, 150, 151, 152, 147, static_cast<unsigned>(-1)};
  library_.SetCutCursor(PX_RESOURCE_CUT_CURSOR, kPenCursors);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  // SetUpFolders creates config_, so it must come before every step that reads config_.
  SetUpFolders();
  SetWindowTextW(window_, kTitle);
  // The watcher only posts to window_, which is already set at this point.
  StartWatchers();
  second_mutex_ = config::CurrentSystem().CreateNamedMutex(kSecondMutexName);
  config_->languages.Load(config_->language.current, config_->messages);
  Place();
  LoadPackages();
  list_ = std::make_unique<ItemListWindow>(start_.instance, window_, kPickMessage);
  // The filter table is built from models_, so it needs LoadPackages first. StartLibrary then
  // receives it.
  filter_ = config::ModelFilterTable(models_);
  font_face_ = DrawingFontFace(FontInstalled);
  // The drawing font size comes from the width of the work area under the pointer.
  PX_SetFontSize(reinterpret_cast<const PX_CHAR*>(font_face_.c_str()), DrawingFontSize(WorkAreaAtPointer().width()));
  // Set just before StartLibrary, so HostCallback can reach the dialog from the first library
  // event.
  the_dialog = this;
  StartLibrary(library_, start_.instance, &MainDialog::HostCallback, filter_, window_);
  config::LoadFunctionPackage(*config_);
  // The shell broadcasts this registered message when the taskbar is recreated; Handle then adds
  // the tray icon again.
  taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
  AddTrayIcon();
  // Monitor power changes arrive as WM_POWERBROADCAST with PBT_POWERSETTINGCHANGE, which schedules
  // a reload.
  power_notify_ = RegisterPowerSettingNotification(window_, &GUID_MONITOR_POWER_ON, DEVICE_NOTIFY_WINDOW_HANDLE);
  RefreshLabels();
  // The window is first laid out and shown by kFirstPaintTimer, 10 ms after this, from the
  // dialog's message loop.
  SetTimer(window_, kFirstPaintTimer, 10, nullptr);
}

void MainDialog::SetUpFolders() {
  wchar_t module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  const std::filesystem::path program_folder = std::filesystem::path(module).parent_path();
  wchar_t documents[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents);
  wchar_t temporary[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temporary);
  // The subfolder in the temporary folder is only created; its path is not kept.
  FolderWithin(temporary);
  // Program files come from the executable's folder. Settings live in the subfolder of the user's
  // documents.
  config_ = std::make_unique<config::ProgramConfig>(config::ProgramFiles{program_folder, start_.instance},
                                                    FolderWithin(documents));
  // File messages go through Report, which queues them when they come from another thread.
  config_->messages = [this](const std::string& message) { Report(message); };
  // The saved language id is read from the settings folder, with the user's UI language passed
  // along.
  config_->language.current = config::ReadLanguageId(config_->settings_folder, GetUserDefaultUILanguage());
  config_->system.win11 = isWin11();
}

void MainDialog::Place() {
  // Placed on the work area under the pointer, so the dialog opens on the monitor that holds the
  // pointer.
  placement_ = PlaceDialog(WorkAreaAtPointer());
  const os::Rect& frame = placement_.frame;
  SetWindowPos(window_, nullptr, frame.left, frame.top, frame.width(), frame.height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainDialog::LoadPackages() {
  // The skin package is optional; without it skin_ keeps its defaults.
  if (std::unique_ptr<config::Package> skin = config::OpenPackage(config_->files, "skin.pkg", config::kSkinResource)) {
    skin_ = config::LoadSkinPackage(*skin);
  }
  // The model package is kept because pictures and translated names are read from it later.
  // Without it, models_ stays empty.
  model_package_ = config::OpenPackage(config_->files, "model.pkg", config::kModelResource);
  if (model_package_ != nullptr) {
    config::ModelPackage package = config::LoadModelPackage(*model_package_, config_->language.current);
    models_ = std::move(package.models);
    model_version_ = package.version;
  }
}

// The model names follow the language; the models keep their order, so the current
// model and the connected marks stay as they are.
void MainDialog::ReloadModelNames() {
  if (model_package_ == nullptr) return;
  const config::ModelPackage package = config::LoadModelPackage(*model_package_, config_->language.current);
  // Only the names are copied, up to the shorter of the two lists. Indices, selection and
  // connected flags stay as they are.
  for (size_t m = 0; m < models_.size() && m < package.models.size(); ++m) models_[m].name = package.models[m].name;
}

void MainDialog::StartWatchers() {
  // One thread for both events (under Wine every thread costs about a megabyte): each
  // show event shows the dialog; the close event ends the watch and the program.
  event_watcher_ = std::thread([this] {
    Win32HeldEvents events(start_.show_event, start_.close_event);
    // Each show event posts kShowMessage, then pauses 10 ms before the next wait.
    WatchShowEvent(events, closing_, [this] {
      PostMessageW(window_, kShowMessage, 0, 0);
      Sleep(10);
    });
    // closing_ must be set before WM_CLOSE is posted, because OnClose ignores WM_CLOSE otherwise.
    // An open key capture dialog is asked to close first.
    closing_ = true;
    CloseKeyCapture();
    PostMessageW(window_, WM_CLOSE, 0, 0);
  });
}

// Returns TRUE for messages it handles, as a dialog procedure does. Answers the sender must see go
// through DWLP_MSGRESULT.
INT_PTR MainDialog::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  // taskbar_created_ is 0 when registration failed, and the second test keeps that value from
  // matching.
  if (message == taskbar_created_ && taskbar_created_ != 0) {
    AddTrayIcon();
    return TRUE;
  }
  switch (message) {
    case WM_PAINT:
      Paint();
      return TRUE;
    case WM_ERASEBKGND:
      // Reports the background as erased. Paint covers the whole client area through
      // PaintBuffered.
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_TIMER:
      OnTimer(wparam);
      return TRUE;
    case WM_SHOWWINDOW:
      // frames_ returns a delay to arm, or 0 to stop, so the picture animates only while the
      // window is visible.
      ArmFrameTimer(frames_.SetVisible(wparam != FALSE));
      return FALSE;
    case WM_SIZE:
      // Other size kinds, such as maximise, leave the animation state unchanged.
      if (wparam == SIZE_MINIMIZED || wparam == SIZE_RESTORED) {
        ArmFrameTimer(frames_.SetVisible(wparam == SIZE_RESTORED && IsWindowVisible(window_)));
      }
      return FALSE;
    case WM_LBUTTONDOWN:
      OnLeftDown(lparam);
      return TRUE;
    case WM_MOUSEWHEEL:
      // Each wheel message moves the list by one step, whatever the delta: toward the user
      // (negative) is +1.
      if (list_->Visible()) list_->Wheel(GET_WHEEL_DELTA_WPARAM(wparam) < 0 ? 1 : -1);
      return TRUE;
    case WM_COMMAND:
      // Esc arrives as IDCANCEL. It never ends the dialog here; it only hides the list and calls
      // px_checkFunctionClose.
      if (LOWORD(wparam) == IDCANCEL) {  // Esc
        list_->Hide();
        px_checkFunctionClose();
      }
      return TRUE;
    case kHostEventMessage:
      OnHostEvents();
      return TRUE;
    case kReloadedMessage:
      // The first finished reload enables Detect, which returns early until settings_loaded_ is
      // set.
      settings_loaded_ = true;
      Detect();
      RefreshLabels();
      return TRUE;
    case kShowMessage:
      ShowMain();
      return TRUE;
    case kReportMessage:
      ShowQueuedReports();
      return TRUE;
    case kPickMessage:
      OnPick(static_cast<int>(wparam));
      return TRUE;
    case kCloseListMessage:
      list_->Hide();
      return TRUE;
    case kForegroundMessage:
      // wparam carries the new foreground window. The check runs 200 ms later in OnTimer.
      foreground_ = reinterpret_cast<HWND>(wparam);
      SetTimer(window_, kForegroundTimer, 200, nullptr);
      return TRUE;
    case kRingChangedMessage:
      config_->ring_settings.Save(config_->assignment_mutex.get(), config_->messages);
      return TRUE;
    case kRingCustomKeyMessage:
      // The first parameter is the address of the library's copy of the item; any
      // program may post this message, so the address is never read: the program's own
      // custom-key item serves (see the decisions). The library frees the copy only if it
      // is one it handed out.
      PX_FreeMenuItemCopy(reinterpret_cast<PX_MENU_BUTTON_DATA*>(wparam));
      OnRingCustomKey(static_cast<int>(lparam));
      return TRUE;
    case kTrayMessage:
      OnTray(wparam, lparam);
      return TRUE;
    case WM_POWERBROADCAST:
      // For these power events, including the monitor power notification registered in Initialise,
      // a reload is scheduled 200 ms later. A repeated event restarts the same timer, so a burst
      // gives one reload.
      if (wparam == 6 || wparam == 7 || wparam == 18 || wparam == PBT_POWERSETTINGCHANGE) {
        SetTimer(window_, kReloadTimer, 200, nullptr);
      }
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
      // Untagged or empty copies return FALSE and get default handling.
      if (data == nullptr || data->dwData != kAutomationTag) return FALSE;
      SetWindowLongPtrW(window_, DWLP_MSGRESULT, OnAutomation(*data));
      return TRUE;
    }
    case WM_DPICHANGED: {
      // Dragged onto a monitor of another scale: take the size the system suggests,
      // kept inside that monitor's work area, and draw at the scale that width gives.
      const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
      placement_ = PlaceAfterScaleChange({suggested->left, suggested->top, suggested->right, suggested->bottom},
                                         WorkAreaAtPointer());
      SetWindowPos(window_, nullptr, placement_.frame.left, placement_.frame.top, placement_.frame.width(),
                   placement_.frame.height(), SWP_NOZORDER | SWP_NOACTIVATE);
      // The list's position belongs to the old layout, so the list is hidden before the layout is
      // recomputed at the new client size.
      list_->Hide();
      Relayout();
      InvalidateRect(window_, nullptr, FALSE);
      return TRUE;
    }
    case WM_CLOSE:
      OnClose();
      return TRUE;
    case WM_DESTROY:
      OnDestroy();
      // Returns FALSE so default processing of WM_DESTROY continues.
      return FALSE;
    default:
      return FALSE;
  }
}

void MainDialog::OnTimer(UINT_PTR id) {
  switch (id) {
    case kRepaintTimer:
      // Every timer here is one-shot: killed in its handler and rearmed only where needed.
      KillTimer(window_, kRepaintTimer);
      InvalidateRect(window_, nullptr, FALSE);
      break;
    case kReloadTimer:
      KillTimer(window_, kReloadTimer);
      StartReload();
      // Marks the coming late reload as the first one after this reload.
      timer5_first_ = true;
      SetTimer(window_, kLateReloadTimer, kLateReloadMs, nullptr);
      break;
    case kLateReloadTimer: {
      KillTimer(window_, kLateReloadTimer);
      StartReload();
      // For example, if the current model's device record has model_id 51, the first late reload
      // rearms the timer for 300 s. That second run finds timer5_first_ false and stops the chain.
      const bool slow_model = selection_.current >= 0 &&
                              selection_.device_record_of_model[selection_.current].model_id == kSlowReloadModel;
      if (timer5_first_ && slow_model) SetTimer(window_, kLateReloadTimer, kLongReloadMs, nullptr);
      timer5_first_ = false;
      break;
    }
    case kFirstPaintTimer:
      // The guard keeps the first show to a single run even if the timer fires again.
      if (!first_paint_done_) {
        first_paint_done_ = true;
        Relayout();
        ShowWindow(window_, SW_SHOW);
        UpdateWindow(window_);
      }
      KillTimer(window_, kFirstPaintTimer);
      // With /hide the window is painted once and then hidden at once, so the dialog starts in the
      // tray.
      if (hide_after_first_paint_) {
        hide_after_first_paint_ = false;
        ShowWindow(window_, SW_HIDE);
      }
      break;
    case kFrameTimer:
      OnFrameTimer();
      break;
    case kTrayTimer:
      KillTimer(window_, kTrayTimer);
      // The menu opens only when tray_clicks_ says so after the click delay.
      if (tray_clicks_.OnTimer()) OpenTrayMenu();
      break;
    case kForegroundTimer: {
      KillTimer(window_, kForegroundTimer);
      const HWND now = foreground_;
      // Hides the list when the foreground moved to a window that is not the dialog, one of its
      // children, or a window it owns. The foreground window is the one noted when the message
      // arrived.
      if (list_->Visible() && now != window_ && !IsChild(window_, now) && GetWindow(now, GW_OWNER) != window_) {
        list_->Hide();
      }
      break;
    }
  }
}

void MainDialog::OnHostEvents() {
  // Drains the whole queue on each message, so events that share one post are all handled.
  while (std::optional<HostEventCopy> event = events_.Take()) {
    switch (ActionForEvent(event->kind)) {
      case HostEventAction::kDetect:
        Detect();
        break;
      case HostEventAction::kDetectAndRepaint:
        Detect();
        InvalidateRect(window_, nullptr, FALSE);
        break;
      case HostEventAction::kReloadSoon:
        // Reloads 30 ms later. Further events before then restart the timer, so a burst gives one
        // reload.
        SetTimer(window_, kReloadTimer, 30, nullptr);
        break;
      case HostEventAction::kKeyToCapture:
        // A hook key goes to the key capture dialog, if one is open.
        ForwardHookKey(event->key);
        break;
      case HostEventAction::kIgnore:
        break;
    }
  }
}

// Reloads "buttonSetting.json" on a worker thread (one at a time); detection and the
// labels follow on the dialog's thread.
void MainDialog::StartReload() {
  // Request decides whether a new thread starts. The worker repeats Load while Finished returns
  // true, so a request made during a run can be served by the same thread.
  if (!reload_.Request()) return;
  // Joining first is required: assigning to a joinable std::thread calls std::terminate.
  if (reload_thread_.joinable()) reload_thread_.join();
  // The worker gets its own copy of models_, so it never reads the vector the dialog thread
  // changes.
  reload_thread_ = std::thread([this, models = models_] {
    do {
      config_->buttons.Load(models, config_->messages);
    } while (reload_.Finished());
    // kReloadedMessage moves the rest of the work to the dialog thread: it sets settings_loaded_,
    // detects, and relabels.
    PostMessageW(window_, kReloadedMessage, 0, 0);
  });
}

void MainDialog::Detect() {
  if (!settings_loaded_) return;
  const DetectionOutcome outcome = DetectModels(models_, ListLogicalDevices(library_), selection_);
  connected_ = outcome.connected;
  // connected_ is always updated. Library info, labels and layout refresh only when the current
  // model changed.
  if (outcome.current_changed) {
    library_.RefreshInfo();
    RefreshLabels();
    Relayout();
  }
  // Several detections within 80 ms share one repaint.
  SetTimer(window_, kRepaintTimer, 80, nullptr);
}

void MainDialog::RefreshLabels() {
  const std::vector<config::BUTTON_SETTING_DEF> table = config_->buttons.Table();
  // Labels are rebuilt from a copy of the button table, with captions looked up in the current
  // language.
  labels_ = BuildSlotLabels(CurrentModel(), table, [this](const config::Text& key) {
    return config_->languages.Lookup(key);
  });
  Relayout();
  InvalidateRect(window_, nullptr, FALSE);
}

void MainDialog::Relayout() {
  RECT client{};
  GetClientRect(window_, &client);
  std::array<bool, config::kSlotCount> shown{};
  for (int slot = 0; slot < config::kSlotCount; ++slot) shown[slot] = labels_[slot].shown;
  PictureSize size;
  if (PX_PICTURE* picture = PictureOf(selection_.current)) {
    size = {static_cast<int>(picture->GetWidth()), static_cast<int>(picture->GetHeight())};
  }
  // The picture animation starts over whenever the current model differs from the one being
  // animated.
  if (selection_.current != framed_model_) RestartFrames();
  layout_ = LayOutDialog(client.right, client.bottom, Scale(), CurrentModel(), size, shown);
}

void MainDialog::Paint() {
  DialogView view;
  view.title = config::Utf16FromUtf8("Tavora Mouse Setting");
  view.font_family = font_face_;
  const config::MODEL_DEF* model = CurrentModel();
  view.picture = PictureOf(selection_.current);
  if (model != nullptr) view.model_name = model->name;
  view.not_found = Caption(u"device not found");
  view.labels = labels_;
  view.mark_texts = MarkTexts(model, labels_);
  // A slot is highlighted only while the list is open.
  view.selected_slot = list_ != nullptr && list_->Visible() ? selected_slot_ : -1;
  // The entries follow PanelItem's indices, since captions[i] is drawn for panel item i.
  const char16_t* keys[kPanelItemCount] = {u"button setting", u"model list", u"reset", u"global setting",
                                           u"left hand", u"language name", u"slowdown enable", u"", u"check for updates"};
  const config::SlowdownSettings slowdown = config_->buttons.Slowdown();
  for (size_t i = 0; i < kPanelItemCount; ++i) {
    view.captions[i] = Caption(keys[i]);
    view.enabled[i] = true;
  }
  view.captions[size_t(PanelItem::kSlowdownKey)] = config::ModifierLabel(slowdown.modifier);
  // The model list can open only when more than one model is connected.
  view.enabled[size_t(PanelItem::kModelList)] = connected_ > 1;
  view.enabled[size_t(PanelItem::kReset)] = model != nullptr && model->connected != 0;
  // Reads the system's button swap state each time rather than a stored setting.
  view.checked[size_t(PanelItem::kLeftHand)] = GetSystemMetrics(SM_SWAPBUTTON) != 0;
  view.checked[size_t(PanelItem::kSlowdownEnable)] = slowdown.enabled != 0;
  view.version = config::VersionLine(Caption(u"software version"), model_version_);
  view.model_version =
      ModelVersionLabel(config_->languages.Lookup(u"model version"), model_version_, model != nullptr);
  PaintBuffered(window_, [&](os::Canvas& canvas) { PaintDialog(canvas, layout_, view); });
}

void MainDialog::OnLeftDown(LPARAM lparam) {
  const DialogHit hit = HitDialog(layout_, ClientPoint(lparam));
  switch (hit.kind) {
    case DialogHit::kSlot:
      OpenSlotList(hit.index);
      break;
    case DialogHit::kPanel:
      OnPanel(PanelItem(hit.index));
      break;
    case DialogHit::kHide:
      list_->Hide();
      ShowWindow(window_, SW_HIDE);
      break;
    case DialogHit::kMinimise:
      list_->Hide();
      ShowWindow(window_, SW_MINIMIZE);
      break;
    case DialogHit::kNothing:
      list_->Hide();
      ReleaseCapture();
      // On an empty area, releasing capture and sending a caption click lets the system drag the
      // window from its client area.
      SendMessageW(window_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      break;
  }
}

void MainDialog::ShowList(ItemListWindow& list, POINT at, int width, int caller_value) {
  // The popup font depends on the language. The repaint shows or removes the slot highlight.
  list.SetFont(PopupFontFace(config_->language.current, font_face_));
  list.Show(at, false, placement_.scale, width, caller_value);
  InvalidateRect(window_, nullptr, FALSE);
}

void MainDialog::OpenSlotList(int slot) {
  selected_slot_ = slot;
  list_->Hide();
  const config::MODEL_DEF* model = CurrentModel();
  // A one_time slot gets the HID function list; any other slot gets the full list. The slot also
  // goes into the filter as a bit: slot 3 gives 8.
  const bool one_time = model != nullptr && model->slots[slot].one_time == 1;
  const int exclude = model != nullptr ? model->slots[slot].exclude : 0;
  list_->Fill(one_time ? config_->catalogue.HidFunctionList : config_->catalogue.AllFunctionList,
              ItemFilter{0, exclude, 1 << slot});
  const os::PointF mark = layout_.marks[slot];
  // Opens below and left of the mark circle, 880 pixels wide scaled: at scale 1.5 that is 1320.
  // The caller value kListFunctions + slot tells OnPick which slot to assign.
  ShowList(*list_, ToScreen({mark.x - layout_.mark_radius, mark.y + layout_.mark_radius}),
           static_cast<int>(880 * placement_.scale), kListFunctions + slot);
}

void MainDialog::OnPick(int caller_value) {
  const std::optional<config::QxItemListDB> item = list_->TakePicked();
  list_->Hide();
  InvalidateRect(window_, nullptr, FALSE);
  if (!item) return;
  // Decodes the slot: a caller value of kListFunctions + 2 assigns slot 2.
  if (caller_value >= kListFunctions && caller_value < kListFunctions + config::kSlotCount) {
    Assign(caller_value - kListFunctions, *item);
  } else if (caller_value == kListModels) {
    if (ChooseModel(models_, item->defineIndex, selection_)) {
      library_.RefreshInfo();
      Detect();
      RefreshLabels();
    }
  } else if (caller_value == kListLanguages) {
    config::ChangeLanguage(*config_, item->defineIndex);
    // Model names follow the language, so they are reloaded before relabelling.
    ReloadModelNames();
    RefreshLabels();
  } else if (caller_value == kListTray) {
    if (item->index == 0) ShowMain();
    // Exit does not close directly. It signals the close event; the watcher thread then sets
    // closing_ and posts WM_CLOSE.
    if (item->index == 1 && start_.close_event != nullptr) SetEvent(start_.close_event);
  }
}

void MainDialog::Assign(int slot, const config::QxItemListDB& item) {
  const SlotTarget target{CurrentModel(), selection_.current, slot};
  const os::PointF mark = layout_.marks[slot];
  // The capture dialog opens at the slot's mark only if ComposeAssignment calls this lambda.
  const KeyCaptureRun capture = [&]() {
    return RunKeyCapture({window_, ToScreen(mark), Scale(), false,
                          [this](const config::Text& key) { return Caption(key.c_str()); }, font_face_});
  };
  const std::optional<config::BUTTON_SETTING_DEF> record = ComposeAssignment(item, config_->catalogue, target, capture);
  // Without a record, labels and settings stay untouched.
  if (!record) return;
  labels_[slot].text = config::FieldText(record->name);
  config_->buttons.ApplyAssignment(*record);
  // A scroll partner, when there is one, is applied 20 ms after the main record, before the single
  // save.
  if (const std::optional<config::BUTTON_SETTING_DEF> partner = ScrollPartner(*record, item, config_->catalogue, target)) {
    Sleep(20);
    config_->buttons.ApplyAssignment(*partner);
  }
  // The "saved" notice shows for 1500 ms, and only after a successful save.
  if (config_->buttons.Save(config_->language.current, config_->messages)) {
    const config::Text saved = Caption(u"saved");
    px_notifyMessage(reinterpret_cast<const PX_CHAR*>(saved.c_str()), 1500, -1, -1);
  }
  RefreshLabels();
}

void MainDialog::OnRingCustomKey(int slot) {
  // A slot outside 0 to kRingSlots - 1 is ignored.
  if (slot < 0 || slot >= kRingSlots) return;
  // The ring menu stays locked for the whole capture. No path between here and the unlock returns
  // early.
  PX_LockMenu(1);
  POINT pointer{};
  GetCursorPos(&pointer);
  const std::optional<CapturedKeys> keys = RunKeyCapture(
      {window_, pointer, Scale(), false, [this](const config::Text& key) { return Caption(key.c_str()); }, font_face_});
  std::optional<PX_MENU_BUTTON_DATA> item = RingCustomKeyItem(config::RingItems(config_->ring), keys);
  // Without an item, the ring and its saved settings stay as they were.
  if (item) {
    PX_SetMenuItem(slot, &*item);
    config_->ring_settings.Save(config_->assignment_mutex.get(), config_->messages);
  }
  PX_LockMenu(0);
}

void MainDialog::OnPanel(PanelItem item) {
  list_->Hide();
  const config::MODEL_DEF* model = CurrentModel();
  switch (item) {
    case PanelItem::kModelList:
      // The same test that disables the item in Paint, so a click on the disabled item does
      // nothing.
      if (connected_ > 1) OpenModelList();
      break;
    case PanelItem::kReset: {
      if (model == nullptr || model->connected == 0) break;
      const config::Text prompt = Caption(u"reset prompt"), caption = Caption(u"reset");
      // MB_DEFBUTTON2 makes No the default button, so pressing Enter does not reset.
      if (MessageBoxW(window_, os::win32::Wide(prompt), os::win32::Wide(caption),
                      MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES) {
        config_->buttons.ResetModel(*model);
        RefreshLabels();
      }
      break;
    }
    case PanelItem::kLeftHand:
      // Flips the system-wide button swap; Paint reads it back through GetSystemMetrics.
      SwapMouseButton(GetSystemMetrics(SM_SWAPBUTTON) == 0);
      break;
    case PanelItem::kLanguage:
      OpenLanguageList();
      break;
    case PanelItem::kSlowdownEnable:
      // Toggles: a stored 0 becomes enabled, anything else disabled.
      SetSlowdownEnabled(config_->buttons, config_->buttons.Slowdown().enabled == 0, config_->language.current,
                         config_->messages);
      break;
    case PanelItem::kSlowdownKey:
      CaptureSlowdownKey();
      break;
    case PanelItem::kUpdates:
      config::OpenUpdatePage(skin_.update_url);
      break;
    case PanelItem::kButtonHeading:
    case PanelItem::kGlobalHeading:
      break;
  }
  InvalidateRect(window_, nullptr, FALSE);
}

void MainDialog::OpenModelList() {
  std::vector<config::QxItemListDB> items;
  for (size_t m = 0; m < models_.size(); ++m) {
    // Lists connected models other than the current one. defineIndex carries the model index to
    // ChooseModel.
    if (models_[m].connected == 0 || static_cast<int>(m) == selection_.current) continue;
    config::QxItemListDB item;
    config::CopyToField(models_[m].name, item.name);
    item.defineIndex = static_cast<int32_t>(m);
    item.image = PictureOf(static_cast<int>(m));
    items.push_back(item);
  }
  list_->Fill(items, ItemFilter{});
  const os::RectF& box = layout_.panel[size_t(PanelItem::kModelList)];
  // The list opens under the panel box, as wide as the box.
  ShowList(*list_, ToScreen({box.x, box.y + box.height}), static_cast<int>(box.width), kListModels);
}

void MainDialog::OpenLanguageList() {
  list_->Fill(config_->languages.List(), ItemFilter{});
  const os::RectF& box = layout_.panel[size_t(PanelItem::kLanguage)];
  ShowList(*list_, ToScreen({box.x, box.y + box.height}), static_cast<int>(box.width), kListLanguages);
}

void MainDialog::CaptureSlowdownKey() {
  const os::RectF& box = layout_.panel[size_t(PanelItem::kSlowdownKey)];
  const std::optional<CapturedKeys> keys =
      RunKeyCapture({window_, ToScreen({box.x, box.y + box.height}), Scale(), true,
                     [this](const config::Text& key) { return Caption(key.c_str()); }, font_face_});
  // Only the modifiers of the captured combination are stored; a cancelled capture stores nothing.
  if (keys) SetSlowdownModifier(config_->buttons, keys->modifiers, config_->language.current, config_->messages);
  InvalidateRect(window_, nullptr, FALSE);
}

void MainDialog::ShowMain() {
  // A hidden window is shown and a minimised one restored; either way it is brought forward and
  // repainted.
  if (!IsWindowVisible(window_)) {
    ShowWindow(window_, SW_SHOW);
  } else if (IsIconic(window_)) {
    ShowWindow(window_, SW_RESTORE);
  }
  SetForegroundWindow(window_);
  InvalidateRect(window_, nullptr, FALSE);
}

void MainDialog::AddTrayIcon() {
  TrayIcon::Add(window_, start_.instance);
}

void MainDialog::OnTray(WPARAM wparam, LPARAM lparam) {
  TrayMouse mouse = TrayMouse::kOther;
  // Only left up, right up and left double click are told apart; any other mouse message counts as
  // kOther.
  if (lparam == WM_LBUTTONUP) mouse = TrayMouse::kLeftUp;
  if (lparam == WM_RBUTTONUP) mouse = TrayMouse::kRightUp;
  if (lparam == WM_LBUTTONDBLCLK) mouse = TrayMouse::kLeftDoubleClick;
  switch (tray_clicks_.OnIconMessage(static_cast<uint32_t>(wparam), mouse)) {
    case TrayAction::kStartMenuTimer:
      // A single click waits kTrayClickDelayMs. A double click within that time stops the timer
      // and shows the dialog instead of the menu.
      SetTimer(window_, kTrayTimer, kTrayClickDelayMs, nullptr);
      break;
    case TrayAction::kStopTimerAndShow:
      KillTimer(window_, kTrayTimer);
      ShowMain();
      break;
    case TrayAction::kNothing:
      break;
  }
}

void MainDialog::OpenTrayMenu() {
  list_->Hide();
  config::QxItemListDB open, line, exit;
  config::CopyToField(Caption(u"open setting"), open.name);
  // OnPick for kListTray acts on these indices: 0 opens the dialog, 1 signals the close event.
  open.index = 0;
  line.kind = config::kItemLine;
  config::CopyToField(Caption(u"exit"), exit.name);
  exit.index = 1;
  // The icons are optional; without the package the items have no images.
  if (std::unique_ptr<config::Package> icons =
          config::OpenPackage(config_->files, "function.pkg", config::kFunctionResource)) {
    open.image = config_->pictures.Get(*icons, "setting.png");
    exit.image = config_->pictures.Get(*icons, "quit.png");
  }
  list_->Fill({open, line, exit}, ItemFilter{});
  POINT pointer{};
  GetCursorPos(&pointer);
  // The menu opens 2 pixels below the pointer, and its width of 0 is left to the list.
  pointer.y += 2;
  SetForegroundWindow(window_);
  ShowList(*list_, pointer, 0, kListTray);
}

void MainDialog::OnClose() {
  // WM_CLOSE from the system or a user is ignored while closing_ is false.
  if (!closing_) return;  // only the close event ends the program
  // Stops the library before the dialog ends.
  PX_Stop();
  Sleep(10);
  EndDialog(window_, IDOK);
}

void MainDialog::OnDestroy() {
  CloseKeyCapture();
  // The list window is destroyed before the tray icon is removed. The reload thread is joined
  // before the library is freed, and the_dialog is cleared only after that.
  list_.reset();
  TrayIcon::Remove(window_);
  if (power_notify_ != nullptr) UnregisterPowerSettingNotification(power_notify_);
  if (reload_thread_.joinable()) reload_thread_.join();
  FreeLibrary(library_);
  the_dialog = nullptr;
  CoUninitialize();
}

// Requests from the program's tour and end-to-end tests (WM_COPYDATA with our tag):
// where things are on the screen, and what the dialog shows.
LRESULT MainDialog::OnAutomation(const COPYDATASTRUCT& data) {
  // The data is not null-terminated; the request is built from exactly cbData bytes. The verb runs
  // up to the first space, and the argument is the rest, or empty.
  const std::string request(static_cast<const char*>(data.lpData), data.cbData);
  const size_t space = request.find(' ');
  const std::string verb = request.substr(0, space);
  const std::string argument = space == std::string::npos ? "" : request.substr(space + 1);
  if (verb == "model") return selection_.current;
  if (verb == "first-slot") {
    // Starts at slot 1, so slot 0 is never reported; -1 when no other slot is shown.
    for (int slot = 1; slot < config::kSlotCount; ++slot) {
      if (labels_[slot].shown) return slot;
    }
    return -1;
  }
  if (verb == "mark") {
    // atoi gives 0 for text that is not a number, so such a request asks about slot 0.
    const int slot = std::atoi(argument.c_str());
    if (slot < 0 || slot >= config::kSlotCount || !labels_[slot].shown) return -1;
    return PackPoint(ToScreen(layout_.marks[slot]));
  }
  if (verb == "label") {
    const int slot = std::atoi(argument.c_str());
    if (slot < 0 || slot >= config::kSlotCount || !labels_[slot].shown) return -1;
    // The argument is "slot text". The text after its first space is compared with the slot's
    // label: 1 when equal, 0 otherwise.
    return labels_[slot].text == config::Utf16FromUtf8(argument.substr(argument.find(' ') + 1)) ? 1 : 0;
  }
  if (verb == "panel") {
    const int item = std::atoi(argument.c_str());
    if (item < 0 || item >= static_cast<int>(kPanelItemCount)) return -1;
    const os::RectF& box = layout_.panel[item];
    return PackPoint(ToScreen({box.x + box.width / 2, box.y + box.height / 2}));
  }
  if (verb == "item") {
    const std::optional<POINT> centre = list_->ItemCentre(config::Utf16FromUtf8(argument));
    return centre ? PackPoint(*centre) : -1;
  }
  if (verb == "hide") {
    const os::RectF& box = layout_.hide_mark;
    return PackPoint(ToScreen({box.x + box.width / 2, box.y + box.height / 2}));
  }
  if (verb == "list") return list_->Visible() ? 1 : 0;
  if (verb == "capture") return KeyCaptureOpen() ? 1 : 0;
  if (verb == "capture-ok" || verb == "capture-cancel") {
    const std::optional<POINT> centre = KeyCaptureButton(verb == "capture-ok");
    return centre ? PackPoint(*centre) : -1;
  }
  if (verb == "visible") return IsWindowVisible(window_) ? 1 : 0;
  if (verb == "press") return PressVirtualButton(std::atoi(argument.c_str()));
  if (verb == "models") return static_cast<LRESULT>(models_.size());
  if (verb == "connected") {  // bit m: model m is connected (the first 62 models)
    LRESULT mask = 0;
    // Using at most 62 bits keeps the mask non-negative, so it is never confused with -1.
    for (size_t m = 0; m < models_.size() && m < 62; ++m) mask |= models_[m].connected != 0 ? LRESULT{1} << m : 0;
    return mask;
  }
  if (verb == "rect") return AreaOf(argument);
  return -1;
}

// The screen rectangle of "dialog", "list", "capture" or "panel"; -1 when not shown.
LRESULT MainDialog::AreaOf(const std::string& part) {
  RECT rect{};
  if (part == "dialog" && IsWindowVisible(window_)) {
    GetWindowRect(window_, &rect);
  } else if (part == "list" && list_->Visible()) {
    rect = list_->Area();
  } else if (part == "capture" && KeyCaptureWindow() != nullptr) {
    GetWindowRect(KeyCaptureWindow(), &rect);
  } else if (part == "panel" && IsWindowVisible(window_)) {
    // The panel area runs from 20 scaled pixels left of the first panel item, just below the title
    // bar, to the client's bottom-right corner.
    const POINT top_left = ToScreen({layout_.panel[0].x - 20 * Scale(), layout_.title_bar.height});
    const POINT bottom_right = ToScreen({layout_.client.width, layout_.client.height});
    rect = {top_left.x, top_left.y, bottom_right.x, bottom_right.y};
  } else {
    return -1;
  }
  return PackRect(rect);
}

// Presses a button of the virtual device that stands for the current model (every
// virtual device's button b sends button bit b - 1, so slot n is button n + 1):
// px_pressVirtualButton's answer, or -1 when the model's device is none of them (a
// receiver's virtual device presses its mouse in slot 1). Only devices attached through
// PXLIB_VIRTUAL_DEVICES can be pressed.
int MainDialog::PressVirtualButton(int button) {
  const config::MODEL_DEF* model = CurrentModel();
  if (model == nullptr) return -1;
  const PX_ITEM_DEF& device = selection_.device_record_of_model[selection_.current];
  switch (model->type) {
    case PX_FAMILY_AIT:
      return px_pressVirtualButton("ait", button);
    case PX_FAMILY_LOYAL:
      return px_pressVirtualButton("loyal", button);
    case PX_FAMILY_REPORT7:
      return px_pressVirtualButton("report7", button);
    case PX_FAMILY_SIGNATURE33:
      return px_pressVirtualButton("signature33", button);
    case PX_FAMILY_PAR2403_RX:
    case PX_FAMILY_PAR2403_RX_B:
      // A receiver's device is pressed only when its record's tx_index is 1; any other index
      // answers -1.
      return device.tx_index == 1 ? px_pressVirtualButton("par2403", button) : -1;
    default:
      return -1;
  }
}

// Short messages about the files. A worker thread (the settings reload) only queues its
// message: the dialog shows it, so no worker waits on a message box while the program
// closes.
void MainDialog::Report(const std::string& message) {
  // A call from another thread queues the message under the lock and posts kReportMessage. A call
  // on the window's thread, or before window_ exists, shows a message box at once.
  if (window_ != nullptr && GetWindowThreadProcessId(window_, nullptr) != GetCurrentThreadId()) {
    {
      std::lock_guard<std::mutex> hold(reports_lock_);
      reports_.push_back(message);
    }
    PostMessageW(window_, kReportMessage, 0, 0);
    return;
  }
  const config::Text text = config::Utf16FromUtf8(message);
  MessageBoxW(window_, os::win32::Wide(text), kTitle, MB_OK | MB_ICONWARNING);
}

void MainDialog::ShowQueuedReports() {
  std::vector<std::string> reports;
  {
    std::lock_guard<std::mutex> hold(reports_lock_);
    // The swap empties the shared queue under the lock. The boxes then show outside it, so no box
    // ever holds the lock.
    reports.swap(reports_);
  }
  // Runs on the dialog thread, so each Report here shows its box directly.
  for (const std::string& message : reports) Report(message);
}

config::Text MainDialog::Caption(const char16_t* key) const {
  const config::Text text = config_->languages.Lookup(key);
  // Falls back to the key itself when there is no translation: "reset" shows as "reset".
  return text.empty() ? config::Text(key) : text;
}

// The current model with the USB identifiers of the device it was detected on, so that
// assignments, labels and the reset name the device the library dispatches for.
const config::MODEL_DEF* MainDialog::CurrentModel() const {
  // The result is cached in current_model_, so the returned pointer stays valid only until the
  // next call.
  current_model_ = CurrentIdentity(models_, selection_);
  return current_model_ ? &*current_model_ : nullptr;
}

// The current model's picture starts over from its first frame.
void MainDialog::RestartFrames() {
  framed_model_ = selection_.current;
  PX_PICTURE* picture = PictureOf(selection_.current);
  const std::vector<int> delays = picture != nullptr ? FrameDelays(*picture) : std::vector<int>{};
  // The first frame is selected only for animated pictures, that is, when delays is not empty.
  if (!delays.empty()) picture->SelectActiveFrame(&Gdiplus::FrameDimensionTime, 0);
  ArmFrameTimer(frames_.Load(delays));
}

void MainDialog::ArmFrameTimer(int delay_ms) {
  // A delay of 0 or less stops the frame timer.
  if (delay_ms > 0) {
    SetTimer(window_, kFrameTimer, static_cast<UINT>(delay_ms), nullptr);
  } else {
    KillTimer(window_, kFrameTimer);
  }
}

// Shows the next frame and repaints only the picture, enlarged by 2 pixels.
void MainDialog::OnFrameTimer() {
  // The next step is armed before the checks, so frames_ keeps its own timing even when no picture
  // is shown.
  ArmFrameTimer(frames_.Step());
  PX_PICTURE* picture = PictureOf(framed_model_);
  if (picture == nullptr || !frames_.Animated()) return;
  picture->SelectActiveFrame(&Gdiplus::FrameDimensionTime, static_cast<UINT>(frames_.Frame()));
  const os::RectF& box = layout_.picture;
  // Coordinates are truncated, then widened by 2 on the top and left and by 3 on the bottom and
  // right. For example, x 10.7 with width 100 gives left 8 and right 113.
  const RECT dirty{static_cast<LONG>(box.x) - 2, static_cast<LONG>(box.y) - 2,
                   static_cast<LONG>(box.x + box.width) + 3, static_cast<LONG>(box.y + box.height) + 3};
  InvalidateRect(window_, &dirty, FALSE);
}

PX_PICTURE* MainDialog::PictureOf(int model) {
  // An index outside models_, or a missing model package, yields no picture.
  if (model < 0 || model >= static_cast<int>(models_.size()) || model_package_ == nullptr) return nullptr;
  auto found = model_pictures_.find(model);
  if (found == model_pictures_.end()) {
    // Each picture is loaded on first request and kept per model index. A failed load is stored as
    // well and is not retried.
    found = model_pictures_.emplace(model, config::LoadPackagePicture(*model_package_, models_[model].picture)).first;
  }
  return found->second.get();
}

POINT MainDialog::ToScreen(os::PointF point) const {
  // Fractional client coordinates are truncated before conversion to screen coordinates.
  POINT screen{static_cast<LONG>(point.x), static_cast<LONG>(point.y)};
  ClientToScreen(window_, &screen);
  return screen;
}

}  // namespace px::program::win32
