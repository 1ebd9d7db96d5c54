// PXLIB: the exported interface of the Pointcraft device and automation library.
//
// Every record here crosses the library boundary by value (or by pointer for the
// duration of one call) and has a fixed layout, checked by the static_asserts at
// the end of this file. Integers are little-endian.
//
// Plain types used in place of framework types:
//   PX_CHAR            one UTF-16 code unit (wchar_t on Windows, char16_t elsewhere).
//   PX_HWND, PX_HINSTANCE, PX_HANDLE
//                      opaque system handles (HWND, HINSTANCE, HANDLE on Windows).
//   PX_LANGUAGE_TABLE  the host's language table: an array of key/text pairs that the
//                      host owns and keeps alive for the whole run.
//   PX_PICTURE         a decoded picture (a GDI+ Bitmap on Windows).
//   PX_PATH            a drawing path (a GDI+ GraphicsPath on Windows).
//
// GDI+ on Windows: the host starts GDI+ (GdiplusStartup) before it asks the library
// for a picture or a path, and deletes every picture and path (its own, those the
// library returned, and those its ring items point to) before it stops GDI+
// (GdiplusShutdown). The library never starts or stops GDI+ itself. Without GDI+
// running, PX_MISC_LoadPNGFromID returns null.
#ifndef PXLIB_H
#define PXLIB_H

#include <stddef.h>
#include <stdint.h>

#ifdef _WIN32
namespace Gdiplus {
class Bitmap;
class GraphicsPath;
}
typedef wchar_t PX_CHAR;
typedef Gdiplus::Bitmap PX_PICTURE;
typedef Gdiplus::GraphicsPath PX_PATH;
#ifdef PXLIB_BUILDING
#define PXLIB_API __declspec(dllexport)
#else
#define PXLIB_API __declspec(dllimport)
#endif
#else
typedef char16_t PX_CHAR;
struct PX_PICTURE;  // the simulated platform's decoded picture
struct PX_PATH;     // the simulated platform's path: a list of line and Bezier segments
#define PXLIB_API __attribute__((visibility("default")))
#endif

typedef void* PX_HWND;
typedef void* PX_HINSTANCE;
typedef void* PX_HANDLE;

// ---------------------------------------------------------------------------
// Host events

enum PX_HOST_EVENT_KIND {
  PX_EVENT_DEVICE_ADDED = 0,
  PX_EVENT_LOGICAL_ADDED = 1,
  PX_EVENT_DEVICE_REMOVED = 2,
  PX_EVENT_LOGICAL_REMOVED = 3,
  PX_EVENT_ENUMERATION_DONE = 4,
  PX_EVENT_FIRMWARE_PROGRESS = 5,
  PX_EVENT_DEVICE_CHANGED = 6,
  PX_EVENT_LOGICAL_CHANGED = 7,
  PX_EVENT_VENDOR_REPORT = 8,
  PX_EVENT_GAMING = 9,
  PX_EVENT_MOUSE_HOOK = 11,
  PX_EVENT_TRIGGER = 12,
  PX_EVENT_KEY = 13,
  PX_EVENT_RAW_INPUT = 14,
  PX_EVENT_ACTIVE_DEVICE = 16,
};

// The record handed to the host callback. `data` holds a pointer or a number by
// kind; pointers are valid only during the call. The words are pointer-sized so
// that a pointer fits on 64-bit systems.
struct HostEvent {
  int32_t kind;
  uintptr_t data;
  uintptr_t data2;
  uintptr_t data3;
};

typedef void (*PX_HOST_CALLBACK)(HostEvent event);

// ---------------------------------------------------------------------------
// Actions

// One action: an action code, the parameter lists of the press and release edges
// and a zero-terminated UTF-16 text (a path, a URL, a command).
struct PX_FUNCTION_DEF {
  uint8_t type;
  uint8_t press[256];
  uint8_t release[256];
  PX_CHAR url[256];
};

// One trigger: a button of one device model bound to an action.
struct PX_TRIGGER_DEF {
  uint32_t hid_button;
  uint32_t mouse_button;
  uint16_t model_id;
  uint16_t pid;
  uint16_t vid;
  uint32_t usb_vid;
  uint32_t usb_pid;
  uint16_t trigger_id;
  uint8_t hid_num_down;
  uint8_t hid_num_up;
  uint8_t tilt_mask;
  uint8_t swap45;
  PX_FUNCTION_DEF function;
};

// The block that host event 12 points to.
struct PX_TRIGGER_EVENT_BLOCK {
  uint16_t trigger_id;
  uint32_t pressed;
  uint32_t handled;
};

