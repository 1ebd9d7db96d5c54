// The library calls the program makes, behind an interface so that the start-up and
// shutdown order, model detection and the device loop can be tested without devices.
#pragma once

#include "pxlib.h"

namespace px::program {

class LibraryPort {
 public:
  virtual ~LibraryPort() = default;
  // Hands the library the program's cutting cursor and its pen cursors (resource numbers,
  // the list ended by -1; the library copies it).
  virtual void SetCutCursor(unsigned cut_cursor, const unsigned* pen_cursors) = 0;
  virtual void SetHinst(PX_HINSTANCE instance) = 0;
  virtual int InitLib(PX_HOST_CALLBACK callback, const PX_MODEL_FILTER* table, int count) = 0;
  virtual void SetAppWindow(PX_HWND window) = 0;
  virtual void Stop() = 0;
  virtual void FreeLib() = 0;
  virtual int DeviceCount() = 0;
  // A zero-filled record (unique_id 0) when the index is no longer listed.
  virtual PX_ITEM_DEF DeviceAt(int index) = 0;
  // The logical records: a receiver's paired mice each have one of their own.
  virtual int LogicalDeviceCount() = 0;
  virtual PX_ITEM_DEF LogicalDeviceAt(int index) = 0;
  virtual int RefreshInfo() = 0;
  virtual int SetButtonMask(uint32_t unique_id, uint32_t mask, int option, uint32_t option2, int model) = 0;
  virtual int SetDeviceState(uint32_t unique_id, uint32_t state) = 0;
};

// The exports of PXLIB.
class PxLibrary final : public LibraryPort {
 public:
  void SetCutCursor(unsigned cut_cursor, const unsigned* pen_cursors) override;
  void SetHinst(PX_HINSTANCE instance) override;
  int InitLib(PX_HOST_CALLBACK callback, const PX_MODEL_FILTER* table, int count) override;
  void SetAppWindow(PX_HWND window) override;
  void Stop() override;
  void FreeLib() override;
  int DeviceCount() override;
  PX_ITEM_DEF DeviceAt(int index) override;
  int LogicalDeviceCount() override;
  PX_ITEM_DEF LogicalDeviceAt(int index) override;
  int RefreshInfo() override;
  int SetButtonMask(uint32_t unique_id, uint32_t mask, int option, uint32_t option2, int model) override;
  int SetDeviceState(uint32_t unique_id, uint32_t state) override;
};

}  // namespace px::program
