#pragma once
// What the headless stand-in engine lets tests do to a page: the page-side events
// that a real page would cause, and what the host fired at the view. Exported by
// libcorvane_web.so; each call does nothing on a view of the desktop engine.
#include "platform/web/Wke.h"

// The one colour of every stand-in page picture, as 0xRRGGBB.
constexpr unsigned kWebStandInColour = 0x2E8B57;

extern "C" {
// A navigation started by the page (a link, a script, a frame): it goes through
// the same checks as any other.
__attribute__((visibility("default"))) void corvaneWebStandInNavigate(wkeWebView view, const utf8* url, bool topFrame);
// A click on an element, with the ids from it up to the root.
__attribute__((visibility("default"))) void corvaneWebStandInClick(wkeWebView view, const utf8* const* ids, int count);
// The page asks for a new window; true when a view was given for it.
__attribute__((visibility("default"))) bool corvaneWebStandInNewWindow(wkeWebView view, const utf8* url);
// The page starts a download; true when it was let go on.
__attribute__((visibility("default"))) bool corvaneWebStandInDownload(wkeWebView view, const utf8* url);
// The input fired at the view, one line each ("keydown 13", "char 97", "mouse 513 10 20"),
// valid until the next call for the view.
__attribute__((visibility("default"))) const char* corvaneWebStandInFired(wkeWebView view);
// The host's other calls to the view, one line each ("load URL", "resize W H",
// "place L T R B", "place none", "focus", "killfocus", "debug NAME VALUE"), valid
// until the next call for the view.
__attribute__((visibility("default"))) const char* corvaneWebStandInCalls(wkeWebView view);
// What the page reports from now on: its caret (view coordinates) and the cursor it wants.
__attribute__((visibility("default"))) void corvaneWebStandInSetCaret(wkeWebView view, wkeRect caret);
__attribute__((visibility("default"))) void corvaneWebStandInSetCursor(wkeWebView view, int type);
// The page's picture changed in this rectangle (view coordinates).
__attribute__((visibility("default"))) void corvaneWebStandInPaint(wkeWebView view, int x, int y, int width, int height);
}