// The block that host event 11 points to (the low-level mouse hook). The host sets
// `handled` non-zero to swallow the message. Window handles are 32-bit significant.
struct PX_MOUSE_EVENT_BLOCK {
  uint32_t code;
  int32_t wheel_delta;
  uint32_t handled;
  uint32_t window;
  uint32_t top_window;
};

// The block that host event 13 points to (a key); changes by the host are not read.
struct PX_KEY_EVENT_BLOCK {
  uint32_t modifiers;
  uint32_t vkey;
  uint32_t scan;
  uint32_t down;
};

// ---------------------------------------------------------------------------
// Devices

// One row of the model filter table passed to PX_InitLib (at most 200 rows).
struct PX_MODEL_FILTER {
  uint8_t type;
  uint16_t model_id;
  uint16_t pid;
  uint16_t vid;
  uint32_t usb_vid;
  uint32_t usb_pid;
};

// Device family codes (the `type` of a filter row and of a device record).
enum PX_FAMILY {
  PX_FAMILY_AIT = 1,
  PX_FAMILY_PAR2801 = 2,
  PX_FAMILY_GAMING_ARM = 3,
  PX_FAMILY_GAMING_8BIT = 4,
  PX_FAMILY_GAMING_G4 = 5,
  PX_FAMILY_REPORT7 = 6,
  PX_FAMILY_MOSART = 7,
  PX_FAMILY_MUCHIP = 8,
  PX_FAMILY_NORDIC = 9,
  PX_FAMILY_SIGNATURE33 = 10,
  PX_FAMILY_PAR2801_B = 11,
  PX_FAMILY_PAR2801_C = 12,
  PX_FAMILY_PAR2801_D = 13,
  PX_FAMILY_PAR2403_RX = 14,
  PX_FAMILY_PAR2403_RX_B = 15,
  PX_FAMILY_PAR2403_MOUSE = 16,
  PX_FAMILY_LOYAL = 17,
  PX_FAMILY_KEYBOARD = 250,
  PX_FAMILY_GENERIC_MOUSE = 254,
};

// One receiver slot: 20 bytes of the receiver's pairing reply. Byte 0 paired,
// byte 1 link state, byte 2 model number, byte 5 and byte 6 copied to the
// logical device.
struct PX_RECEIVER_SLOT {
  uint8_t bytes[20];
};

// Operations a device family offers; null where the family lacks one.
struct PX_DEVICE_OPERATIONS {
  int (*rf_test)(PX_HANDLE device, int mode, uint8_t channel);
  int (*start_pairing)(PX_HANDLE device, uint8_t time, int arg);
  int (*remove_tx)(uint32_t unique_id);
  int (*upgrade_file)(uint32_t unique_id, const PX_CHAR* path, int option, int option2);
  int (*upgrade_data)(uint32_t unique_id, const uint8_t* data, uint32_t length, int option, int option2);
  int (*tx_upgrade_file)(uint32_t unique_id, const PX_CHAR* path, int option, int option2);
  int (*tx_upgrade_data)(uint32_t unique_id, const uint8_t* data, uint32_t length, int option, int option2);
  int (*refresh)(uint32_t unique_id);
  int (*write_eeprom)(PX_HANDLE device, uint32_t address, const uint8_t* buffer, uint32_t length, uint8_t* image,
                      uint8_t* valid);
  int (*tx_write_eeprom)(PX_HANDLE device, uint32_t address, const uint8_t* buffer, uint32_t length, uint8_t* image,
                         uint8_t* valid);
  int (*read_eeprom)(PX_HANDLE device, uint32_t address, uint8_t* buffer, uint32_t length, uint8_t* image,
                     uint8_t* valid);
  int (*tx_read_eeprom)(PX_HANDLE device, uint32_t address, uint8_t* buffer, uint32_t length, uint8_t* image,
                        uint8_t* valid);
  int (*set_button_mask)(uint32_t unique_id, uint32_t mask, int option, uint32_t option2, int model);
  int (*tx_set_button_mask)(uint32_t unique_id, uint32_t mask, int option, uint32_t option2, int model);
  int (*set_device_state)(uint32_t unique_id, uint32_t state);
  int (*set_pc_index)(uint32_t unique_id, uint32_t index);
  int (*tx_set_pc_index)(uint32_t unique_id, uint32_t index);
  int (*led_flash)(uint32_t unique_id, uint32_t a, uint32_t b);
  int (*tx_led_flash)(uint32_t unique_id, uint32_t a, uint32_t b);
  int (*set_temp_dpi)(uint32_t unique_id, uint8_t a, uint8_t b);
};

