// A form with one of each standard control, driven by injected input through a
// dialog's message map.
#include "MfcTest.h"

#include <string>
#include <vector>

namespace {

constexpr UINT kForm = 9002;
constexpr int kName = 1100;
constexpr int kPassword = 1101;
constexpr int kNumber = 1102;
constexpr int kReference = 1103;
constexpr int kPress = 1104;
constexpr int kOption = 1105;
constexpr int kList = 1106;
constexpr int kTree = 1107;
constexpr int kCombo = 1108;
constexpr int kLabel = 1109;
constexpr int kOpen = 1110;
constexpr int kRowButton = 2001;
constexpr UINT kDeleteCommand = 5132;
// Stored with red in the lowest byte; PixelAt gives the same colour back as 0xC81020.
constexpr COLORREF kMarkedRow = RGB(0xC8, 0x10, 0x20);

// The list that owns the buttons placed in its rows.
class RowList : public CListCtrl {
public:
    int rowButtonClicks = 0;

protected:
    // The button's parent is the list, so its click is notified to the list's message map and not
    // to the dialog's.
    void OnRowButton() { ++rowButtonClicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RowList, CListCtrl)
ON_BN_CLICKED(kRowButton, &RowList::OnRowButton)
END_MESSAGE_MAP()

class FormDialog : public CDialog {
public:
    FormDialog() : CDialog(kForm) {}

    // Attaches the members to the template's controls. Only the check box carries a value, which
    // reaches option through UpdateData(TRUE).
    void DoDataExchange(CDataExchange* exchange) override
    {
        DDX_Control(exchange, kList, list);
        DDX_Control(exchange, kTree, tree);
        DDX_Control(exchange, kCombo, combo);
        DDX_Check(exchange, kOption, option);
    }

    BOOL OnInitDialog() override
    {
        // Must come first: the base class runs the data exchange that attaches list, tree and
        // combo, and the calls below need their windows.
        CDialog::OnInitDialog();
        list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        list.InsertColumn(0, L"", LVCFMT_LEFT, 30);
        list.InsertColumn(1, L"Encoder", LVCFMT_LEFT, 150);
        // Column 0 is left without text and has room for the check box, while row 7 reads "TX 7"
        // in column 1. 40 rows are more than one page, which the scrolling tests need.
        for (int row = 0; row < 40; ++row) {
            list.InsertItem(row, L"");
            list.SetItemText(row, 1, L"TX " + std::to_wstring(row));
        }
        root = tree.InsertItem(L"Settings", 4, 4);
        child = tree.InsertItem(L"Password", 5, 5, root);
        for (const wchar_t* text : {L"One", L"Two", L"Three"})
            combo.AddString(text);
        return TRUE;
    }

