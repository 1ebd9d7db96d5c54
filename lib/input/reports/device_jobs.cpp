/*
 * Runs device work for vendor reports on worker threads, with a table of up to 32 device paths
 * under one mutex recording which jobs run. StartJob claims the path, starts a worker that does
 * the work and then releases the path, and releases it at once if the worker does not start.
 * Removal and reprobe get their path from ListedPath, which normalises the interface name and
 * prefers the listed record's path. That keeps their claim key comparable with the record path
 * that StartRefresh claims.
 */
#include "input/reports/device_jobs.h"

#include <mutex>
#include <string>
#include <string_view>

#include "devices/device_list.h"
#include "devices/enumeration.h"
#include "devices/probes/probe_chain.h"
#include "devices/transport.h"
#include "devices/workers.h"

namespace px::input::reports {
namespace {

constexpr uint32_t kReprobeDelayMs = 200;
constexpr size_t kNameCapacity = 1025;
constexpr int kMaxJobs = 32;
constexpr char16_t kQueryPrefix[] = u"\\??\\";
constexpr char16_t kHidPrefix[] = u"\\\\?\\";
constexpr size_t kPrefixLength = 4;

// The paths of the devices with a job running (empty: a free place).
struct Jobs {
  std::mutex lock;
  std::u16string paths[kMaxJobs];
};

Jobs& Running() {
  static Jobs* jobs = new Jobs;  // jobs may outlive static destruction
  return *jobs;
}

// Returns false when the path is already running or when all 32 slots are taken. An empty path
// never reaches here because an empty slot marks a free place.
bool Claim(const std::u16string& path) {
  Jobs& jobs = Running();
  std::lock_guard<std::mutex> hold(jobs.lock);
  std::u16string* free_place = nullptr;
  for (std::u16string& running : jobs.paths) {
    if (running == path) return false;
    if (running.empty() && free_place == nullptr) free_place = &running;
  }
  if (free_place == nullptr) return false;
  *free_place = path;
  return true;
}

void Release(const std::u16string& path) {
  Jobs& jobs = Running();
  std::lock_guard<std::mutex> hold(jobs.lock);
  for (std::u16string& running : jobs.paths) {
    if (running == path) running.clear();
  }
}

template <class Work>
bool StartJob(const std::u16string& path, Work work) {
  if (path.empty() || !Claim(path)) return false;
  // The lambda captures the path and the work by value, so they stay valid on the worker thread
  // after StartJob returns.
  const bool started = devices::StartWorker([path, work] {
    work(path);
    Release(path);
  });
  // Undoing the claim keeps a failed start from blocking later requests for this path.
  if (!started) Release(path);
  return started;
}

std::u16string PathOf(const PX_ITEM_DEF& record) {
  const auto* text = reinterpret_cast<const char16_t*>(record.path);
  return std::u16string(text, std::char_traits<char16_t>::length(text));
}

// The listed path of the device that sends under `name`, else the normalised name.
std::u16string ListedPath(const char16_t* name) {
  char16_t normal[kNameCapacity];
  if (!NormaliseInterfaceName(name, normal, kNameCapacity)) return {};
  std::lock_guard<std::mutex> hold(devices::ListLock());
  const int index = devices::FindByPathLocked(normal);
  // The path is copied while the lock is held, before the list can change.
  return index < 0 ? std::u16string(normal) : std::u16string(devices::ListsLocked().physical[index].path());
}

}  // namespace

bool NormaliseInterfaceName(const char16_t* name, char16_t* out, size_t capacity) {
  const size_t length = std::char_traits<char16_t>::length(name);
  // A name must leave room for the terminating zero: with capacity 1025, at most 1024 characters
  // fit.
  if (length == 0 || length >= capacity) return false;
  const bool query_form = std::u16string_view(name, length).substr(0, kPrefixLength) == kQueryPrefix;
  for (size_t i = 0; i < length; ++i) {
    const char16_t c = query_form && i < kPrefixLength ? kHidPrefix[i] : name[i];
    // Only ASCII A to Z are lowered; every other character is kept.
    out[i] = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
  }
  out[length] = 0;
  return true;
}

bool StartRefresh(const PX_ITEM_DEF& record) {
  const uint32_t unique_id = record.unique_id;
  return StartJob(PathOf(record), [unique_id](const std::u16string&) { devices::RefreshDevice(unique_id); });
}

bool StartRemoval(const char16_t* name) {
  return StartJob(ListedPath(name), [](const std::u16string& path) { devices::RemoveDevice(path); });
}

bool StartReprobe(const char16_t* name) {
  return StartJob(ListedPath(name), [](const std::u16string& path) {
    devices::RemoveDevice(path);
    devices::Wait(kReprobeDelayMs);
    devices::RunProbeChain(path);
  });
}

int RunningDeviceJobs() {
  Jobs& jobs = Running();
  std::lock_guard<std::mutex> hold(jobs.lock);
  int running = 0;
  for (const std::u16string& path : jobs.paths) running += path.empty() ? 0 : 1;
  return running;
}

}  // namespace px::input::reports
