// The simulated magnification library: present or missing as a test says, and the lens
// it would show (the host window, where it stands, the source and the scale).
#pragma once

#include <mutex>

#include "os/magnification.h"

namespace px::sim {

struct SimLens {
  os::WindowId host = 0;
  os::WindowId control = 0;
  int side = 0;
  bool shown = false;  // ShowLens was called since the control was made
  os::Rect area;
  os::Rect source;
  float scale_x = 0;
  float scale_y = 0;
};

class SimMagnification : public os::MagnificationPort {
 public:
  bool Available() override;
  os::WindowId AttachLens(os::WindowId host, int side) override;
  bool ShowLens(os::WindowId host, os::WindowId control, const os::Rect& area, const os::Rect& source, float scale_x,
                float scale_y) override;

  void SetPresent(bool present);
  // The last lens attached; host 0 when none was.
  SimLens Lens();
  // Missing, no lens.
  void Reset();

 private:
  std::mutex lock_;
  bool present_ = false;
  SimLens lens_;
};

SimMagnification& Magnification();

}  // namespace px::sim
