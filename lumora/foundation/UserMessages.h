#pragma once
// The console's private window messages, WM_USER + n, in one place so that every
// sender and receiver agrees on the number, the arguments and who frees a payload.
// A heap payload passes to the receiver, which deletes it; a sender whose post
// fails keeps it and deletes it. A pointer into the data model, a window or a list
// entry passes no ownership and must outlive the message. Posted messages are
// answered by nobody; their handlers' results are ignored.
//
// The binary-protocol client's messages and the database download's message are
// declared with that client (KTMessages.h in dataop).
#include "platform/ui/WinUser.h"

// Text-protocol replies, posted by the reply dispatch on the receive thread to the
// main window unless noted.

// 0, 0.
constexpr UINT UM_DEVICE_JSON_READY = WM_USER + 106;
// wParam 0; lParam a heap std::vector<std::string> with the names of the devices
// the reply held, deleted by the receiver.
constexpr UINT UM_DEVICE_DETAIL_REPLY = WM_USER + 107;
// wParam 1 when the reply answers no pending command of this client (another
// client's change), 0 when it answers one of its own; lParam 0.
constexpr UINT UM_MATRIX_INFO = WM_USER + 108;
// wParam as UM_MATRIX_INFO; lParam 0.
constexpr UINT UM_MATRIX_SET_REPLY = WM_USER + 109;
// One per named encoder. wParam a heap std::string with the encoder's trueName,
// deleted by the receiver (the model may replace the record before the message is
// handled); lParam the online flag, 1 or 0.
constexpr UINT UM_DEVICE_ONLINE_NOTIFY = WM_USER + 110;
// 0, 0.
constexpr UINT UM_SCENE_JSON_READY = WM_USER + 113;
// 0, 0.
constexpr UINT UM_PARAM_INFO = WM_USER + 118;
// 0, 0.
constexpr UINT UM_PARAM_SET_REPLY = WM_USER + 120;
// 0, 0.
constexpr UINT UM_MSCENE_JSON_READY = WM_USER + 128;
// 0, 0.
constexpr UINT UM_VSCENE_JSON_READY = WM_USER + 129;
// 0, 0.
constexpr UINT UM_WSCENE2_JSON_READY = WM_USER + 130;
// 0, 0.
constexpr UINT UM_ZONE_JSON_READY = WM_USER + 131;
// 0, 0.
constexpr UINT UM_MSCENE_CHANGED = WM_USER + 2000;
// 0, 0; the handler only answers 0.
constexpr UINT UM_MSCENE_ACTIVATED = WM_USER + 2001;
// wParam a VsceneReplyKind; lParam a heap VsceneWindowReply of every kind, deleted by
// the handler also when it cannot apply the change.
constexpr UINT UM_VSCENE_EVENT = WM_USER + 3000;
// 0, 0; the handler pulses the event that the preset capture waits on.
constexpr UINT UM_VSCENE_LAYOUT_JSON_REPLY = WM_USER + 3001;
// wParam a WsceneReplyKind (1 to 4); lParam a heap WsceneWindowReply, deleted by the handler.
constexpr UINT UM_WSCENE2_EVENT = WM_USER + 3002;
// 0, 0; the handler pulses the event that the preset capture waits on.
constexpr UINT UM_WSCENE2_JSON_REPLY = WM_USER + 3003;
// 0, 0. Sent, not posted: the receive thread waits until the UI thread has closed
// every wall window, and gives up when the client is asked to stop.
constexpr UINT UM_CLOSE_ALL_WALL_WINDOWS = WM_USER + 6000;
// 0, 0.
constexpr UINT UM_REQUEST_PARAMS = WM_USER + 6001;

// Worker threads, posted to the main window or a tile.

// Connection thread -> main window. wParam 1 connected, 0 failed; lParam 0.
constexpr UINT UM_CONNECT_RESULT = WM_USER + 112;
// User-check thread -> main window. wParam 1 when the server accepted the zone
// log-in, else 0; kUserCheckNoZoneLogin (posted by the main window itself) when no
// zone id is stored and nothing was asked; lParam the check's number, so a result
// of a check started over since is dropped. A cancelled check posts nothing.
constexpr UINT UM_USER_CHECK_RESULT = WM_USER + 111;
constexpr WPARAM kUserCheckNoZoneLogin = 2;
// Text-protocol client -> main window, from its receive thread: when the link is lost
// (wParam 0), and with the first reply on the first link or on a link made again
// (wParam 1); lParam 0.
constexpr UINT UM_LINK_STATE = WM_USER + 114;
// Logo download thread -> main window. wParam 1 when logo.png exists in the data
// folder after the download or was just written, else 0; lParam 0.
constexpr UINT UM_LOGO_DOWNLOADED = WM_USER + 121;
// Preset capture thread -> every panel of the panel list. wParam the preset slot; lParam 0.
constexpr UINT UM_PRESET_SAVED = WM_USER + 5002;
// Device information thread -> the encoder tile, which invalidates itself. 0, 0.
constexpr UINT UM_TILE_REDRAW = WM_USER + 6050;
// wParam 0; lParam a heap DeviceInfoOutcome (lumora/walls/DeviceInfoThreads.h),
// deleted by the receiver. Posted by a device-information thread to the main window.
constexpr UINT UM_DEVICE_INFO_OUTCOME = WM_USER + 6051;

// Wall panes, wall windows, tiles, panels and lists.

