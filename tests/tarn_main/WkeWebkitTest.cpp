// The web view control on the headless stand-in engine, in a bare host of 400 x 300
// with the control at (100, 80)-(380, 280); and without an engine.
#include "tarn_main/MainWindowFixture.h"

#include "platform/base/CodePage.h"
#include "tarn/TarnConstants.h"

#include "platform/soui/SApplication.h"
#include "platform/soui/SXmlDoc.h"
#include "platform/ui/Imm.h"
#include "platform/web/WebStandIn.h"
#include "platform/web/WkeLibrary.h"
#include "tarn/SWkeWebkit.h"
#include "tarn_support/FakeLumora.h"

#include <functional>
#include <memory>

namespace {

using namespace SOUI;

template <typename Function>
Function StandIn(const char* name)
{
    return reinterpret_cast<Function>(WkeLibrary::Instance().Find(name));
}

constexpr RECT kClient{100, 80, 380, 280};

// One host and one control serve a whole test. The view's logs run on from SetUp, so tests compare
// from a remembered offset or count lines.
class WebViewTest : public TarnTree {
protected:
    void SetUp() override
    {
        TarnTree::SetUp();
        // The settings are on disk before Start, so the program comes up with them.
        WriteSettings(SettingsXml(kServer, "1", "admin"));
        ASSERT_EQ(Start(), 0);
        host = std::make_unique<SHostWnd>();
        // A popup without a border has no frame, so its client area is the full 400 x 300. The
        // window sits at screen (0, 0), which makes screen and client points equal.
        ASSERT_NE(host->Create(nullptr, WS_POPUP | WS_CLIPCHILDREN, 0, 0, 0, 400, 300), nullptr);
        // Negative positions count from the right and bottom edges: 400 - 20 = 380 and 300 - 20 =
        // 280, which gives a control of 280 x 200.
        web = Make("<wkeWebkit name=\"web\" pos=\"100,80,-20,-20\"/>");
        host->ShowWindow(SW_SHOW);
        // The messages of creating and showing are worked off here, so a test starts with a
        // settled log.
        PumpUntilIdle();
    }
    void TearDown() override
    {
        // The host goes before the program it runs in. The control goes with it, so web must not
        // be used after this.
        host.reset();
        TarnTree::TearDown();
    }

    // Builds a child of the host from one layout element. The cast is unchecked, so the XML has to
    // name a wkeWebkit. The positions are updated here because callers read the view's log
    // straight away.
    SWkeWebkit* Make(const std::string& xml)
    {
        SXmlDoc doc;
        EXPECT_TRUE(doc.load_buffer(xml));
        auto* made = static_cast<SWkeWebkit*>(host->CreateChild(doc.root()));
        host->UpdateChildrenPosition();
        return made;
    }
    std::string Calls() const { return ViewCalls(web->GetWebView()); }
    std::string Fired() const { return ViewFired(web->GetWebView()); }
    // Points are in the host's client coordinates, not the control's. SendMessage returns after
    // the message is handled, so the logs can be read without pumping.
    void Mouse(UINT message, POINT point, WPARAM keys = 0)
    {
        SendMessage(host->m_hWnd, message, keys, MAKELPARAM(point.x, point.y));
    }

