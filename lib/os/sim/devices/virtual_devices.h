// One firmware model per device family. Each answers with the family's report
// identifiers, lengths, checksums and busy bits; the identity structs set the bytes a
// probe reads.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "os/sim/devices/device_settings_firmware.h"
#include "os/sim/devices/feature_device.h"

namespace px::sim {

// ---- AIT receiver (family 1): feature report 0, 9 bytes, XOR checksum in byte 8.
struct AitIdentity {
  uint8_t fw_version = 41;
  uint8_t fw_sub = 2;
  uint8_t status = 0x13;
  uint32_t version = 0x010203;
  uint8_t model_id = 7;
  uint8_t rate_bits = 3;
  bool has_string_199 = true;
  uint8_t string_199_first = 0;
};

class VirtualAit : public FeatureDevice {
 public:
  VirtualAit(Text path, Text container, AitIdentity identity = {});
  // Settings, EEPROM and loader; use while no exchange runs.
  AitSettingsFirmware& Settings() { return settings_; }

  // Vendor reports: the button word (with the code, 0 for none), the button byte and
  // the status; `refresh` sets the flag that asks the library for a refresh.
  int ButtonCount() const override { return 16; }
  bool SetButton(int button, bool down) override;
  bool SendCode(uint8_t code);
  bool SendByteButtons(uint8_t buttons, bool refresh);
  bool SendStatus(uint8_t model_id, uint8_t fw_sub, uint8_t mode, bool refresh);

 protected:
  os::HidCaps FirmwareCaps() const override;
  void Answer(const uint8_t* command, uint8_t* reply) override;
  bool ChecksumValid(const uint8_t* command) const override;
  bool FirmwareGetFeature(uint8_t* report, uint32_t length) override;

 private:
  bool SendAitReport(std::array<uint8_t, 18> report);
  bool SendButtonWord(uint32_t buttons, uint8_t code);

  AitIdentity identity_;
  AitSettingsFirmware settings_;
};

// ---- PAR2801 (families 2, 11, 12, 13): feature report 5, 21 bytes, no checksum.
struct Par2801Identity {
  uint8_t vid = 3;
  uint8_t fw_version = 70;
  uint8_t model_id = 4;
  uint8_t sensor_index = 3;
  uint8_t family_bits = 0x40;  // reply byte 7: 0x80 -> 11, 0x40 -> 12, 0xC0 -> 13, else 2
  uint8_t interval = 50;       // reply byte 8, in 20 µs units
  uint8_t mode_value = 2;
  std::array<uint8_t, 6> bt_reply = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};  // reply bytes 11..16
  uint8_t id_byte = 9;                                                    // reply byte 17
  std::array<uint8_t, 3> extra = {0xA1, 0xA2, 0xA3};                      // reply bytes 18..20
  uint8_t pc_index = 1;                                                   // query 15
  std::string owner_name = "Office PC";                                   // query 16, page 0
  uint8_t named_model = 0;    // query 16, page 2: model number (0: same as model_id)
  std::string model_name = "";  // query 16, page 2: model name
};

class VirtualPar2801 : public FeatureDevice {
 public:
  VirtualPar2801(Text path, Text container, Par2801Identity identity = {});
  // Settings, EEPROM and loader; use while no exchange runs.
  Par2801SettingsFirmware& Settings() { return settings_; }
  // What the identification and the queries answer; change while no exchange runs.
  Par2801Identity& Identity() { return identity_; }

  // Long vendor reports: DPI status, the button word, a firmware acknowledgement.
  bool SendDpiStatus(uint8_t level, uint8_t state, uint8_t dpi_x, uint8_t dpi_y);
  bool SendButtonWord(uint16_t buttons);
  bool SendAcknowledgement(uint8_t code, uint32_t data);

 protected:
  os::HidCaps FirmwareCaps() const override;
  void Answer(const uint8_t* command, uint8_t* reply) override;
  bool FirmwareGetFeature(uint8_t* report, uint32_t length) override;

 private:
  Par2801Identity identity_;
  Par2801SettingsFirmware settings_;
};

// ---- PAR2403 (families 14, 15 receiver, 16 single mouse): identification in indexed
// string 199; exchanges through feature report 0, 65 bytes, XOR checksum in byte 64.
struct Par2403Slot {
  bool paired = false;
  bool linked = false;
  std::array<uint8_t, 9> bytes = {};  // stored at slot offsets 5, 6, 2, 3, 7, 4, 11, 12, 13
};

struct Par2403Identity {
  uint8_t type = 0;  // 0 -> 14, 2 -> 15 (receivers), 1 -> 16 (single mouse)
  uint8_t model_id = 5;
  uint8_t vid = 2;
  uint8_t fw_version = 12;
  uint8_t slot_extra = 6;
  std::array<uint8_t, 2> reply_bytes = {0x31, 0x32};
  uint32_t version = 0x020304;
  uint8_t status = 1;
  uint32_t receiver_version = 0x050607;  // receivers: bytes 15..17
  std::array<uint8_t, 6> bt_address = {1, 2, 3, 4, 5, 6};  // mouse: bytes 15..20
  std::array<Par2403Slot, 6> slots = {};
  std::string mouse_name = "Travel Mouse";
};

