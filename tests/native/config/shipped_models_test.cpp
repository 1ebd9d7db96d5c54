// The shipped model package against the virtual devices the product is tried with:
// its filter table lets the library list every one of them, and each listed device is
// detected as its own model.
#include <map>
#include <string>
#include <vector>

#include "config/model_description.h"
#include "config/package_password.h"
#include "config_fixture.h"
#include "device_fixture.h"
#include "os/sim/devices/demo_devices.h"

namespace px::test {
namespace {

using config::MODEL_DEF;

std::vector<MODEL_DEF> ShippedModels() {
  config::Package package(ShippedPackage("model"), config::PackagePassword());
  return config::LoadModelPackage(package, 1033).models;
}

// "family/slot" of a logical record.
std::string Key(const PX_ITEM_DEF& device) {
  return std::to_string(device.type) + "/" + std::to_string(device.tx_index);
}

class ShippedModelsTest : public DeviceTest {};

TEST_F(ShippedModelsTest, EveryDemonstrationDeviceIsDetectedAsItsModel) {
  const std::vector<MODEL_DEF> models = ShippedModels();
  SetModels(config::ModelFilterTable(models));
  // The main job's devices, and two of families no shipped model names.
  ASSERT_EQ(sim::AttachDemoDevices("ait,par2403,par2801,loyal,report7,signature33,mouse,mosart,keyboard",
                                   sim::HidBus()),
            9);
  ASSERT_EQ(PX_FindAllDevice(), 0);
  WaitForWorkers();

  std::map<std::string, std::string> detected;
  for (const PX_ITEM_DEF& device : Logical()) {
    std::string name = "(none)";
    for (const MODEL_DEF& model : models) {
      if (!config::DeviceMatchesModel(device, model)) continue;
      name = Narrow(model.name);
      break;
    }
    detected[Key(device)] = name;
  }
  const std::map<std::string, std::string> expected = {
      {"1/0", "Pointcraft Orlo A7"},        // AIT receiver
      {"14/0", "Pointcraft Orlo R5"},       // PAR2403 receiver: its own model
      {"14/1", "Pointcraft Orlo R4"},       // and its two paired mice
      {"14/2", "Pointcraft Orlo R5"},       //
      {"12/0", "Pointcraft Slim S04"},      // PAR2801
      {"17/0", "Pointcraft Presenter L21"},  // loyal
      {"6/0", "Pointcraft Travel T03"},     // report-7
      {"10/0", "Pointcraft Presenter S9"},  // signature-33
      {"254/0", "Standard mouse"},          // a plain mouse, with USB identifiers of its own
  };
  EXPECT_EQ(detected, expected);  // the Mosart receiver and the keyboard are not listed
}

TEST_F(ShippedModelsTest, EveryModelHasItsPictureAndMarksForItsSlots) {
  config::Package package(ShippedPackage("model"), config::PackagePassword());
  for (const MODEL_DEF& model : config::LoadModelPackage(package, 1033).models) {
    const std::string name = Narrow(model.name);
    EXPECT_NE(config::LoadPackagePicture(package, model.picture), nullptr) << name;
    EXPECT_NE(model.type, 0) << name;
    for (int slot = 1; slot < config::kSlotCount; ++slot) {
      if ((model.button_slots & (1u << slot)) == 0) continue;
      const bool tilt = slot >= 12 && model.tilt > 0;
      const bool report_number = slot >= 12 && model.tilt <= 0;
      const int x = tilt ? model.tilt_marks[slot - 12].x : report_number ? model.hid_num[slot - 12].x : model.slots[slot].x;
      EXPECT_GT(x, 0) << name << " slot " << slot << ": a slot without a mark";
      if (report_number) {
        EXPECT_NE(model.hid_num[slot - 12].down, 0) << name << " slot " << slot;
      }
    }
    // The other way round: what the description holds for slots 12 and 13 (the tilts,
    // or its first two report-number keys) is exposed by the mask.
    for (int j = 0; j < 2; ++j) {
      const bool described = model.tilt > 0 || model.hid_num[j].down != 0;
      EXPECT_EQ((model.button_slots & (1u << (12 + j))) != 0, described) << name << " slot " << 12 + j;
    }
  }
}

TEST(ModelDetection, MatchesFamilyIdentityAndLinkedSlots) {
  MODEL_DEF model;
  model.type = 14;
  model.model_id = 4;
  model.vid = 2;
  model.usb_vid = 0x093A;
  model.usb_pid = 0x2521;
  MODEL_DEF any_usb = model;
  any_usb.usb_vid = 0;
  any_usb.usb_pid = 0;
  PX_ITEM_DEF mouse{};
  mouse.type = 14;
  mouse.model_id = 4;
  mouse.vid = 2;
  mouse.usb_vid = 0x093A;
  mouse.usb_pid = 0x2521;
  mouse.tx_index = 1;
  mouse.slots[1].bytes[1] = 3;  // linked
  struct Case {
    const char* what;
    void (*change)(PX_ITEM_DEF&);
    bool matches;
    bool matches_any_usb;
  };
  const Case cases[] = {
      {"the paired mouse", [](PX_ITEM_DEF&) {}, true, true},
      {"its slot not linked", [](PX_ITEM_DEF& d) { d.slots[1].bytes[1] = 0; }, false, false},
      {"another family", [](PX_ITEM_DEF& d) { d.type = 15; }, false, false},
      {"another model", [](PX_ITEM_DEF& d) { d.model_id = 5; }, false, false},
      {"another vendor code", [](PX_ITEM_DEF& d) { d.vid = 3; }, false, false},
      {"another product", [](PX_ITEM_DEF& d) { d.usb_pid = 0x2522; }, false, true},
      {"no USB identifiers", [](PX_ITEM_DEF& d) { d.usb_vid = d.usb_pid = 0; }, false, true},
      {"the receiver itself", [](PX_ITEM_DEF& d) { d.tx_index = 0; d.slots[1].bytes[1] = 0; }, true, true},
  };
  for (const Case& c : cases) {
    PX_ITEM_DEF device = mouse;
    c.change(device);
    EXPECT_EQ(config::DeviceMatchesModel(device, model), c.matches) << c.what;
    EXPECT_EQ(config::DeviceMatchesModel(device, any_usb), c.matches_any_usb) << c.what;
  }
}

TEST(ModelFilterTable, OneRowPerListedModelOrASingleRowThatAcceptsNothing) {
  MODEL_DEF listed;
  listed.type = 2;
  listed.model_id = 4;
  listed.vid = 3;
  listed.usb_pid = 0x1234;
  MODEL_DEF unlisted;  // type 0
  EXPECT_EQ(config::ModelFilterTable({}).size(), 1u);
  const std::vector<PX_MODEL_FILTER> none = config::ModelFilterTable({unlisted});
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].type, 0);
  EXPECT_EQ(none[0].usb_pid, 0u);
  const std::vector<PX_MODEL_FILTER> rows = config::ModelFilterTable({unlisted, listed, unlisted});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].type, 2);
  EXPECT_EQ(rows[0].model_id, 4);
  EXPECT_EQ(rows[0].vid, 3);
  EXPECT_EQ(rows[0].usb_pid, 0x1234u);
  EXPECT_EQ(config::ModelFilterTable(std::vector<MODEL_DEF>(250, listed)).size(), config::kMaxFilterRows);
}

}  // namespace
}  // namespace px::test
