// The probe chain: the twelve probes in their fixed order, until one claims the path.
#include "devices/probes/probe_chain.h"

#include <exception>

#include "devices/probes/probe_session.h"

namespace px::devices {
namespace {

using Probe = bool (*)(const std::u16string& path);

constexpr Probe kProbes[] = {
    ProbeLoyal,   ProbeSignature33, ProbeAit,     ProbeMosart, ProbeGaming,   ProbeG4,
    ProbePar2801, ProbePar2403,     ProbeReport7, ProbeMuchip, ProbeKeyboard, ProbeGenericMouse,
};

}  // namespace

bool RunProbeChain(const std::u16string& path) {
  for (Probe probe : kProbes) {
    try {
      if (probe(path)) return true;
    } catch (const std::exception&) {
      // A probe that throws passes the interface on, like one that does not know it.
    }
  }
  return false;
}

}  // namespace px::devices