class VirtualPar2403 : public FeatureDevice {
 public:
  VirtualPar2403(Text path, Text container, Par2403Identity identity = {});
  // Settings, EEPROM, paired mice and loader; use while no exchange runs.
  Par2403SettingsFirmware& Settings() { return settings_; }
  // Answers the identification with `identity` from now on (reports keep their kind).
  void ChangeIdentity(const Par2403Identity& identity);

  // Vendor reports for a paired mouse (receivers; `slot` 1 to 5) or for the single mouse
  // (slot 0). SetButton presses the buttons of the mouse in slot 1.
  int ButtonCount() const override;
  bool SetButton(int button, bool down) override;
  bool SendMouseButtons(int slot, uint8_t buttons);
  bool SendWheel(int slot, int8_t steps);
  bool SendStatus(int slot, uint8_t state, uint8_t dpi_level);

 protected:
  os::HidCaps FirmwareCaps() const override;
  void Answer(const uint8_t* command, uint8_t* reply) override;
  bool ChecksumValid(const uint8_t* command) const override;
  bool FirmwareGetFeature(uint8_t* report, uint32_t length) override;

 private:
  bool SendSlotReport(int slot, uint8_t what, uint8_t byte7, uint8_t byte8);

  Par2403Identity identity_;
  Par2403SettingsFirmware settings_;
};

// ---- `loyal` (family 17): feature report 0xBB of 7 to 11 bytes, checksummed both ways.
struct LoyalIdentity {
  uint8_t length = 9;
  uint8_t vid = 4;
  uint8_t model_id = 21;
  uint16_t key = 0;  // 0: the library's setting
  bool wrong_answer = false;
};

class VirtualLoyal : public FeatureDevice {
 public:
  VirtualLoyal(Text path, Text container, LoyalIdentity identity = {});
  // The next answer carries this command code instead of the command's.
  void AnswerWithCode(uint8_t code);
  // The next status report carries a wrong checksum.
  void SpoilChecksum();

  // Vendor reports: buttons, one wheel step as signed `steps`, the link state.
  int ButtonCount() const override { return 16; }
  bool SetButton(int button, bool down) override;
  bool SendWheel(int8_t steps);
  bool SendLink(bool linked);

 protected:
  os::HidCaps FirmwareCaps() const override;
  void Answer(const uint8_t* command, uint8_t* reply) override;
  bool ChecksumValid(const uint8_t* command) const override;
  void Seal(uint8_t* report) const override;
  bool FirmwareGetFeature(uint8_t* report, uint32_t length) override;

 private:
  LoyalIdentity identity_;
  int forced_code_ = -1;
  bool spoil_ = false;
  bool SendLoyalReport(std::array<uint8_t, 16> report);
  bool SendButtons(uint32_t buttons, int8_t wheel);
};

// ---- Signature-33 (family 10): feature report 0 of 33 bytes with the fixed signature.
struct Signature33Identity {
  uint8_t fw_version = 3;
  uint8_t model_id = 9;
  uint8_t vid = 5;
  std::string name = "Presenter";
};

class VirtualSignature33 : public FeatureDevice {
 public:
  VirtualSignature33(Text path, Text container, Signature33Identity identity = {});

  // Vendor reports: eight buttons.
  int ButtonCount() const override { return 8; }
  bool SetButton(int button, bool down) override;

 protected:
  os::HidCaps FirmwareCaps() const override;
  void Answer(const uint8_t* command, uint8_t* reply) override;
};

// ---- Mosart receiver (family 7): feature report 1 of 9 bytes; "Mosart" or "MO8" (Win8).
class VirtualMosart : public FeatureDevice {
 public:
  VirtualMosart(Text path, Text container, bool win8, uint8_t fw_version = 23, uint16_t feature_length = 9);

 protected:
  os::HidCaps FirmwareCaps() const override;
  void Answer(const uint8_t* command, uint8_t* reply) override;

 private:
  bool win8_;
  uint8_t fw_version_;
  uint16_t feature_length_;
};

// ---- G4 gaming mouse (family 5): feature report 0, 9 bytes, XOR checksum except
// command 9; memory of `memory_size` bytes that wraps; echoes its identifier.
struct G4Identity {
  uint8_t fw_version = 30;
  uint8_t sensor_index = 4;
  uint8_t model_id = 3;
  uint8_t vid = 6;
  uint8_t pid = 7;
  uint32_t memory_size = 0x4000;
  bool echo_identifier = true;
};

class VirtualG4 : public FeatureDevice {
 public:
  VirtualG4(Text path, Text container, G4Identity identity = {});
  uint8_t Identifier();

 protected:
  os::HidCaps FirmwareCaps() const override;
  void Answer(const uint8_t* command, uint8_t* reply) override;
  bool ChecksumValid(const uint8_t* command) const override;

