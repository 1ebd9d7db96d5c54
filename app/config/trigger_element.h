// One button assignment as the settings file stores it: the record, and the reading of
// one element of the file's "trigger_setting" array into the library's triggers.
#pragma once

#include <cstddef>
#include <vector>

#include "config/json_fields.h"
#include "pxlib.h"

namespace px::config {

constexpr size_t kAssignmentNameLength = 64;

struct BUTTON_SETTING_DEF {
  PX_CHAR name[kAssignmentNameLength];
  PX_TRIGGER_DEF trigger;
};

// The first of the members "event" and "function_define" that the element does not
// hold as an object (checked in that order), or null when it holds both.
const char* MissingTriggerMember(const Json& element);

// The first value of the element that has the wrong JSON type, named as "event.model_id",
// "function_define.press" and so on, or null when every value it holds has a type the
// file allows: integers as numbers or strings, texts as strings, "press" and "release"
// as arrays of integers. Such an element is a bad element, not one whose value reads
// as 0; ReadTriggerElement yields nothing for it.
const char* WrongTypeMember(const Json& element);

// The records an element at `position` of "trigger_setting" yields, in the order they
// are applied: one for its button bits when it has any, then one for its tilt mask and
// one for its report numbers (both present), each of these with the button bits
// cleared and otherwise carrying what the earlier ones read. The trigger identifier is
// the position. Nothing for an element that binds no button or that lacks a member.
std::vector<BUTTON_SETTING_DEF> ReadTriggerElement(const Json& element, size_t position);

}  // namespace px::config
