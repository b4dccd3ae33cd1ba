// The group presets on the connected console: the list of 64 row buttons, its
// selection, renames, clears and moves as stored in the settings file, and the
// main window's buttons that apply a preset or ask for the routing.
#include "tests/settings_presets/PresetsConsole.h"

#include "lumora/foundation/LanguageTable.h"
#include "lumora/foundation/SettingsDocument.h"
#include "lumora/foundation/TextHelpers.h"
#include "lumora/foundation/UserMessages.h"
#include "lumora/settings/ModifyPresetNameDlg.h"
#include "lumora/settings/MultiPresetDlg.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <deque>
#include <map>

namespace {

// A loopback address, so the connection to the peer stays on this machine. SetUp hands it to
// StartConsole before each test.
constexpr char kServerAddress[] = "127.0.0.195";

using Presets = std::map<std::wstring, std::wstring>;

// Numbers 1, 3, 7, 8 and 63 of group "G" (7 and 8 share a title) and one preset of
// another group.
const Presets kStored = {
    {L"Morning||G||1", L"matrix set TX1 RX1"}, {L"Evening||G||3", L"matrix set TX2 RX2"},
    {L"Dup||G||7", L"matrix set TX7 RX7"},     {L"Dup||G||8", L"matrix set TX8 RX8"},
    {L"Late||G||63", L"matrix set TX63 RX63"}, {L"Other||H||2", L"matrix set TX9 RX9"},
};

// Dereferences the current backend without a check, so call it only while a HeadlessBackend is
// running.
HeadlessBackend& Headless()
{
    return *HeadlessBackend::Current();
}

// GetWindowRect gives screen coordinates, and the result goes to Headless().Click unconverted. A
// window from 10 to 30 across gives 20.
POINT CenterOf(const CWnd& window)
{
    CRect rect;
    window.GetWindowRect(&rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Posts instead of sending, so a modal script can return before the dialog handles the click.
// Several posted clicks are handled in the order they were posted.
void PostClick(HWND dialog, int id)
{
    ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Fixture for all the tests here: SetUp starts the console and puts exactly kStored into the
// settings. A test then either opens the list itself through OpenList, without a modal loop, or
// presses a main window button and lets a modal script drive the list that appears. Results are
// read from three places: the settings in memory, the settings file and the lines that reached the
// peer.
class GroupPresets : public PresetsConsole {
protected:
    void SetUp() override
    {
        PresetsConsole::SetUp();
        StartConsole(kServerAddress);
        CSettingsDocument* settings = CSettingsDocument::GetInstance();
        // Whatever presets are already there go first, because the tests compare the whole map
        // with kStored and one extra entry would fail them.
        for (const auto& entry : settings->GetPresets())
            settings->DeletePreset(WideToUtf8(entry.first));
        for (const auto& entry : kStored)
            settings->SetPreset(entry.first, entry.second);
        // The main window's preset buttons work on this group, so they see numbers 1, 3, 7, 8 and
        // 63 but not the preset of group "H".
        Lumora()->WallHost.ReceiverGroupName = L"G";
        // Without a script a question is answered with OK; the clear and apply tests rely on that.
        Headless().SetMessageBoxScript(nullptr);
    }
    void TearDown() override
    {
        // The list is a child of the main window, so it has to go before the console is torn down.
        // The handle is checked because a test may have destroyed the window itself or never
        // opened the list.
        if (m_list != nullptr && m_list->GetSafeHwnd() != nullptr)
            m_list->DestroyWindow();
        m_list.reset();
        // The scripts hold lambdas that capture locals of the finished test by reference, so they
        // must not outlive it.
        Headless().SetModalScript({});
        Headless().SetMessageBoxScript(nullptr);
        PresetsConsole::TearDown();
    }

    // Returns a copy, so a test can keep it as a snapshot and compare it with the settings after a
    // later step.
    static Presets Stored() { return CSettingsDocument::GetInstance()->GetPresets(); }
    // Reads the file afresh on each call, so it shows what has been written to disk and not what
    // the settings hold in memory. A file that cannot be opened gives an empty string.
    std::string SettingsFileText() const
    {
        std::ifstream file(root / "home" / "Documents" / "Corvane" / "Corvane.xml");
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The value stored in the file under the key, or "(none)".
    std::string FileValue(const std::string& key) const
    {
        const std::string file = SettingsFileText();
        const size_t item = file.find("PresetName=\"" + key + "\"");
        if (item == std::string::npos)
            return "(none)";
        // The search for the value stops at the end of this element; otherwise an entry without a
        // value would return that of the next one. The value has to follow the name within the
        // element.
        const size_t end = file.find('>', item);
        const size_t value = file.find("Value=\"", item);
        if (value == std::string::npos || value > end)
            return "(none)";
        // Value=" is 7 characters long, so the text starts 7 past the match and runs to the next
        // quote.
        const size_t start = value + 7;
        return file.substr(start, file.find('"', start) - start);
    }
    // Lines of the stored presets the peer got from `from` on.
    std::vector<std::string> PresetLinesSince(size_t from)
    {
        std::vector<std::string> lines;
        // Each call uses a new marker number, so a marker left by an earlier call cannot end the
        // wait too soon. "sinkpower" is looked for anywhere in the line, which also catches the
        // second half of a stored value that was split at a line break.
        for (const std::string& line : LinesUntilMarker(from, "matrix get Marker" + std::to_string(++m_markers)))
            if (line.rfind("matrix set ", 0) == 0 || line.find("sinkpower") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    // The list opened without a modal loop, drawn once.
    CMultiPresetDlg& OpenList(const std::wstring& group = L"G")
    {
        // The assignment deletes the dialog of an earlier call, so a test that opens the list
        // repeatedly destroys the old window first.
        m_list = std::make_unique<CMultiPresetDlg>(group, 1, Lumora());
        EXPECT_TRUE(m_list->Create(CMultiPresetDlg::kTemplateId, Lumora()));
        m_list->ShowWindow(SW_SHOW);
        // Row buttons come into being only when their row is drawn; without this pump Row() would
        // find none.
        PumpUntilIdle();
        return *m_list;
    }
    // Rows count from 0 and buttons from 1, so row 2 is Button(3). For a row never drawn the test
    // is marked failed, and a shared windowless button is returned so that the caller still has a
    // valid reference.
    CPresetButton& Row(int row)
    {
        CPresetButton* button = m_list->PresetList.Button(row + 1);
        EXPECT_NE(button, nullptr) << "row " << row << " was never drawn";
        static CPresetButton none(0, nullptr, RECT{});
        return button != nullptr ? *button : none;
    }
    // Both ends are included: Captions(1, 2) returns two captions. Each row must have been drawn.
    std::vector<std::wstring> Captions(int first, int last)
    {
        std::vector<std::wstring> captions;
        for (int row = first; row <= last; ++row)
            captions.push_back(Row(row).GetWindowText());
        return captions;
    }
    // GetNextItem searches after the row it is given, so -1 starts at row 0 and the result is in
    // ascending order. It returns -1 when no selected row is left, which ends the loop.
    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (int row = -1; (row = m_list->PresetList.GetNextItem(row, LVNI_SELECTED)) >= 0;)
            rows.push_back(row);
        return rows;
    }
    // A single click; the clock moves on so that the next press is not a double click.
    void ClickRow(int row)
    {
        Headless().Click(CenterOf(Row(row)));
        PumpUntilIdle();
        Headless().AdvanceTime(1000);
    }
    // The command is handled before SendMessage returns, and the pump then lets the list redraw.
    // The message goes straight to the dialog, so it arrives whatever the button's enabled state.
    void PressInList(int id)
    {
        m_list->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                            reinterpret_cast<LPARAM>(m_list->GetDlgItem(id)->GetSafeHwnd()));
        PumpUntilIdle();
    }
    // A list or question opened by the handler runs to its end inside this call, so the scripts
    // that answer it must be set beforehand. There is no pump afterwards, which lets a test look
    // at flags before a reply is processed.
    void PressInMain(int id)
    {
        CLumoraDlg& main = *Lumora();
        main.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(main.GetDlgItem(id)->GetSafeHwnd()));
    }

    // Set only by OpenList; it stays empty in tests that reach the list through the main window.
    std::unique_ptr<CMultiPresetDlg> m_list;
    int m_markers = 0;
};

TEST_F(GroupPresets, SixtyFourRowsGetTheirButtonsWhenDrawnAndScrollingHidesAndShowsThem)
{
    CMultiPresetDlg& list = OpenList();
    CPresetListCtrl& rows = list.PresetList;
    ASSERT_EQ(rows.GetItemCount(), 64);
    // The page size depends on the layout, so the expectations are computed from it. With a page
    // of 5, rows 0 to 5 have buttons numbered 1 to 6, and number 7 (perPage + 2) has none.
    const int perPage = rows.GetCountPerPage();
    EXPECT_GE(perPage, 5);
    // The rows of the first page and the one cut by the bottom edge, no more.
    EXPECT_EQ(rows.ButtonCount, perPage + 1);
    EXPECT_EQ(static_cast<int>(rows.RowButtons.size()), rows.ButtonCount);
    EXPECT_EQ(rows.Button(perPage + 2), nullptr);

    const struct {
        int row;
        const wchar_t* caption;
        bool enabled;
    } shown[] = {{0, L"Morning", true}, {1, L"Preset 2", false}, {2, L"Evening", true}, {3, L"Preset 4", false}};
    for (const auto& c : shown) {
        SCOPED_TRACE(c.row);
        CPresetButton& button = Row(c.row);
        EXPECT_EQ(button.GetWindowText(), c.caption);
        EXPECT_EQ(button.IsWindowEnabled() != FALSE, c.enabled);
        EXPECT_EQ(button.Row, c.row);
        EXPECT_EQ(button.GetDlgCtrlID(), c.row + 1);
        // The row's item data holds the pointer to its button, so the two must keep pointing at
        // each other.
        EXPECT_EQ(rows.GetItemData(c.row), reinterpret_cast<DWORD_PTR>(&button));
        CRect cell;
        ASSERT_TRUE(rows.GetSubItemRect(c.row, 1, LVIR_BOUNDS, cell));
        EXPECT_EQ(cell.Height(), CMultiPresetDlg::kRowHeight);
        CRect placed;
        button.GetWindowRect(&placed);
        // The button's rectangle is in screen coordinates and the cell's in those of the list, so
        // one is converted before they are compared.
        rows.ScreenToClient(&placed);
        EXPECT_TRUE(placed == cell);
    }
    ClickRow(0);
    ClickRow(2);
    Headless().SaveWindowPng(list.GetSafeHwnd(), CORVANE_SCREENSHOT_DIR "/group-presets.png");

    // Two pages down: the first page's buttons are hidden, the new rows get theirs.
    rows.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    // Pumping between the two scrolls draws the middle page, which gives its rows buttons too.
    // That is why the count must exceed two pages below.
    PumpUntilIdle();
    rows.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    PumpUntilIdle();
    const int top = rows.GetTopIndex();
    EXPECT_EQ(top, 2 * perPage);
    // A button that scrolls out is hidden and not deleted, so Row(0) still finds it. The style bit
    // is the button's own state, independent of whether its parents are shown.
    EXPECT_FALSE(Row(0).GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(Row(top).GetStyle() & WS_VISIBLE);
    EXPECT_GT(rows.ButtonCount, 2 * perPage);

    // Jumps straight to the last page, so the rows in between are never drawn. With a page of 5,
    // the pages at rows 0, 5 and 10 give buttons up to number 16, and number 21 (3 * 5 + 6) must
    // have none.
    rows.SendMessage(WM_VSCROLL, SB_BOTTOM);
    PumpUntilIdle();
    EXPECT_EQ(Row(62).GetWindowText(), L"Late");
    EXPECT_EQ(Row(63).GetWindowText(), L"Preset 64");
    rows.SendMessage(WM_VSCROLL, SB_TOP);
    PumpUntilIdle();
    EXPECT_TRUE(Row(0).GetStyle() & WS_VISIBLE) << "drawn again when scrolled back";
    // The next scroll hides the bottom rows' buttons that the last one moved away.
    rows.SendMessage(WM_VSCROLL, SB_LINEUP);
    PumpUntilIdle();
    EXPECT_FALSE(Row(63).GetStyle() & WS_VISIBLE);
    EXPECT_TRUE(Row(0).GetStyle() & WS_VISIBLE);
    // Rows scrolled past without being drawn have no button.
    EXPECT_EQ(rows.Button(3 * perPage + 6), nullptr);
    EXPECT_LT(rows.ButtonCount, 64);
    EXPECT_EQ(static_cast<int>(rows.RowButtons.size()), rows.ButtonCount);
}

TEST_F(GroupPresets, ClicksSelectSeveralRowsAndTheLastOneClickedIsTheChoice)
{
    CMultiPresetDlg& list = OpenList();
    ClickRow(0);
    ClickRow(2);
    // Plain clicks add up: the second click leaves row 0 selected. The choice is a single value,
    // the number of the last row clicked, so row 2 gives 3.
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 2}));
    EXPECT_EQ(list.SelectedIndex, 3);
    EXPECT_EQ(list.SelectedTitle, L"Evening");
    EXPECT_EQ(list.PresetList.GetSelectionMark(), 2);
    EXPECT_EQ(list.PresetList.GetNextItem(-1, LVNI_FOCUSED), 2);

    ClickRow(1);
    EXPECT_EQ(list.SelectedIndex, 3) << "a row without a preset cannot be clicked";
    // Row -1 stands for no row: the message is still answered with 1, but the choice does not
    // change.
    EXPECT_EQ(list.SendMessage(UM_PRESET_ITEM_CLICKED, static_cast<WPARAM>(-1), 1), 1);
    EXPECT_EQ(list.SelectedIndex, 3);

    // Enter and Esc leave the list open.
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        Headless().KeyDown(key);
        Headless().KeyUp(key);
        PumpUntilIdle();
    }
    EXPECT_TRUE(list.IsWindowVisible());
}

TEST_F(GroupPresets, RenameRefusesAnEmptyTheSameOrAPipedTitleAndStoresANewOne)
{
    CMultiPresetDlg& list = OpenList();
    std::vector<HeadlessBackend::MessageBoxRecord> notices;
    Headless().SetMessageBoxScript([&](const HeadlessBackend::MessageBoxRecord& box) {
        notices.push_back(box);
        return IDOK;
    });
    // Each idle turn of the rename dialog types the next title and presses OK.
    std::deque<std::wstring> typed = {L"", L"Morning", L"Dawn|G", L"Sunrise"};
    // Makes sure the picture is taken once; it is set before the pump below, so running this
    // script again during that pump cannot repeat it.
    bool saved = false;
    Headless().SetModalScript({nullptr, [&](HWND window) {
                                   // The script runs for whichever modal window is idle, so it
                                   // acts only on the rename dialog and only while titles are
                                   // left.
                                   if (dynamic_cast<CModifyPresetNameDlg*>(CWnd::FromHandlePermanent(window)) ==
                                           nullptr ||
                                       typed.empty())
                                       return true;
                                   // One title left means the three refused ones are done, so the
                                   // picture shows the dialog with the title that will be
                                   // accepted.
                                   if (!saved && typed.size() == 1) {
                                       saved = true;
                                       ::SetDlgItemTextW(window, CModifyPresetNameDlg::kName, L"Sunrise");
                                       PumpUntilIdle();
                                       Headless().SaveWindowPng(window,
                                                                CORVANE_SCREENSHOT_DIR "/rename-preset.png");
                                   }
                                   ::SetDlgItemTextW(window, CModifyPresetNameDlg::kName, typed.front().c_str());
                                   // The title is removed before its click is handled. A refusal
                                   // keeps the dialog open, and the next idle turn goes on with
                                   // the next title.
                                   typed.pop_front();
                                   PostClick(window, IDOK);
                                   return true;
                               }});
    // A double click on the row's button.
    Headless().Click(CenterOf(Row(0)));
    // The clock is not moved between the two clicks, unlike in ClickRow, so they count as a double
    // click. The pump that follows runs the rename dialog until "Sunrise" closes it.
    Headless().Click(CenterOf(Row(0)));
    PumpUntilIdle();

    ASSERT_TRUE(typed.empty());
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[0].text, L"Please enter a name.");
    EXPECT_EQ(notices[1].text, L"A preset of this name already exists.");
    EXPECT_EQ(notices[2].text, L"A preset name cannot contain \"|\".");
    EXPECT_EQ(notices[0].caption, L"Notice");
    // The low four bits of the type hold the set of buttons; the mask drops the icon and other
    // flags.
    EXPECT_EQ(notices[0].type & 0xFu, static_cast<UINT>(MB_OK));

