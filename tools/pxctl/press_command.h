// pxctl press DEVICE BUTTON: starts the library with the virtual devices the environment
// names, presses and releases one button of one of them and prints what the library
// reports meanwhile.
#pragma once

// Runs `pxctl press ...`; -1 when the command is not `press`, 2 for a malformed one.
int RunPressCommand(int argc, char** argv);

// A virtual button's number, 1 to 16; false for other text.
bool ParseVirtualButton(const char* text, int* button);

// Presses and releases `button` of the virtual device DEVICE in a library already
// started, waiting up to 10 s for its raw-input window; prints the outcome, and why
// when there was no such button. True when it was pressed.
bool PressVirtualButton(const char* device, int button);
