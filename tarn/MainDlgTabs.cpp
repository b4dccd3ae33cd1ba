// The main window's page tabs: built from the zone's pages after a log-in, their
// selection, the web pages' first loads and the console's window on the local page.
#include "tarn/MainDlg.h"

#include "lumora/foundation/SettingsDocument.h"
#include "lumora/vantry/LumoraExports.h"
#include "platform/soui/SApplication.h"
#include "platform/soui/SLogManager.h"
#include "platform/soui/StockEvents.h"
#include "platform/soui/SXmlDoc.h"
#include "tarn/SLumora.h"
#include "tarn/SWkeWebkit.h"
#include "tarn/TarnHelpers.h"
#include "tarn/TarnTabCtrl.h"

#include <algorithm>

using namespace SOUI;

namespace {

// The placeholder that ParseZonePages enters for an empty list counts as local too, so it gets the
// console's page.
bool IsLocalPage(int type) { return type == PageTypeLocal || type == PageTypePlaceholder; }

// BuildPageTabs gives a web view this name and later lookups search for it, so both must build it
// here; index 2 gives "wke_handle_2".
std::wstring WebViewName(int index) { return L"wke_handle_" + std::to_wstring(index); }

// A page template beside the program, read afresh at every rebuild.
bool LoadTemplate(SXmlDoc& document, const wchar_t* file)
{
    const std::wstring path = SApplication::getSingleton().GetAppDir() + L"/xml/" + file;
    if (document.load_file(path) && document.child(L"page"))
        return true;
    SLogManager::Info(L"page template " + path + L" not loaded");
    return false;
}

// The images of one state for n tabs: WEB1, the console's, then WEB2 up to WEB n-1.
std::wstring IconRun(size_t count, const std::wstring& state)
{
    // Four tabs give WEB1, LUMORA, WEB2, WEB3; the console is second because ParseZonePages puts
    // an added local page at index 1. The count must be at least 2, as these two images are
    // written in any case.
    std::wstring run = L"IMGX:ID_TABLE_WEB1_" + state + L";IMGX:ID_TABLE_LUMORA_" + state + L";";
    for (size_t i = 2; i < count; ++i)
        run += L"IMGX:ID_TABLE_WEB" + std::to_wstring(i) + L"_" + state + L";";
    return run;
}

} // namespace

bool ComparePageIndex(const PageEntry& a, const PageEntry& b) { return a.index < b.index; }

// Returns false with the old tabs and m_pages untouched when the list is empty or a template does
// not load.
bool CMainDlg::BuildPageTabs()
{
    const PageList& list = CreatePageList();
    if (list.empty())
        return false;
    std::vector<VisitedPage> pages;
    for (const PageEntry& entry : list)
        pages.push_back(VisitedPage{entry, false});
    // Tabs are inserted in this order but titled and selected by entry.index, so the order must
    // follow the index. Entries with equal indices keep their list order.
    std::stable_sort(pages.begin(), pages.end(),
                     [](const VisitedPage& a, const VisitedPage& b) { return ComparePageIndex(a.entry, b.entry); });
    SXmlDoc webTemplate;
    SXmlDoc lumoraTemplate;
    if (!LoadTemplate(webTemplate, L"page_web.xml") || !LoadTemplate(lumoraTemplate, L"page_lumora.xml"))
        return false;
    SXmlNode webPage = webTemplate.child(L"page");
    SXmlNode lumoraPage = lumoraTemplate.child(L"page");

    // Replaced only now that both templates have loaded, and before BuildTabIconSkin, which counts
    // m_pages.
    m_pages = std::move(pages);
    auto* tabs = FindChildByName2<TarnTabCtrl>(L"tab_main");
    BuildTabIconSkin();
    if (tabs == nullptr)
        return true;
    tabs->RemoveAllItems();
    for (const VisitedPage& page : m_pages) {
        const PageEntry& entry = page.entry;
        if (IsLocalPage(entry.type)) {
            tabs->InsertItem(lumoraPage);
        } else if (entry.type == PageTypeWeb) {
            // One template node serves all web tabs: the name is rewritten before each insertion,
            // so a view can be found by its page's index.
            webPage.child(L"window").child(L"wkeWebkit").set_attribute(L"name", WebViewName(entry.index));
            tabs->InsertItem(webPage);
        } else {
            continue;
        }
        tabs->SetItemTitle(entry.index, AnsiToWide(entry.pagename));
    }
    tabs->subscribeEvent(EventTabSelChanged::EventID, SSubscriber(&CMainDlg::OnTabMainSelChanged, this));
    return true;
}

