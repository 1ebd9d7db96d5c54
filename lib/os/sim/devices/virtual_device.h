// A virtual HID interface: the firmware model of one device family behind the HID port,
// with controls that make it misbehave the way real devices do.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "os/hid.h"

namespace px::sim {

using os::Text;

class VirtualDevice {
 public:
  VirtualDevice(Text path, Text container);
  virtual ~VirtualDevice() = default;
  VirtualDevice(const VirtualDevice&) = delete;
  VirtualDevice& operator=(const VirtualDevice&) = delete;

  const Text& Path() const { return path_; }
  const Text& Container() const { return container_; }

  // --- Controls -----------------------------------------------------------
  // The next `polls` status reads report busy.
  void StayBusy(int polls);
  // The `nth` read from now (1 = the next one) fails.
  void FailRead(int nth = 1);
  // The device leaves the bus after `calls` more calls (0: at once).
  void VanishAfter(int calls);
  // Every read answers bytes drawn from `seed` instead of the firmware's answer.
  void AnswerGarbage(uint32_t seed);
  // Another program holds the interface exclusively: opening it for reading and
  // writing fails with a sharing violation.
  void HoldExclusively(bool held);
  void SetAttributes(uint16_t vendor_id, uint16_t product_id);
  void SetString(os::HidString which, const Text& text);
  // Indexed strings are raw bytes, as the identification strings are read.
  void SetIndexedString(uint32_t index, std::vector<uint8_t> bytes);
  // The next caller whose feature command starts (from byte 1) with `frame` stops after
  // the device took it, until Resume(): another caller can act between two frames of
  // its sequence. The device serves other callers meanwhile.
  void PauseAfter(std::vector<uint8_t> frame);
  // Waits (at most `timeout_ms` of real time) until a caller has stopped there.
  bool WaitUntilPaused(uint32_t timeout_ms);
  void Resume();

  // --- Vendor reports -------------------------------------------------------
  // Each builds the family's report and sends it from this interface to the raw-input
  // window; true once the window has handled it, false when no window runs.
  // Buttons 1 .. ButtonCount() of the family's button reports; 0: it sends none.
  virtual int ButtonCount() const { return 0; }
  // Presses (down) or releases one button; false as well for a button out of range.
  virtual bool SetButton(int button, bool down);

  // --- Observations -------------------------------------------------------
  bool Gone();
  bool OpenForReadWrite();
  bool HeldExclusively();
  int FeatureWrites();
  int OutputWrites();
  std::vector<std::vector<uint8_t>> Commands();
  // The commands so far, forgotten here: a long run takes them as it goes.
  std::vector<std::vector<uint8_t>> TakeCommands();
  int OpenHandles();

  // --- Called by the bus's handles ------------------------------------------
  // The report lengths the handles hold every transfer to; not a call to the device.
  os::HidCaps ReportLengths() const { return FirmwareCaps(); }
  bool Caps(os::HidCaps* caps);
  bool Attributes(os::HidAttributes* attributes);
  bool String(os::HidString which, uint8_t* buffer, uint32_t size);
  bool IndexedString(uint32_t index, uint8_t* buffer, uint32_t size);
  bool GetFeature(uint8_t* report, uint32_t length);
  bool SetFeature(const uint8_t* report, uint32_t length);
  os::HidTransfer Read(uint8_t* buffer, uint32_t count);
  bool Write(const uint8_t* buffer, uint32_t count);
  void HandleOpened(int mode);
  void HandleClosed();

 protected:
  // Sends one vendor report from this interface (without the device's lock held).
  bool SendReport(const uint8_t* report, uint32_t size);
  // The button word after pressing or releasing `button`.
  uint32_t ChangeButton(int button, bool down);
  uint32_t CurrentButtons();

  // The firmware. Called with the device's lock held.
  virtual os::HidCaps FirmwareCaps() const = 0;
  virtual bool FirmwareGetFeature(uint8_t* report, uint32_t length);
  virtual bool FirmwareSetFeature(const uint8_t* report, uint32_t length);
  virtual bool FirmwareWrite(const uint8_t* buffer, uint32_t count);
  // Takes the next input report into `buffer`; false when none is waiting.
  virtual bool FirmwareRead(uint8_t* buffer, uint32_t count);
  // Busy polls left, consumed by the firmware's status reads.
  bool TakeBusyPoll();
  void SetBusyPolls(int polls) { busy_polls_ = polls; }
  std::mutex& lock() { return lock_; }

 private:
  // Counts one call; true while the device is still present.
  bool Step();
  bool ReadFails();
  void Scramble(uint8_t* buffer, uint32_t count);
  // True (once) when a command matches the armed pause; the caller then stops in
  // StopHere, without the device's lock.
  bool PauseMatches(const uint8_t* report, uint32_t length);
  void StopHere();

  const Text path_;
  const Text container_;
  std::mutex lock_;
  os::HidAttributes attributes_;
  std::map<os::HidString, Text> strings_;
  std::map<uint32_t, std::vector<uint8_t>> indexed_strings_;
  uint32_t buttons_ = 0;
  int busy_polls_ = 0;
  int fail_read_in_ = 0;
  int vanish_in_ = -1;
  bool gone_ = false;
  bool garbage_ = false;
  uint32_t garbage_state_ = 0;
  bool exclusive_ = false;
  bool opened_read_write_ = false;
  int open_handles_ = 0;
  int feature_writes_ = 0;
  int output_writes_ = 0;
  std::vector<std::vector<uint8_t>> commands_;

  enum class Pause { kNone, kArmed, kStopped };
  std::mutex pause_lock_;
  std::condition_variable pause_changed_;
  Pause pause_ = Pause::kNone;
  std::vector<uint8_t> pause_frame_;
};

}  // namespace px::sim
