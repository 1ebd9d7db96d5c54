// The probe of families 8 (`muchip`) and 9 (Nordic): output report 1 answered by input
// report 1 (greeting, status and version, firmware revision); and the Muchip refresh,
// which repeats the greeting and the status query.
#include <algorithm>
#include <iterator>
#include <vector>

#include "devices/exchange/exchange.h"
#include "devices/families/muchip/muchip_exchange.h"
#include "devices/families/muchip/muchip_family.h"
#include "devices/families/muchip/muchip_frames.h"
#include "devices/operations/device_session.h"
#include "devices/probes/probe_session.h"
#include "devices/record_text.h"

namespace px::devices {
namespace {

// One exchange with command byte 1 = `code` in a report of `output_length` bytes; the
// reply (as long as the input report) is cleared first.
bool Ask(os::HidDevice& device, uint8_t code, uint32_t output_length, std::vector<uint8_t>& reply) {
  std::vector<uint8_t> command(output_length, 0);
  command[0] = muchip::kReportId;
  command[1] = code;
  std::fill(reply.begin(), reply.end(), 0);
  return MuchipExchange(device, command.data(), output_length, reply.data(), static_cast<uint32_t>(reply.size()),
                        true) == kExchangeDone;
}

bool Greeted(const std::vector<uint8_t>& reply) { return reply[1] == 1 || reply[1] == '1'; }

bool MarkedMuchip(const std::vector<uint8_t>& reply) {
  return std::equal(std::begin(muchip::kMuchipMark), std::end(muchip::kMuchipMark), reply.begin() + 5);
}

uint32_t StatusVersion(const std::vector<uint8_t>& reply) { return reply[3] * 256u + reply[4]; }

void TakeRefreshed(PX_ITEM_DEF& listed, const PX_ITEM_DEF& fresh) {
  listed.status = fresh.status;
  listed.version = fresh.version;
}

// The interface's report lengths fit the exchanges (the system takes no other length).
bool UsableLengths(const os::HidCaps& caps) { return caps.input_length > 7 && caps.output_length > 6; }

// The greeting and the status query again, with the interface's report lengths. A
// receiver that fails part way leaves its record as it was.
int MuchipRefresh(uint32_t unique_id) {
  DeviceSession session;
  if (!OpenSession(unique_id, os::kHidOpenReadWrite, &session)) return 0;
  os::HidCaps caps;
  if (!session.device->Caps(&caps) || !UsableLengths(caps)) return 0;
  std::vector<uint8_t> reply(caps.input_length);
  if (!Ask(*session.device, muchip::kGreeting, caps.output_length, reply) || !Greeted(reply)) return 0;
  if (!Ask(*session.device, muchip::kStatusQuery, caps.output_length, reply)) return 0;
  PX_ITEM_DEF fresh = session.record;
  fresh.status = reply[2];
  fresh.version = StatusVersion(reply);
  StoreRefreshed(fresh, TakeRefreshed);
  return 1;
}

}  // namespace

bool ProbeMuchip(const std::u16string& path) {
  ProbeSession session;
  if (!session.Open(path, os::kHidOpenReadWrite, PX_FAMILY_NORDIC, true)) return false;
  const os::HidCaps& caps = session.caps;
  if (caps.usage_page != 0xFF12 || !UsableLengths(caps)) return false;
  std::vector<uint8_t> reply(caps.input_length);
  if (!Ask(session.device(), muchip::kGreeting, caps.output_length, reply) || !Greeted(reply)) return false;
  if (!Ask(session.device(), muchip::kStatusQuery, caps.output_length, reply)) return false;
  PX_ITEM_DEF& record = session.record;
  record.status = reply[2];
  if (MarkedMuchip(reply)) {
    record.type = PX_FAMILY_MUCHIP;
    record.version = StatusVersion(reply);
    CopyText(record.name, u"Muchip RX");
    record.operations.refresh = MuchipRefresh;
  } else {
    record.type = PX_FAMILY_NORDIC;
    record.version = StatusVersion(reply) * 256 + reply[5];
    CopyText(record.name, u"Nordic RX");
  }
  if (Ask(session.device(), muchip::kRevisionQuery, caps.output_length, reply)) record.fw_version = reply[4];
  session.ReadProductStrings();
  return session.Add();
}

}  // namespace px::devices
