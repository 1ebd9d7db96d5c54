#include "actions/image_editor.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>

namespace px::actions {
namespace {

constexpr int kHueLimit = 180;
constexpr int kPercentLimit = 100;

// Sets the master hue, saturation and lightness of the active Hue/Saturation adjustment
// layer, or makes a new such layer when the active layer is something else. The six
// numbers are the three values, once for each case.
constexpr char kSettingScript[] = R"js((function () {
  if (app.documents.length == 0) return 'NO_DOC';
  try {
    function hueSaturation(hue, saturation, lightness) {
      var master = new ActionDescriptor();
      master.putInteger(charIDToTypeID('H   '), hue);
      master.putInteger(charIDToTypeID('Strt'), saturation);
      master.putInteger(charIDToTypeID('Lght'), lightness);
      var items = new ActionList();
      items.putObject(charIDToTypeID('Hst2'), master);
      var adjustment = new ActionDescriptor();
      adjustment.putEnumerated(stringIDToTypeID('presetKind'), stringIDToTypeID('presetKindType'),
                               stringIDToTypeID('presetKindCustom'));
      adjustment.putBoolean(charIDToTypeID('Clrz'), false);
      adjustment.putList(charIDToTypeID('Adjs'), items);
      return adjustment;
    }
    var target = new ActionReference();
    var command = new ActionDescriptor();
    if (app.activeDocument.activeLayer.kind == LayerKind.HUESATURATION) {
      target.putEnumerated(charIDToTypeID('AdjL'), charIDToTypeID('Ordn'), charIDToTypeID('Trgt'));
      command.putReference(charIDToTypeID('null'), target);
      command.putObject(charIDToTypeID('T   '), charIDToTypeID('HStr'), hueSaturation(%d, %d, %d));
      executeAction(charIDToTypeID('setd'), command, DialogModes.NO);
    } else {
      target.putClass(charIDToTypeID('AdjL'));
      command.putReference(charIDToTypeID('null'), target);
      var layer = new ActionDescriptor();
      layer.putObject(charIDToTypeID('Type'), charIDToTypeID('HStr'), hueSaturation(%d, %d, %d));
      command.putObject(charIDToTypeID('Usng'), charIDToTypeID('AdjL'), layer);
      executeAction(charIDToTypeID('Mk  '), command, DialogModes.NO);
    }
    return 'OK';
  } catch (e) {
    return 'ERR:' + e.message;
  }
})();)js";

// Answers the master hue, saturation and lightness of the active layer's adjustment as
// "hue,saturation,lightness", each read under its string identifier or, failing that,
// its four-character one.
constexpr char kReadingScript[] = R"js((function () {
  if (app.documents.length == 0) return 'NO_DOC';
  try {
    var target = new ActionReference();
    target.putEnumerated(charIDToTypeID('Lyr '), charIDToTypeID('Ordn'), charIDToTypeID('Trgt'));
    var layer = executeActionGet(target);
    var key = stringIDToTypeID('adjustment');
    if (!layer.hasKey(key)) return 'NOT_ADJUSTMENT_LAYER';
    var adjustments = layer.getList(key);
    if (adjustments.count == 0) return 'EMPTY_ADJUSTMENT';
    var master = adjustments.getObjectValue(0).getList(key).getObjectValue(0);
    function value(name, code) {
      var id = stringIDToTypeID(name);
      if (!master.hasKey(id)) id = charIDToTypeID(code);
      return master.getInteger(id);
    }
    return value('hue', 'H   ') + ',' + value('saturation', 'Strt') + ',' + value('lightness', 'Lght');
  } catch (e) {
    return 'ERR:' + e.message;
  }
})();)js";

os::Text Widen(const char* text, size_t length) { return os::Text(text, text + length); }

// `value` + `increment` within -limit to limit.
int Step(int value, int increment, int limit) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{value} + increment, -limit, limit));
}

// One decimal number at `*at`, followed by `end_mark` (0: the end of the text); moves
// past both.
bool ReadNumber(const std::string& text, size_t* at, char end_mark, int* number) {
  const char* last = text.data() + text.size();
  const std::from_chars_result read = std::from_chars(text.data() + *at, last, *number);
  if (read.ec != std::errc()) return false;
  const bool ended = end_mark == 0 ? read.ptr == last : read.ptr != last && *read.ptr == end_mark;
  if (!ended) return false;
  *at = static_cast<size_t>(read.ptr - text.data()) + (end_mark == 0 ? 0 : 1);
  return true;
}

// Three numbers joined by commas, with nothing around them.
bool ParseValues(const os::Text& answer, EditorValues* values) {
  std::string text;
  for (char16_t c : answer) text.push_back(c < 128 ? static_cast<char>(c) : '?');
  size_t at = 0;
  return ReadNumber(text, &at, ',', &values->hue) && ReadNumber(text, &at, ',', &values->saturation) &&
         ReadNumber(text, &at, 0, &values->lightness);
}

}  // namespace

os::Text EditorSettingScript(const EditorValues& values) {
  char script[sizeof(kSettingScript) + 64];
  const int length = std::snprintf(script, sizeof(script), kSettingScript, values.hue, values.saturation,
                                   values.lightness, values.hue, values.saturation, values.lightness);
  return Widen(script, static_cast<size_t>(std::clamp<int>(length, 0, sizeof(script) - 1)));
}

os::Text EditorReadingScript() { return Widen(kReadingScript, sizeof(kReadingScript) - 1); }

void ImageEditorLink::EditorAdjust(int hue, int saturation, int lightness, os::ComSession* com) {
  if (com == nullptr) return;
  const EditorValues next = {Step(values_.hue, hue, kHueLimit), Step(values_.saturation, saturation, kPercentLimit),
                             Step(values_.lightness, lightness, kPercentLimit)};
  os::Text answer;  // not used: the values stand whatever the editor made of them
  if (com->RunEditorScript(EditorSettingScript(next), &answer)) values_ = next;
}

bool ImageEditorLink::EditorReadValues(os::ComSession* com) {
  os::Text answer;
  if (com == nullptr || !com->RunEditorScript(EditorReadingScript(), &answer)) return false;
  EditorValues read;
  if (ParseValues(answer, &read)) {
    values_ = read;
    return true;
  }
  values_ = EditorValues();
  return false;
}

ImageEditorLink& ImageEditor() {
  static ImageEditorLink link;
  return link;
}

}  // namespace px::actions
