/*
 * Stands in for the tool's mouse and keyboard hooks and its key state. There is one handler slot
 * per hook kind, guarded by lock_. The Install calls fill a slot unless refusal is set, and tests
 * invoke the handlers through FeedMouse and FeedKey on the calling thread. The process-wide
 * instance from ToolHookFeed serves os::ToolHooks, and a table of 256 atomic flags backs
 * os::KeyHeld.
 */
#include "os/sim/sim_tool_hooks.h"

#include <atomic>

#include "os/key_state.h"

namespace px::sim {
namespace {

// These are fixed ids, so installing again replaces the handler and returns the same id. Neither
// is 0, which is the id returned on refusal.
constexpr os::HookId kToolMouseHook = 11;
constexpr os::HookId kToolKeyboardHook = 12;

std::atomic<bool> g_held[256];

}  // namespace

os::HookId SimToolHooks::InstallMouseHook(os::MouseHookHandler handler) {
  std::lock_guard<std::mutex> hold(lock_);
  // Refusal returns 0 and leaves any handler already installed in place.
  if (refuse_) return 0;
  mouse_ = handler;
  return kToolMouseHook;
}

os::HookId SimToolHooks::InstallKeyboardHook(os::KeyHookHandler handler) {
  std::lock_guard<std::mutex> hold(lock_);
  if (refuse_) return 0;
  key_ = handler;
  return kToolKeyboardHook;
}

void SimToolHooks::RemoveHook(os::HookId hook) {
  std::lock_guard<std::mutex> hold(lock_);
  // An id other than these two does nothing.
  if (hook == kToolMouseHook) mouse_ = nullptr;
  if (hook == kToolKeyboardHook) key_ = nullptr;
}

intptr_t SimToolHooks::FeedMouse(const os::MouseHookMessage& message) {
  os::MouseHookHandler handler;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // The handler is copied out and called after the lock is released, so a handler may install or
    // remove hooks without blocking on lock_.
    handler = mouse_;
  }
  return handler == nullptr ? 0 : handler(message);
}

intptr_t SimToolHooks::FeedKey(const os::KeyHookMessage& message) {
  os::KeyHookHandler handler;
  {
    std::lock_guard<std::mutex> hold(lock_);
    handler = key_;
  }
  return handler == nullptr ? 0 : handler(message);
}

int SimToolHooks::Installed() {
  std::lock_guard<std::mutex> hold(lock_);
  return (mouse_ != nullptr ? 1 : 0) + (key_ != nullptr ? 1 : 0);
}

void SimToolHooks::Reset() {
  std::lock_guard<std::mutex> hold(lock_);
  mouse_ = nullptr;
  key_ = nullptr;
  refuse_ = false;
}

void SimToolHooks::RefuseHooks(bool refuse) {
  std::lock_guard<std::mutex> hold(lock_);
  refuse_ = refuse;
}

// Never destroyed, like the simulated platform.
SimToolHooks& ToolHookFeed() {
  static SimToolHooks* hooks = new SimToolHooks;
  return *hooks;
}

void SetKeyHeld(uint16_t vk, bool held) {
  // Codes of 256 and above are ignored here, and KeyHeld reports them as not held.
  if (vk < 256) g_held[vk].store(held);
}

void ReleaseAllKeys() {
  for (std::atomic<bool>& key : g_held) key.store(false);
}

}  // namespace px::sim

namespace px::os {

ToolHookPort& ToolHooks() { return sim::ToolHookFeed(); }

bool KeyHeld(uint16_t vk) { return vk < 256 && sim::g_held[vk].load(); }

}  // namespace px::os