    std::unique_ptr<SHostWnd> host;
    SWkeWebkit* web = nullptr;
};

TEST_F(WebViewTest, TheViewIsPlacedAtTheControlOnEverySizeAndVisibilityChange)
{
    ASSERT_NE(web->GetWebView(), nullptr);
    // The size is the difference of the edges, 380 - 100 = 280 and 280 - 80 = 200, while the
    // placing carries the edges themselves.
    EXPECT_NE(Calls().find("resize 280 200\nplace 100 80 380 280\n"), std::string::npos) << Calls();
    // The log so far is skipped by its length, so the comparisons below are exact: one more call
    // on hiding or showing would fail them.
    const size_t before = Calls().size();
    web->SetVisible(FALSE);
    EXPECT_EQ(Calls().substr(before), "place none\n");
    web->SetVisible(TRUE);
    EXPECT_EQ(Calls().substr(before), "place none\nplace 100 80 380 280\n");
    // SWP_NOMOVE makes the zeros meaningless. At 500 x 400 the -20 edges become 480 and 380, so
    // the view grows to 380 x 300 with its corner still at (100, 80).
    SetWindowPos(host->m_hWnd, nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOMOVE);
    PumpUntilIdle();
    EXPECT_NE(Calls().find("resize 380 300\nplace 100 80 480 380\n"), std::string::npos) << Calls();
    // The picture is the page's: the stand-in's one colour inside the control.
    EXPECT_EQ(Headless().PixelAt(host->m_hWnd, 200, 150), static_cast<long>(kWebStandInColour));
}

// The cases run in array order on the same control, so focus, address and logs carry over from one
// to the next. A count in a later case includes what earlier cases caused.
TEST_F(WebViewTest, EdgeCasesOfTheControl)
{
    // The lambdas below capture these by reference, so they have to be declared ahead of the table
    // and outlive it.
    const std::string early = PageUrl("early");
    const std::string later = PageUrl("later");
    const struct {
        const char* name;
        std::function<void()> check;
    } cases[] = {
        {"a url given in the layout loads when the view is made",
         [&] {
             SWkeWebkit* made = Make("<wkeWebkit name=\"made\" pos=\"0,0,50,50\" url=\"" + early + "\"/>");
             // rfind with position 0 is a prefix test: the load has to be the first call the new
             // view received, not just one of them.
             EXPECT_EQ(ViewCalls(made->GetWebView()).rfind("load " + early + "\n", 0), 0u);
             EXPECT_EQ(CountLines(ViewCalls(made->GetWebView()), "load " + early), 1);
             // The extra control is taken out again so that the later cases find the host with web
             // alone.
             host->DestroyChild(made);
         }},
        {"a url set later loads at once, and again when set again",
         [&] {
             // The attribute name is matched without regard to case. Two settings of the same
             // address give two loads, so an unchanged address is not skipped.
             EXPECT_EQ(web->SetAttribute(L"URL", Utf8BytesToWide(later), FALSE), S_FALSE);
             EXPECT_EQ(web->SetAttribute(L"url", Utf8BytesToWide(later), FALSE), S_FALSE);
             EXPECT_EQ(CountLines(Calls(), "load " + later), 2);
             EXPECT_EQ(web->GetUrl(), Utf8BytesToWide(later));
         }},
        {"F12 opens the developer tools and the page still has the key",
         [&] {
             // Keys go to the focused control, so a click comes first. It also leaves web focused
             // for the cases after this one.
             Mouse(WM_LBUTTONDOWN, POINT{150, 100}, MK_LBUTTON);
             Mouse(WM_LBUTTONUP, POINT{150, 100});
             Key(host->m_hWnd, VK_F12);
             const std::string tools = WideToUtf8Bytes(SApplication::getSingleton().GetAppDir()) +
                                       "/mblib/front_end/inspector.html";
             EXPECT_EQ(CountLines(Calls(), "debug showDevTools " + tools), 1) << Calls();
             // 123 is VK_F12. Seeing the key down and up in the page's log shows that opening the
             // tools did not swallow it.
             EXPECT_EQ(CountLines(Fired(), "keydown 123"), 1) << Fired();
             EXPECT_EQ(CountLines(Fired(), "keyup 123"), 1) << Fired();
         }},
        {"a click takes the focus and the mouse until the button goes up",
         [&] {
             Mouse(WM_MOUSEMOVE, POINT{130, 90});
             Mouse(WM_RBUTTONDOWN, POINT{130, 90}, MK_RBUTTON);
             EXPECT_EQ(host->GetFocused(), web);
             EXPECT_EQ(host->GetCaptured(), web);
             // The count covers the left click of the F12 case too. The control already had the
             // focus here, so the second click adds no further line.
             EXPECT_EQ(CountLines(Calls(), "focus"), 1);
             // (390, 290) lies beyond the control's right edge 380 and bottom edge 280, so the
             // move can reach the control through the capture alone.
             Mouse(WM_MOUSEMOVE, POINT{390, 290}, MK_RBUTTON);
             Mouse(WM_RBUTTONUP, POINT{390, 290});
             EXPECT_EQ(host->GetCaptured(), nullptr);
             // Points relative to the control, also outside it while captured.
             EXPECT_NE(Fired().find("mouse 516 30 10\nmouse 512 290 210\nmouse 517 290 210\n"), std::string::npos)
                 << Fired();
         }},
        {"the wheel goes to the page with its delta",
         [&] {
             // The delta travels in the high word as an unsigned 16-bit value, so the control has
             // to read it back as signed to arrive at -120.
             SendMessage(host->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, -120), MAKELPARAM(200, 150));
             EXPECT_EQ(CountLines(Fired(), "wheel -120"), 1) << Fired();
         }},
        {"a new window asked for by the page raises the event and opens none",
         [&] {
             std::wstring asked;
             web->subscribeEvent(EventBrowserNewNav::EventID, SSubscriber([&asked](EventArgs* evt) {
                                     asked = static_cast<EventBrowserNewNav*>(evt)->pszUrl;
                                     return true;
                                 }));
             const auto newWindow = StandIn<decltype(&corvaneWebStandInNewWindow)>("corvaneWebStandInNewWindow");
             // The event is raised inside this call, so asked is filled when it returns. The false
             // result tells that no window was made.
             EXPECT_FALSE(newWindow(web->GetWebView(), "http://127.0.0.50/popup.html"));
             EXPECT_EQ(asked, L"http://127.0.0.50/popup.html");
         }},
        {"a download link downloads nothing",
         [&] {
             const auto download = StandIn<decltype(&corvaneWebStandInDownload)>("corvaneWebStandInDownload");
             EXPECT_FALSE(download(web->GetWebView(), "http://127.0.0.50/report.bin"));
         }},
        {"a picture update of (10, 20, 30, 40) invalidates (110, 100, 140, 140)",
         [&] {
             PumpUntilIdle();
             // Anything still waiting to be painted would widen the update rectangle, so the
             // window is made valid first and the paint below is the sole source.
             ValidateRect(host->m_hWnd, nullptr);
             StandIn<decltype(&corvaneWebStandInPaint)>("corvaneWebStandInPaint")(web->GetWebView(), 10, 20, 30, 40);
             RECT dirty{};
             ASSERT_TRUE(GetUpdateRect(host->m_hWnd, &dirty, FALSE));
             // The page gives x, y, width and height. With the control's corner added, left is 100
             // + 10, top is 80 + 20, right is 110 + 30 and bottom is 100 + 40.
             EXPECT_EQ(dirty.left, 110);
             EXPECT_EQ(dirty.top, 100);
             EXPECT_EQ(dirty.right, 140);
             EXPECT_EQ(dirty.bottom, 140);
         }},
        {"the title of a page becomes the title event with the control's id",
         [&] {
             std::wstring title;
             web->subscribeEvent(EventBrowserTitleChanged::EventID, SSubscriber([&title](EventArgs* evt) {
                                     title = static_cast<EventBrowserTitleChanged*>(evt)->pszTitle;
                                     return true;
                                 }));
             // The title event is raised while the page loads, so no pumping is needed before the
             // check.
             WkeLibrary::Instance().corvaneWebLoadHtml(web->GetWebView(), "<title>Schedule</title>");
             EXPECT_EQ(title, L"Schedule");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

TEST_F(WebViewTest, ThePagesCursorTypeChoosesTheCursor)
{
    const auto setCursor = StandIn<decltype(&corvaneWebStandInSetCursor)>("corvaneWebStandInSetCursor");
    // The pointer really has to be over the control, since the host passes WM_SETCURSOR on to the
    // child it is hovering. The assertion below guards that precondition.
    Headless().MouseMove(POINT{200, 150});
    PumpUntilIdle();
    ASSERT_EQ(host->GetHover(), web);
    // Several types share a cursor: 7, 10, 14 and 18 all give the north-south arrows. Numbers such
    // as 30 and -1 end at the plain arrow and do not keep the previous shape.
    const struct {
        int type;
        HCURSOR cursor;
    } cases[] = {
        {0, IDC_ARROW},     {1, IDC_CROSS},     {2, IDC_HAND},      {3, IDC_IBEAM},     {4, IDC_WAIT},
        {5, IDC_HELP},      {6, IDC_SIZEWE},    {7, IDC_SIZENS},    {8, IDC_SIZENESW},  {9, IDC_SIZENWSE},
        {10, IDC_SIZENS},   {11, IDC_SIZENWSE}, {12, IDC_SIZENESW}, {13, IDC_SIZEWE},   {14, IDC_SIZENS},
        {15, IDC_SIZEWE},   {16, IDC_SIZENESW}, {17, IDC_SIZENWSE}, {18, IDC_SIZENS},   {19, IDC_SIZEWE},
        {20, IDC_ARROW},    {28, IDC_ARROW},    {29, IDC_SIZEALL},  {30, IDC_ARROW},    {-1, IDC_ARROW},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        setCursor(web->GetWebView(), c.type);
        // The cursor is first set to something other than the expected one. Without this, a
        // control that ignored the message could pass when two neighbouring rows share a shape.
        SetCursor(IDC_HAND == c.cursor ? IDC_ARROW : IDC_HAND);
        // A true result ends the handling, so the default for the window class does not put its
        // own cursor back.
        EXPECT_TRUE(SendMessage(host->m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(host->m_hWnd),
                                MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
        EXPECT_EQ(GetCursor(), c.cursor);
    }
    // The control claims all keys, so the host does not keep any for moving between controls.
    EXPECT_EQ(web->OnGetDlgCode(), SC_WANTALLKEYS);
}

TEST_F(WebViewTest, TheInputMethodsWindowsArePlacedFromThePagesCaret)
{
    const auto setCaret = StandIn<decltype(&corvaneWebStandInSetCaret)>("corvaneWebStandInSetCaret");
    // The composition message goes to the focused control, so the click has to come before it.
    Mouse(WM_LBUTTONDOWN, POINT{150, 100}, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, POINT{150, 100});
    ASSERT_EQ(host->GetFocused(), web);
    // The caret is given in page coordinates as x, y, width and height. In the host its left is
    // 100 + 5 = 105, its top 80 + 6 = 86, its right 105 + 2 = 107 and its bottom 86 + 18 = 104.
    setCaret(web->GetWebView(), wkeRect{5, 6, 2, 18});
    SendMessage(host->m_hWnd, WM_IME_STARTCOMPOSITION, 0, 0);

    const HIMC context = ImmGetContext(host->m_hWnd);
    CANDIDATEFORM candidate{};
    ASSERT_TRUE(ImmGetCandidateWindow(context, 0, &candidate));
    // With CFS_EXCLUDE the candidate list must stay clear of rcArea. The area is the caret itself
    // and the point is its lower left corner, so the list opens under the line being typed.
    EXPECT_EQ(candidate.dwStyle, CFS_EXCLUDE);
    EXPECT_EQ(candidate.ptCurrentPos.x, 105);
    EXPECT_EQ(candidate.ptCurrentPos.y, 104);
    EXPECT_EQ(candidate.rcArea.left, 105);
    EXPECT_EQ(candidate.rcArea.top, 86);
    EXPECT_EQ(candidate.rcArea.right, 107);
    EXPECT_EQ(candidate.rcArea.bottom, 104);
    COMPOSITIONFORM composition{};
    ASSERT_TRUE(ImmGetCompositionWindow(context, &composition));
    EXPECT_EQ(composition.dwStyle, CFS_POINT);
    EXPECT_EQ(composition.ptCurrentPos.x, 105);
    EXPECT_EQ(composition.ptCurrentPos.y, 104);
    EXPECT_EQ(composition.rcArea.top, 86);
    EXPECT_EQ(composition.rcArea.bottom, 104);
    ImmReleaseContext(host->m_hWnd, context);
}

// Has no SetUp of its own because the module path must be set between making the program and
// starting it.
class NoEngine : public TarnTree {};

TEST_F(NoEngine, TheControlFailsToCreateAndOnlyStoresItsUrl)
{
    app = std::make_unique<CTarnApp>(nullptr);
    app->SetWebModule((root / "no-such-engine.so").string());
    ASSERT_EQ(app->Start(), 0);
    PumpUntilIdle();
    ASSERT_FALSE(WkeLibrary::Instance().Usable());

    SWkeWebkit control;
    // A non-zero answer to WM_CREATE means failure. The message is sent by hand because this
    // control has no host to create it.
    EXPECT_EQ(control.SendSwndMessage(WM_CREATE), 1);
    EXPECT_EQ(control.GetWebView(), nullptr);
    EXPECT_EQ(control.SetAttribute(L"url", L"http://127.0.0.50/x.html", FALSE), S_FALSE);
    EXPECT_EQ(control.GetUrl(), L"http://127.0.0.50/x.html");
    // Starts as TRUE so that the FALSE below has to come from the control.
    BOOL handled = TRUE;
    control.SendSwndMessage(WM_KEYDOWN, VK_F5, 0, &handled);
    EXPECT_FALSE(handled) << "a key reaches no engine";

    // The main window still logs in: its web page's control holds the address only.
    CreatePageList() = PageList{WebPage(0, "Schedule"), LocalPage(1)};
    // The recorded calls are emptied so that the search for InitLumora sees what the log-in causes
    // and nothing from the start.
    ResetFakeLumora();
    CMainDlg* main = app->GetMainDlg();
    // The message that ends a log-in is sent directly, so no log-in form has to be filled in. The
    // page list has to be ready by then.
    EXPECT_EQ(SendMessage(main->m_hWnd, LoginDoneMessage, 0, 0), 0);
    auto* view = main->FindChildByName2<SWkeWebkit>(L"wke_handle_0");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetWebView(), nullptr);
    EXPECT_EQ(view->GetUrl(), Utf8BytesToWide(PageUrl("Schedule")));
    EXPECT_NE(FakeLumoraCalls().find("InitLumora"), std::string::npos);
    // The list outlives the test, so it is emptied for the tests that follow.
    CreatePageList().clear();
}

} // namespace