    RowList list;
    CTreeCtrl tree;
    CComboBox combo;
    HTREEITEM root = nullptr;
    HTREEITEM child = nullptr;
    int option = 0;
    int presses = 0;
    int nameChanges = 0;
    int labelClicks = 0;
    int deleteCommands = 0;
    int comboChanges = 0;
    int messageBoxAnswer = 0;
    std::wstring openedPath;
    std::vector<NMLISTVIEW> listChanges;
    std::vector<NMTREEVIEW> treeChanges;
    int markedRow = -1;

protected:
    // The box blocks until it is answered, so the press is counted before it and the answer is
    // stored after it.
    void OnPress() { ++presses; messageBoxAnswer = AfxMessageBox(L"Apply the layout?", MB_OKCANCEL | MB_ICONQUESTION); }
    void OnNameChange() { ++nameChanges; }
    void OnLabel() { ++labelClicks; }
    void OnComboChange() { ++comboChanges; }
    void OnDeleteCommand() { ++deleteCommands; }
    void OnOpen()
    {
        CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, L"Pictures (*.png)|*.png||", this);
        // Cancelling leaves openedPath as it was, so a test that checks for an empty path has to
        // clear it first.
        if (dialog.DoModal() == IDOK)
            openedPath = dialog.GetPathName();
    }
    void OnListChanged(NMHDR* header, LRESULT* result)
    {
        // Copied, because the structure belongs to the sender and is valid only while the
        // notification is handled.
        listChanges.push_back(*reinterpret_cast<NMLISTVIEW*>(header));
        *result = 0;
    }
    void OnListRightClick(NMHDR* header, LRESULT* result)
    {
        // The item is -1 when the click hits no row, and no menu is opened then.
        if (reinterpret_cast<NMITEMACTIVATE*>(header)->iItem < 0)
            return;
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kDeleteCommand, L"Delete");
        CPoint cursor;
        // The menu opens at the cursor and not at a point from the notification, so injected input
        // must move the mouse to the row first.
        GetCursorPos(&cursor);
        // Runs a loop of its own until the menu closes. The chosen command goes to this dialog and
        // arrives in OnDeleteCommand.
        menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
        *result = 0;
    }
    void OnListCustomDraw(NMHDR* header, LRESULT* result)
    {
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
        // The list asks once for the whole control before it draws. Only this answer makes it ask
        // again for each row, where the colour can be set.
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
            *result = CDRF_NOTIFYITEMDRAW;
            return;
        }
        // For a list the item number is the row index, so the initial markedRow of -1 matches no
        // row.
        if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && static_cast<int>(draw->nmcd.dwItemSpec) == markedRow)
            draw->clrTextBk = kMarkedRow;
        *result = CDRF_DODEFAULT;
    }
    void OnTreeChanged(NMHDR* header, LRESULT* result)
    {
        treeChanges.push_back(*reinterpret_cast<NMTREEVIEW*>(header));
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FormDialog, CDialog)
ON_BN_CLICKED(kPress, &FormDialog::OnPress)
ON_BN_CLICKED(kOpen, &FormDialog::OnOpen)
ON_EN_CHANGE(kName, &FormDialog::OnNameChange)
ON_STN_CLICKED(kLabel, &FormDialog::OnLabel)
ON_CBN_SELCHANGE(kCombo, &FormDialog::OnComboChange)
ON_COMMAND(kDeleteCommand, &FormDialog::OnDeleteCommand)
ON_NOTIFY(LVN_ITEMCHANGED, kList, &FormDialog::OnListChanged)
ON_NOTIFY(NM_RCLICK, kList, &FormDialog::OnListRightClick)
ON_NOTIFY(NM_CUSTOMDRAW, kList, &FormDialog::OnListCustomDraw)
ON_NOTIFY(TVN_SELCHANGED, kTree, &FormDialog::OnTreeChanged)
END_MESSAGE_MAP()

class FormTest : public MfcTest {
protected:
    void SetUp() override
    {
        // The backend is prepared before the form is made, and TearDown goes the other way round,
        // so the form's window is destroyed while the backend still serves it.
        MfcTest::SetUp();
        ASSERT_TRUE(form.Create(kForm));
        form.ShowWindow(SW_SHOW);
        PumpUntilIdle();
    }
    void TearDown() override
    {
        form.DestroyWindow();
        MfcTest::TearDown();
    }

    HWND Item(int id) const { return ::GetDlgItem(form.m_hWnd, id); }
    void Click(POINT screen)
    {
        Headless().Click(screen);
        PumpUntilIdle();
    }
    void Type(int id, const std::wstring& text)
    {
        // The click gives the control the focus, and injected text goes to the control that has
        // it.
        Click(Center(Item(id)));
        Headless().Text(text);
        PumpUntilIdle();
    }
    // The screen point of a list row, `x` pixels into it.
    POINT RowPoint(int row, int x)
    {
        // The rectangle is in client coordinates and follows the scrolling, so a point must be
        // asked for again after the list has moved.
        CRect rect;
        form.list.GetItemRect(row, &rect, LVIR_BOUNDS);
        POINT point{rect.left + x, rect.CenterPoint().y};
        ::ClientToScreen(form.list.m_hWnd, &point);
        return point;
    }

    FormDialog form;
};

