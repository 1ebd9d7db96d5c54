#include <gtest/gtest.h>

#include "program/library_session.h"
#include "program/model_detection.h"
#include "program_fixture.h"

namespace px::program {
namespace {

using test::Model;

bool AllZero(const PX_MODEL_FILTER& row) {
  return row.type == 0 && row.model_id == 0 && row.pid == 0 && row.vid == 0 && row.usb_vid == 0 && row.usb_pid == 0;
}

TEST(ProgramModelFilter, NoQualifyingModelGivesOneZeroRow) {
  for (const std::vector<config::MODEL_DEF>& models :
       {std::vector<config::MODEL_DEF>{}, std::vector<config::MODEL_DEF>{Model(0, 5), Model(0, 6)}}) {
    const std::vector<PX_MODEL_FILTER> rows = config::ModelFilterTable(models);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(AllZero(rows[0]));
  }
}

TEST(ProgramModelFilter, RowsCopyEveryIdentityFieldInModelOrderSkippingTypeZero) {
  const std::vector<config::MODEL_DEF> models = {Model(2, 0x41, 0x248A, 0x8514, 0x22, 0x07), Model(0, 9),
                                                 Model(254, 0, 0x046D, 0xC077, 0, 0)};
  const std::vector<PX_MODEL_FILTER> rows = config::ModelFilterTable(models);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].type, 2);
  EXPECT_EQ(rows[0].model_id, 0x41);
  EXPECT_EQ(rows[0].usb_vid, 0x248Au);
  EXPECT_EQ(rows[0].usb_pid, 0x8514u);
  EXPECT_EQ(rows[0].vid, 0x22);
  EXPECT_EQ(rows[0].pid, 0x07);
  EXPECT_EQ(rows[1].type, 254);
  EXPECT_EQ(rows[1].usb_pid, 0xC077u);
}

TEST(ProgramModelFilter, AtMostTwoHundredRows) {
  std::vector<config::MODEL_DEF> models;
  for (int i = 0; i < 250; ++i) models.push_back(Model(1, static_cast<uint16_t>(i)));
  const std::vector<PX_MODEL_FILTER> rows = config::ModelFilterTable(models);
  ASSERT_EQ(rows.size(), config::kMaxFilterRows);
  EXPECT_EQ(rows.back().model_id, 199);
}

TEST(ProgramLibrarySession, StartsInOrderWithTheFilterTable) {
  test::FakeLibrary library;
  const std::vector<PX_MODEL_FILTER> filter = config::ModelFilterTable({Model(17, 4)});
  EXPECT_EQ(StartLibrary(library, nullptr, nullptr, filter, nullptr), 1);
  EXPECT_EQ(library.calls, (std::vector<std::string>{"SetHinst", "InitLib", "SetAppHWND"}));
  ASSERT_EQ(library.filter.size(), 1u);
  EXPECT_EQ(library.filter[0].type, 17);
}

int SetState(uint32_t, uint32_t) { return 1; }

TEST(ProgramLibrarySession, FreeClearsEveryListedDeviceThenFreesTheLibrary) {
  test::FakeLibrary library;
  library.devices = {test::DeviceFor(Model(1, 0x21), 10), test::DeviceFor(Model(17, 4), 20)};
  library.devices[1].operations.set_device_state = &SetState;
  library.extra_count = 1;  // a device that went while the list was read
  FreeLibrary(library);
  EXPECT_EQ(library.calls, (std::vector<std::string>{"SetButtonMask 10 0 0 0 33", "SetButtonMask 20 0 0 0 4",
                                                     "SetDeviceState 20 0", "FreeLib"}));
}

TEST(ProgramLibrarySession, DetectionSeesTheMicePairedBehindAReceiver) {
  test::FakeLibrary library;
  const config::MODEL_DEF receiver_model = Model(14, 0x30), paired_model = Model(14, 4);
  const PX_ITEM_DEF receiver = test::DeviceFor(receiver_model, 30);
  PX_ITEM_DEF paired = test::DeviceFor(paired_model, 31);
  paired.tx_index = 1;
  paired.slots[1].bytes[1] = 1;  // linked
  library.devices = {receiver};
  library.logical = {receiver, PX_ITEM_DEF{}, paired};  // the second went while the list was read
  const std::vector<PX_ITEM_DEF> listed = ListLogicalDevices(library);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[1].unique_id, 31u);

  std::vector<config::MODEL_DEF> models = {paired_model, receiver_model};
  ModelSelection selection;
  EXPECT_EQ(DetectModels(models, listed, selection).connected, 2);
  EXPECT_EQ(DetectModels(models, ListDevices(library), selection).connected, 1);
}

}  // namespace
}  // namespace px::program
