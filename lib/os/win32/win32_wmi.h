// Windows Management Instrumentation: connecting to a namespace, finding objects and
// calling their methods. Used on a thread that holds COM.
#pragma once

#include "os/win32/win32_platform.h"

#include <wbemidl.h>

#include <string>

namespace px::os::win32 {

// A BSTR freed when it goes out of scope.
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

// A VARIANT cleared when it goes out of scope.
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

// How long one step of a query may wait for the management service.
constexpr LONG kWmiAnswerTimeoutMs = 5000;

// Connects to a namespace ("ROOT\\WMI"), with the caller's identity on the connection.
bool ConnectWmi(const wchar_t* name_space, IWbemServices** services);

// One property of an object when it has the given type.
bool ReadProperty(IWbemClassObject* object, const wchar_t* property, VARTYPE type, Variant* value);
bool ReadText(IWbemClassObject* object, const wchar_t* property, std::wstring* text);
bool TextIs(IWbemClassObject* object, const wchar_t* property, const std::wstring& text);
bool IsTrue(IWbemClassObject* object, const wchar_t* property);

// The object's own path (its __PATH property). Unlike a path put together from a key
// value, it carries the key with its backslashes and quotes escaped as WMI reads them.
bool ObjectPath(IWbemClassObject* object, std::wstring* path);

// The objects that a WQL query returns, one at a time.
class WmiObjects {
 public:
  WmiObjects(IWbemServices* services, const wchar_t* query);
  // The next object, or false at the end (or when the service did not answer in time).
  bool Next(IWbemClassObject** object);

 private:
  ComRef<IEnumWbemClassObject> objects_;
};

// Keeps in `found` the first object of `query` that `accept` takes; false when none does.
template <class Accept>
bool FindObject(IWbemServices* services, const wchar_t* query, Accept accept, IWbemClassObject** found) {
  WmiObjects objects(services, query);
  for (;;) {
    ComRef<IWbemClassObject> object;
    if (!objects.Next(object.Out())) return false;
    if (accept(object.get())) {
      *found = object.get();
      (*found)->AddRef();
      return true;
    }
  }
}

// The own path of the first object of `query` whose text property `key` is `value`.
bool FindObjectPath(IWbemServices* services, const wchar_t* query, const wchar_t* key, const std::wstring& value,
                    std::wstring* path);

// One input parameter of a method.
struct MethodArgument {
  const wchar_t* name;
  VARIANT value;
};

// Calls `method` of class `class_name` on the object at `path` with `count` arguments.
bool CallMethod(IWbemServices* services, const wchar_t* class_name, const std::wstring& path, const wchar_t* method,
                const MethodArgument* arguments, int count);

}  // namespace px::os::win32