bool CMainDlg::LoadWebPages()
{
    auto* tabs = FindChildByName2<TarnTabCtrl>(L"tab_main");
    for (VisitedPage& page : m_pages) {
        if (page.entry.type != PageTypeWeb)
            continue;
        if (tabs != nullptr)
            tabs->SetCurSel(page.entry.index);
        // Selecting the tab may have run OnTabMainSelChanged, which loads an unvisited page
        // itself; the test keeps it from loading twice.
        if (!page.visited)
            LoadWebView(page);
    }
    return true;
}

bool CMainDlg::ShowLumoraPage()
{
    auto* tabs = FindChildByName2<TarnTabCtrl>(L"tab_main");
    for (VisitedPage& page : m_pages) {
        if (!IsLocalPage(page.entry.type))
            continue;
        if (tabs != nullptr)
            tabs->SetCurSel(page.entry.index);
        // Needed even after the selection, because a tab that was already current may raise no
        // event. A repeat with the same address only shows the console again.
        ShowLocalPage(page);
    }
    return true;
}

bool CMainDlg::OnTabMainSelChanged(EventArgs* evt)
{
    auto* tabs = evt != nullptr && evt->sender != nullptr ? dynamic_cast<STabCtrl*>(evt->sender) : nullptr;
    if (tabs == nullptr)
        return false;
    VisitedPage* page = FindPageEntry(tabs->GetCurSel());
    if (page == nullptr)
        return false;
    m_lumoraCurrent = 0;
    if (IsLocalPage(page->entry.type)) {
        m_lumoraCurrent = 1;
        ShowLocalPage(*page);
    } else if (page->entry.type == PageTypeWeb) {
        // The console has a window of its own over the page area, so it is hidden before the web
        // page is shown.
        ShowLumora(false);
        // A page seen before keeps its content and place.
        if (!page->visited)
            LoadWebView(*page);
        // As a browser's tab does, the chosen page takes the keyboard at once.
        if (auto* view = FindChildByName2<SWkeWebkit>(WebViewName(page->entry.index)))
            view->SetFocus();
    }
    return true;
}

void CMainDlg::ShowLocalPage(VisitedPage& page)
{
    // The console is initialised on the first visit and again when the settings address differs
    // from the one last used; otherwise showing it is enough.
    if (!page.visited) {
        page.visited = true;
        InitLumoraView();
    } else if (CSettingsDocument::GetInstance()->GetValues().IP != m_strLumoraIp) {
        InitLumoraView();
    } else {
        ShowLumora(true);
    }
}

bool CMainDlg::LoadWebView(VisitedPage& page)
{
    page.visited = true;
    auto* view = FindChildByName2<SWkeWebkit>(WebViewName(page.entry.index));
    if (view == nullptr)
        return false;
    view->SetAttribute(L"url", AnsiToWide(page.entry.url), FALSE);
    return true;
}

// The pointer leads into m_pages, so it is good only until BuildPageTabs replaces the vector.
CMainDlg::VisitedPage* CMainDlg::FindPageEntry(int index)
{
    const auto found = std::find_if(m_pages.begin(), m_pages.end(),
                                    [index](const VisitedPage& page) { return page.entry.index == index; });
    return found != m_pages.end() ? &*found : nullptr;
}

void CMainDlg::InitLumoraView()
{
    // The area's rectangle is in this window's client coordinates already.
    if (auto* area = FindChildByName2<SLumora>(L"lumora_handle")) {
        const RECT rect = area->GetWindowRect();
        InitLumora(rect.left, rect.top, rect.right, rect.bottom, true, m_hWnd);
    }
    m_strLumoraIp = CSettingsDocument::GetInstance()->GetValues().IP;
}

bool CMainDlg::BuildTabIconSkin()
{
    const size_t count = m_pages.size();
    if (count == 0)
        return false;
    SSkinObjBase* skin = SApplication::getSingleton().GetSkinPool().GetSkin(L"skin_ico_table", 100);
    if (skin == nullptr)
        return false;
    std::wstring list;
    // A lone page is the local one, since ParseZonePages adds a local page to a list of web pages
    // only.
    if (count == 1)
        list = L"IMGX:ID_TABLE_LUMORA_NORMAL;IMGX:ID_TABLE_LUMORA_HOVER;IMGX:ID_TABLE_LUMORA_PRESSED;";
    else
        list = IconRun(count, L"NORMAL") + IconRun(count, L"HOVER") + IconRun(count, L"PRESSED");
    skin->SetAttribute(L"imglist", list, FALSE);
    // Three states of one image per page: four pages give 12, and image 5 is LUMORA_HOVER. Set
    // after "imglist", because QSSkinImgList then resets its state count to the images that
    // loaded.
    skin->SetAttribute(L"states", std::to_wstring(3 * count), FALSE);
    return true;
}
