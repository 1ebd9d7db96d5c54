// The ring menu as the action path and the exports see it, and its action (code 34).
// The ring window implements it; every call returns at once: requests are posted to the
// ring's own thread, which alone touches the window.
#pragma once

#include "actions/action_call.h"

namespace px::actions {

class RingControl {
 public:
  virtual ~RingControl() = default;
  // Shown, or about to be: a Show posted and no Hide since.
  virtual bool Showing() = 0;
  // 0 sectors, 1 circles, above 1 circles that let clicks outside the ring through.
  virtual void SelectVariant(int variant) = 0;
  // Opens the ring at the cursor, animated when `show_mode` is 1.
  virtual void Show(int show_mode) = 0;
  virtual void Hide() = 0;
  // The slots changed: the ring draws them again.
  virtual void Redraw() = 0;
};

// The ring the library runs: set before the threads that use it start, cleared after
// they ended; null when there is none, and the steps that use it do nothing.
void SetRingControl(RingControl* ring);
RingControl* RingMenuControl();

// Code 34 (press only): with p[1] non-zero, selects variant p[0] and shows the ring;
// otherwise hides a showing ring, else selects variant p[0] and shows it.
void RunRingAction(const ActionCall& call);

// The ring's step of px_checkFunctionClose: a showing ring hides.
void HideShowingRing();

}  // namespace px::actions