    EXPECT_EQ(Row(0).GetWindowText(), L"Sunrise");
    EXPECT_EQ(list.SelectedTitle, L"Sunrise");
    EXPECT_EQ(list.SelectedIndex, 1);
    // The title is part of the key, so a rename deletes the old key and stores the same value
    // under the new one. Group and number stay.
    Presets expected = kStored;
    expected.erase(L"Morning||G||1");
    expected[L"Sunrise||G||1"] = L"matrix set TX1 RX1";
    EXPECT_EQ(Stored(), expected);
    const std::string file = SettingsFileText();
    EXPECT_NE(file.find("PresetName=\"Sunrise||G||1\""), std::string::npos);
    EXPECT_EQ(file.find("Morning||G||1"), std::string::npos);
}

// Moving "Evening" from row 2 to row 1 swaps the captions and leaves row 2 enabled as "Preset 2",
// although number 3 no longer has a stored preset. Renaming that row changes its caption and the
// selected title but must not create an entry.
TEST_F(GroupPresets, ARowWithoutAStoredPresetLeftEnabledByAMoveIsRenamedOnlyOnScreen)
{
    CMultiPresetDlg& list = OpenList();
    ClickRow(2);
    PressInList(CMultiPresetDlg::kMoveUp);
    ASSERT_EQ(Row(2).GetWindowText(), L"Preset 2");
    ASSERT_TRUE(Row(2).IsWindowEnabled());
    // Taken after the move, because the move itself has already changed the key from number 3 to
    // number 2.
    const Presets moved = Stored();
    Headless().SetModalScript({nullptr, [](HWND window) {
                                   if (dynamic_cast<CModifyPresetNameDlg*>(CWnd::FromHandlePermanent(window)) !=
                                       nullptr) {
                                       ::SetDlgItemTextW(window, CModifyPresetNameDlg::kName, L"Spare");
                                       PostClick(window, IDOK);
                                   }
                                   return true;
                               }});
    Headless().Click(CenterOf(Row(2)));
    Headless().Click(CenterOf(Row(2)));
    PumpUntilIdle();
    EXPECT_EQ(Row(2).GetWindowText(), L"Spare");
    EXPECT_EQ(list.SelectedTitle, L"Spare");
    EXPECT_EQ(Stored(), moved);
    EXPECT_EQ(moved.count(L"Evening||G||2"), 1u);
}

