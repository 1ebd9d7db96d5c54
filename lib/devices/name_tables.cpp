// The built-in name tables. The model rows are the names of our own products.
#include "devices/name_tables.h"

#include "devices/record_text.h"

namespace px::devices {
namespace {

// A row holds only a pointer to a string literal, so the tables need no setup at run time and
// their texts last for the whole program.
struct NameRow {
  const char16_t* text;
};

// Report-7 models, by reply byte 5; row 0 is empty.
const NameRow kReport7Models[] = {
    {u""},
    {u"Pointcraft Travel T01"},
    {u"Pointcraft Travel T02"},
    {u"Pointcraft Travel T03"},
    {u"Pointcraft Travel T04"},
    {u"Pointcraft Travel T05"},
    {u"Pointcraft Travel T06"},
    {u"Pointcraft Travel T07"},
    {u"Pointcraft Travel T08"},
    {u"Pointcraft Travel T09"},
    {u"Pointcraft Travel T10"},
    {u"Pointcraft Travel T11"},
    {u"Pointcraft Travel T12"},
    {u"Pointcraft Travel T13"},
    {u"Pointcraft Travel T14"},
    {u"Pointcraft Travel T15"},
    {u"Pointcraft Travel T16"},
    {u"Pointcraft Travel T17"},
    {u"Pointcraft Travel T18"},
    {u"Pointcraft Travel T19"},
    {u"Pointcraft Travel T20"},
    {u"Pointcraft Travel T21"},
    {u"Pointcraft Travel T22"},
    {u"Pointcraft Travel T23"},
    {u"Pointcraft Travel T24"},
    {u"Pointcraft Travel T25"},
};

// Report-7 sensors, by reply byte 7.
const NameRow kReport7Sensors[] = {
    {u"Paw3204"},
    {u"Paw3204UL"},
    {u"Paw3212"},
    {u"Paw3220"},
    {u"Paw3610"},
    {u"A3000"},
    {u"A7532"},
};

// Gaming ARM and 8-bit sensors.
const NameRow kGamingSensors[] = {
    {u"not support"},
    {u"Pan3305"},
    {u"A9500"},
    {u"A9800"},
    {u"A3050"},
    {u"A3080"},
    {u"A3090"},
    {u"A8020"},
    {u"PLN 2032"},
    {u"PLN 2034"},
    {u"Paw3610"},
    {u"PMW3310"},
    {u"PMW3320"},
    {u"PAW3212"},
    {u"PMW3360"},
    {u"PMW3330"},
    {u"PMW3325"},
    {u"PAW3805"},
    {u"PMW3389"},
    {u"PMW3327"},
    {u"PMW3335"},
};

// Gaming ARM and 8-bit models.
const NameRow kGamingModels[] = {
    {u"Pointcraft Arena G00"},
    {u"Pointcraft Arena G01"},
    {u"Pointcraft Arena G02"},
    {u"Pointcraft Arena G03"},
    {u"Pointcraft Arena G04"},
    {u"Pointcraft Arena G05"},
    {u"Pointcraft Arena G06"},
    {u"Pointcraft Arena G07"},
    {u"Pointcraft Arena G08"},
    {u"Pointcraft Arena G09"},
    {u"Pointcraft Arena G10"},
    {u"Pointcraft Arena G11"},
    {u"Pointcraft Arena G12"},
    {u"Pointcraft Arena G13"},
    {u"Pointcraft Arena G14"},
    {u"Pointcraft Arena G15"},
    {u"Pointcraft Arena G16"},
    {u"Pointcraft Arena G17"},
    {u"Pointcraft Arena G18"},
    {u"Pointcraft Arena G19"},
    {u"Pointcraft Arena G20"},
    {u"Pointcraft Arena G21"},
    {u"Pointcraft Arena G22"},
    {u"Pointcraft Arena G23"},
    {u"Pointcraft Arena G24"},
    {u"Pointcraft Arena G25"},
    {u"Pointcraft Arena G26"},
    {u"Pointcraft Arena G27"},
    {u"Pointcraft Arena G28"},
    {u"Pointcraft Arena G29"},
    {u"Pointcraft Arena G30"},
    {u"Pointcraft Arena G31"},
    {u"Pointcraft Arena G32"},
    {u"Pointcraft Arena G33"},
    {u"Pointcraft Arena G34"},
    {u"Pointcraft Arena G35"},
};

// G4 sensors.
const NameRow kG4Sensors[] = {
    {u"Pan3606"},
    {u"Pan3305"},
    {u"A9500"},
    {u"A9800"},
    {u"A3050"},
    {u"A3080"},
    {u"A3090"},
    {u"A8020"},
    {u"PLN 2032"},
    {u"PLN 2034"},
    {u"Paw3610"},
    {u"Paw3310"},
    {u"Paw3320"},
    {u"Paw3212"},
    {u"Paw3360"},
};

// G4 models.
const NameRow kG4Models[] = {
    {u"Pointcraft Arena Four 00"},
    {u"Pointcraft Arena Four 01"},
    {u"Pointcraft Arena Four 02"},
    {u"Pointcraft Arena Four 03"},
    {u"Pointcraft Arena Four 04"},
    {u"Pointcraft Arena Four 05"},
    {u"Pointcraft Arena Four 06"},
    {u"Pointcraft Arena Four 07"},
    {u"Pointcraft Arena Four 08"},
    {u"Pointcraft Arena Four 09"},
    {u"Pointcraft Arena Four 10"},
    {u"Pointcraft Arena Four 11"},
    {u"Pointcraft Arena Four 12"},
    {u"Pointcraft Arena Four 13"},
    {u"Pointcraft Arena Four 14"},
    {u"Pointcraft Arena Four 15"},
    {u"Pointcraft Arena Four 16"},
};

// PAR2801 models.
const NameRow kPar2801Models[] = {
    {u"Pointcraft Slim S00"},
    {u"Pointcraft Slim S01"},
    {u"Pointcraft Slim S02"},
    {u"Pointcraft Slim S03"},
    {u"Pointcraft Slim S04"},
    {u"Pointcraft Slim S05"},
    {u"Pointcraft Slim S06"},
    {u"Pointcraft Slim S07"},
    {u"Pointcraft Slim S08"},
    {u"Pointcraft Slim S09"},
    {u"Pointcraft Slim S10"},
    {u"Pointcraft Slim S11"},
    {u"Pointcraft Slim S12"},
    {u"Pointcraft Slim S13"},
    {u"Pointcraft Slim S14"},
    {u"Pointcraft Slim S15"},
    {u"Pointcraft Slim S16"},
    {u"Pointcraft Slim S17"},
    {u"Pointcraft Slim S18"},
    {u"Pointcraft Slim S19"},
    {u"Pointcraft Slim S20"},
    {u"Pointcraft Slim S21"},
    {u"Pointcraft Slim S22"},
    {u"Pointcraft Slim S23"},
    {u"Pointcraft Slim S24"},
    {u"Pointcraft Slim S25"},
    {u"Pointcraft Slim S26"},
    {u"Pointcraft Slim S27"},
    {u"Pointcraft Slim S28"},
    {u"Pointcraft Slim S29"},
    {u"Pointcraft Slim S30"},
    {u"Pointcraft Slim S31"},
    {u"Pointcraft Slim S32"},
    {u"Pointcraft Slim S33"},
    {u"Pointcraft Slim S34"},
    {u"Pointcraft Slim S35"},
    {u"Pointcraft Slim S36"},
    {u"Pointcraft Slim S37"},
    {u"Pointcraft Slim S38"},
    {u"Pointcraft Slim S39"},
};

// PAR2801 sensors; row 0 is empty.
const NameRow kPar2801Sensors[] = {
    {u""},
    {u"PAW3204UL"},
    {u"PAW3212"},
    {u"PMW3610"},
    {u"PAW3805"},
    {u"A8020"},
    {u"ICM-20608/MPU-6500"},
};

// A table's first row and its row count, as Find returns them for an enum value.
struct Table {
  const NameRow* rows;
  int count;
};

// N is deduced from the array, so adding a row to a table changes its count with no other edit.
template <int N>
constexpr Table TableOf(const NameRow (&rows)[N]) {
  return {rows, N};
}

// Each enum value maps to its own array; a value outside the enum falls through to the empty table
// below.
Table Find(NameTable table) {
  switch (table) {
    case NameTable::kReport7Models: return TableOf(kReport7Models);
    case NameTable::kReport7Sensors: return TableOf(kReport7Sensors);
    case NameTable::kGamingSensors: return TableOf(kGamingSensors);
    case NameTable::kGamingModels: return TableOf(kGamingModels);
    case NameTable::kG4Sensors: return TableOf(kG4Sensors);
    case NameTable::kG4Models: return TableOf(kG4Models);
    case NameTable::kPar2801Models: return TableOf(kPar2801Models);
    case NameTable::kPar2801Sensors: return TableOf(kPar2801Sensors);
  }
  // The empty table has count 0, so NameTableRows gives 0 and NameOf gives null for every row.
  return {nullptr, 0};
}

}  // namespace

// The count includes an empty row 0 where a table has one; for example, the report-7 model table
// has 26 rows but only 25 non-empty names.
int NameTableRows(NameTable table) { return Find(table).count; }

const char16_t* NameOf(NameTable table, int row) {
  const Table found = Find(table);
  // Negative rows and rows at or past the count give null instead of indexing. Row 0 of a table
  // whose first row is empty gives an empty string, not null.
  return row >= 0 && row < found.count ? found.rows[row].text : nullptr;
}

bool CopyName(NameTable table, int row, PX_CHAR (&field)[kNameLength]) {
  const char16_t* text = NameOf(table, row);
  // A missing row returns here before CopyText, so the field keeps whatever it held.
  if (text == nullptr) return false;
  // For example, kPar2801Sensors row 3 is copied and gives true, while row 7 is past its seven
  // rows and gives false.
  CopyText(field, text);
  return true;
}

}  // namespace px::devices