// Posted to a wall pane. wParam the wall window to close (owned by the pane); lParam 0.
constexpr UINT UM_WALL_CLOSE_WINDOW = WM_USER + 100;
// Sent by the main window to every wall pane. 0, 0.
constexpr UINT UM_WALL_CLOSE_ALL = WM_USER + 101;
// Sent by a wall window to its pane. wParam the window; lParam its point.
constexpr UINT UM_WALL_WINDOW_DROPPED = WM_USER + 115;
// Posted by a layout item to its panel. wParam 0 or the chosen item's index; lParam the caller's value.
constexpr UINT UM_APPLY_LAYOUT_ITEM = WM_USER + 117;
// Posted by the drag ghost to its tile. wParam the ghost window; lParam 0.
constexpr UINT UM_TILE_GHOST_LOST_FOCUS = WM_USER + 123;
// Posted by the encoder list to the main window. 0, 0.
constexpr UINT UM_TXLIST_PAGED_RIGHT = WM_USER + 125;
// Posted by the encoder list to the main window. 0, 0.
constexpr UINT UM_TXLIST_PAGED_LEFT = WM_USER + 126;
// Posted by a wall pane to the main window after it closed a window. 0, 0.
constexpr UINT UM_WALL_WINDOW_CLOSED = WM_USER + 127;
// Sent by a wall window to its pane; the arguments are the wall window's.
constexpr UINT UM_WALL_WINDOW_DBLCLK = WM_USER + 2002;
// Posted by a wall window to its pane. 0, 0.
constexpr UINT UM_WALL_REDRAW = WM_USER + 2003;
// Posted by a layout item to its panel. wParam the item's value; lParam its lock byte.
constexpr UINT UM_LAYOUT_LOCK_TOGGLE = WM_USER + 2100;
// Posted by a layout item to its panel. wParam the item's value; lParam its lock byte.
constexpr UINT UM_LAYOUT_ITEM_UPDATE = WM_USER + 2101;
// Posted to the main window after a layout was applied. 0, 0.
constexpr UINT UM_LAYOUT_APPLIED = WM_USER + 2102;
// Posted by the monitor chooser's list to the chooser. wParam the index of the chosen
// row; lParam the list's rebuild count when it was chosen (a message of an earlier
// rebuild is ignored).
constexpr UINT UM_MONITOR_ITEM_CLICKED = WM_USER + 4000;
// Sent by the main window's timer to the monitor chooser. 0, 0.
constexpr UINT UM_MONITOR_REBUILD = WM_USER + 4001;
// Posted by the monitor chooser to the main window. wParam and lParam as
// UM_MONITOR_ITEM_CLICKED; the main window copies the row's name and kind.
constexpr UINT UM_MONITOR_ITEM_SELECTED = WM_USER + 4002;
// Sent by a layout item to the main window. wParam a heap copy of a CMSceneInfo,
// deleted by the handler; lParam the custom layout item (not owned).
constexpr UINT UM_MSCENE_LAYOUT_CHOSEN = WM_USER + 6002;

// Settings window and presets.

// Posted to the main window. wParam the wall host's current page; lParam a flag of
// the sender: the walls are rebuilt too only when it is 0.
constexpr UINT UM_SETTINGS_CHANGED = WM_USER + 124;
// Posted by the main window to itself. wParam the page to show; lParam 0.
constexpr UINT UM_REBUILD_WALLS = WM_USER + 119;
// Posted by the settings page list to the page area. wParam the page number; lParam 0.
constexpr UINT UM_SHOW_CONNECTION_PAGE = WM_USER + 1001;
// Posted by the settings page list to the page area. 0, 0.
constexpr UINT UM_SHOW_VERSION_PAGE = WM_USER + 1002;
// Posted by the settings page list to the page area. wParam the page number; lParam 0.
constexpr UINT UM_SHOW_ADVANCED_PAGE = WM_USER + 1003;
// Posted by the settings window to the main window when it closes. 0, 0.
constexpr UINT UM_SETTINGS_CLOSED = WM_USER + 1004;
// Posted by the settings page list to the page area. 0, 0.
constexpr UINT UM_SHOW_RX_GROUP_PAGE = WM_USER + 1005;
// Posted by the settings page list to the page area. 0, 0.
constexpr UINT UM_SHOW_TX_GROUP_PAGE = WM_USER + 1006;
// Sent by a preset button to its owner. wParam the button's first value; lParam its second.
constexpr UINT UM_PRESET_ITEM_CLICKED = WM_USER + 2103;
// Sent by a preset button to its owner. wParam the button's first value; lParam its second.
constexpr UINT UM_PRESET_ITEM_DBLCLK = WM_USER + 2104;
// Sent by the preset dialog to the main window. wParam the preset number; lParam 0.
constexpr UINT UM_PRESET_SAVE = WM_USER + 5000;
// Sent by the preset dialog to the main window. wParam the preset number; lParam 0.
constexpr UINT UM_PRESET_RECALL = WM_USER + 5001;

// Handled but never sent: no sender exists.

// A wall pane invalidates itself.
constexpr UINT UM_WALL_INVALIDATE = WM_USER + 104;
// A wall pane answers 0.
constexpr UINT UM_WALL_IGNORED = WM_USER + 105;
// A wall panel answers 0.
constexpr UINT UM_PANEL_IGNORED = WM_USER + 116;
// The main window pages its wall host forward.
constexpr UINT UM_WALL_HOST_PAGE_FORWARD = WM_USER + 1007;
// The main window pages its wall host back.
constexpr UINT UM_WALL_HOST_PAGE_BACK = WM_USER + 1008;
// The main window selects an encoder group.
constexpr UINT UM_SELECT_TX_GROUP = WM_USER + 1009;