// The device record. Zero-filled before a probe writes it; pointers are valid in
// the library's process only.
struct PX_ITEM_DEF {
  int32_t type;
  uint8_t tx_index;
  uint8_t pid;
  uint8_t vid;
  uint8_t fw_version;
  uint8_t fw_sub;
  uint8_t model_id;
  uint8_t sensor_index;
  uint8_t chip_type;
  uint8_t pc_index;
  uint8_t id_byte;  // PAR2801: identification reply byte 17
  uint32_t version;
  uint8_t bt_address[6];
  uint32_t usb_pid;
  uint32_t usb_vid;
  uint32_t status;
  uint32_t unique_id;
  int32_t state_index;
  int32_t dpi_level;
  uint32_t dpi_x[5];
  uint32_t dpi_y[5];
  uint32_t memory_top;
  float rate;
  uint8_t mode_value;
  uint8_t reply_bytes[2];  // PAR2801 reply bytes 18 and 19; PAR2403 identification bytes 9 and 10
  int32_t slot_extra;
  uint32_t button_mask;
  PX_RECEIVER_SLOT slots[6];
  PX_CHAR path[512];
  PX_CHAR name[32];
  PX_CHAR sensor_name[32];
  PX_CHAR product[64];
  PX_CHAR manufacturer[32];
  uint32_t flags;
  uint8_t ack_code;
  int32_t ack_data;
  uint8_t* buffer_a;
  uint8_t* buffer_b;
  uint32_t report_length;
  PX_DEVICE_OPERATIONS operations;
  uint8_t* gaming_data;
  uint32_t receiver_version;  // PAR2403 receiver: identification bytes 15 to 17 (24-bit, first byte highest)
};

// The block that host event 8 points to: one vendor report and its sender, zero-filled
// for every report.
struct PX_VENDOR_REPORT {
  const PX_CHAR* device_name;  // the sender's interface name (valid during the call)
  uint8_t code[16];            // report-7 button report: its button code in byte 0
  uint8_t payload[64];         // the report without its identifier; longer ones are cut
  uint8_t payload_length;      // bytes of the report after its identifier, at most 64
  uint8_t report_id;
  PX_ITEM_DEF device;  // a copy of the sender's record when it is known, else zero
};

// A firmware image's identity, read from its identification block (the bytes are
// numbered from the block's signature).
struct PX_FIRMWARE_DEF {
  uint8_t no_identification;  // 1: the image has no identification block
  uint8_t revision;
  uint8_t byte13;  // build number
  uint8_t model_id;
  uint8_t sensor_index;
  uint8_t byte9;
  uint8_t byte8;
  uint8_t byte10;
  uint8_t byte7;
  uint8_t byte12;     // low five bits: the family code of the controller
  uint32_t length;    // image length in bytes
  uint32_t checksum;  // 16-bit sum of the image bytes
  PX_CHAR model_name[32];
  PX_CHAR sensor_name[32];
  PX_CHAR name_text[32];
};

// Host event 5 reports a firmware upgrade; its `data` points to this block. The
// status bits accumulate over the upgrade: 32 once the device entered its loader,
// 4 when the upgrade was refused before writing (file error, identity mismatch, the
// user declined), 2 when writing failed. Every upgrade ends with one event of phase
// PX_UPGRADE_FINISHED.
enum PX_UPGRADE_STATUS {
  PX_UPGRADE_WRITE_FAILED = 2,
  PX_UPGRADE_REFUSED = 4,
  PX_UPGRADE_IN_LOADER = 32,
};

enum PX_UPGRADE_PHASE {
  PX_UPGRADE_STARTED = 0,
  PX_UPGRADE_WRITING = 1,
  PX_UPGRADE_FINISHED = 2,
};

struct PX_UPGRADE_PROGRESS {
  uint32_t unique_id;
  uint32_t phase;
  uint32_t status;
  float percent;  // 0 to 100
};

// ---------------------------------------------------------------------------
// Ring menu

// One ring item or slot. `name` is a zero-terminated text held in the record;
// the pictures belong to the host, which keeps them alive for the whole run.
struct PX_MENU_BUTTON_DATA {
  PX_CHAR name[260];
  uint32_t no_hit;
  int32_t default_ring;
  PX_PICTURE* image;
  PX_PICTURE* image_alt;
  PX_FUNCTION_DEF define;
};

// One ring choice: the chosen item's position in the item list and its action.
struct PX_MENU_USER_DATA {
  uint32_t index;
  PX_FUNCTION_DEF define;
};

// One ring choice with its slot, as PX_GetMenuItems copies it out.
struct PX_MENU_SLOT_CHOICE {
  int32_t slot;
  PX_MENU_USER_DATA choice;
};

