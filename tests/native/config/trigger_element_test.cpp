// One element of the settings file's "trigger_setting" array read into triggers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/trigger_element.h"
#include "sim_fixture.h"

namespace px::test {
namespace {

using config::Json;

// Flattens a record into one comparable line (name, trigger id, each button form and the action
// type), so a whole expected list is checked at once and a failure shows every record read.
std::string Describe(const config::BUTTON_SETTING_DEF& record) {
  const PX_TRIGGER_DEF& t = record.trigger;
  return Narrow(config::FieldText(record.name)) + " id=" + std::to_string(t.trigger_id) +
         " hid=" + std::to_string(t.hid_button) + " mouse=" + std::to_string(t.mouse_button) +
         " tilt=" + std::to_string(t.tilt_mask) + " nums=" + std::to_string(t.hid_num_down) + "/" +
         std::to_string(t.hid_num_up) + " type=" + std::to_string(t.function.type);
}

// Describes each record ReadTriggerElement yields, in its order; position is the element's place
// in the array, which the records carry as their trigger id.
std::vector<std::string> Read(const std::string& element, size_t position = 0) {
  std::vector<std::string> lines;
  for (const auto& record : config::ReadTriggerElement(Json::parse(element), position)) {
    lines.push_back(Describe(record));
  }
  return lines;
}

// A HID button yields a record with only that button, while tilt and report numbers travel
// together, so "tilt_mask" plus a down/up pair yields two records carrying both. A lone
// "hid_num_down", an identity with no button, a missing action or a non-object event yields
// nothing. Values read from hex strings, decimal strings or plain numbers.
TEST(TriggerElement, YieldsARecordPerBoundButtonForm) {
  struct Case {
    const char* element;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {R"({"function_name":"Snap","event":{"hid_button":"0x01","tilt_mask":"1","hid_num_down":"250",
           "hid_num_up":"251"},"function_define":{"type":"18"}})",
       {"Snap id=4 hid=1 mouse=0 tilt=0 nums=0/0 type=18", "Snap id=4 hid=0 mouse=0 tilt=1 nums=250/251 type=18",
        "Snap id=4 hid=0 mouse=0 tilt=1 nums=250/251 type=18"}},
      {R"({"event":{"mouse_button":8,"tilt_mask":2},"function_define":{"type":6}})",
       {" id=4 hid=0 mouse=8 tilt=0 nums=0/0 type=6", " id=4 hid=0 mouse=0 tilt=2 nums=0/0 type=6"}},
      {R"({"event":{"hid_num_down":"30","hid_num_up":"31"},"function_define":{"type":"2"}})",
       {" id=4 hid=0 mouse=0 tilt=0 nums=30/31 type=2"}},
      {R"({"event":{"hid_num_down":"30"},"function_define":{"type":"2"}})", {}},
      {R"({"event":{"model_id":"7"},"function_define":{"type":"2"}})", {}},
      {R"({"event":{"hid_button":"0x02"}})", {}},
      {R"({"event":"0x02","function_define":{"type":"2"}})", {}},
  };
  // Every case reads at position 4, hence "id=4" in each expected line.
  for (const Case& c : cases) EXPECT_EQ(Read(c.element, 4), c.records) << c.element;
}

// MissingTriggerMember names the first required member that is absent or not an object, checking
// "event" before "function_define". Empty objects pass, and an element that is not an object at
// all reports "event".
TEST(TriggerElement, NamesTheMissingMember) {
  struct Case {
    const char* element;
    const char* missing;
  };
  const Case cases[] = {
      {R"({"event":{},"function_define":{}})", nullptr},
      {R"({"function_define":{"type":"2"}})", "event"},
      {R"({"event":[],"function_define":{}})", "event"},
      {R"({"event":{"hid_button":"0x02"},"function_define":"2"})", "function_define"},
      {R"({})", "event"},
      {R"("Copy")", "event"},
  };
  for (const Case& c : cases) {
    const char* missing = config::MissingTriggerMember(Json::parse(c.element));
    // A null result becomes an empty string on both sides, so "nothing missing" and a named member
    // compare as plain strings.
    EXPECT_EQ(missing == nullptr ? "" : std::string(missing), c.missing == nullptr ? "" : c.missing) << c.element;
  }
}

