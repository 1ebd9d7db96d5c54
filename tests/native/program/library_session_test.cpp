/*
 * Tests the code around the device library: building the model filter table handed to it, starting
 * and freeing it in a fixed call order, listing logical devices (mice paired behind a receiver
 * among them), and detecting which models are connected. FakeLibrary records each call as a string
 * and serves device lists. ChangingLibrary alters its logical list partway through a read, to
 * check that listing and detection stay consistent when devices come and go during a scan.
 */
#include <gtest/gtest.h>

#include <functional>

#include "program/library_session.h"
#include "program/model_detection.h"
#include "program_fixture.h"

namespace px::program {
namespace {

using test::Model;

// True when every identity field of a filter row is zero, the row the table falls back to.
bool AllZero(const PX_MODEL_FILTER& row) {
  return row.type == 0 && row.model_id == 0 && row.pid == 0 && row.vid == 0 && row.usb_vid == 0 && row.usb_pid == 0;
}

TEST(ProgramModelFilter, NoQualifyingModelGivesOneZeroRow) {
  // Models of type 0 never qualify, so an empty list and a list of only type-0 models both give
  // the single zero row.
  for (const std::vector<config::MODEL_DEF>& models :
       {std::vector<config::MODEL_DEF>{}, std::vector<config::MODEL_DEF>{Model(0, 5), Model(0, 6)}}) {
    const std::vector<PX_MODEL_FILTER> rows = config::ModelFilterTable(models);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(AllZero(rows[0]));
  }
}

TEST(ProgramModelFilter, RowsCopyEveryIdentityFieldInModelOrderSkippingTypeZero) {
  // Model takes type, model id, USB vendor and product ids, then vid and pid, as the assertions
  // below read them; the type-0 model in the middle gets no row.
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
  // 250 qualifying models are cut to the first 200 in order, so the last row is model 199.
  for (int i = 0; i < 250; ++i) models.push_back(Model(1, static_cast<uint16_t>(i)));
  const std::vector<PX_MODEL_FILTER> rows = config::ModelFilterTable(models);
  ASSERT_EQ(rows.size(), config::kMaxFilterRows);
  EXPECT_EQ(rows.back().model_id, 199);
}

TEST(ProgramLibrarySession, StartsInOrderWithTheFilterTable) {
  test::FakeLibrary library;
  const std::vector<PX_MODEL_FILTER> filter = config::ModelFilterTable({Model(17, 4)});
  // With null handles StartLibrary returns 1 here; the fake records the calls in order and keeps
  // the filter rows it was given.
  EXPECT_EQ(StartLibrary(library, nullptr, nullptr, filter, nullptr), 1);
  EXPECT_EQ(library.calls, (std::vector<std::string>{"SetHinst", "InitLib", "SetAppHWND"}));
  ASSERT_EQ(library.filter.size(), 1u);
  EXPECT_EQ(library.filter[0].type, 17);
}

// A stub device-state operation; giving it only to the second device shows that SetDeviceState is
// called only where the operation is present.
int SetState(uint32_t, uint32_t) { return 1; }

TEST(ProgramLibrarySession, FreeClearsEveryListedDeviceThenFreesTheLibrary) {
  test::FakeLibrary library;
  library.devices = {test::DeviceFor(Model(1, 0x21), 10), test::DeviceFor(Model(17, 4), 20)};
  library.devices[1].operations.set_device_state = &SetState;
  // Each listed device gets SetButtonMask with its unique id and zeros, ending in its model id
  // (0x21 is 33). The extra count stands for a device missing from the list, which gets no call,
  // and FreeLib comes last.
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
  // Marks the paired device as linked through the slot that tx_index selects.
  paired.slots[1].bytes[1] = 1;  // linked
  library.devices = {receiver};
  library.logical = {receiver, PX_ITEM_DEF{}, paired};  // the second went while the list was read
  // The empty entry between the two is skipped, so only the receiver and the paired mouse are
  // listed.
  const std::vector<PX_ITEM_DEF> listed = ListLogicalDevices(library);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[1].unique_id, 31u);

