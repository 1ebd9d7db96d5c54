#include "devices/container_map.h"

#include <map>

#include "devices/record_text.h"

namespace px::devices {
namespace {

using Map = std::map<std::u16string, std::u16string, std::less<>>;

Map& Containers() {
  static Map map;
  return map;
}

constexpr size_t kNone = std::u16string_view::npos;

// The path cut before its first brace; empty when the brace is missing or at 0.
std::u16string_view CutBeforeFirstBrace(std::u16string_view path) {
  const size_t first = path.find(u'{');
  return first == kNone || first == 0 ? std::u16string_view() : path.substr(0, first);
}

// The path cut before its second brace, else before its first.
std::u16string_view CutBeforeSecondBrace(std::u16string_view path) {
  const size_t first = path.find(u'{');
  if (first == kNone || first == 0) return {};
  const size_t second = path.find(u'{', first + 1);
  return path.substr(0, second == kNone ? first : second);
}

// Identifiers are compared without regard to letter case.
void Store(const std::u16string& path, std::u16string_view second_key, const std::u16string& container) {
  if (IsNoContainer(container)) return;
  const std::u16string lower = LowerCase(container);
  std::lock_guard<std::mutex> hold(ContainerLock());
  Containers()[path] = lower;
  if (!second_key.empty()) Containers()[std::u16string(second_key)] = lower;
}

}  // namespace

bool IsNoContainer(std::u16string_view container) {
  return container.empty() || LowerCase(std::u16string(container)) == u"{00000000-0000-0000-ffff-ffffffffffff}";
}

void StoreContainerFromEnumeration(const std::u16string& path, const std::u16string& container) {
  Store(path, CutBeforeSecondBrace(path), container);
}

void StoreContainerFromArrival(const std::u16string& path, const std::u16string& container) {
  Store(path, CutBeforeFirstBrace(path), container);
}

std::mutex& ContainerLock() {
  static std::mutex lock;
  return lock;
}

std::u16string_view ContainerOfLocked(std::u16string_view path) {
  const Map& map = Containers();
  auto found = map.find(path);
  if (found == map.end()) {
    const std::u16string_view cut = CutBeforeFirstBrace(path);
    if (!cut.empty()) found = map.find(cut);
  }
  return found == map.end() ? std::u16string_view() : std::u16string_view(found->second);
}

void ClearContainers() {
  std::lock_guard<std::mutex> hold(ContainerLock());
  Containers().clear();
}

}  // namespace px::devices
