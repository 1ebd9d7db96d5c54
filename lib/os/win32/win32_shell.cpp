// Opening files and programs, the shell's system actions and known folders, and the
// COM session with the monitor brightness it reaches through WMI and the image editor it
// reaches through its automation object.
#include "os/win32/win32_platform.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <string>

#include "os/win32/win32_wmi.h"

namespace px::os::win32 {
namespace {

static_assert(kShowNormal == SW_SHOWNORMAL && kShowHidden == SW_HIDE, "show commands are the system's");

// The shell's scripting object, Shell.Application.
constexpr CLSID kShellApplication = {0x13709620, 0xC279, 0x11CE, {0xA4, 0x9E, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// The known folder of local application data, FOLDERID_LocalAppData.
constexpr KNOWNFOLDERID kLocalAppData = {0xF1B32785, 0x6FBA, 0x4FCF, {0x9D, 0x55, 0x7B, 0x8E, 0x7F, 0x15, 0x70, 0x91}};

class WinComSession : public ComSession {
 public:
  // `leave`: this session entered COM and leaves it when it ends.
  explicit WinComSession(bool leave) : leave_(leave) {}
  ~WinComSession() override {
    monitors_.Reset();  // proxies go before COM does
    editor_.Reset();
    if (leave_) CoUninitialize();
  }
  WinComSession(const WinComSession&) = delete;
  WinComSession& operator=(const WinComSession&) = delete;

  bool ReadBrightness(int* percent) override;
  bool WriteBrightness(int percent) override;
  void ToggleDesktop() override;
  bool RunEditorScript(const Text& script, Text* result) override;

 private:
  IWbemServices* Monitors();
  bool FindActiveMonitor(IWbemClassObject** monitor);
  bool SetBrightness(int percent);
  IDispatch* Editor();
  bool ConnectEditor();

  bool leave_;
  ComRef<IWbemServices> monitors_;  // the connection, kept while it works
  ComRef<IDispatch> editor_;        // the image editor, kept while it answers
  DISPID run_script_ = DISPID_UNKNOWN;
};

// The connection to the monitor classes, made on first use.
IWbemServices* WinComSession::Monitors() {
  if (!monitors_ && !ConnectWmi(L"ROOT\\WMI", monitors_.Out())) monitors_.Reset();
  return monitors_.get();
}

// The brightness control of the display in use: a laptop panel that is switched off
// keeps an inactive one.
bool WinComSession::FindActiveMonitor(IWbemClassObject** monitor) {
  IWbemServices* services = Monitors();
  return services != nullptr &&
         FindObject(
             services, L"SELECT * FROM WmiMonitorBrightness",
             [](IWbemClassObject* object) { return IsTrue(object, L"Active"); }, monitor);
}

bool WinComSession::ReadBrightness(int* percent) {
  ComRef<IWbemClassObject> monitor;
  Variant current;
  if (!FindActiveMonitor(monitor.Out()) || !ReadProperty(monitor.get(), L"CurrentBrightness", VT_UI1, &current)) {
    monitors_.Reset();  // the next call connects again
    return false;
  }
  *percent = current.get()->bVal;
  return true;
}

bool WinComSession::WriteBrightness(int percent) {
  if (SetBrightness(percent)) return true;
  monitors_.Reset();
  return false;
}

// WmiSetBrightness on the methods object of the same monitor instance, addressed by its
// own path: instance names hold backslashes ("DISPLAY\\BOE0868\\4&…") that a path put
// together by hand would have to escape.
bool WinComSession::SetBrightness(int percent) {
  ComRef<IWbemClassObject> monitor;
  std::wstring instance;
  if (!FindActiveMonitor(monitor.Out()) || !ReadText(monitor.get(), L"InstanceName", &instance)) return false;
  std::wstring path;
  if (!FindObjectPath(monitors_.get(), L"SELECT * FROM WmiMonitorBrightnessMethods", L"InstanceName", instance,
                      &path)) {
    return false;
  }
  MethodArgument arguments[2] = {{L"Brightness", {}}, {L"Timeout", {}}};
  arguments[0].value.vt = VT_UI1;
  arguments[0].value.bVal = static_cast<BYTE>(std::clamp(percent, 0, 100));
  arguments[1].value.vt = VT_I4;
  arguments[1].value.lVal = 0;
  return CallMethod(monitors_.get(), L"WmiMonitorBrightnessMethods", path, L"WmiSetBrightness", arguments, 2);
}

void WinComSession::ToggleDesktop() {
  ComRef<IDispatch> shell;
  if (FAILED(CoCreateInstance(kShellApplication, nullptr, CLSCTX_ALL, IID_IDispatch, shell.OutVoid()))) return;
  wchar_t name[] = L"ToggleDesktop";
  LPOLESTR names[] = {name};
  DISPID method = 0;
  if (FAILED(shell->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &method))) return;
  DISPPARAMS no_arguments = {};
  shell->Invoke(method, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &no_arguments, nullptr, nullptr, nullptr);
}

// The image editor's automation object, connected on first use.
IDispatch* WinComSession::Editor() {
  if (!editor_ && !ConnectEditor()) editor_.Reset();
  return editor_.get();
}

// The running Photoshop, else one started as a local server, and its script method.
bool WinComSession::ConnectEditor() {
  CLSID editor_class;
  if (FAILED(CLSIDFromProgID(L"Photoshop.Application", &editor_class))) return false;  // not installed
  ComRef<IUnknown> running;
  if (FAILED(GetActiveObject(editor_class, nullptr, running.Out())) ||
      FAILED(running->QueryInterface(IID_IDispatch, editor_.OutVoid()))) {
    editor_.Reset();
    if (FAILED(CoCreateInstance(editor_class, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, editor_.OutVoid()))) {
      return false;
    }
  }
  wchar_t name[] = L"DoJavaScript";
  LPOLESTR names[] = {name};
  return SUCCEEDED(editor_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &run_script_));
}

bool WinComSession::RunEditorScript(const Text& script, Text* result) {
  IDispatch* editor = Editor();
  if (editor == nullptr) return false;
  Bstr text(Wide(script));
  if (!text) return false;
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_BSTR;
  argument.bstrVal = text.get();  // still owned by `text`
  DISPPARAMS parameters = {&argument, nullptr, 1, 0};
  Variant answer;
  if (FAILED(editor->Invoke(run_script_, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, answer.get(),
                            nullptr, nullptr))) {
    editor_.Reset();  // the editor may have ended: the next call connects again
    return false;
  }
  const VARIANT& value = *answer.get();
  result->clear();
  if (value.vt == VT_BSTR && value.bstrVal != nullptr) *result = TextOf(value.bstrVal, SysStringLen(value.bstrVal));
  return true;
}

}  // namespace

void WinShell::Execute(const ShellCommand& command) {
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  // Done before the call returns, with no hand-off to a thread of the shell's that could
  // outlive the library, and no message box when the file cannot be opened.
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = WideOrNull(command.verb);
  info.lpFile = Wide(command.file);
  info.lpParameters = WideOrNull(command.parameters);
  info.nShow = command.show;
  ShellExecuteExW(&info);
}

void WinShell::LockWorkstation() { LockWorkStation(); }

bool WinShell::FileExists(const Text& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

Text WinShell::ExpandEnvironment(const Text& text) {
  const DWORD needed = ExpandEnvironmentStringsW(Wide(text), nullptr, 0);
  if (needed == 0) return text;
  Text expanded(needed, u'\0');
  const DWORD written = ExpandEnvironmentStringsW(Wide(text), reinterpret_cast<wchar_t*>(&expanded[0]), needed);
  if (written == 0 || written > needed) return text;
  expanded.resize(written - 1);  // the count includes the terminator
  return expanded;
}

Text WinShell::LocalAppDataFolder() {
  PWSTR path = nullptr;
  Text folder;
  if (SUCCEEDED(SHGetKnownFolderPath(kLocalAppData, 0, nullptr, &path))) folder = TextOf(path, wcslen(path));
  CoTaskMemFree(path);  // also after a failure
  return folder;
}

// A single-threaded apartment, as the shell asks of its callers. A thread already in the
// multithreaded apartment stays there: COM works, and the session leaves it alone.
std::unique_ptr<ComSession> WinShell::OpenComSession() {
  const HRESULT entered = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (FAILED(entered) && entered != RPC_E_CHANGED_MODE) return nullptr;
  return std::make_unique<WinComSession>(SUCCEEDED(entered));
}

}  // namespace px::os::win32