 private:
  G4Identity identity_;
  std::vector<uint8_t> memory_;
  uint8_t identifier_ = 0;
};

// ---- Gaming ARM / 8-bit (families 3, 4): usage page 0xFF18, feature report 1 of
// 64 bytes with an XOR checksum in byte 63; identification in indexed string 199.
struct GamingIdentity {
  uint8_t chip_type = 12;  // below 11: 8-bit controller
  uint8_t vid = 8;
  uint8_t pid = 9;
  uint8_t model_id = 2;
  uint8_t sensor_index = 14;
  uint8_t fw_version = 5;
  bool wireless = false;
  uint8_t interval = 0x81;  // bit 7: 32 µs units, else 16
  uint32_t memory_top = 0xFFFF;
};

class VirtualGaming : public FeatureDevice {
 public:
  VirtualGaming(Text path, Text container, GamingIdentity identity = {});

 protected:
  os::HidCaps FirmwareCaps() const override;
  void Answer(const uint8_t* command, uint8_t* reply) override;
  bool ChecksumValid(const uint8_t* command) const override;

 private:
  GamingIdentity identity_;
};

// ---- Report-7 device (family 6): output report 7 answered by input report 7.
struct Report7Identity {
  uint8_t fw_version = 2;
  uint8_t model_id = 3;
  uint8_t sensor_index = 2;
  uint16_t rate = 1250;
  std::array<uint8_t, 6> bt_address = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
  uint16_t report_length = 35;  // input and output reports
};

class VirtualReport7 : public VirtualDevice {
 public:
  VirtualReport7(Text path, Text container, Report7Identity identity = {});

  // Vendor reports: the button word (with a code, 0 for none), status, keep-alive and
  // the long form with eight buttons.
  int ButtonCount() const override { return 16; }
  bool SetButton(int button, bool down) override;
  bool SendCode(uint8_t code);
  bool SendStatus(uint8_t state, uint8_t dpi_level);
  bool SendKeepAlive();
  bool SendLongButtons(uint8_t buttons);

 protected:
  os::HidCaps FirmwareCaps() const override;
  bool FirmwareWrite(const uint8_t* buffer, uint32_t count) override;
  bool FirmwareRead(uint8_t* buffer, uint32_t count) override;

 private:
  Report7Identity identity_;
  std::deque<std::vector<uint8_t>> replies_;
  bool SendSealed(std::array<uint8_t, 8> report);
  bool SendShort(uint32_t buttons, uint8_t code);
};

// ---- Muchip and Nordic receivers (families 8, 9): output report 1 answered by input
// report 1, 8 bytes each.
class VirtualMuchip : public VirtualDevice {
 public:
  VirtualMuchip(Text path, Text container, bool nordic, uint16_t version = 0x0102, uint8_t fw_version = 17,
                uint16_t report_length = 8);
  // The next `count` writes get no answer.
  void DropAnswers(int count);
  // What the status query answers from now on.
  void SetStatus(uint8_t status, uint16_t version);
  // Pairing commands received.
  int Pairings();

 protected:
  os::HidCaps FirmwareCaps() const override;
  bool FirmwareWrite(const uint8_t* buffer, uint32_t count) override;
  bool FirmwareRead(uint8_t* buffer, uint32_t count) override;

 private:
  bool nordic_;
  uint16_t version_;
  uint8_t fw_version_;
  uint16_t report_length_;
  uint8_t status_ = 0x05;
  int drop_ = 0;
  int pairings_ = 0;
  std::deque<std::vector<uint8_t>> replies_;
};

// ---- The maker's keyboard (family 250): output report of 32 bytes, serial string.
class VirtualKeyboard : public VirtualDevice {
 public:
  VirtualKeyboard(Text path, Text container, const Text& serial);

 protected:
  os::HidCaps FirmwareCaps() const override;
};

// ---- Any HID mouse (family 254 when no family claims it).
class VirtualMouse : public VirtualDevice {
 public:
  VirtualMouse(Text path, Text container, const Text& product = u"USB Optical Mouse");

 protected:
  os::HidCaps FirmwareCaps() const override;
};

// ---- A device whose every answer is scripted: replies come from a byte stream.
class ScriptedDevice : public VirtualDevice {
 public:
  ScriptedDevice(Text path, os::HidCaps caps, std::vector<uint8_t> script);

 protected:
  os::HidCaps FirmwareCaps() const override;
  bool FirmwareGetFeature(uint8_t* report, uint32_t length) override;
  bool FirmwareSetFeature(const uint8_t* report, uint32_t length) override;
  bool FirmwareWrite(const uint8_t* buffer, uint32_t count) override;
  bool FirmwareRead(uint8_t* buffer, uint32_t count) override;

 private:
  bool Take(uint8_t* buffer, uint32_t count);

  os::HidCaps caps_;
  std::vector<uint8_t> script_;
  size_t position_ = 0;
};

}  // namespace px::sim
