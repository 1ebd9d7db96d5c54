// Opening files and programs, the shell's system actions, monitor brightness (WMI)
// and COM on the calling thread.
#include "os/win32/win32_platform.h"

#include <shellapi.h>
#include <wbemidl.h>

#include <algorithm>
#include <string>

namespace px::os::win32 {
namespace {

static_assert(kShowNormal == SW_SHOWNORMAL && kShowHidden == SW_HIDE, "show commands are the system's");

// The shell's scripting object, Shell.Application.
constexpr CLSID kShellApplication = {0x13709620, 0xC279, 0x11CE, {0xA4, 0x9E, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

class Bstr {
 public:
  explicit Bstr(const wchar_t* text) : text_(SysAllocString(text)) {}
  ~Bstr() { SysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;

  BSTR get() const { return text_; }
  explicit operator bool() const { return text_ != nullptr; }

 private:
  BSTR text_;
};

class Variant {
 public:
  Variant() { VariantInit(&value_); }
  ~Variant() { VariantClear(&value_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;

  VARIANT* get() { return &value_; }

 private:
  VARIANT value_;
};

// COM for one WMI exchange; a thread already in an apartment stays in it.
class WmiCom {
 public:
  WmiCom() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ~WmiCom() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  WmiCom(const WmiCom&) = delete;
  WmiCom& operator=(const WmiCom&) = delete;

  bool usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

// Process-wide COM security, set once; a host that set it first is fine.
bool ProcessSecurityReady() {
  static const HRESULT result =
      CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT, RPC_C_IMP_LEVEL_IMPERSONATE,
                           nullptr, EOAC_NONE, nullptr);
  return SUCCEEDED(result) || result == RPC_E_TOO_LATE;
}

bool ConnectMonitorClasses(IWbemServices** services) {
  ComRef<IWbemLocator> locator;
  if (FAILED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                              locator.OutVoid()))) {
    return false;
  }
  Bstr name(L"ROOT\\WMI");
  if (!name || FAILED(locator->ConnectServer(name.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, services))) {
    return false;
  }
  return SUCCEEDED(CoSetProxyBlanket(*services, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                                     RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE));
}

// The first object a WQL query returns.
bool FirstObject(IWbemServices* services, const wchar_t* query, IWbemClassObject** object) {
  Bstr language(L"WQL");
  Bstr text(query);
  ComRef<IEnumWbemClassObject> objects;
  if (!language || !text ||
      FAILED(services->ExecQuery(language.get(), text.get(), WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                 nullptr, objects.Out()))) {
    return false;
  }
  ULONG returned = 0;
  return SUCCEEDED(objects->Next(WBEM_INFINITE, 1, object, &returned)) && returned == 1;
}

bool PutParameter(IWbemClassObject* parameters, const wchar_t* name, VARIANT value) {
  return SUCCEEDED(parameters->Put(name, 0, &value, 0));
}

// Calls WmiSetBrightness on the monitor instance `instance_name`.
bool SetBrightness(IWbemServices* services, const wchar_t* instance_name, BYTE percent) {
  const std::wstring path = std::wstring(L"WmiMonitorBrightnessMethods.InstanceName='") + instance_name + L"'";
  Bstr path_text(path.c_str());
  Bstr class_name(L"WmiMonitorBrightnessMethods");
  Bstr method(L"WmiSetBrightness");
  ComRef<IWbemClassObject> methods_class;
  ComRef<IWbemClassObject> parameters_class;
  ComRef<IWbemClassObject> parameters;
  VARIANT brightness = {};
  brightness.vt = VT_UI1;
  brightness.bVal = percent;
  VARIANT timeout = {};
  timeout.vt = VT_I4;
  timeout.lVal = 0;
  return path_text && class_name && method &&
         SUCCEEDED(services->GetObject(class_name.get(), 0, nullptr, methods_class.Out(), nullptr)) &&
         SUCCEEDED(methods_class->GetMethod(L"WmiSetBrightness", 0, parameters_class.Out(), nullptr)) &&
         SUCCEEDED(parameters_class->SpawnInstance(0, parameters.Out())) &&
         PutParameter(parameters.get(), L"Brightness", brightness) &&
         PutParameter(parameters.get(), L"Timeout", timeout) &&
         SUCCEEDED(services->ExecMethod(path_text.get(), method.get(), 0, nullptr, parameters.get(), nullptr, nullptr));
}

// A connection to the monitor classes of WMI, with COM held for its life.
class MonitorClasses {
 public:
  MonitorClasses() : connected_(com_.usable() && ProcessSecurityReady() && ConnectMonitorClasses(services_.Out())) {}

  // One property of the first object a query returns, when it has the given type.
  bool ReadFirst(const wchar_t* query, const wchar_t* property, VARTYPE type, Variant* value) {
    ComRef<IWbemClassObject> object;
    return connected_ && FirstObject(services_.get(), query, object.Out()) &&
           SUCCEEDED(object->Get(property, 0, value->get(), nullptr, nullptr)) && value->get()->vt == type;
  }

  IWbemServices* services() const { return services_.get(); }

 private:
  WmiCom com_;
  ComRef<IWbemServices> services_;
  bool connected_;
};

}  // namespace

void WinShell::Execute(const ShellCommand& command) {
  ShellExecuteW(nullptr, WideOrNull(command.verb), Wide(command.file), WideOrNull(command.parameters), nullptr,
                command.show);
}

void WinShell::ToggleDesktop() {
  ComRef<IDispatch> shell;
  if (FAILED(CoCreateInstance(kShellApplication, nullptr, CLSCTX_ALL, IID_IDispatch, shell.OutVoid()))) return;
  wchar_t name[] = L"ToggleDesktop";
  LPOLESTR names[] = {name};
  DISPID method = 0;
  if (FAILED(shell->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &method))) return;
  DISPPARAMS no_arguments = {};
  shell->Invoke(method, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &no_arguments, nullptr, nullptr, nullptr);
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

bool WinShell::ReadBrightness(int* percent) {
  MonitorClasses monitors;
  Variant current;
  if (!monitors.ReadFirst(L"SELECT * FROM WmiMonitorBrightness", L"CurrentBrightness", VT_UI1, &current)) {
    return false;
  }
  *percent = current.get()->bVal;
  return true;
}

bool WinShell::WriteBrightness(int percent) {
  MonitorClasses monitors;
  Variant instance;
  if (!monitors.ReadFirst(L"SELECT * FROM WmiMonitorBrightnessMethods", L"InstanceName", VT_BSTR, &instance)) {
    return false;
  }
  return SetBrightness(monitors.services(), instance.get()->bstrVal, static_cast<BYTE>(std::clamp(percent, 0, 100)));
}

bool WinShell::EnterCom() {
  const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  return result == S_OK || result == S_FALSE;
}

void WinShell::LeaveCom() { CoUninitialize(); }

}  // namespace px::os::win32
