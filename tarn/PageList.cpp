/*
 * Fetches the zone's pages over HTTP and turns the JSON reply into tab entries. FetchZonePages
 * passes the body through ReadZonePagesReply to ParseZonePages, which gathers the matching zones'
 * pages and makes sure a local page is among them. The result is built in a list of its own and
 * moved into the process-wide one only after the last check. That list has no lock, so the log-in
 * must have ended before another thread reads it.
 */
#include "tarn/PageList.h"

#include "lumora/foundation/HttpHelpers.h"
#include "lumora/foundation/JsonText.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserCheckUrl.h"
#include "platform/soui/SLogManager.h"
#include "tarn/TarnJson.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace {

// A page list is a few kilobytes; a longer reply is refused before it fills memory.
constexpr size_t kPageListMaxBytes = 1024 * 1024;

// Created once and then only refilled, so a pointer from GetPageList stays good while pointers to
// its entries do not.
std::unique_ptr<PageList> g_pageList;

const std::string& DefaultPageName()
{
    static const std::string name = WideToAnsi(L"Lumora");
    return name;
}

// -1 for a type word the server does not use.
int PageTypeOf(const std::string& word)
{
    // The words are compared in the ANSI code page because ReadZonePagesReply converts the whole
    // reply before it is parsed.
    static const std::string webWord = WideToAnsi(L"web页面");
    static const std::string localWord = WideToAnsi(L"本地页面");
    if (word == "Web Page" || word == webWord)
        return PageTypeWeb;
    if (word == "Local Page" || word == localWord)
        return PageTypeLocal;
    return -1;
}

void AddZonePages(PageList& list, const Json::Value& pages)
{
    if (!pages.isArray())
        return;
    for (const Json::Value& page : pages) {
        if (!page.isObject())
            continue;
        const std::string seq = tarn::GetJsonString(page, "seq");
        if (seq.empty())
            continue;
        // Text that does not start with a number gives 0 and is dropped along with zero and
        // negative numbers. The server counts from 1 and tabs from 0, so "3" becomes index 2.
        const int number = std::atoi(seq.c_str());
        if (number <= 0)
            continue;
        const int type = PageTypeOf(tarn::GetJsonString(page, "type"));
        if (type < 0)
            continue;
        list.push_back({number - 1, type, tarn::GetJsonString(page, "pagename"), tarn::GetJsonString(page, "url")});
    }
}

} // namespace

PageList* GetPageList()
{
    return g_pageList.get();
}

PageList& CreatePageList()
{
    if (!g_pageList)
        g_pageList = std::make_unique<PageList>();
    return *g_pageList;
}

bool ParseZonePages(PageList& list, const std::string& reply, const std::string& zoneId)
{
    list.clear();
    Json::Value root;
    std::string error;
    const bool parsed = ParseJsonText(reply, root, error);
    if (!parsed)
        SOUI::SLogManager::Info(L"page list is not JSON: " + Utf8ToWide(ReplaceAll(error, "\n", " ")));
    if (parsed && (root.isArray() || root.isObject())) {
        for (const Json::Value& zone : root) {
            if (!zone.isObject())
                continue;
            const std::string name = tarn::GetJsonString(zone, "name");
            if (name.empty() || name != zoneId)
                continue;
            // Several zones of the same name all add their pages; a zone without "page" gives a
            // null value, which AddZonePages ignores.
            AddZonePages(list, zone["page"]);
        }
    }
    if (list.empty()) {
        list.push_back({0, PageTypePlaceholder, DefaultPageName(), ""});
        return true;
    }
    for (const PageEntry& entry : list)
        if (entry.type == PageTypeLocal)
            return true;
    // No local page listed: the console comes second, after the first web page.
    for (PageEntry& entry : list)
        if (entry.type == PageTypeWeb && entry.index >= 1)
            ++entry.index;
    // Web pages at 0, 1 and 2 have become 0, 2 and 3, which leaves 1 free. The entry may stand
    // last here because BuildPageTabs sorts by index.
    list.push_back({1, PageTypeLocal, DefaultPageName(), ""});
    return true;
}

void ReadZonePagesReply(PageList& list, const std::string& body, const std::wstring& zoneId)
{
    ParseZonePages(list, WideToAnsi(Utf8ToWide(body)), WideToAnsi(zoneId));
}

bool FetchZonePages(const std::wstring& zoneId, const std::atomic<bool>* cancel)
{
    const std::string host = WideToAnsi(CSettingsDocument::GetInstance()->GetValues().IP);
    // The address is the user's own setting, but it must not steer the request elsewhere.
    if (!IsPlainHost(host))
        return false;
    std::string body;
    long status = 0;
    HttpLimits limits = kPromptRequestLimits;
    limits.cancel = cancel;
    limits.maxBodyBytes = kPageListMaxBytes;
    HttpGetToString("http://" + host + "/api/v1/zones/page", body, status, limits);
    if (status != 200)
        return false;
    PageList pages;
    ReadZonePagesReply(pages, body, zoneId);
    // Counted after the local page was added, so 32 web pages without a local one make 33 and are
    // refused.
    if (pages.size() > kPageListMaxPages) {
        SOUI::SLogManager::Info(L"page list of " + std::to_wstring(pages.size()) + L" pages refused: more than " +
                                std::to_wstring(kPageListMaxPages));
        return false;
    }
    CreatePageList() = std::move(pages);
    return true;
}
