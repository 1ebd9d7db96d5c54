/*
 * Checks how device records are matched to model descriptions, and how DetectModels, ChooseModel
 * and CurrentIdentity keep a ModelSelection across successive device lists. It also checks how
 * FillTrigger, SlotOfAssignment and BuildSlotLabels turn a model's button slots into triggers and
 * labels. Models and devices come from the fixture's Model and DeviceFor helpers. Each test builds
 * its own vectors and selection, so no state is shared between tests.
 */
#include <gtest/gtest.h>

#include <map>

#include "program/button_slots.h"
#include "program/model_detection.h"
#include "program_fixture.h"

namespace px::program {
namespace {

using test::DeviceFor;
using test::Model;

// Every case starts from a device built from the same model and changes one field. Family, both
// USB identifiers, model number and short vendor code must all agree for a match. The short
// product code never decides. A nonzero tx_index matches only when that slot of the device is
// marked linked and lies within the receiver's slots.
TEST(ProgramModelDetection, EachIdentityFieldAndTheSlotLinkDecide) {
  const config::MODEL_DEF model = Model(14, 0x30, 0x25A7, 0xFA70, 0x11, 0x02);
  struct Case {
    const char* what;
    void (*change)(PX_ITEM_DEF&);
    bool matches;
  };
  const Case cases[] = {
      {"same device", [](PX_ITEM_DEF&) {}, true},
      {"other family", [](PX_ITEM_DEF& d) { d.type = 15; }, false},
      {"other usb vendor", [](PX_ITEM_DEF& d) { d.usb_vid = 0x25A8; }, false},
      {"other usb product", [](PX_ITEM_DEF& d) { d.usb_pid = 0xFA71; }, false},
      {"other model number", [](PX_ITEM_DEF& d) { d.model_id = 0x31; }, false},
      {"other short vendor", [](PX_ITEM_DEF& d) { d.vid = 0x12; }, false},
      {"other short product", [](PX_ITEM_DEF& d) { d.pid = 9; }, true},
      {"slot 2 not linked", [](PX_ITEM_DEF& d) { d.tx_index = 2; }, false},
      {"slot 2 linked", [](PX_ITEM_DEF& d) { d.tx_index = 2, d.slots[2].bytes[1] = 1; }, true},
      {"slot beyond the receiver's", [](PX_ITEM_DEF& d) { d.tx_index = 6; }, false},
  };
  for (const Case& c : cases) {
    // A fresh device per case keeps one case's change from leaking into the next.
    PX_ITEM_DEF device = DeviceFor(model, 10);
    c.change(device);
    EXPECT_EQ(config::DeviceMatchesModel(device, model), c.matches) << c.what;
  }
}

// The expectations fix two rules. USB identifiers of 0 in the model accept any device. The model
// number and vendor code must be equal exactly, so neither 254 nor 255 acts as a wildcard.
TEST(ProgramModelDetection, ModelWithoutUsbIdentifiersFindsItsDeviceByItsOwnNumbers) {
  // A plain mouse as the generic probe lists it (model number and vendor code 0, its own
  // USB identifiers), and a PAR2801 read without USB identifiers. USB identifier 0 in a
  // model stands for any; the codes are compared as they are, so 255 is no wildcard here.
  const PX_ITEM_DEF mouse = DeviceFor(Model(254, 0, 0x046D, 0xC077, 0), 50);
  struct Case {
    const char* what;
    config::MODEL_DEF model;
    bool matches;
  };
  const Case cases[] = {
      {"standard mouse", Model(254, 0, 0, 0, 0), true},
      {"its own usb identifiers", Model(254, 0, 0x046D, 0xC077, 0), true},
      {"another usb product", Model(254, 0, 0x046D, 0xC078, 0), false},
      {"model number 255", Model(254, 255, 0, 0, 0), false},
      {"vendor code 255", Model(254, 0, 0, 0, 255), false},
      {"model number 254", Model(254, 254, 0, 0, 0), false},
      {"another family", Model(17, 0, 0, 0, 0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(config::DeviceMatchesModel(mouse, c.model), c.matches) << c.what;
  // This device carries USB identifiers 0, so a model that names 0x248A/0x8266 differs from it and
  // does not match, while the open model does.
  const PX_ITEM_DEF par2801 = DeviceFor(Model(12, 4, 0, 0, 3), 30);
  EXPECT_TRUE(config::DeviceMatchesModel(par2801, Model(12, 4, 0, 0, 3)));
  EXPECT_FALSE(config::DeviceMatchesModel(par2801, Model(12, 4, 0x248A, 0x8266, 3)));
}

// Models 1 and 2 are connected on the first pass. current becomes 1, the lowest connected model
// index, not the first device in the list. current_device is that device's position in the list
// (1).
TEST(ProgramModelDetection, FirstConnectedBecomesCurrentAndStaysUntilUnplugged) {
  std::vector<config::MODEL_DEF> models = {Model(1, 1), Model(17, 2), Model(2, 3)};
  ModelSelection selection;

  DetectionOutcome outcome = DetectModels(models, {DeviceFor(models[2], 10), DeviceFor(models[1], 20)}, selection);
  EXPECT_TRUE(outcome.current_changed);
  EXPECT_EQ(outcome.connected, 2);
  EXPECT_EQ(selection.current, 1);
  EXPECT_EQ(selection.current_device, 1);
  // connected counts the listed devices that match each model.
  EXPECT_EQ(models[0].connected, 0);
  EXPECT_EQ(models[2].connected, 1);

  // The first model arrives: the current one stays.
  outcome = DetectModels(models, {DeviceFor(models[0], 30), DeviceFor(models[2], 10), DeviceFor(models[1], 20)},
                         selection);
  EXPECT_FALSE(outcome.current_changed);
  EXPECT_EQ(selection.current, 1);
  // Prepending a device moves model 1's device to list position 2, so current_device follows the
  // device rather than keeping its old index.
  EXPECT_EQ(selection.current_device, 2);

  // The current one is unplugged: the first connected one in model order takes over.
  outcome = DetectModels(models, {DeviceFor(models[0], 30), DeviceFor(models[2], 10)}, selection);
  EXPECT_TRUE(outcome.current_changed);
  EXPECT_EQ(selection.current, 0);

  // An empty list counts as a change, clears the model to kNoModel and sets the device position to
  // -1.
  outcome = DetectModels(models, {}, selection);
  EXPECT_TRUE(outcome.current_changed);
  EXPECT_EQ(selection.current, kNoModel);
  EXPECT_EQ(selection.current_device, -1);
  EXPECT_EQ(outcome.connected, 0);
}

// Only models 0 and 2 are connected. Choosing the unconnected model 1 or the out-of-range index 7
// fails and leaves current at 0. Choosing model 2 succeeds and points current_device at its
// device, list position 1.
TEST(ProgramModelDetection, ChoosingFromTheModelListNeedsAConnectedModel) {
  std::vector<config::MODEL_DEF> models = {Model(1, 1), Model(17, 2), Model(2, 3)};
  ModelSelection selection;
  DetectModels(models, {DeviceFor(models[0], 10), DeviceFor(models[2], 20)}, selection);
  EXPECT_FALSE(ChooseModel(models, 1, selection));
  EXPECT_FALSE(ChooseModel(models, 7, selection));
  EXPECT_EQ(selection.current, 0);
  EXPECT_TRUE(ChooseModel(models, 2, selection));
  EXPECT_EQ(selection.current, 2);
  EXPECT_EQ(selection.current_device, 1);
}

// CurrentIdentity is empty before any detection. For the open standard model, it is the model with
// the detected device's model number and USB identifiers filled in, while button_slots stay the
// model's own.
TEST(ProgramModelDetection, AssignmentsCarryTheIdentityOfTheDetectedDevice) {
  // The library dispatches a trigger only when its model number and USB identifiers equal
  // those of the device that sent the event; a model that leaves them open takes the
  // detected device's, a model that names them keeps its own.
  config::MODEL_DEF standard = Model(254, 0, 0, 0, 0, 0);
  standard.button_slots = 0x1E;
  const config::MODEL_DEF named = Model(17, 4, 0x248A, 0x8266, 2);
  std::vector<config::MODEL_DEF> models = {named, standard};
  const PX_ITEM_DEF plain_mouse = DeviceFor(Model(254, 0, 0x046D, 0xC077, 0, 0), 50);
  ModelSelection selection;
  EXPECT_FALSE(CurrentIdentity(models, selection));

  DetectModels(models, {plain_mouse}, selection);
  ASSERT_EQ(selection.current, 1);
  const std::optional<config::MODEL_DEF> identity = CurrentIdentity(models, selection);
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->button_slots, standard.button_slots);
  PX_TRIGGER_DEF trigger{};
  FillTrigger(*identity, selection.current, 3, &trigger);
  EXPECT_EQ(trigger.model_id, plain_mouse.model_id);
  EXPECT_EQ(trigger.usb_vid, plain_mouse.usb_vid);
  EXPECT_EQ(trigger.usb_pid, plain_mouse.usb_pid);
  // Slot 3 on a standard mouse is bound as mouse button 1 << 3 = 8.
  EXPECT_EQ(trigger.mouse_button, 8u);
  // The filled identity is a copy: the model in the vector keeps USB vendor 0.
  EXPECT_EQ(models[1].usb_vid, 0u);  // the description itself stays open for the next device

  // The other plain mouse unplugged, another one arrives: its identifiers are taken.
  const PX_ITEM_DEF other_mouse = DeviceFor(Model(254, 0, 0x1BCF, 0x0005, 0, 0), 60);
  DetectModels(models, {other_mouse}, selection);
  EXPECT_EQ(CurrentIdentity(models, selection)->usb_pid, 0x0005u);

  PX_ITEM_DEF loyal = DeviceFor(named, 20);
  // The standard model stays current because a plain mouse is still connected. Only the explicit
  // ChooseModel switches to the named model, whose own USB product is kept.
  DetectModels(models, {loyal, plain_mouse}, selection);
  ASSERT_TRUE(ChooseModel(models, 0, selection));
  EXPECT_EQ(CurrentIdentity(models, selection)->usb_pid, 0x8266u);
}

// Maps a label key to its English text. An unknown key yields an empty Text, which the slot labels
// show as a bare "Default".
config::Text English(const config::Text& key) {
  static const std::map<config::Text, config::Text> texts = {
      {u"default setting", u"Default"}, {u"left click", u"Left"},   {u"right click", u"Right"},
      {u"middle click", u"Middle"},     {u"backward", u"Back"},     {u"forward", u"Forward"},
      {u"zoom", u"Zoom"}};
  const auto found = texts.find(key);
  return found == texts.end() ? config::Text() : found->second;
}

// Builds a button-setting record whose trigger carries the model's full identity plus the given
// HID and mouse button masks, as a stored assignment of that model would.
config::BUTTON_SETTING_DEF Assigned(const config::MODEL_DEF& model, const char16_t* name, uint32_t hid_button,
                                    uint32_t mouse_button = 0) {
  config::BUTTON_SETTING_DEF record{};
  config::CopyToField(name, record.name);
  record.trigger.model_id = model.model_id;
  record.trigger.usb_vid = model.usb_vid;
  record.trigger.usb_pid = model.usb_pid;
  record.trigger.pid = model.pid;
  record.trigger.vid = model.vid;
  record.trigger.hid_button = hid_button;
  record.trigger.mouse_button = mouse_button;
  return record;
}

// With no model and no assignments, only slots 0 to 4 are shown, each labelled with its standard
// default function.
TEST(ProgramSlotLabels, WithoutAModelTheFiveStandardButtonsShowDefaults) {
  const SlotLabels labels = BuildSlotLabels(nullptr, {}, English);
  const char16_t* expected[] = {u"Default (Left)", u"Default (Right)", u"Default (Middle)", u"Default (Back)",
                                u"Default (Forward)"};
  for (int slot = 0; slot < config::kSlotCount; ++slot) {
    EXPECT_EQ(labels[slot].shown, slot < 5) << slot;
    if (slot < 5) {
      EXPECT_EQ(labels[slot].text, expected[slot]) << slot;
    }
  }
}

// 0x3FFE sets bits 1 to 13, so slot 0 is hidden. Expectations traced: bit 2 labels slot 2 and
// mouse bit 3 labels slot 3. Mask 0b10010 labels slot 4 only, by its highest bit. Bits 12 and 20,
// and assignments of another model, label nothing. The hid_num pair 252/253 equals hid_num[1] and
// labels slot 13. An unassigned slot shows its model default, or a bare "Default" when the key is
// unknown.
TEST(ProgramSlotLabels, AssignmentsOfTheModelNameTheirSlots) {
  config::MODEL_DEF model = Model(17, 4);
  model.button_slots = 0x3FFE;  // slots 1 to 13
  model.slots[5].function = "zoom";
  model.slots[6].function = "no such key";
  model.hid_num[0].down = 250;
  model.hid_num[0].up = 251;
  model.hid_num[1].down = 252;
  model.hid_num[1].up = 253;
  config::MODEL_DEF other = Model(17, 5);

  config::BUTTON_SETTING_DEF wheel = Assigned(model, u"Wheel up", 0);
  wheel.trigger.hid_num_down = 252;
  wheel.trigger.hid_num_up = 253;
  const std::vector<config::BUTTON_SETTING_DEF> table = {
      Assigned(model, u"Copy", 1u << 2),
      Assigned(model, u"Never on slot 0", 1u),
      Assigned(model, u"Paste", 0, 1u << 3),                  // a standard mouse's button
      Assigned(model, u"Highest bit wins", (1u << 4) | 1u << 1),
      Assigned(model, u"Beyond the buttons", 1u << 12),
      Assigned(model, u"Far beyond", 1u << 20),
      Assigned(other, u"Another model", 1u << 7),
      wheel,
  };
  const SlotLabels labels = BuildSlotLabels(&model, table, English);
  EXPECT_FALSE(labels[0].shown);
  EXPECT_EQ(labels[1].text, u"Default (Right)");
  EXPECT_EQ(labels[2].text, u"Copy");
  EXPECT_EQ(labels[3].text, u"Paste");
  EXPECT_EQ(labels[4].text, u"Highest bit wins");
  EXPECT_EQ(labels[5].text, u"Default (Zoom)");
  EXPECT_EQ(labels[6].text, u"Default");
  EXPECT_EQ(labels[7].text, u"Default");
  EXPECT_EQ(labels[12].text, u"Default");
  EXPECT_EQ(labels[13].text, u"Wheel up");
}

// 0x301E covers slots 1 to 4, 12 and 13. On a tilt model, slots 12 and 13 are found by tilt mask 1
// and 2, whatever the order of the table.
TEST(ProgramSlotLabels, TiltModelsLabelTheTiltSlotsByMask) {
  config::MODEL_DEF model = Model(2, 9);
  model.tilt = 1;
  model.button_slots = 0x301E;
  config::BUTTON_SETTING_DEF left = Assigned(model, u"Tilt left", 0);
  left.trigger.tilt_mask = 1;
  config::BUTTON_SETTING_DEF right = Assigned(model, u"Tilt right", 0);
  right.trigger.tilt_mask = 2;
  const SlotLabels labels = BuildSlotLabels(&model, {right, left}, English);
  EXPECT_EQ(labels[12].text, u"Tilt left");
  EXPECT_EQ(labels[13].text, u"Tilt right");
}

// Each row is the trigger FillTrigger must produce. A vendor model uses the HID bit of the slot,
// and a standard model the mouse bit. Tilt slots use masks 1 and 2. Slot 13 of a model with
// hid_num[1] uses that down/up pair.
TEST(ProgramButtonSlots, FillTriggerBindsTheSlotOfTheModel) {
  config::MODEL_DEF vendor = Model(17, 4);
  vendor.swap45 = 1;
  vendor.hid_num[1].down = 252;
  vendor.hid_num[1].up = 253;
  config::MODEL_DEF standard = Model(254, 0);
  config::MODEL_DEF tilt = Model(2, 9);
  tilt.tilt = 1;
  struct Case {
    const config::MODEL_DEF* model;
    int slot;
    uint32_t hid_button, mouse_button;
    uint8_t tilt_mask, down, up;
  };
  const Case cases[] = {
      {&vendor, 3, 8, 0, 0, 0, 0},      {&standard, 3, 0, 8, 0, 0, 0}, {&vendor, 11, 1u << 11, 0, 0, 0, 0},
      {&tilt, 12, 0, 0, 1, 0, 0},       {&tilt, 13, 0, 0, 2, 0, 0},    {&vendor, 13, 0, 0, 0, 252, 253},
  };
  for (const Case& c : cases) {
    PX_TRIGGER_DEF trigger{};
    FillTrigger(*c.model, 3, c.slot, &trigger);
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(trigger.hid_button, c.hid_button);
    EXPECT_EQ(trigger.mouse_button, c.mouse_button);
    EXPECT_EQ(trigger.tilt_mask, c.tilt_mask);
    EXPECT_EQ(trigger.hid_num_down, c.down);
    EXPECT_EQ(trigger.hid_num_up, c.up);
    // The trigger id packs model index and slot, 16 per model: index 3, slot 13 gives 61.
    EXPECT_EQ(trigger.trigger_id, 3 * 16 + c.slot);
    EXPECT_EQ(trigger.model_id, c.model->model_id);
    EXPECT_EQ(trigger.usb_pid, c.model->usb_pid);
    EXPECT_EQ(trigger.swap45, c.model->swap45);
    // SlotOfAssignment must invert FillTrigger for every row.
    EXPECT_EQ(SlotOfAssignment(*c.model, trigger), c.slot);
  }
}

}  // namespace
}  // namespace px::program