TEST_F(GroupPresets, ClearAsksThenEmptiesTheRowAndDeletesThePreset)
{
    CMultiPresetDlg& list = OpenList();
    PressInList(CMultiPresetDlg::kClear);
    EXPECT_TRUE(Headless().MessageBoxes().empty()) << "nothing clicked yet";

    ClickRow(2);
    Headless().SetMessageBoxScript([](const auto&) { return IDCANCEL; });
    PressInList(CMultiPresetDlg::kClear);
    EXPECT_EQ(Stored(), kStored) << "Cancel";
    EXPECT_EQ(Row(2).GetWindowText(), L"Evening");

    // Setting a script also starts the record of message boxes anew, so the question cancelled
    // above is not counted below. Without a script the question is answered with OK.
    Headless().SetMessageBoxScript(nullptr);
    PressInList(CMultiPresetDlg::kClear);
    const auto boxes = Headless().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Clear Evening?");
    EXPECT_EQ(boxes[0].caption, L"Notice");
    EXPECT_EQ(boxes[0].type & 0xFu, static_cast<UINT>(MB_OKCANCEL));
    // An emptied row falls back to the caption with its own number, row 2 + 1, and can no longer
    // be clicked.
    EXPECT_EQ(Row(2).GetWindowText(), L"Preset 3");
    EXPECT_FALSE(Row(2).IsWindowEnabled());
    Presets expected = kStored;
    expected.erase(L"Evening||G||3");
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(SettingsFileText().find("Evening||G||3"), std::string::npos);
    EXPECT_EQ(list.SelectedIndex, 3) << "the choice stays";
}

