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

// The path cut before its interface-class brace: the "{" right after the last '#',
// when a '#' before that one closes the instance part. Every collection of one device
// interface shares the text before it. A Bluetooth path opens its hardware identifier
// with a brace too ("\\?\hid#{00001124-...}_vid&..."), so a cut before the first brace
// would give every Bluetooth device the same key; this cut keeps its instance. Empty
// when the path has no such brace.
std::u16string_view CutBeforeClassBrace(std::u16string_view path) {
  const size_t last = path.rfind(u'#');
  if (last == kNone || last == 0 || last + 1 >= path.size() || path[last + 1] != u'{') return {};
  const size_t first = path.find(u'#');
  if (first == last) return {};
  return path.substr(0, last + 1);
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
  Store(path, CutBeforeClassBrace(path), container);
}

void StoreContainerFromArrival(const std::u16string& path, const std::u16string& container) {
  Store(path, CutBeforeClassBrace(path), container);
}

std::mutex& ContainerLock() {
  static std::mutex lock;
  return lock;
}

std::u16string_view ContainerOfLocked(std::u16string_view path) {
  const Map& map = Containers();
  auto found = map.find(path);
  if (found == map.end()) {
    const std::u16string_view cut = CutBeforeClassBrace(path);
    if (!cut.empty()) found = map.find(cut);
  }
  return found == map.end() ? std::u16string_view() : std::u16string_view(found->second);
}

void ClearContainers() {
  std::lock_guard<std::mutex> hold(ContainerLock());
  Containers().clear();
}

}  // namespace px::devices