// The host's ring menu callback: event number, item, number.
typedef void (*PX_MENU_CALLBACK)(int event, PX_MENU_BUTTON_DATA* item, int number);

// ---------------------------------------------------------------------------
// Language table

struct PX_LANGUAGE_ENTRY {
  const PX_CHAR* key;   // the English text
  const PX_CHAR* text;  // the text shown
};

struct PX_LANGUAGE_TABLE {
  const PX_LANGUAGE_ENTRY* entries;
  int32_t count;
};

// ---------------------------------------------------------------------------
// Exports

#ifdef __cplusplus
extern "C" {
#endif

// Start-up, shutdown and settings. PX_InitLib starts the library's threads; PX_FreeLib
// ends them and waits for them, so the host may unload the library afterwards. A thread
// of the library keeps the module loaded while it runs.
PXLIB_API int PX_InitLib(PX_HOST_CALLBACK callback, const PX_MODEL_FILTER* table, int count);
PXLIB_API void PX_FreeLib(void);
PXLIB_API void PX_Stop(void);
PXLIB_API void PX_SetAppHWND(PX_HWND window);
PXLIB_API void PX_SetHinst(PX_HINSTANCE instance);
PXLIB_API void PX_SetLanguage(const PX_LANGUAGE_TABLE* table);
PXLIB_API void PX_SetActiveNotify(int value);
PXLIB_API void PX_SetNoFilter(int value);
PXLIB_API void PX_EnableTilt(int value);
PXLIB_API void PX_SetErrStr(int unused, const PX_CHAR* text);
PXLIB_API void PX_SetFontSize(const PX_CHAR* face, int size);
PXLIB_API int PX_EnableRawInput(int value);
PXLIB_API int PX_SetSimpleMode(int value);
PXLIB_API int PX_SetSlowdoenModifier(unsigned combination, int divisor);

// Utilities. Pictures and paths need GDI+ running (see the top of this file).
// The array stored in *out is allocated with new[]; the caller releases it with delete[].
PXLIB_API int PX_MISC_LoadBinaryFromID(unsigned id, uint8_t** out, PX_HINSTANCE module);
PXLIB_API PX_PICTURE* PX_MISC_LoadPNGFromID(unsigned id, PX_HINSTANCE module);
PXLIB_API int PX_MISC_Hex2Dec(const PX_CHAR* text);
PXLIB_API bool isWin11(void);

// Device list. Records are returned by value; a zero-filled record (unique_id 0)
// means "no such device".
PXLIB_API int PX_FindAllDevice(void);
PXLIB_API int PX_RefreshInfo(void);
PXLIB_API int PX_GetDeviceCount(void);
PXLIB_API PX_ITEM_DEF PX_GetDeviceInfoByIndex(int index);
PXLIB_API PX_ITEM_DEF PX_GetDeviceInfoByPath(const PX_CHAR* path);
PXLIB_API PX_ITEM_DEF PX_GetDeviceInfoByUinqueID(uint32_t unique_id);
PXLIB_API int PX_GetDeviceLogicCount(void);
PXLIB_API PX_ITEM_DEF PX_GetDeviceLogicInfoByIndex(int index);
PXLIB_API PX_ITEM_DEF PX_GetDeviceLogicInfoByUinqueID(uint32_t unique_id);
PXLIB_API void PX_SetSlowDown(PX_HANDLE device);

// Device transport. px_openDevice's handle is released with px_closeDevice. The
// ...ID forms find the device by unique identifier and open, exchange and close it.
// Exchanges return 0 (input or output failed), 1 (done), 3 (stayed busy) or 5 (the
// answer did not match).
PXLIB_API PX_HANDLE px_openDevice(const PX_CHAR* path, int mode);
PXLIB_API void px_closeDevice(PX_HANDLE device);
PXLIB_API int px_ait_sendCommand(PX_HANDLE device, uint8_t* command, uint8_t* reply, int delay_ms, int flags);
PXLIB_API int px_ait_sendCommandID(uint32_t unique_id, uint8_t* command, uint8_t* reply, int delay_ms, int flags);
PXLIB_API int px_gaming_8bit_sendCommand(PX_HANDLE device, uint8_t* command, uint8_t* reply, int delay_ms, int flags);
PXLIB_API int px_gaming_8bit_sendCommandID(uint32_t unique_id, uint8_t* command, uint8_t* reply, int delay_ms,
                                           int flags);
PXLIB_API int px_gaming_arm_sendCommand(PX_HANDLE device, uint8_t* command, uint8_t* reply, int delay_ms, int flags);
PXLIB_API int px_gaming_arm_sendCommandID(uint32_t unique_id, uint8_t* command, uint8_t* reply, int delay_ms,
                                          int flags);
PXLIB_API int px_gaming_g4_sendCommand(PX_HANDLE device, uint8_t* command, uint8_t* reply, int delay_ms, int flags);
PXLIB_API int px_gaming_g4_sendCommandID(uint32_t unique_id, uint8_t* command, uint8_t* reply, int delay_ms,
                                         int flags);
PXLIB_API int px_par2403_sendCommand(PX_HANDLE device, uint8_t* command, uint8_t* reply, int timeout_ms, int flags);
PXLIB_API int px_par2403_sendCommandID(uint32_t unique_id, uint8_t* command, uint8_t* reply, int timeout_ms,
                                       int flags);
PXLIB_API int px_par2801_sendCommand(PX_HANDLE device, uint8_t* command, uint8_t* reply, int delay_ms, int flags);
PXLIB_API int px_par2801_sendCommandID(uint32_t unique_id, uint8_t* command, uint8_t* reply, int delay_ms,
                                       int flags);
PXLIB_API int px_par2801_sendShortCommand(int index, uint32_t value);
PXLIB_API int px_par2801_sendShortCommandID(uint32_t unique_id, uint32_t value);
PXLIB_API int px_loyal_sendCommand(PX_HANDLE device, uint8_t* command, uint8_t* reply, int length, int delay_ms,
                                   int flags);
PXLIB_API int px_loyal_sendCommandID(uint32_t unique_id, uint8_t* command, uint8_t* reply, int delay_ms, int flags);
PXLIB_API int px_muchip_sendCommand(PX_HANDLE device, const uint8_t* command, int command_length, uint8_t* reply,
                                    int reply_length, int expect_reply);
PXLIB_API int px_fami_sendCommand(int index, const uint8_t* command, uint8_t* reply, int delay_ms, int flags);

// Actions. `text` may be null (empty); at most 256 characters of it are read. The
// caller's thread keeps the input injection and its waits; launches, brightness,
// display rotation, the desktop toggle, the zoom and the double click run on the
// library's worker thread from PX_InitLib to PX_FreeLib (which lets them finish), in
// the order of the calls. Outside that time they run on the caller's thread.
PXLIB_API int PX_ExecuteAction(uint8_t code, const uint8_t* parameters, int length, int pressed, const PX_CHAR* text);

// Ring menu. The items are copied; the pictures they point to stay the host's. Icons
// that the library loads itself for application items are the library's: kept once
// per program path for the whole run, never freed by the host.
// Replaces the item list, clears the choices and lays out the default ring.
PXLIB_API void PX_SetMenuItems(const PX_MENU_BUTTON_DATA* items, int count);
// Puts the item on a slot (0 to 9; any other slot changes nothing) and records the
// choice with the position of the list item that has the same action, or the
// custom-key item's position when none has.
PXLIB_API void PX_SetMenuItem(int slot, PX_MENU_BUTTON_DATA* item);
// Copies at most `capacity` choices, in slot order, into `choices` (which may be null)
// and returns how many there are: a consistent copy taken under the ring's lock.
PXLIB_API int PX_GetMenuItems(PX_MENU_SLOT_CHOICE* choices, int capacity);
PXLIB_API int PX_SetMenuCallback(PX_MENU_CALLBACK callback);
PXLIB_API void PX_LockMenu(int locked);
// Frees an item copy that message 33968 handed to the host window and returns 1; returns
// 0 and frees nothing for any other pointer (a copy freed already, or a forged message's).
PXLIB_API int PX_FreeMenuItemCopy(PX_MENU_BUTTON_DATA* copy);

// Triggers. The table keeps copies; the trigger lock is never held by these calls when
// they return, but the host must not call them from inside a host event of kind 12.
PXLIB_API int PX_SetTriggerEvent(PX_TRIGGER_DEF trigger);
PXLIB_API void PX_RemoveModelTriggerEvent(PX_TRIGGER_DEF trigger);
PXLIB_API void PX_ClearAllTriggerEvent(void);

// Device settings. Each takes the device's unique identifier first; results are 1
// (done), 0 (not possible) or 256 (the device or its family does not support it).
PXLIB_API int PX_SetButtonMask(uint32_t unique_id, uint32_t mask, int option, uint32_t option2, int model);
PXLIB_API int PX_SetDeviceState(uint32_t unique_id, uint32_t state);
PXLIB_API int PX_SetTempDPI(uint32_t unique_id, uint8_t a, uint8_t b);
PXLIB_API int PX_SetPCIndex(uint32_t unique_id, uint32_t index);
PXLIB_API int PX_LedFlashOn(uint32_t unique_id, uint32_t a, uint32_t b);
PXLIB_API int PX_GetPCIndex(uint32_t unique_id, uint8_t* index);
PXLIB_API int PX_SetRFTestMode(uint32_t unique_id, int mode, uint8_t channel);
PXLIB_API int PX_StartPairing(uint32_t unique_id, uint8_t time, int arg);
PXLIB_API int PX_RemoveTx(uint32_t unique_id);
PXLIB_API int PX_SetReportInterval(uint32_t unique_id, float ms);
PXLIB_API int PX_ReadEEPROM(uint32_t unique_id, uint32_t address, uint8_t* buffer, uint32_t length);
PXLIB_API int PX_WriteEEPROM(uint32_t unique_id, uint32_t address, const uint8_t* buffer, uint32_t length);

// Firmware. PX_UpgradeFirmware copies the image (or the path below) and returns at
// once: 1 when the upgrade started, 0 when the device takes no firmware; host event 5
// reports its progress and end. `option` non-zero shows the message boxes.
PXLIB_API int PX_UpgradeFirmware(uint32_t unique_id, const uint8_t* data, uint32_t length, int option, int option2);
// The identity of a gaming firmware file (at most 32 KB); its length is capped at 22784.
PXLIB_API PX_FIRMWARE_DEF PX_GetGamingTXFirmwareInfo(const PX_CHAR* path);
// Web services. Each call blocks for one HTTPS request. The returned text is allocated
// with new[]; the caller releases it with delete[]. It is null only when memory runs out.
// PX_HttpPost answers the response body up to its first zero byte, "" on any failure.
PXLIB_API char* PX_HttpPost(const char* url, const char* body, const char* bearerToken);
// The translation into the current target language, "_ERR_LEN" or "_ERR"; the second
// argument is not used.
PXLIB_API PX_CHAR* PX_Translator(const PX_CHAR* text, const char* ignored);
// The target language of PX_Translator: 0 "en", 1 "ja", 2 "zh-TW", 3 "zh-CN".
// Returns 1, or 0 for another index (the language stays).
PXLIB_API int PX_SetTranslatorLanguage(int index);
// The summary of the text, or the text trimmed of white space when there is none.
PXLIB_API PX_CHAR* PX_Summary(const PX_CHAR* text);
// Asks every screen tool that is showing to hide, and ends the wheel, motion, slow-down
// and auto-scroll modes. Returns at once; each tool hides on its own thread.
PXLIB_API void px_checkFunctionClose(void);

// px_pressVirtualButton, for hosts that try the virtual devices: pxlib_virtual.h.

// Shows `text` (at most 4096 characters are shown) in the notification label for
// `duration_ms` milliseconds, then fades it out. x = y = -1 centres the label on the
// monitor under the cursor; other values place its top-left corner, kept on that
// monitor. Returns at once: the label's own thread shows it, without taking the keyboard
// focus. Does nothing before PX_InitLib and after PX_FreeLib.
PXLIB_API void px_notifyMessage(const PX_CHAR* text, int duration_ms, int x, int y);

// Shows `text` in the translator popup, which stays until the user closes it (the
// other arguments are not used); shows the popup, without taking the keyboard focus,
// when it was hidden. Returns at once. Does nothing before PX_InitLib and after
// PX_FreeLib.
PXLIB_API void px_translatorMessage(const PX_CHAR* text, int duration_ms, int x, int y);
// Has no effect.
PXLIB_API void px_translatorDuration(int duration_ms);

// For tests and tools that look at the library's windows: the window of a role, null
// while none exists. Several windows share one class and carry random titles.
enum PX_WINDOW_ROLE {
  PX_WINDOW_NOTICE = 1,
  PX_WINDOW_ADJUSTMENT_PANEL = 2,
  PX_WINDOW_RING_MENU = 3,
  PX_WINDOW_RING_PICKER = 4,
  PX_WINDOW_HIGHLIGHTER = 5,
  PX_WINDOW_LASER_DOT = 6,
  PX_WINDOW_SPOTLIGHT = 7,
  PX_WINDOW_MAGNIFIER = 8,
  PX_WINDOW_SNAP = 9,
  PX_WINDOW_CAPTURE_EDITOR = 10,
  PX_WINDOW_CAPTURE_TOOLBAR = 11,
  PX_WINDOW_CLIPBOARD_HISTORY = 13,
  PX_WINDOW_TRANSLATOR = 14,
};
PXLIB_API PX_HWND px_libraryWindow(int role);

// Screen tools. Each toggle returns at once; the tool's own thread shows or hides it.
// A tool's windows are made by its first toggle that does not only hide (that call
// waits up to 2 s for them). `hideOnly` 1 hides; another non-zero value toggles a tool
// that was made before and does nothing to one that was not.
PXLIB_API void PX_ToggleHighlight(int unused, int hideOnly);
PXLIB_API void PX_ToggleLaserPen(int colourMode, int unused, int show);
PXLIB_API int PX_IsLaserPenOn(void);
PXLIB_API void PX_ToggleSpotLight(int clickThrough, int hideOnly);
PXLIB_API int PX_IsSpotLightOn(void);
PXLIB_API void PX_ToggleMag(int hideOnly);
// The cursor resources (of the module given to PX_SetHinst) for the snap overlay and the
// six highlighter colours; the identifiers are copied. The icon arguments are not used.
PXLIB_API void PX_SetCutCursor(unsigned cutCursorId, PX_HANDLE unusedIcon, const unsigned* penCursorIds,
                               PX_HANDLE* unusedIcons);
// Region snap: mode 0 free-hand, else rectangle; notifyOnCopy 1 shows "Saved !!" after a
// copy and closes the overlay.
PXLIB_API void PX_ToggleSnap(int mode, int hideOnly, int notifyOnCopy);
// capture non-zero copies the current selection to the clipboard and keeps it; 0 saves
// the kept picture in "Screen Snap" on the desktop. The text is not used.
PXLIB_API void PX_SaveSnap(const PX_CHAR* unused, int capture);

#ifdef __cplusplus
}
#endif