// A language file is outside text: its "%n", "%d" or a second "%s" stays plain
// text, and the name takes the text's one placeholder.
TEST_F(GroupPresets, TheQuestionsPutTheNameInTheLanguageTextsPlaceholderAndLeaveTheRestAsWritten)
{
    const std::filesystem::path folder = root / "odd-language";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Language_ENG.ini") << "[UI]\nNOTIFY_APPLY_PRESET=%n%s%d\nNOTIFY_CLEAR_PRESET=%n%s%d\n"
                                                  "NOTIFY_PRESET_NAME_ALREADY_EXIST=%n%s%d\n";
    // The odd texts must be loaded before the questions are asked. "%n%s%d" with the name
    // "Evening" has to come out as "%nEvening%d".
    CLanguageTable::GetInstance()->Load(folder.wstring() + L"/", 1);
    OpenList();
    std::vector<std::wstring> asked;
    Headless().SetMessageBoxScript([&](const HeadlessBackend::MessageBoxRecord& box) {
        asked.push_back(box.text);
        return IDCANCEL;
    });

    ClickRow(2);
    PressInList(CMultiPresetDlg::kClear);
    PressInMain(IDC_LUMORA_PRESET2);
    // The rename of row 0 to the title it already has is refused with the name check.
    bool renamed = false;
    Headless().SetModalScript({nullptr, [&](HWND window) {
                                   if (renamed ||
                                       dynamic_cast<CModifyPresetNameDlg*>(CWnd::FromHandlePermanent(window)) ==
                                           nullptr)
                                       return true;
                                   renamed = true;
                                   ::SetDlgItemTextW(window, CModifyPresetNameDlg::kName, L"Morning");
                                   // Both clicks are queued: OK is refused because the title
                                   // exists and leaves the dialog open, then Cancel closes it.
                                   // Without the second one the modal loop would not end.
                                   PostClick(window, IDOK);
                                   PostClick(window, IDCANCEL);
                                   return true;
                               }});
    Headless().Click(CenterOf(Row(0)));
    Headless().Click(CenterOf(Row(0)));
    PumpUntilIdle();
    Headless().SetModalScript({});

    EXPECT_EQ(asked, (std::vector<std::wstring>{L"%nEvening%d", L"%nMorning%d", L"%nMorning%d"}));
    EXPECT_EQ(Stored(), kStored) << "every question was answered with Cancel";
    // The language table is shared by the whole process, so the usual texts are loaded again for
    // later tests. The checks above do not stop the test when they fail, so this line is still
    // reached.
    CLanguageTable::GetInstance()->Load((root / "module" / "Language").wstring() + L"/", 1);
}

