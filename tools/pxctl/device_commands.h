// pxctl's device commands: settings, EEPROM access and firmware upgrades of one device
// of the list, named by its unique identifier.
#pragma once

// Runs `pxctl COMMAND ...` when COMMAND is a device command; -1 when it is not one.
int RunDeviceCommand(int argc, char** argv);

// The usage lines of the device commands.
extern const char kDeviceUsage[];
