#include "os/sim/sim_platform.h"

namespace px::sim {

void SimPlatform::Reset() {
  clock.Reset();
  input.Reset();
  desktop.Reset();
  shell.Reset();
  registry.Reset();
  resources.Reset();
  threads.LimitThreads(-1);
  windows.Reset();
}

// Never destroyed, like the system it stands for: detached device workers may still be
// ending when the process exits.
SimPlatform& Sim() {
  static SimPlatform* platform = new SimPlatform;
  return *platform;
}

}  // namespace px::sim

namespace px::os {

Platform& Current() {
  sim::SimPlatform& sim = sim::Sim();
  static Platform platform{&sim.clock, &sim.input, &sim.desktop, &sim.shell, &sim.registry, &sim.sync, &sim.resources,
                           &sim.hooks,    &sim.raw_input, &sim.windows};
  return platform;
}

ThreadPort& Threads() { return sim::Sim().threads; }

}  // namespace px::os