TEST_F(GroupPresets, MovesSwapCaptionsStoredNumbersAndSelectionsAndEdgeBlocksStay)
{
    // Each case starts from kStored, and "changes" lists only the keys that differ afterwards. A
    // block already at the edge has nowhere to go, so its list is empty and captions, selection
    // and storage must all stay as they were.
    const struct {
        const char* name;
        std::vector<int> selected;
        int button;
        int firstRow;
        std::vector<std::wstring> captions; // rows firstRow.. after the move
        std::vector<int> selectedAfter;
        Presets changes; // key -> value, an empty value deleted
    } cases[] = {
        {"a stored preset up into an empty row",
         {2},
         CMultiPresetDlg::kMoveUp,
         1,
         {L"Evening", L"Preset 2"},
         {1},
         {{L"Evening||G||3", L""}, {L"Evening||G||2", L"matrix set TX2 RX2"}}},
        {"a block at the top stays", {0, 1}, CMultiPresetDlg::kMoveUp, 0, {L"Morning", L"Preset 2"}, {0, 1}, {}},
        {"two rows apart both go down",
         {0, 2},
         CMultiPresetDlg::kMoveDown,
         0,
         {L"Preset 2", L"Morning", L"Preset 4", L"Evening"},
         {1, 3},
         {{L"Morning||G||1", L""},
          {L"Morning||G||2", L"matrix set TX1 RX1"},
          {L"Evening||G||3", L""},
          {L"Evening||G||4", L"matrix set TX2 RX2"}}},
        {"equal titles keep both values",
         {6},
         CMultiPresetDlg::kMoveDown,
         6,
         {L"Dup", L"Dup"},
         {7},
         {{L"Dup||G||7", L"matrix set TX8 RX8"}, {L"Dup||G||8", L"matrix set TX7 RX7"}}},
        {"a block at the bottom stays", {62, 63}, CMultiPresetDlg::kMoveDown, 62, {L"Late", L"Preset 64"}, {62, 63}, {}},
    };
    CSettingsDocument* settings = CSettingsDocument::GetInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case has moved presets, so the settings are put back to kStored before the
        // list is opened and reads them.
        for (const auto& entry : Stored())
            settings->DeletePreset(WideToUtf8(entry.first));
        for (const auto& entry : kStored)
            settings->SetPreset(entry.first, entry.second);
        CMultiPresetDlg& list = OpenList();
        // Rows near the bottom get their buttons only once scrolled into view; without this, the
        // case with rows 62 and 63 would have no captions to check.
        list.PresetList.EnsureVisible(c.selected.back(), FALSE);
        PumpUntilIdle();
        // Selects directly, because several cases include a row without a preset, such as row 1 or
        // 63, and those cannot be clicked.
        for (int row : c.selected)
            list.PresetList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        PressInList(c.button);

        EXPECT_EQ(Captions(c.firstRow, c.firstRow + static_cast<int>(c.captions.size()) - 1), c.captions);
        EXPECT_EQ(SelectedRows(), c.selectedAfter);
        for (int row = c.firstRow; row < c.firstRow + static_cast<int>(c.captions.size()); ++row)
            if (c.captions[static_cast<size_t>(row - c.firstRow)].rfind(L"Preset ", 0) != 0) {
                EXPECT_TRUE(Row(row).IsWindowEnabled()) << row;
            }
        // For the first case, "Evening||G||3" is erased and "Evening||G||2" gets its value. With
        // equal titles both keys remain and only their values are exchanged.
        Presets expected = kStored;
        for (const auto& change : c.changes) {
            if (change.second.empty())
                expected.erase(change.first);
            else
                expected[change.first] = change.second;
        }
        EXPECT_EQ(Stored(), expected);
        for (const auto& change : c.changes)
            EXPECT_EQ(FileValue(WideToUtf8(change.first)),
                      change.second.empty() ? "(none)" : WideToUtf8(change.second));
        // Closes the window before the next OpenList replaces the dialog object.
        m_list->DestroyWindow();
    }
}

