// Resource numbers of Pointcraft.exe.
#pragma once

#define PX_RESOURCE_ICON 128
#define PX_RESOURCE_MAIN_DIALOG 102
#define PX_RESOURCE_LIST_DIALOG 133
#define PX_RESOURCE_KEY_DIALOG 139
#define PX_RESOURCE_NO_SOCKETS 103
#define PX_RESOURCE_SCAN_CODES 142
#define PX_RESOURCE_CUT_CURSOR 146
// The cursors span resources 147 through 153, seven in all.
#define PX_RESOURCE_FIRST_CURSOR 147
#define PX_RESOURCE_LAST_CURSOR 153

#ifdef __cplusplus
namespace px::program::win32 {
// The __cplusplus guard keeps these constants out of non-C++ includers such as a resource script.
constexpr int kListDialog = PX_RESOURCE_LIST_DIALOG;
constexpr int kKeyDialog = PX_RESOURCE_KEY_DIALOG;
constexpr int kMainDialog = PX_RESOURCE_MAIN_DIALOG;
}  // namespace px::program::win32
#endif
