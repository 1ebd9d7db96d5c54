// pxctl triggers FILE [--press DEVICE BUTTON]... [--for SECONDS]: starts the library,
// sets the triggers of FILE (the settings file's format, see trigger_file.h) and keeps
// running, printing every host event and every keyboard and mouse record its own
// low-level hooks see (hook_watch.h). After the library's first enumeration it presses
// the given virtual buttons in order. It ends when the standard input ends, on Ctrl+C,
// or SECONDS after the presses when --for is given (the standard input is then not
// read, so a run without input still runs its course).
#pragma once

// Runs `pxctl triggers ...`; -1 when the command is not `triggers`, 2 for a malformed one.
int RunTriggersCommand(int argc, char** argv);

// The usage line of the command.
extern const char kTriggersUsage[];