// A C++ reference parameter: declared outside the C block but exported unmangled.
extern "C" PXLIB_API void PX_MISC_CreateRoundPath(PX_PATH& path, int x, int y, int width, int height, int radius,
                                                  int kind);

// Second forms of two device exports, C++ overloads of the C exports above: the PC
// index of the PAR2801 device with a 6-byte Bluetooth address, and the upgrade from a
// firmware file (a path of at most 2048 characters).
PXLIB_API int PX_GetPCIndex(const uint8_t* bt_address, uint8_t* index);
PXLIB_API int PX_UpgradeFirmware(uint32_t unique_id, const PX_CHAR* path, int option, int option2);

// ---------------------------------------------------------------------------
// Layouts

static_assert(sizeof(PX_CHAR) == 2, "PX_CHAR is one UTF-16 code unit");
static_assert(sizeof(HostEvent) == 4 * sizeof(uintptr_t), "HostEvent: kind and three words");
static_assert(offsetof(HostEvent, data) == sizeof(uintptr_t), "HostEvent.data");
static_assert(offsetof(HostEvent, data3) == 3 * sizeof(uintptr_t), "HostEvent.data3");

static_assert(offsetof(PX_FUNCTION_DEF, press) == 1, "PX_FUNCTION_DEF.press");
static_assert(offsetof(PX_FUNCTION_DEF, release) == 257, "PX_FUNCTION_DEF.release");
static_assert(offsetof(PX_FUNCTION_DEF, url) == 514, "PX_FUNCTION_DEF.url");
static_assert(sizeof(PX_FUNCTION_DEF) == 1026, "PX_FUNCTION_DEF size");

