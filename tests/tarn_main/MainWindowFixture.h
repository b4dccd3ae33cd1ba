#pragma once
// Tarn started for real with the console's exports faked: a log-in is the page
// list filled and LoginDoneMessage sent, as the log-in window does. Web pages
// live on 127.0.0.50, where nothing answers; the settings name 127.0.0.51.
#include "platform/web/Wke.h"
#include "tarn/MainDlg.h"
#include "tarn/PageList.h"
#include "tarn_startup/TarnTree.h"

#include <string>

class SWkeWebkit;
class TarnTabCtrl;

constexpr const char* kServer = "127.0.0.51";

PageEntry WebPage(int index, const std::string& name);
PageEntry LocalPage(int index, const std::string& name = "Lumora");
PageEntry PlaceholderPage(int index);
std::string PageUrl(const std::string& name);
// The stand-in engine's records of a view: the host's calls, and the input fired.
std::string ViewCalls(wkeWebView view);
std::string ViewFired(wkeWebView view);
// How many whole lines of the text are this line.
int CountLines(const std::string& text, const std::string& line);

class MainWindowTest : public TarnTree {
protected:
    void SetUp() override;
    void TearDown() override;

    // The log-in window's LoginDoneMessage after the worker filled the list.
    LRESULT LogIn(const PageList& pages);
    TarnTabCtrl* Tabs() const;
    SWkeWebkit* WebView(int index) const;
    // "InitLumora L T R B 1" with `lumora_handle`'s rectangle now.
    std::string InitLine() const;
    void ClickTab(int position);
    // Through the settings password to the main window's settings page.
    void OpenSettings();
    bool Visible(HWND window) const { return IsWindowVisible(window) != FALSE; }

    CMainDlg* main = nullptr;
    HWND mainWnd = nullptr;
    HWND loginWnd = nullptr;
};
