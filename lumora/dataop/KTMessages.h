#pragma once
// Messages of the binary-protocol client to its owner window, and the database
// download's message to the main window. 3025-3027 and 4026 also name messages of
// the main window and the wall panes; a window never gets both meanings while the
// binary client has no owner window, which nothing gives it yet.
#include "platform/ui/WinUser.h"

// wParam Ret, lParam 0.
constexpr UINT UM_BIN_LOGIN_REPLY = WM_USER + 2001;
// lParam a heap std::string with the file path (null when the reply named none); the receiver deletes it.
constexpr UINT UM_BIN_TABLE_DOWNLOAD_REPLY = WM_USER + 2002;
// lParam a heap std::string with the ftp:// address; the receiver deletes it.
constexpr UINT UM_BIN_DATABASE_URL = WM_USER + 2003;
// wParam header word 5, lParam 1.
constexpr UINT UM_BIN_REPLY_2008 = WM_USER + 2004;
// wParam DevType, lParam status; both 0 on failure.
constexpr UINT UM_BIN_STATUS_QUERY_REPLY = WM_USER + 2005;
// wParam Ret (-1 when a code was forgotten), lParam 0.
constexpr UINT UM_BIN_CODE_LEARN_RESULT = WM_USER + 2006;
// wParam DevType, lParam a heap KTStatusChangeNotice; the receiver deletes it.
constexpr UINT UM_BIN_STATUS_CHANGE_NOTICE = WM_USER + 2008;
// wParam Ret, lParam 0.
constexpr UINT UM_BIN_PARAM_SET_REPLY = WM_USER + 2009;
// Plus the parameter number: wParam the device number, lParam the value.
constexpr UINT UM_BIN_PARAM_QUERY_REPLY = WM_USER + 2010;
// The highest message number a parameter may reach: the end of the application's range.
constexpr UINT kLastParamQueryMessage = 0x7FFF;
// wParam VarSN, lParam Ret.
constexpr UINT UM_BIN_VARIABLE_VALUE_REPLY = WM_USER + 2011;
// wParam the value, lParam Ret.
constexpr UINT UM_BIN_REPLY_211E = WM_USER + 2012;
// wParam Ret (1 for an unknown error), lParam the error kind.
constexpr UINT UM_BIN_REQUEST_ERROR = WM_USER + 2013;
// lParam a heap KTNoticeRecord; the receiver deletes it.
constexpr UINT UM_BIN_REPLY_2803 = WM_USER + 2015;
constexpr UINT UM_BIN_REPLY_2801 = WM_USER + 2016;
// wParam DevType, lParam the value; both 0 on failure.
constexpr UINT UM_BIN_POWER_CONSUMPTION_REPLY = WM_USER + 3002;

// To the main window after a database download; no window acts on it.
constexpr UINT UM_DATABASE_DOWNLOADED = WM_USER + 102;
