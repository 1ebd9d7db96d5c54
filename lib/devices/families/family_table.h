// The device families in the order their probes run. This one table drives the probe
// chain, the operations installed into a record and the classification of vendor
// reports; a family joins with its folder and one row.
#pragma once

#include "devices/families/ait/ait_family.h"
#include "devices/families/family.h"
#include "devices/families/gaming/gaming_family.h"
#include "devices/families/generic/generic_family.h"
#include "devices/families/loyal/loyal_family.h"
#include "devices/families/mosart/mosart_family.h"
#include "devices/families/muchip/muchip_family.h"
#include "devices/families/par2403/par2403_family.h"
#include "devices/families/par2801/par2801_family.h"
#include "devices/families/report7/report7_family.h"
#include "devices/families/signature33/signature33_family.h"

namespace px::devices {

// The probe order: the first probe that claims an interface keeps it; the keyboard and
// the plain mouse take what no vendor family claimed.
inline constexpr const FamilyDescriptor* kFamilies[] = {
    &kLoyalFamily,   &kSignature33Family, &kAitFamily,     &kMosartFamily, &kGamingFamily,   &kG4Family,
    &kPar2801Family, &kPar2403Family,     &kReport7Family, &kMuchipFamily, &kKeyboardFamily, &kGenericMouseFamily,
};

// Every family, in probe order.
constexpr Rows<const FamilyDescriptor*> Families() { return kFamilies; }

// The family whose probe makes records of `type`, or null.
const FamilyDescriptor* FamilyOf(int type);

}  // namespace px::devices
