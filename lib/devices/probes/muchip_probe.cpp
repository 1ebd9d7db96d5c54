// Probe 10, families 8 (`muchip`) and 9 (Nordic): output report 1 answered by input
// report 1 (greeting, status and version, firmware revision).
#include <vector>

#include "devices/probes/probe_session.h"
#include "devices/protocols/exchange.h"
#include "devices/record_text.h"

namespace px::devices {
namespace {

// One exchange with command byte 1 = `code`; the reply is cleared first.
bool Ask(ProbeSession& session, uint8_t code, std::vector<uint8_t>& reply) {
  // The command and reply take the interface's output and input lengths. Byte 0 is report
  // identifier 1.
  const os::HidCaps& caps = session.caps;
  std::vector<uint8_t> command(caps.output_length, 0);
  command[0] = 1;
  command[1] = code;
  reply.assign(caps.input_length, 0);
  return MuchipExchange(session.device(), command.data(), caps.output_length, reply.data(), caps.input_length,
                        true) == kExchangeDone;
}

}  // namespace

bool ProbeMuchip(const std::u16string& path) {
  ProbeSession session;
  // Opened as Nordic. The family becomes muchip below when the version reply carries the three
  // marker bytes.
  if (!session.Open(path, os::kHidOpenReadWrite, PX_FAMILY_NORDIC, true)) return false;
  const os::HidCaps& caps = session.caps;
  // These lengths ensure that reply bytes up to index 7 and command byte 1 exist before any
  // exchange.
  if (caps.usage_page != 0xFF12 || caps.input_length <= 7 || caps.output_length <= 6) return false;
  std::vector<uint8_t> reply;
  // Code 0 is the greeting: byte 1 must be the value 1 or the character '1'.
  if (!Ask(session, 0, reply) || (reply[1] != 1 && reply[1] != '1')) return false;
  if (!Ask(session, 3, reply)) return false;
  PX_ITEM_DEF& record = session.record;
  record.status = reply[2];
  // Bytes 3 and 4 form a big-endian version: 0x01, 0x02 gives 258.
  const uint32_t version = reply[3] * 256u + reply[4];
  if (reply[5] == 0x22 && reply[6] == 0x33 && reply[7] == 0x44) {
    record.type = PX_FAMILY_MUCHIP;
    record.version = version;
    CopyText(record.name, u"Muchip RX");
  } else {
    record.type = PX_FAMILY_NORDIC;
    // Nordic adds byte 5 as a low byte: 258 with byte 5 of 7 gives 258 × 256 + 7 = 66055.
    record.version = version * 256 + reply[5];
    CopyText(record.name, u"Nordic RX");
  }
  // This query is optional. A failed exchange leaves fw_version as it was, and the device is still
  // added.
  if (Ask(session, 1, reply)) record.fw_version = reply[4];
  session.ReadProductStrings();
  return session.Add();
}

}  // namespace px::devices
