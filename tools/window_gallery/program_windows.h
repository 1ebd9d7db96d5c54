// The settings program's windows for the gallery: Pointcraft.exe (beside the gallery)
// started with virtual devices, driven through its automation requests and SendInput.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace gallery {

// Starts the program once and waits for its dialog (and a detected model, for a while).
void StartProgram();
// Ends it with "/close".
void EndProgram();
// The screen rectangle of "dialog", "list", "capture" or "panel"; false when not shown.
bool ProgramArea(const std::string& part, RECT* area);
// Clicks what the request ("mark 1", "panel 7", "capture-cancel") points at.
void ClickProgram(const std::string& request);
// Clicks the mark of the current model's first slot that shows one.
void ClickFirstMark();

}  // namespace gallery