  std::vector<config::MODEL_DEF> models = {paired_model, receiver_model};
  ModelSelection selection;
  // The logical list connects both models; the physical list from ListDevices holds only the
  // receiver.
  EXPECT_EQ(DetectModels(models, listed, selection).connected, 2);
  EXPECT_EQ(DetectModels(models, ListDevices(library), selection).connected, 1);
}

// A library whose logical list changes after a given number of reads, as when a device
// is plugged in or out while the dialog detects models.
class ChangingLibrary : public test::FakeLibrary {
 public:
  PX_ITEM_DEF LogicalDeviceAt(int index) override {
    // The post-increment compares the count before this read, so change_after 0 alters the list
    // before the first read and 1 after it; the change runs once, since reads only grows.
    if (reads++ == change_after) change(logical);
    return FakeLibrary::LogicalDeviceAt(index);
  }
  int reads = 0;
  int change_after = 0;
  std::function<void(std::vector<PX_ITEM_DEF>&)> change;
};

TEST(ProgramLibrarySession, DetectionOverAListThatChangesWhileItIsRead) {
  const config::MODEL_DEF a = Model(17, 1), b = Model(17, 2), c = Model(17, 3);
  const PX_ITEM_DEF device_a = test::DeviceFor(a, 10), device_b = test::DeviceFor(b, 20),
                    device_c = test::DeviceFor(c, 30);
  struct Case {
    const char* what;
    int change_after;
    std::function<void(std::vector<PX_ITEM_DEF>&)> change;
    std::vector<uint32_t> listed;  // unique ids
    std::vector<int> connected;    // per model a, b, c
    int connected_after;           // at the next detection
  };
  // The last case shows the count fixed before reading: the list grows to four, yet three reads
  // return a, then a and b shifted right by the insert, and the duplicate a still connects model a
  // once.
  const Case cases[] = {
      {"the first goes after it was read", 1, [](auto& list) { list.erase(list.begin()); }, {10, 30}, {1, 0, 1}, 2},
      {"the last goes before it is read", 1, [](auto& list) { list.pop_back(); }, {10, 20}, {1, 1, 0}, 2},
      {"every device goes", 0, [](auto& list) { list.clear(); }, {}, {0, 0, 0}, 0},
      {"one comes at the front", 1, [&](auto& list) { list.insert(list.begin(), device_c); }, {10, 10, 20}, {1, 1, 0}, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ChangingLibrary library;
    library.logical = {device_a, device_b, device_c};
    library.change_after = k.change_after;
    library.change = k.change;
    const std::vector<PX_ITEM_DEF> listed = ListLogicalDevices(library);
    std::vector<uint32_t> ids;
    for (const PX_ITEM_DEF& device : listed) ids.push_back(device.unique_id);
    EXPECT_EQ(ids, k.listed);
    std::vector<config::MODEL_DEF> models = {a, b, c};
    ModelSelection selection;
    DetectModels(models, listed, selection);
    std::vector<int> connected;
    for (const config::MODEL_DEF& model : models) connected.push_back(model.connected);
    EXPECT_EQ(connected, k.connected);
    // Whatever the change, every model has a device slot and no slot points past the listed
    // devices.
    ASSERT_EQ(selection.device_of_model.size(), models.size());
    for (int d : selection.device_of_model) EXPECT_LT(d, static_cast<int>(listed.size()));
    // A selected model must be one found connected.
    if (selection.current != kNoModel) {
      EXPECT_EQ(models[selection.current].connected, 1);
    }
    // The next detection, after the change, sees the list as it is now.
    EXPECT_EQ(DetectModels(models, ListLogicalDevices(library), selection).connected, k.connected_after);
  }
}

}  // namespace
}  // namespace px::program
