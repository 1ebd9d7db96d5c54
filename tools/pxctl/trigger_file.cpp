/*
 * Reads a settings file into trigger records. The file is read up to a size cap, parsed as JSON
 * without exceptions, its trigger array is found, and each element is checked and expanded in
 * order, appending to the caller's vector. The first failing element stops the read, with its
 * position in the error and the path prefixed. Records already appended from earlier elements stay
 * in the vector.
 */
#include "trigger_file.h"

#include "config/files.h"
#include "config/package.h"

namespace {

using px::config::BUTTON_SETTING_DEF;
using px::config::Json;

// The "trigger_setting" array of the document, or null.
const Json* TriggerArray(const Json& document) {
  // A bare top-level array is taken as the trigger list itself; any other non-object, such as a
  // number, yields null.
  if (document.is_array()) return &document;
  if (!document.is_object()) return nullptr;
  const auto found = document.find("trigger_setting");
  return found != document.end() && found->is_array() ? &*found : nullptr;
}

bool ReadElement(const Json& element, size_t position, std::vector<BUTTON_SETTING_DEF>* records, std::string* error) {
  const std::string name = "trigger_setting element " + std::to_string(position);
  if (!element.is_object()) {
    *error = name + " is not an object";
    return false;
  }
  if (const char* missing = px::config::MissingTriggerMember(element)) {
    *error = name + " has no \"" + missing + "\" object";
    return false;
  }
  if (const char* wrong = px::config::WrongTypeMember(element)) {
    *error = name + " has a value of the wrong type: \"" + wrong + "\"";
    return false;
  }
  // One element can yield several records; an empty result is treated as binding no button.
  const std::vector<BUTTON_SETTING_DEF> read = px::config::ReadTriggerElement(element, position);
  if (read.empty()) {
    *error = name + " binds no button (no button bits, tilt mask or pair of report numbers)";
    return false;
  }
  records->insert(records->end(), read.begin(), read.end());
  return true;
}

}  // namespace

bool ReadTriggerFile(const std::string& path, std::vector<BUTTON_SETTING_DEF>* records, std::string* error) {
  const std::optional<std::string> text = px::config::ReadWholeFile(path, px::config::kMaxTextMember);
  if (!text) {
    *error = "cannot read " + path;
    return false;
  }
  // With the third argument false, parse returns a discarded value instead of throwing on bad
  // text.
  const Json document = Json::parse(*text, nullptr, false);
  if (document.is_discarded()) {
    *error = path + " is not valid JSON";
    return false;
  }
  const Json* elements = TriggerArray(document);
  if (elements == nullptr) {
    *error = path + " holds no \"trigger_setting\" array";
    return false;
  }
  for (size_t n = 0; n < elements->size(); ++n) {
    // The element's message is prefixed here, e.g. "path: trigger_setting element 2 is not an
    // object".
    if (!ReadElement((*elements)[n], n, records, error)) {
      *error = path + ": " + *error;
      return false;
    }
  }
  return true;
}