TEST_F(GroupPresets, ApplyFromTheListSendsTheLineStoresItAsRecentAndButton1032Follows)
{
    CLumoraDlg& main = *Lumora();
    main.RefreshRecentPresetButton();
    EXPECT_FALSE(main.Preset1Button.IsWindowEnabled()) << "no recent preset yet";
    EXPECT_TRUE(main.Preset2Button.IsWindowEnabled());
    EXPECT_EQ(main.Preset2Button.CaptionText(), L"Morning");

    // The list: click row 3, then Apply.
    Headless().SetModalScript({nullptr, [this](HWND window) {
                                   // The list is driven over several idle turns: wait until row 2
                                   // has been drawn, click its button, and press OK once the
                                   // choice is no longer -1.
                                   auto* list = dynamic_cast<CMultiPresetDlg*>(CWnd::FromHandlePermanent(window));
                                   if (list == nullptr || list->PresetList.Button(3) == nullptr)
                                       return true;
                                   if (list->SelectedIndex == -1) {
                                       Headless().Click(CenterOf(*list->PresetList.Button(3)));
                                       Headless().AdvanceTime(1000);
                                   } else {
                                       PostClick(window, IDOK);
                                   }
                                   return true;
                               }});
    // Set to a value other than the 1 checked after the reply, so that the check proves a change.
    main.ViewMode = 0;
    size_t before = peer->Text().Lines().size();
    PressInMain(IDC_LUMORA_PRESET3);
    EXPECT_EQ(PresetLinesSince(before), std::vector<std::string>{"matrix set TX2 RX2"});
    auto boxes = Headless().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Apply Evening?");
    EXPECT_EQ(boxes[0].type & 0xFu, static_cast<UINT>(MB_OKCANCEL));
    // The recent preset is stored under number 0, which no list row uses because they run from 1
    // to 64.
    EXPECT_EQ(CSettingsDocument::GetInstance()->GetPreset(L"Recently||G||0"), L"matrix set TX2 RX2");
    EXPECT_EQ(FileValue("Recently||G||0"), "matrix set TX2 RX2");
    EXPECT_TRUE(main.Preset1Button.IsWindowEnabled());
    Headless().SetModalScript({});
    // The server's answer to the line rebuilds the walls.
    EXPECT_TRUE(PumpUntil([&] { return main.RefreshAfterReply == 0; }, 10000));
    EXPECT_EQ(main.ViewMode, 1);

    // 1032 applies the same line after its own question; 1033 applies number 1.
    Headless().SetMessageBoxScript(nullptr);
    // Counted again so that the line sent from the list is left out, and only those of the two
    // buttons are compared, in the order pressed.
    before = peer->Text().Lines().size();
    PressInMain(IDC_LUMORA_PRESET1);
    PressInMain(IDC_LUMORA_PRESET2);
    EXPECT_EQ(PresetLinesSince(before), (std::vector<std::string>{"matrix set TX2 RX2", "matrix set TX1 RX1"}));
    boxes = Headless().MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"Apply the recently used preset?");
    EXPECT_EQ(boxes[1].text, L"Apply Morning?");

    // Cancel sends nothing.
    Headless().SetMessageBoxScript([](const auto&) { return IDCANCEL; });
    before = peer->Text().Lines().size();
    PressInMain(IDC_LUMORA_PRESET1);
    PressInMain(IDC_LUMORA_PRESET2);
    EXPECT_TRUE(PresetLinesSince(before).empty());
}