// A value of a type the file does not allow makes the element bad, whatever else it
// binds: no record reads it as 0.
TEST(TriggerElement, AValueOfTheWrongTypeMakesTheElementBad) {
  // Each case pairs an element with the dotted path WrongTypeMember should name, or null when
  // every value is allowed: a press array mixing strings and numbers, empty arrays and strings,
  // and a fractional button all pass.
  struct Case {
    const char* element;
    const char* wrong;
  };
  const Case cases[] = {
      {R"({"function_name":"A","event":{"hid_button":"0x02","model_id":7},"function_define":{"type":"2",
           "press":["0x01",17],"release":[],"url":""}})", nullptr},
      {R"({"event":{"hid_button":2.5},"function_define":{}})", nullptr},
      {R"({"function_name":7,"event":{"hid_button":"0x02"},"function_define":{"type":"2"}})", "function_name"},
      {R"({"event":{"hid_button":"0x02","model_id":{}},"function_define":{"type":"2"}})", "event.model_id"},
      {R"({"event":{"hid_button":"0x02","vid":[4]},"function_define":{"type":"2"}})", "event.vid"},
      {R"({"event":{"hid_button":true},"function_define":{"type":"2"}})", "event.hid_button"},
      {R"({"event":{"hid_button":"0x02","tilt_mask":null},"function_define":{"type":"2"}})", "event.tilt_mask"},
      {R"({"event":{"hid_button":"0x02"},"function_define":{"type":[2]}})", "function_define.type"},
      {R"({"event":{"hid_button":"0x02"},"function_define":{"type":"2","press":"0x01"}})", "function_define.press"},
      {R"({"event":{"hid_button":"0x02"},"function_define":{"type":"2","press":["0x01",{}]}})",
       "function_define.press"},
      {R"({"event":{"hid_button":"0x02"},"function_define":{"type":"2","release":[null]}})",
       "function_define.release"},
      {R"({"event":{"hid_button":"0x02"},"function_define":{"type":"41","url":5}})", "function_define.url"},
  };
  for (const Case& c : cases) {
    const Json element = Json::parse(c.element);
    const char* wrong = config::WrongTypeMember(element);
    EXPECT_EQ(wrong == nullptr ? "" : std::string(wrong), c.wrong == nullptr ? "" : c.wrong) << c.element;
    // The element reads to no records exactly when a wrong type is named, so each accepted element
    // here yields at least one record.
    EXPECT_EQ(config::ReadTriggerElement(element, 0).empty(), c.wrong != nullptr) << c.element;
  }
}

// Position 70000 and "model_id":"70000" both clamp to 65535. "0x248a" reads as hex while "4" and
// "66" read as decimal.
TEST(TriggerElement, ReadsTheIdentityAndTheAction) {
  const Json element = Json::parse(R"({"function_name":"Copy","event":{"model_id":"70000","vid":"4","pid":"66",
      "usb_vid":"0x248a","usb_pid":"0x8266","hid_button":"0x02","swap45":"1"},
      "function_define":{"type":"21","press":["0x00","0x11","0x43"],"release":["0x00"],"url":"https://example.org/"}})");
  const std::vector<config::BUTTON_SETTING_DEF> records = config::ReadTriggerElement(element, 70000);
  ASSERT_EQ(records.size(), 1u);
  const PX_TRIGGER_DEF& t = records[0].trigger;
  EXPECT_EQ(Narrow(config::FieldText(records[0].name)), "Copy");
  EXPECT_EQ(t.model_id, 65535);  // clamped into the field, as is the position
  EXPECT_EQ(t.trigger_id, 65535);
  EXPECT_EQ(t.vid, 4);
  EXPECT_EQ(t.pid, 66);
  EXPECT_EQ(t.usb_vid, 0x248Au);
  EXPECT_EQ(t.usb_pid, 0x8266u);
  EXPECT_EQ(t.swap45, 1);
  EXPECT_EQ(t.function.type, 21);
  // Three press bytes fill the first three places and the fourth stays zero, so a short array
  // leaves the rest of the field cleared.
  EXPECT_EQ(std::vector<uint8_t>(t.function.press, t.function.press + 4), (std::vector<uint8_t>{0, 0x11, 0x43, 0}));
  EXPECT_EQ(t.function.release[0], 0);
  EXPECT_EQ(Narrow(config::FieldText(t.function.url)), "https://example.org/");
}

}  // namespace
}  // namespace px::test
