#include "devices/departures.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "devices/records.h"

namespace px::devices {
namespace {

struct Departures {
  std::mutex lock;
  uint64_t count = 0;                                      // removal notifications so far
  std::multiset<uint64_t> probes;                          // the start of each running probe
  std::map<std::u16string, uint64_t, std::less<>> left;   // path -> count of its last removal
};

Departures& State() {
  static Departures* state = new Departures;  // lives as long as the process
  return *state;
}

// Forgets the departures no running probe began before. Call with the lock held.
void PruneLocked(Departures& state) {
  if (state.probes.empty()) {
    state.left.clear();
    return;
  }
  const uint64_t oldest = *state.probes.begin();
  for (auto it = state.left.begin(); it != state.left.end();) {
    it = it->second <= oldest ? state.left.erase(it) : std::next(it);
  }
}

}  // namespace

ProbeInFlight::ProbeInFlight() {
  Departures& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  started_ = state.count;
  state.probes.insert(started_);
}

ProbeInFlight::~ProbeInFlight() {
  Departures& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  state.probes.erase(state.probes.find(started_));
  PruneLocked(state);
}

uint32_t NoteDeparture(std::u16string_view path) {
  Departures& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  ++state.count;
  if (!state.probes.empty()) state.left.insert_or_assign(std::u16string(path), state.count);
  return UpcomingUniqueId();
}

uint32_t ListingId(std::u16string_view path, uint64_t probe_started) {
  Departures& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  const auto found = state.left.find(path);
  if (found != state.left.end() && found->second > probe_started) return 0;
  return NextUniqueId();
}

}  // namespace px::devices