TEST_F(GroupPresets, AStoredLineHoldingALineBreakIsRefusedAndLogged)
{
    CSettingsDocument::GetInstance()->SetPreset(L"Recently||G||0",
                                                L"matrix set TX1 RX1\r\nconfig set device sinkpower off Rx1");
    const size_t before = peer->Text().Lines().size();
    PressInMain(IDC_LUMORA_PRESET1);
    // The question is accepted by default, so the missing lines come from the refusal. Neither
    // half of the stored value may reach the peer: one would match "matrix set ", the other
    // "sinkpower".
    EXPECT_TRUE(PresetLinesSince(before).empty());
    EXPECT_EQ(Lumora()->RefreshAfterReply, 0) << "no reply is awaited";
    EXPECT_NE(LogText().find("command refused"), std::string::npos);
}

TEST_F(GroupPresets, WithTheEmptyGroupEveryRowIsDisabledAndApplySendsNothing)
{
    CLumoraDlg& main = *Lumora();
    // No stored key has an empty group, so each lookup fails and the numbered captions appear.
    main.WallHost.ReceiverGroupName.clear();
    main.RefreshRecentPresetButton();
    EXPECT_FALSE(main.Preset2Button.IsWindowEnabled());
    EXPECT_EQ(main.Preset2Button.CaptionText(), L"Preset 1");
    EXPECT_FALSE(main.Preset1Button.IsWindowEnabled());

    // Becomes true only once drawn rows have been examined, so a list that never drew any fails
    // the test.
    bool allDisabled = false;
    Headless().SetModalScript({nullptr, [&](HWND window) {
                                   auto* list = dynamic_cast<CMultiPresetDlg*>(CWnd::FromHandlePermanent(window));
                                   if (list == nullptr || list->PresetList.RowButtons.empty())
                                       return true;
                                   allDisabled = true;
                                   for (const auto& entry : list->PresetList.RowButtons)
                                       allDisabled = allDisabled && !entry.second->IsWindowEnabled() &&
                                                     entry.second->GetWindowText() ==
                                                         L"Preset " + std::to_wstring(entry.first);
                                   // The click on a disabled button makes no choice, so the OK
                                   // that follows has nothing to apply and not even the question
                                   // appears.
                                   Headless().Click(CenterOf(*list->PresetList.Button(1)));
                                   PostClick(window, IDOK);
                                   return true;
                               }});
    const size_t before = peer->Text().Lines().size();
    PressInMain(IDC_LUMORA_PRESET3);
    EXPECT_TRUE(allDisabled);
    EXPECT_TRUE(PresetLinesSince(before).empty());
    EXPECT_TRUE(Headless().MessageBoxes().empty());
    EXPECT_EQ(Stored(), kStored);
}

