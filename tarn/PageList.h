#pragma once
// The zone's pages as the control server lists them: one tab of the main window
// per entry. The log-in worker fills the list; the main window reads it on the UI
// thread once the log-in has ended.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

enum PageType {
    PageTypeLocal = 0,
    PageTypeWeb = 1,
    PageTypePlaceholder = 255,
};

struct PageEntry {
    // The tab position, 0 for the first tab.
    int index = 0;
    int type = PageTypeLocal;
    // Both in the layer's ANSI code page.
    std::string pagename;
    std::string url;

    bool operator==(const PageEntry&) const = default;
};

using PageList = std::vector<PageEntry>;

// The process-wide list; null until the first page list arrived.
PageList* GetPageList();
// The process-wide list, made empty when there is none yet.
PageList& CreatePageList();

// Empties `list` and fills it with the pages the reply lists for `zoneId`
// (exact, case-sensitive match), falling back to a local page; always true.
bool ParseZonePages(PageList& list, const std::string& reply, const std::string& zoneId);

// A page-list reply as it came (UTF-8) read into `list` for `zoneId`: the texts in
// the ANSI code page, then ParseZonePages.
void ReadZonePagesReply(PageList& list, const std::string& body, const std::wstring& zoneId);

// The most tabs a log-in builds, the console's own page included. An installation
// has a handful to a few dozen pages; every tab shares the width of the tab strip,
// which keeps 32 tabs as wide as their 48-pixel icons on a 1600-pixel desktop; and
// every web page has a web process of its own (about 26 MB each).
constexpr size_t kPageListMaxPages = 32;

// Asks the settings address for the page list; true exactly on HTTP status 200 with
// a whole reply of at most 1 MiB giving at most kPageListMaxPages pages, and then the
// process-wide list holds the zone's pages. Otherwise (a cancel included: the request
// ends when `cancel` turns true) the list keeps what it held.
bool FetchZonePages(const std::wstring& zoneId, const std::atomic<bool>* cancel = nullptr);