static_assert(offsetof(PX_TRIGGER_DEF, model_id) == 8, "PX_TRIGGER_DEF.model_id");
static_assert(offsetof(PX_TRIGGER_DEF, usb_vid) == 16, "PX_TRIGGER_DEF.usb_vid");
static_assert(offsetof(PX_TRIGGER_DEF, trigger_id) == 24, "PX_TRIGGER_DEF.trigger_id");
static_assert(offsetof(PX_TRIGGER_DEF, swap45) == 29, "PX_TRIGGER_DEF.swap45");
static_assert(offsetof(PX_TRIGGER_DEF, function) == 30, "PX_TRIGGER_DEF.function");
static_assert(sizeof(PX_TRIGGER_DEF) == 1056, "PX_TRIGGER_DEF size");

static_assert(offsetof(PX_TRIGGER_EVENT_BLOCK, pressed) == 4, "PX_TRIGGER_EVENT_BLOCK.pressed");
static_assert(sizeof(PX_TRIGGER_EVENT_BLOCK) == 12, "PX_TRIGGER_EVENT_BLOCK size");

static_assert(sizeof(PX_MOUSE_EVENT_BLOCK) == 20, "PX_MOUSE_EVENT_BLOCK size");
static_assert(offsetof(PX_MOUSE_EVENT_BLOCK, top_window) == 16, "PX_MOUSE_EVENT_BLOCK.top_window");
static_assert(sizeof(PX_KEY_EVENT_BLOCK) == 16, "PX_KEY_EVENT_BLOCK size");