TEST_F(FormTest, TypingReachesTheEditsWithChineseTextMaskingAndDigitFiltering)
{
    Type(kName, L"Hall 大厅");
    EXPECT_EQ(form.GetDlgItemText(kName), L"Hall 大厅");
    // "Hall 大厅" has seven characters, counting the space, and each one is notified as a change.
    EXPECT_EQ(form.nameChanges, 7);
    Headless().KeyDown(VK_BACK);
    Headless().KeyUp(VK_BACK);
    PumpUntilIdle();
    // One backspace removes one whole Chinese character.
    EXPECT_EQ(form.GetDlgItemText(kName), L"Hall 大");

    Type(kNumber, L"12ab3.");
    // The letters and the dot are dropped by the number box, and the digits after them are still
    // taken.
    EXPECT_EQ(form.GetDlgItemText(kNumber), L"123");

    Type(kPassword, L"abcd");
    EXPECT_EQ(form.GetDlgItemText(kPassword), L"abcd");
    // An unmasked box gets four mask characters as plain text, to be compared with the masked
    // "abcd". The focus then moves to a button, so that no caret is drawn in the password box.
    form.SetDlgItemText(kReference, L"\u25CF\u25CF\u25CF\u25CF");
    ::SetFocus(Item(kPress));
    PumpUntilIdle();
    RECT client{};
    ::GetClientRect(Item(kPassword), &client);
    int differing = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x)
            differing += Headless().PixelAt(Item(kPassword), x, y) != Headless().PixelAt(Item(kReference), x, y);
    }
    EXPECT_EQ(differing, 0) << "the masked box draws exactly what four mask characters draw";
}

TEST_F(FormTest, ClicksPressButtonsTickBoxesAndReachANotifyingStatic)
{
    // Set before the click, because the handler does not return until the box has its answer.
    Headless().SetMessageBoxScript([](const HeadlessBackend::MessageBoxRecord&) { return IDCANCEL; });
    Click(Center(Item(kPress)));
    EXPECT_EQ(form.presses, 1);
    EXPECT_EQ(form.messageBoxAnswer, IDCANCEL);
    const auto boxes = Headless().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Apply the layout?");
    EXPECT_EQ(boxes[0].type, MB_OKCANCEL | MB_ICONQUESTION);

    Click(Center(Item(kOption)));
    ASSERT_TRUE(form.UpdateData(TRUE));
    EXPECT_EQ(form.option, BST_CHECKED);
    Click(Center(Item(kLabel)));
    EXPECT_EQ(form.labelClicks, 1);
}

TEST_F(FormTest, ListRowsAreCheckedCustomDrawnAndScrolled)
{
    // 8 pixels into the row lies on the check box in the first column, which is 30 wide. The 60
    // used further down falls into the second column and selects the row.
    Click(RowPoint(0, 8));
    EXPECT_TRUE(form.list.GetCheck(0));
    EXPECT_FALSE(form.list.GetCheck(1));
    ASSERT_FALSE(form.listChanges.empty());
    EXPECT_EQ(form.listChanges.back().iItem, 0);
    // State image 1 is the empty box and 2 the ticked one; the macro moves the 2 up to bit 12,
    // giving 0x2000.
    EXPECT_EQ(form.listChanges.back().uNewState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));

    Click(RowPoint(2, 60));
    EXPECT_EQ(form.list.GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(form.list.GetSelectedCount(), 1u);

    form.markedRow = 1;
    // The list knows nothing of markedRow, so it has to be told to draw again.
    form.list.Invalidate();
    PumpUntilIdle();
    CRect row;
    form.list.GetItemRect(1, &row, LVIR_BOUNDS);
    // 22 is still inside the first column, which has no text, so the pixel shows the row's
    // background.
    EXPECT_EQ(Headless().PixelAt(form.list.m_hWnd, row.left + 22, row.top + 1), 0xC81020);

    // -120 is one notch towards the user and moves the list by three rows, from top row 0 to 3.
    Headless().Wheel(RowPoint(3, 60), -120);
    PumpUntilIdle();
    EXPECT_EQ(form.list.GetTopIndex(), 3);
    form.list.EnsureVisible(39, FALSE);
    // The last row ends up as the last full one: with 10 rows to a page the top row would be 30.
    EXPECT_EQ(form.list.GetTopIndex() + form.list.GetCountPerPage(), 40);
}

TEST_F(FormTest, AButtonInAListRowMovesWithItsRowAndGetsItsClick)
{
    CRect row;
    form.list.GetItemRect(4, &row, LVIR_BOUNDS);
    CButton rowButton;
    // Takes the 36 pixels from 40 to 4 before the right edge of row 4, in client coordinates of
    // the list.
    ASSERT_TRUE(rowButton.Create(L"Go", WS_CHILD | WS_VISIBLE, CRect(row.right - 40, row.top, row.right - 4, row.bottom),
                                 &form.list, kRowButton));
    PumpUntilIdle();
    Click(Center(rowButton.m_hWnd));
    EXPECT_EQ(form.list.rowButtonClicks, 1);

    // Three rows further, row 4 is the second one shown, so the button is still in view and can be
    // clicked again.
    Headless().Wheel(RowPoint(1, 60), -120);
    PumpUntilIdle();
    CRect moved;
    rowButton.GetWindowRect(&moved);
    // The button's rectangle is in screen coordinates and the row's in those of the list, so one
    // is converted before the tops are compared.
    form.list.ScreenToClient(&moved);
    form.list.GetItemRect(4, &row, LVIR_BOUNDS);
    EXPECT_EQ(moved.top, row.top);
    Click(Center(rowButton.m_hWnd));
    EXPECT_EQ(form.list.rowButtonClicks, 2);
}

