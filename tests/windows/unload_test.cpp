// A host that loads PXLIB.dll at run time and unloads it right after a double click,
// whose clicks come 20 ms apart, or during a firmware upgrade of a virtual PAR2801
// (PXLIB_VIRTUAL_DEVICES=par2801, set by the test's registration). Nothing of the library
// may run after the unload.
#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <chrono>
#include <thread>
#include <vector>

#include "devices/firmware/firmware_container.h"
#include "devices/firmware/firmware_settings.h"
#include "pxlib.h"
#include "suite_hooks.h"

namespace {

using InitLibFunction = int (*)(PX_HOST_CALLBACK, const PX_MODEL_FILTER*, int);
using FreeLibFunction = void (*)();
using ExecuteActionFunction = int (*)(uint8_t, const uint8_t*, int, int, const PX_CHAR*);
using FindAllDeviceFunction = int (*)();
using DeviceAtFunction = PX_ITEM_DEF (*)(int);
using UpgradeFunction = int (*)(uint32_t, const uint8_t*, uint32_t, int, int);

constexpr uint8_t kDoubleClick = 5;
constexpr size_t kDoubleClickEvents = 4;

struct Library {
  HMODULE module = nullptr;
  InitLibFunction init = nullptr;
  FreeLibFunction free = nullptr;
  ExecuteActionFunction execute = nullptr;
  FindAllDeviceFunction find_all = nullptr;
  DeviceAtFunction device_at = nullptr;
  UpgradeFunction upgrade = nullptr;
};

template <class Function>
Function Export(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

Library Load() {
  Library library;
  library.module = LoadLibraryW(L"PXLIB.dll");
  if (library.module == nullptr) return library;
  library.init = Export<InitLibFunction>(library.module, "PX_InitLib");
  library.free = Export<FreeLibFunction>(library.module, "PX_FreeLib");
  library.execute = Export<ExecuteActionFunction>(library.module, "PX_ExecuteAction");
  library.find_all = Export<FindAllDeviceFunction>(library.module, "PX_FindAllDevice");
  library.device_at = Export<DeviceAtFunction>(library.module, "PX_GetDeviceInfoByIndex");
  library.upgrade = Export<UpgradeFunction>(library.module, "PX_UpgradeFirmware");
  return library;
}

bool Loaded() { return GetModuleHandleW(L"PXLIB.dll") != nullptr; }

// Waits (real time, bounded) until the library has left the process.
bool UnloadedWithin(std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (Loaded() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return !Loaded();
}

bool IsPar2801(int family) {
  return family == PX_FAMILY_PAR2801 || family == PX_FAMILY_PAR2801_B || family == PX_FAMILY_PAR2801_C ||
         family == PX_FAMILY_PAR2801_D;
}

// A firmware container that the default virtual PAR2801 takes: its model, revision,
// sensor and family in the identification block.
std::vector<uint8_t> Par2801Firmware() {
  std::vector<uint8_t> image(3584);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(0x40 + i % 0x40);
  const uint8_t block[14] = {0x0C, 0x12, 0x03, 0x05, 4, 80, 3, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xE0 | PX_FAMILY_PAR2801, 1};
  std::copy(std::begin(block), std::end(block), image.begin() + 64);
  namespace fw = px::devices::firmware;
  return fw::BuildContainer(image.data(), image.size(), 0, fw::ConfiguredKey());
}

class UnloadTest : public px::test::WithSuiteHooks<::testing::Test> {
 protected:
  void SetUp() override {
    WithSuiteHooks::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_FALSE(Loaded());
    library_ = Load();
    ASSERT_NE(library_.module, nullptr);
    ASSERT_NE(library_.init, nullptr);
    ASSERT_NE(library_.free, nullptr);
    ASSERT_NE(library_.execute, nullptr);
  }

  // The double click's four button events, once they have all arrived. A thread of the
  // library left running in unloaded code would end the process before that.
  size_t DoubleClickEvents() { return hooks_->WaitFor(kDoubleClickEvents).size(); }

  Library library_;
};

// The tests run in this order: the first three unload the library for real, the last
// one leaves it loaded.
TEST_F(UnloadTest, FreeLibFinishesTheDoubleClickSoTheLibraryCanGo) {
  ASSERT_EQ(library_.init(nullptr, nullptr, 0), 1);
  ASSERT_EQ(library_.execute(kDoubleClick, nullptr, 0, 1, nullptr), 1);
  library_.free();
  ASSERT_TRUE(FreeLibrary(library_.module));
  EXPECT_FALSE(Loaded());
  EXPECT_EQ(DoubleClickEvents(), kDoubleClickEvents);
}

TEST_F(UnloadTest, WithoutInitLibTheDoubleClickEndsWithTheCall) {
  ASSERT_EQ(library_.execute(kDoubleClick, nullptr, 0, 1, nullptr), 1);
  ASSERT_TRUE(FreeLibrary(library_.module));
  EXPECT_FALSE(Loaded());
  EXPECT_EQ(DoubleClickEvents(), kDoubleClickEvents);
}

// The upgrade's worker holds the library until it ends: unloading it meanwhile leaves
// the code in place, and the library goes once the worker is done.
TEST_F(UnloadTest, UnloadingDuringAnUpgradeWaitsForItsWorker) {
  ASSERT_NE(library_.find_all, nullptr);
  ASSERT_NE(library_.device_at, nullptr);
  ASSERT_NE(library_.upgrade, nullptr);
  uint32_t par2801 = 0;
  // No host callback: each enumeration runs on this thread. A probe that a busy machine
  // slowed past its time-outs finds the device again on the next one.
  for (int tries = 0; tries < 5 && par2801 == 0; ++tries) {
    const int count = library_.find_all();
    for (int i = 0; i < count; ++i) {
      const PX_ITEM_DEF record = library_.device_at(i);
      if (IsPar2801(record.type)) par2801 = record.unique_id;
    }
  }
  ASSERT_NE(par2801, 0u) << "the virtual PAR2801 is listed";
  const std::vector<uint8_t> file = Par2801Firmware();
  ASSERT_EQ(library_.upgrade(par2801, file.data(), static_cast<uint32_t>(file.size()), 0, 0), 1);
  ASSERT_TRUE(FreeLibrary(library_.module));
  EXPECT_TRUE(Loaded()) << "the upgrade still runs and holds the library";
  EXPECT_TRUE(UnloadedWithin(std::chrono::seconds(60)));
}

TEST_F(UnloadTest, WithoutFreeLibTheWorkerKeepsTheLibraryLoaded) {
  ASSERT_EQ(library_.init(nullptr, nullptr, 0), 1);
  ASSERT_EQ(library_.execute(kDoubleClick, nullptr, 0, 1, nullptr), 1);
  ASSERT_TRUE(FreeLibrary(library_.module));
  EXPECT_TRUE(Loaded());
  EXPECT_EQ(DoubleClickEvents(), kDoubleClickEvents);
}

}  // namespace