static_assert(offsetof(PX_MODEL_FILTER, model_id) == 2, "PX_MODEL_FILTER.model_id");
static_assert(offsetof(PX_MODEL_FILTER, usb_vid) == 8, "PX_MODEL_FILTER.usb_vid");
static_assert(sizeof(PX_MODEL_FILTER) == 16, "PX_MODEL_FILTER size");

static_assert(sizeof(PX_RECEIVER_SLOT) == 20, "PX_RECEIVER_SLOT size");
static_assert(sizeof(PX_DEVICE_OPERATIONS) == 20 * sizeof(void*), "PX_DEVICE_OPERATIONS: twenty entries");
static_assert(offsetof(PX_ITEM_DEF, id_byte) == 13, "PX_ITEM_DEF.id_byte");
static_assert(offsetof(PX_ITEM_DEF, version) == 16, "PX_ITEM_DEF.version");
static_assert(offsetof(PX_ITEM_DEF, reply_bytes) == 101, "PX_ITEM_DEF.reply_bytes");
static_assert(offsetof(PX_ITEM_DEF, bt_address) == 20, "PX_ITEM_DEF.bt_address");
static_assert(offsetof(PX_ITEM_DEF, usb_pid) == 28, "PX_ITEM_DEF.usb_pid");
static_assert(offsetof(PX_ITEM_DEF, unique_id) == 40, "PX_ITEM_DEF.unique_id");
static_assert(offsetof(PX_ITEM_DEF, rate) == 96, "PX_ITEM_DEF.rate");
static_assert(offsetof(PX_ITEM_DEF, slot_extra) == 104, "PX_ITEM_DEF.slot_extra");
static_assert(offsetof(PX_ITEM_DEF, slots) == 112, "PX_ITEM_DEF.slots");
static_assert(offsetof(PX_ITEM_DEF, path) == 232, "PX_ITEM_DEF.path");
static_assert(offsetof(PX_ITEM_DEF, flags) == 1576, "PX_ITEM_DEF.flags");
static_assert(offsetof(PX_ITEM_DEF, buffer_a) % sizeof(void*) == 0, "PX_ITEM_DEF.buffer_a alignment");
static_assert(offsetof(PX_ITEM_DEF, operations) % sizeof(void*) == 0, "PX_ITEM_DEF.operations alignment");
static_assert(offsetof(PX_ITEM_DEF, receiver_version) == offsetof(PX_ITEM_DEF, gaming_data) + sizeof(void*),
              "PX_ITEM_DEF.receiver_version");

