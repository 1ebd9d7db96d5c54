// Closing the screen tools (px_checkFunctionClose): every tool registers one step that
// asks its own window thread to hide it; the steps only post and return.
#pragma once

namespace px::input {

using CloseStep = void (*)();

// Adds a tool's step once (a step added again is ignored); at most kMaxCloseSteps, in
// the order the tools close.
void AddCloseStep(CloseStep step);
constexpr int kMaxCloseSteps = 8;

// The adjustment panel's step: a showing panel starts its fade-out after 50 ms. The
// library adds it after the ring menu's and the highlighter's steps.
void FadeOutAdjustmentPanel();

}  // namespace px::input
