// The probe of family 6: output report 7 answered by input report 7 with 0x12 'B' 'T'.
#include <vector>

#include "devices/bluetooth_names.h"
#include "devices/families/report7/report7_family.h"
#include "devices/name_tables.h"
#include "devices/probes/probe_session.h"
#include "devices/record_text.h"
#include "devices/transport.h"

namespace px::devices {
namespace {

constexpr uint8_t kReportId = 7;
constexpr uint32_t kRequestBytes = 17;  // the identifier and 16 zero bytes
constexpr uint32_t kShortestReply = 20;
constexpr uint32_t kFlagReport7 = 0x10;

}  // namespace

bool ProbeReport7(const std::u16string& path) {
  ProbeSession session;
  // Output and input reports need read and write access.
  if (!session.Open(path, os::kHidOpenReadWrite, PX_FAMILY_REPORT7, true)) return false;
  const os::HidCaps& caps = session.caps;
  // The interface must sit on usage page 0xFF31, take output reports longer than 30 bytes and
  // deliver input reports of at least 20 bytes; this is the longest reply the checks below read.
  if (caps.usage_page != 0xFF31 || caps.output_length <= 30 || caps.input_length < kShortestReply) return false;
  std::vector<uint8_t> request(caps.output_length, 0);
  request[0] = kReportId;
  // The request is report ID 7 followed by zeros, padded to the full output length; the write
  // fails the probe when fewer than 17 bytes are written.
  if (WriteOutput(session.device(), request.data(), caps.output_length).bytes < kRequestBytes) return false;
  Wait(2);
  std::vector<uint8_t> reply(caps.input_length, 0);
  reply[0] = kReportId;
  if (ReadInput(session.device(), reply.data(), caps.input_length).bytes < kShortestReply) return false;
  // Reply bytes 1 to 3 must be 0x12, 'B', 'T'.
  if (reply[1] != 0x12 || reply[2] != 'B' || reply[3] != 'T') return false;
  PX_ITEM_DEF& record = session.record;
  session.ReadProductStrings();
  // The six address bytes are taken in order from reply bytes 14 to 19.
  for (int i = 0; i < 6; ++i) record.bt_address[i] = reply[14 + i];
  CopyText(record.product, BluetoothFriendlyName(record.bt_address));
  record.sensor_index = reply[7];
  record.fw_version = reply[4];
  record.model_id = reply[5];
  // The rate is (byte 13 × 255 + byte 12) / 1000, so bytes 13 = 1 and 12 = 0 give 0.255.
  record.rate = static_cast<float>(reply[13] * 255 + reply[12]) / 1000.0f;
  CopyName(NameTable::kReport7Models, record.model_id, record.name);
  CopyName(NameTable::kReport7Sensors, record.sensor_index, record.sensor_name);
  // Flag 0x10 is added to whatever flags the record already holds.
  record.flags |= kFlagReport7;
  return session.Add();
}

}  // namespace px::devices