TEST_F(FormTest, ARightClickMenuDeliversItsCommand)
{
    // Prepared before the right click, since the menu's own loop keeps control until an item is
    // chosen. The menu has a single item, and the point near its top left corner hits it.
    DriveModal([](HWND menu) {
        RECT rect{};
        GetWindowRect(menu, &rect);
        Headless().Click(POINT{rect.left + 30, rect.top + 10});
    });
    // Moves the cursor to the row first, because the handler opens the menu where the cursor is.
    // The last argument of the two calls below selects the right button.
    Headless().MouseMove(RowPoint(3, 60));
    Headless().MouseDown(RowPoint(3, 60), true);
    Headless().MouseUp(RowPoint(3, 60), true);
    PumpUntilIdle();
    EXPECT_EQ(form.deleteCommands, 1);
    EXPECT_EQ(GetTrackedMenuWindow(), nullptr);
}

TEST_F(FormTest, AComboSelectionIsMadeFromItsDroppedList)
{
    Click(Center(Item(kCombo)));
    // The open list holds the mouse capture, which is how its window is found here.
    const HWND dropped = GetCapture();
    ASSERT_NE(dropped, nullptr);
    EXPECT_TRUE(form.combo.GetDroppedState());
    RECT list{};
    GetWindowRect(dropped, &list);
    // Takes off a border of one pixel above and below and shares the rest among three rows. A
    // height of 62 gives 20 a row, and the click at 1 + 20 + 10 = 31 lands in the middle of the
    // second row, "Two".
    const int rowHeight = (list.bottom - list.top - 2) / 3;
    Click(POINT{list.left + 20, list.top + 1 + rowHeight + rowHeight / 2});
    EXPECT_FALSE(form.combo.GetDroppedState());
    EXPECT_EQ(form.combo.GetCurSel(), 1);
    EXPECT_EQ(form.comboChanges, 1);
    std::wstring text;
    form.combo.GetLBText(1, text);
    EXPECT_EQ(text, L"Two");
}

TEST_F(FormTest, SelectingATreeItemFromCodeNotifiesOnce)
{
    ASSERT_TRUE(form.tree.SelectItem(form.child));
    ASSERT_EQ(form.treeChanges.size(), 1u);
    EXPECT_EQ(form.treeChanges[0].itemNew.hItem, form.child);
    EXPECT_EQ(form.treeChanges[0].itemNew.iImage, 5);
    // The selection came from code, neither from the mouse nor from a key.
    EXPECT_EQ(form.treeChanges[0].action, TVC_UNKNOWN);
    EXPECT_EQ(form.tree.GetSelectedItem(), form.child);
    // Selecting the item that is already selected must not notify again, so the count stays at 1.
    form.tree.SelectItem(form.child);
    EXPECT_EQ(form.treeChanges.size(), 1u);
    EXPECT_EQ(form.tree.GetParentItem(form.child), form.root);
    EXPECT_EQ(form.tree.GetItemText(form.child), L"Password");
}

TEST_F(FormTest, TheFileOpenDialogIsAnsweredByTheModalScript)
{
    DriveModal([](HWND dialog) {
        SetDlgItemTextW(dialog, IDC_FILE_NAME_EDIT, L"/tmp/walls/hall.png");
        Headless().Click(Center(GetDlgItem(dialog, IDOK)));
    });
    Click(Center(Item(kOpen)));
    EXPECT_EQ(form.openedPath, L"/tmp/walls/hall.png");

    // Cleared so that the path of the first round cannot hide a cancel that wrongly stores
    // something.
    form.openedPath.clear();
    DriveModal([](HWND dialog) { Headless().Click(Center(GetDlgItem(dialog, IDCANCEL))); });
    Click(Center(Item(kOpen)));
    EXPECT_TRUE(form.openedPath.empty());
}

} // namespace
