// The eight built-in name tables: rows of at most 31 characters that probes copy into
// `name` and `sensor_name`.
#pragma once

#include "pxlib.h"

namespace px::devices {

constexpr int kNameLength = 32;

enum class NameTable {
  kReport7Models,
  kReport7Sensors,
  kGamingSensors,
  kGamingModels,
  kG4Sensors,
  kG4Models,
  kPar2801Models,
  kPar2801Sensors,
};

int NameTableRows(NameTable table);

// Row `row` of the table, null when the row does not exist.
const char16_t* NameOf(NameTable table, int row);

// Copies the row into `field`; false (field unchanged) when the row does not exist.
bool CopyName(NameTable table, int row, PX_CHAR (&field)[kNameLength]);

}  // namespace px::devices
