#pragma once
// What the tile and strip tests share: a full-screen host window with the main
// window's paging buttons and "ALL" target, the test encoder on its own loopback
// address, zone encoders in the data model, and pumping helpers.
#include "lumora/walls/VideoListLWDlg.h"
#include "lumora/walls/WndStatic.h"
#include "platform/ui/WinUser.h"

#include "tests/peer/EncoderServer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tiles_test {

constexpr char kEncoderAddress[] = "127.0.0.160";
// An address where nothing listens.
constexpr char kSilentAddress[] = "127.0.0.161";

std::string StreamUrl(const char* address = kEncoderAddress);
// Encoders as the data model's device list: name, online flag, address.
struct Encoder {
    std::string name;
    bool online = true;
    std::string address = kEncoderAddress;
    std::string alias = {};
};
void LoadEncoders(const std::vector<Encoder>& encoders);
TxTileEntry Entry(const Encoder& encoder);

// Pumps the UI thread until the condition holds or the time runs out.
bool WaitFor(const std::function<bool()>& condition, int milliseconds = 20000);
long Pixel(HWND window, int x, int y);
CRect WindowRect(HWND window);
// Saves the window's rendering among the build tree's screenshots.
void SaveScreenshot(HWND window, const char* name);
// Stops the strip's previews and repaints its tiles, so that each shows its status
// picture and name: a live picture depends on when the screenshot is taken.
void ShowStatusPictures(VideoListDlg& strip);

// A 1920 x 1080 top-level host with the buttons 1013, 1016 (disabled) and 1031,
// recording what is posted to it.
class TileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void StartEncoder(int width = 352, int height = 288);
    // The row strip at its main-window place (167, 883, 1753, 1080).
    void MakeRowStrip();
    int Posted(UINT message) const;
    CWnd* Button(int id) const;

    HWND host = nullptr;
    CWnd* hostWindow = nullptr;
    std::unique_ptr<CVideoListLWDlg> strip;
    std::unique_ptr<EncoderServer> encoder;
    std::string dataFolder;
};

} // namespace tiles_test