static_assert(offsetof(PX_VENDOR_REPORT, code) == sizeof(void*), "PX_VENDOR_REPORT.code");
static_assert(offsetof(PX_VENDOR_REPORT, payload) == sizeof(void*) + 16, "PX_VENDOR_REPORT.payload");
static_assert(offsetof(PX_VENDOR_REPORT, payload_length) == sizeof(void*) + 80, "PX_VENDOR_REPORT.payload_length");
static_assert(offsetof(PX_VENDOR_REPORT, report_id) == sizeof(void*) + 81, "PX_VENDOR_REPORT.report_id");
static_assert(offsetof(PX_VENDOR_REPORT, device) % sizeof(void*) == 0, "PX_VENDOR_REPORT.device alignment");

static_assert(offsetof(PX_FIRMWARE_DEF, length) == 12, "PX_FIRMWARE_DEF.length");
static_assert(offsetof(PX_FIRMWARE_DEF, model_name) == 20, "PX_FIRMWARE_DEF.model_name");
static_assert(sizeof(PX_FIRMWARE_DEF) == 212, "PX_FIRMWARE_DEF size");

static_assert(offsetof(PX_UPGRADE_PROGRESS, percent) == 12, "PX_UPGRADE_PROGRESS.percent");
static_assert(sizeof(PX_UPGRADE_PROGRESS) == 16, "PX_UPGRADE_PROGRESS size");

static_assert(offsetof(PX_MENU_BUTTON_DATA, no_hit) == 520, "PX_MENU_BUTTON_DATA.no_hit");
static_assert(offsetof(PX_MENU_BUTTON_DATA, image) == 528, "PX_MENU_BUTTON_DATA.image");
static_assert(offsetof(PX_MENU_USER_DATA, define) == 4, "PX_MENU_USER_DATA.define");
static_assert(sizeof(PX_MENU_USER_DATA) == 1032, "PX_MENU_USER_DATA size");
static_assert(offsetof(PX_MENU_SLOT_CHOICE, choice) == 4, "PX_MENU_SLOT_CHOICE.choice");
static_assert(sizeof(PX_MENU_SLOT_CHOICE) == 1036, "PX_MENU_SLOT_CHOICE size");

#endif  // PXLIB_H