TEST_F(GroupPresets, ApplyWithoutAChoiceSendsNothingAndKeepsTheRecentPreset)
{
    CSettingsDocument::GetInstance()->SetPreset(L"Recently||G||0", L"matrix set TX1 RX1");
    CLumoraDlg& main = *Lumora();
    // Disabled by hand, so finding it enabled at the end proves that the refresh ran even though
    // nothing was applied.
    main.Preset1Button.EnableWindow(FALSE);
    Headless().SetModalScript({nullptr, [](HWND window) {
                                   if (dynamic_cast<CMultiPresetDlg*>(CWnd::FromHandlePermanent(window)) != nullptr)
                                       PostClick(window, IDOK);
                                   return true;
                               }});
    const size_t before = peer->Text().Lines().size();
    PressInMain(IDC_LUMORA_PRESET3);
    EXPECT_TRUE(PresetLinesSince(before).empty());
    EXPECT_TRUE(Headless().MessageBoxes().empty());
    EXPECT_EQ(CSettingsDocument::GetInstance()->GetPreset(L"Recently||G||0"), L"matrix set TX1 RX1");
    EXPECT_TRUE(main.Preset1Button.IsWindowEnabled()) << "the buttons are refreshed all the same";
}

TEST_F(GroupPresets, Button1037AsksForTheRoutingAndStoresNothing)
{
    // The file is compared as a whole at the end, so a change to settings other than presets would
    // be noticed too.
    const std::string file = SettingsFileText();
    CLumoraDlg& main = *Lumora();
    const size_t before = peer->Text().Lines().size();
    PressInMain(IDC_LUMORA_PRESET);
    // Checked right after the command, before a pump can process the reply that resets the flag to
    // 0.
    EXPECT_EQ(main.PresetRequestPending, 1);
    const std::vector<std::string> lines = LinesUntilMarker(before, "matrix get Marker");
    // The whole line has to match, so a longer command that merely starts with "matrix get" does
    // not count.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "matrix get"), lines.end());
    EXPECT_TRUE(PumpUntil([&] { return main.PresetRequestPending == 0; }, 10000)) << "the reply takes the flag";
    EXPECT_EQ(Stored(), kStored);
    EXPECT_EQ(SettingsFileText(), file);
}

} // namespace
