// The simulated tool hooks and key state: tests feed hook messages (handled on the
// feeding thread, as if on the hook thread) and hold keys down.
#pragma once

#include <cstdint>
#include <mutex>

#include "os/tool_hooks.h"

namespace px::sim {

class SimToolHooks : public os::ToolHookPort {
 public:
  os::HookId InstallMouseHook(os::MouseHookHandler handler) override;
  os::HookId InstallKeyboardHook(os::KeyHookHandler handler) override;
  void RemoveHook(os::HookId hook) override;

  // The hook's answer: 0 when the message passes (also when no hook is installed).
  intptr_t FeedMouse(const os::MouseHookMessage& message);
  intptr_t FeedKey(const os::KeyHookMessage& message);
  int Installed();
  // No hooks, none refused.
  void Reset();
  void RefuseHooks(bool refuse);

 private:
  std::mutex lock_;
  os::MouseHookHandler mouse_ = nullptr;
  os::KeyHookHandler key_ = nullptr;
  bool refuse_ = false;
};

SimToolHooks& ToolHookFeed();

// Keys the simulated user holds down (os::KeyHeld).
void SetKeyHeld(uint16_t vk, bool held);
void ReleaseAllKeys();

}  // namespace px::sim
