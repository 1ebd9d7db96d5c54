// A host that loads PXLIB.dll at run time and unloads it right after a double click,
// whose clicks come 20 ms apart. Nothing of the library may run after the unload.
#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "pxlib.h"
#include "suite_hooks.h"

namespace {

using InitLibFunction = int (*)(PX_HOST_CALLBACK, const PX_MODEL_FILTER*, int);
using FreeLibFunction = void (*)();
using ExecuteActionFunction = int (*)(uint8_t, const uint8_t*, int, int, const PX_CHAR*);

constexpr uint8_t kDoubleClick = 5;
constexpr size_t kDoubleClickEvents = 4;

struct Library {
  HMODULE module = nullptr;
  InitLibFunction init = nullptr;
  FreeLibFunction free = nullptr;
  ExecuteActionFunction execute = nullptr;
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
  return library;
}

bool Loaded() { return GetModuleHandleW(L"PXLIB.dll") != nullptr; }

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

// The tests run in this order: the first two unload the library for real, the last one
// leaves it loaded.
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

TEST_F(UnloadTest, WithoutFreeLibTheWorkerKeepsTheLibraryLoaded) {
  ASSERT_EQ(library_.init(nullptr, nullptr, 0), 1);
  ASSERT_EQ(library_.execute(kDoubleClick, nullptr, 0, 1, nullptr), 1);
  ASSERT_TRUE(FreeLibrary(library_.module));
  EXPECT_TRUE(Loaded());
  EXPECT_EQ(DoubleClickEvents(), kDoubleClickEvents);
}

}  // namespace
