#include "devices/families/family_table.h"

#include "devices/families/ait/ait_family.h"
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
namespace {

// The probe order: the first probe that claims an interface keeps it; the
// keyboard and the plain mouse take what no vendor family claimed.
constexpr const FamilyDescriptor *kFamilies[] = {
    &kLoyalFamily,   &kSignature33Family, &kAitFamily,     &kMosartFamily, &kGamingFamily,   &kG4Family,
    &kPar2801Family, &kPar2403Family,     &kReport7Family, &kMuchipFamily, &kKeyboardFamily, &kGenericMouseFamily,
};

}  // namespace

Rows<const FamilyDescriptor *> Families() { return kFamilies; }

const FamilyDescriptor *FamilyOf(int type) {
  for (const FamilyDescriptor *family : kFamilies) {
    for (int code : family->codes) {
      if (code == type) return family;
    }
  }
  return nullptr;
}

}  // namespace px::devices
