// Firmware upgrades in the real Windows build (run it under Wine or on Windows), into
// the virtual devices the library attaches when PXLIB_VIRTUAL_DEVICES names them: the
// whole upgrade through the record's operation against the bare waits its protocol
// asks for, made with the library's own wait (WinClock::SleepMs), in alternating
// rounds. The virtual devices answer inside the process, so the ratio is what the
// library adds to its waits on the real platform (its handles, the PAR2801 exchange
// mutex, the frames' own work); a real device's HID transfers would add the same time
// to both sides. For PAR2801 it also times the bare waits with the exchange mutex
// taken around each frame and commit, as the exchange must. The AIT loader is left
// out: its 32768 frames take a minute a round.
//
//   upgrade_ratio [--rounds N] [--kb N]
//
// --kb shortens every image to N KB; without it each loader gets its largest image.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "os/win32/win32_platform.h"
#include "pxlib.h"
#include "ratio_timing.h"
#include "upgrade_floor.h"

namespace {

using px::bench::Median;
using px::bench::NowUs;

struct Target {
  const char* name;
  int family;     // of the physical record
  uint32_t slot;  // 0: the device itself, else the mouse paired in that slot
  uint8_t controller;
  px::bench::LoaderCase loader;
  bool exchange_mutex;  // each frame and commit takes the PAR2801 exchange mutex
};

std::vector<Target> Targets(uint32_t length) {
  using namespace px::bench;
  return {
      {"PAR2801", PX_FAMILY_PAR2801_C, 0, PX_FAMILY_PAR2801, length > 0 ? Par2801Case(length) : Par2801Case(),
       true},
      {"PAR2403", PX_FAMILY_PAR2403_RX, 0, PX_FAMILY_PAR2403_RX, length > 0 ? Par2403Case(length) : Par2403Case(),
       false},
      {"paired mouse", PX_FAMILY_PAR2403_RX, 1, PX_FAMILY_PAR2403_MOUSE,
       length > 0 ? PairedMouseCase(length) : PairedMouseCase(), false},
  };
}

// The record a target upgrades; unique_id 0 when it is not listed.
PX_ITEM_DEF Find(const Target& target) {
  for (int i = 0; i < PX_GetDeviceCount(); ++i) {
    const PX_ITEM_DEF record = PX_GetDeviceInfoByIndex(i);
    if (record.type != target.family) continue;
    return target.slot == 0 ? record : PX_GetDeviceLogicInfoByUinqueID(record.unique_id + target.slot);
  }
  PX_ITEM_DEF none = {};
  return none;
}

// Milliseconds of one upgrade; negative when it failed.
double TimeUpgrade(const PX_ITEM_DEF& record, const std::vector<uint8_t>& image) {
  const double start = NowUs();
  const int result =
      record.operations.upgrade_data(record.unique_id, image.data(), static_cast<uint32_t>(image.size()), 0, 0);
  const double elapsed = (NowUs() - start) / 1000.0;
  return result == 1 ? elapsed : -1.0;
}

void TakeAndRelease(px::os::NamedMutex* mutex) {
  if (mutex == nullptr) return;
  mutex->LockFor(2000);
  mutex->Unlock();
}

// The protocol's waits, and with `mutex` the exchange mutex around each frame and commit.
double TimeBare(const px::bench::LoaderCase& loader, px::os::win32::WinClock& clock, px::os::NamedMutex* mutex) {
  const double start = NowUs();
  for (uint32_t i = 0; i < loader.Frames(); ++i) {
    TakeAndRelease(mutex);
    clock.SleepMs(px::bench::kFramePauseMs);
  }
  for (uint32_t i = 0; i < loader.Pages(); ++i) {
    TakeAndRelease(mutex);
    if (loader.commit_wait_ms > 0) clock.SleepMs(loader.commit_wait_ms);
  }
  for (uint32_t wait : loader.fixed_waits) clock.SleepMs(wait);
  return (NowUs() - start) / 1000.0;
}

// --rounds N and --kb N, in any order; false on anything else.
bool ParseArguments(int argc, char** argv, int* rounds, uint32_t* kb) {
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) return false;
    const int value = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--rounds") == 0 && value > 0) {
      *rounds = value;
    } else if (std::strcmp(argv[i], "--kb") == 0 && value > 0 && value <= 128) {
      *kb = static_cast<uint32_t>(value);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  uint32_t kb = 0;
  if (!ParseArguments(argc, argv, &rounds, &kb)) {
    std::fprintf(stderr, "usage: upgrade_ratio [--rounds N] [--kb N]\n");
    return 2;
  }
  if (std::getenv("PXLIB_VIRTUAL_DEVICES") == nullptr) _putenv("PXLIB_VIRTUAL_DEVICES=par2801,par2403");
  PX_FindAllDevice();
  px::os::win32::WinClock clock;
  px::os::win32::WinSync sync;
  const std::unique_ptr<px::os::NamedMutex> exchange_mutex = sync.CreateNamedMutex(u"Local\\px_2801MLIB");
  std::printf("%d alternating rounds, medians\n", rounds);
  int failures = 0;
  for (const Target& target : Targets(kb * 1024)) {
    const PX_ITEM_DEF record = Find(target);
    if (record.unique_id == 0 || record.operations.upgrade_data == nullptr) {
      std::printf("%-13s not listed\n", target.name);
      ++failures;
      continue;
    }
    const std::vector<uint8_t> image =
        px::bench::ImageFor(target.loader.image_length, record.model_id, record.sensor_index, target.controller);
    std::vector<double> upgrade;
    std::vector<double> bare;
    std::vector<double> bare_with_mutex;
    for (int i = 0; i < rounds; ++i) {
      upgrade.push_back(TimeUpgrade(record, image));
      bare.push_back(TimeBare(target.loader, clock, nullptr));
      if (target.exchange_mutex) bare_with_mutex.push_back(TimeBare(target.loader, clock, exchange_mutex.get()));
    }
    if (*std::min_element(upgrade.begin(), upgrade.end()) < 0) {
      std::printf("%-13s the upgrade failed\n", target.name);
      ++failures;
      continue;
    }
    const double upgrade_ms = Median(upgrade);
    const double bare_ms = Median(bare);
    std::printf("%-13s %6u bytes  upgrade %8.1f ms   bare waits %8.1f ms   protocol floor %6llu ms   ratio %.3f",
                target.name, target.loader.image_length, upgrade_ms, bare_ms,
                static_cast<unsigned long long>(target.loader.FloorMs()), upgrade_ms / bare_ms);
    if (!bare_with_mutex.empty()) {
      const double with_mutex_ms = Median(bare_with_mutex);
      std::printf("   bare waits with the exchange mutex %8.1f ms   ratio %.3f", with_mutex_ms,
                  upgrade_ms / with_mutex_ms);
    }
    std::printf("\n");
  }
  return failures == 0 ? 0 : 1;
}
