// Pointcraft.exe: starts once per user, honours "/close" and "/hide", and runs the main
// dialog between the GDI+ start and shutdown.
#include <winsock2.h>  // before windows.h

#include "os/win32/win32_canvas.h"
#include "os/win32/win32_platform.h"

#include <commctrl.h>

#include "program/start_options.h"
#include "program/win32/main_dialog.h"
#include "program/win32/program_resources.h"
#include "program/win32/win32_support.h"

namespace {

// Per-user registry key that receives the program GUID; it is created when absent.
constexpr wchar_t kRegistryKey[] = L"Software\\Tavora Mouse Setting";
constexpr wchar_t kProgramGuid[] = L"{f4db833b-1b37-495b-a87a-593b2308e08d}";

// Stores the GUID as the string value "AppGUID". A key that cannot be opened or created is skipped
// without any message. sizeof counts the terminating null, which REG_SZ data should include.
void WriteProgramGuid() {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kRegistryKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return;
  }
  RegSetValueExW(key, L"AppGUID", 0, REG_SZ, reinterpret_cast<const BYTE*>(kProgramGuid), sizeof(kProgramGuid));
  RegCloseKey(key);
}

// Only probes that Winsock 2.2 can start, then releases it at once; no socket session stays open
// for the run.
bool SocketsAvailable() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
  WSACleanup();
  return true;
}

// GDI+ for the program's run, without the background thread it would start for itself:
// its notifications are hooked on this thread, the one that pumps the dialog's messages.
class GdiplusSession {
 public:
  // The TRUE argument asks GDI+ for no background thread, so startup hands back hook and unhook
  // procedures for this thread to call. If hooking fails, unhook_ is cleared so the destructor
  // never unhooks what was not hooked.
  GdiplusSession() {
    Gdiplus::GdiplusStartupInput input(nullptr, TRUE);
    Gdiplus::GdiplusStartupOutput output;
    if (Gdiplus::GdiplusStartup(&token_, &input, &output) != Gdiplus::Ok) return;
    unhook_ = output.NotificationUnhook;
    if (output.NotificationHook == nullptr || output.NotificationHook(&hook_token_) != Gdiplus::Ok) unhook_ = nullptr;
  }
  // Unhooks before shutting down, the reverse of startup. token_ stays 0 when startup failed, and
  // shutdown is then skipped.
  ~GdiplusSession() {
    if (unhook_ != nullptr) unhook_(hook_token_);
    if (token_ != 0) Gdiplus::GdiplusShutdown(token_);
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;

 private:
  ULONG_PTR token_ = 0;
  ULONG_PTR hook_token_ = 0;
  Gdiplus::NotificationUnhookProc unhook_ = nullptr;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // Without sockets the program shows the resource message and ends with exit code 1.
  if (!SocketsAvailable()) {
    wchar_t text[256] = {};
    LoadStringW(instance, PX_RESOURCE_NO_SOCKETS, text, 256);
    MessageBoxW(nullptr, text, L"Tavora Mouse Setting", MB_OK | MB_ICONERROR);
    return 1;
  }
  const wchar_t* line = GetCommandLineW();
  const px::program::StartOptions options =
      px::program::ReadCommandLine(std::u16string(reinterpret_cast<const char16_t*>(line)));
  px::program::win32::Win32InstanceEvents events;
  // Any decision other than kRun ends the process with 0, before GDI+ or the dialog start.
  if (px::program::DecideStart(options, events) != px::program::StartDecision::kRun) return 0;

  // Declared before the dialog, so the dialog is destroyed first and GDI+ is still running while
  // it tears down.
  GdiplusSession gdiplus;
  WriteProgramGuid();
  px::program::win32::MainDialog dialog({instance, options, events.show(), events.close()});
  dialog.Run();
  return 0;
}
