#pragma once
// The video-wall pane on the headless backend: a host window standing as the main
// window, the wall test zone loaded into the data model, and the text client linked
// to the test control server on loopback, whose record gives the lines the pane sent.
#include "lumora/dataop/JsonDataManager.h"
#include "lumora/walls/TVWallLMDlg.h"
#include "lumora/walls/VideoDlg.h"
#include "lumora/walls/WndStatic.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/mfc/Afx.h"
#include "tests/peer/TextPeer.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Readable rectangles in failure messages.
inline void PrintTo(const CRect& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

// The host's client area starts here on the screen, so client and screen points differ.
constexpr POINT kHostOrigin{100, 50};

class WallHost : public CWnd {
public:
    WallHost();
    ~WallHost() override;
};

// A text of the message boxes the pane showed, answered with OK.
struct ShownBox {
    std::wstring text;
    std::wstring caption;
};

class VideoWallTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static HeadlessBackend& Headless() { return *HeadlessBackend::Current(); }
    static CJsonDataManager& Model() { return *CJsonDataManager::GetInstance(); }

    // A pane of the given client size at (0, 0) of the host, showing one layout.
    CTVWallLMDlg* MakePane(int kind, const std::string& name, int width = 400, int height = 300);
    // A drag ghost of a tile of encoder EncA ("Camera A").
    CVideoDlg* Ghost();
    // Drops a ghost whose rectangle is `client` (pane coordinates).
    int Drop(CVideoDlg* window, const CRect& client, int user, int reuse = 0);
    void SetLocked(const std::string& vsceneKey, bool locked);

    static CRect ToScreen(const CRect& client);
    static POINT ToScreen(POINT client);

    // Every line the peer received since the last call, in order. A marker line sent
    // behind them shows that nothing else came first.
    std::vector<std::string> TakeLines();
    // Answers custom message boxes with OK and records what they said.
    void AnswerBoxes();

    std::unique_ptr<WallHost> host;
    std::unique_ptr<CTVWallLMDlg> pane;
    CWndStatic tile;
    std::vector<ShownBox> boxes;
    TextPeer peer{"127.0.0.130"};

private:
    size_t m_linesTaken = 0;
    int m_markers = 0;
};

// Loads the wall test zone's lists into the data model, replacing what it held.
void LoadWallZone();
