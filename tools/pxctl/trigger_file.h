// The triggers of a file in the settings file's format: a whole "buttonSetting.json"
// (an object with a "trigger_setting" array) or just the array.
#pragma once

#include <string>
#include <vector>

#include "config/trigger_element.h"

// Reads every element of the file into the library's triggers, in file order. False,
// with the reason in `error`, when the file cannot be read, is not JSON or holds no
// such array, or when an element lacks a member or binds no button (named by its
// position, counted from 0).
bool ReadTriggerFile(const std::string& path, std::vector<px::config::BUTTON_SETTING_DEF>* records,
                     std::string* error);
