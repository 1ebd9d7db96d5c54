/*
 * Wraps the WMI COM interfaces. ConnectWmi opens a namespace, WmiObjects runs a WQL query and
 * hands out its objects one by one, the property readers check a property's type before using it,
 * and CallMethod fills a method's input parameters and runs it on one object's path. Each proxy
 * the service returns gets the caller's identity through SetProxySecurity before use. Failures are
 * reported as false.
 */
#include "os/win32/win32_wmi.h"

namespace px::os::win32 {
namespace {

// The caller's identity on a proxy to the management service. The library never sets
// the process-wide COM security (the first caller in a process wins, and the host's own
// call would then fail): it sets it on each proxy it uses instead. An object in this
// process has no proxy and needs nothing.
bool SetProxySecurity(IUnknown* proxy) {
  // Windows authentication with impersonation lets the service act as the calling user. The check
  // runs on every call, because the authentication level is per call.
  const HRESULT result = CoSetProxyBlanket(proxy, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                                           RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
  return SUCCEEDED(result) || result == E_NOINTERFACE;
}

}  // namespace

bool ConnectWmi(const wchar_t* name_space, IWbemServices** services) {
  // The locator is made in-process; only the connection it returns is a proxy to the service.
  ComRef<IWbemLocator> locator;
  if (FAILED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                              locator.OutVoid()))) {
    return false;
  }
  Bstr name(name_space);
  ComRef<IWbemServices> connected;
  // Null user and password connect as the current identity. A failed BSTR allocation ends the call
  // before anything reaches the service.
  if (!name || FAILED(locator->ConnectServer(name.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                             connected.Out())) ||
      !SetProxySecurity(connected.get())) {
    return false;
  }
  *services = connected.get();
  (*services)->AddRef();
  return true;
}

bool ReadProperty(IWbemClassObject* object, const wchar_t* property, VARTYPE type, Variant* value) {
  // A property with any other type, VT_NULL for an empty one among them, makes this false even
  // though Get succeeded.
  return SUCCEEDED(object->Get(property, 0, value->get(), nullptr, nullptr)) && value->get()->vt == type;
}

bool ReadText(IWbemClassObject* object, const wchar_t* property, std::wstring* text) {
  Variant value;
  if (!ReadProperty(object, property, VT_BSTR, &value)) return false;
  *text = value.get()->bstrVal;
  return true;
}

bool TextIs(IWbemClassObject* object, const wchar_t* property, const std::wstring& text) {
  std::wstring value;
  return ReadText(object, property, &value) && value == text;
}

bool IsTrue(IWbemClassObject* object, const wchar_t* property) {
  Variant value;
  // A VARIANT_BOOL counts as true for any value other than VARIANT_FALSE.
  return ReadProperty(object, property, VT_BOOL, &value) && value.get()->boolVal != VARIANT_FALSE;
}

bool ObjectPath(IWbemClassObject* object, std::wstring* path) { return ReadText(object, L"__PATH", path); }

WmiObjects::WmiObjects(IWbemServices* services, const wchar_t* query) {
  Bstr language(L"WQL");
  Bstr text(query);
  // Forward-only and return-immediately make the query semisynchronous, with results fetched in
  // Next. On any failure objects_ stays empty, so Next returns false at once.
  if (!language || !text ||
      FAILED(services->ExecQuery(language.get(), text.get(), WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                 nullptr, objects_.Out())) ||
      !SetProxySecurity(objects_.get())) {
    objects_.Reset();
  }
}

bool WmiObjects::Next(IWbemClassObject** object) {
  ULONG returned = 0;
  // Each call waits up to kWmiAnswerTimeoutMs; a timeout or the end of the results both give
  // false.
  return objects_ && objects_->Next(kWmiAnswerTimeoutMs, 1, object, &returned) == WBEM_S_NO_ERROR && returned == 1;
}

bool FindObjectPath(IWbemServices* services, const wchar_t* query, const wchar_t* key, const std::wstring& value,
                    std::wstring* path) {
  ComRef<IWbemClassObject> object;
  return FindObject(
             services, query, [key, &value](IWbemClassObject* candidate) { return TextIs(candidate, key, value); },
             object.Out()) &&
         ObjectPath(object.get(), path);
}

bool CallMethod(IWbemServices* services, const wchar_t* class_name, const std::wstring& path, const wchar_t* method,
                const MethodArgument* arguments, int count) {
  Bstr class_text(class_name);
  Bstr path_text(path.c_str());
  Bstr method_text(method);
  ComRef<IWbemClassObject> method_class;
  ComRef<IWbemClassObject> signature;
  ComRef<IWbemClassObject> parameters;
  // The class definition is fetched to read the method's input signature. The method itself then
  // runs on the object named by `path`.
  if (!class_text || !path_text || !method_text ||
      FAILED(services->GetObject(class_text.get(), 0, nullptr, method_class.Out(), nullptr)) ||
      FAILED(method_class->GetMethod(method, 0, signature.Out(), nullptr))) {
    return false;
  }
  if (count > 0) {
    // The input parameters are a new instance of the signature's class. With count 0 no instance
    // is made and null parameters are passed.
    if (!signature || FAILED(signature->SpawnInstance(0, parameters.Out()))) return false;
    for (int i = 0; i < count; ++i) {
      // Put takes a non-const VARIANT, so each argument is copied into a local first.
      VARIANT value = arguments[i].value;
      if (FAILED(parameters->Put(arguments[i].name, 0, &value, 0))) return false;
    }
  }
  // Only the HRESULT of the call decides the result; no output parameters are requested.
  return SUCCEEDED(services->ExecMethod(path_text.get(), method_text.get(), 0, nullptr, parameters.get(), nullptr,
                                        nullptr));
}

}  // namespace px::os::win32
