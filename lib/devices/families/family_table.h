// The device families in the order their probes run. This one table drives the
// probe chain, the operations installed into a record and the classification of
// vendor reports; a family joins with its folder and one row.
#pragma once

#include "devices/families/family.h"

namespace px::devices {

// Every family, in probe order.
Rows<const FamilyDescriptor *> Families();

// The family whose probe makes records of `type`, or null.
const FamilyDescriptor *FamilyOf(int type);

}  // namespace px::devices
