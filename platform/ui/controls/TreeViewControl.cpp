/*
 * Keeps a tree of nodes for each window, paints the visible part as rows and answers the TVM_
 * messages. An item handle is the node's address, and Find checks it against the tree before it is
 * used. Painting, clicks, hit tests and item rectangles each build the row list afresh with Rows
 * and count from top, so no row index is stored that an insert or a collapse would have to
 * correct. Changes of selection and expansion go through Select and Expand, which notify the
 * parent, except that selecting an item opens its ancestors silently.
 */
#include "platform/ui/controls/TreeViewControl.h"

#include "platform/ui/controls/ControlStates.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/DarkPalette.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kIndent = 16;

// Children are held by unique_ptr, so a node keeps its address, and with it its handle, when the
// vector around it grows. The parent pointer does not own anything.
struct Node {
    std::wstring text;
    int image = 0;
    int selectedImage = 0;
    LPARAM param = 0;
    bool expanded = false;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
};

struct TreeState {
    // Not shown and not counted; it only holds the top-level items. Their parent pointers refer to
    // it, so the state must stay at one address.
    Node root;
    // Null or a node in this tree; it must be cleared before that node is freed.
    Node* selected = nullptr;
    // Index of the first painted row in the list that Rows returns, not a pixel offset.
    int top = 0;
};

ControlStates<TreeState>& States()
{
    static ControlStates<TreeState>& states = *new ControlStates<TreeState>();
    return states;
}

HTREEITEM Handle(Node* node) { return reinterpret_cast<HTREEITEM>(node); }

// Handles from outside are checked against the tree before use.
bool Contains(const Node& under, const Node* node)
{
    // Compares addresses only, so a handle that matches no node is not dereferenced. The search
    // goes through collapsed branches too, and its cost grows with the size of the tree.
    for (const auto& child : under.children) {
        if (child.get() == node || Contains(*child, node))
            return true;
    }
    return false;
}

Node* Find(TreeState& state, HTREEITEM item)
{
    auto* node = reinterpret_cast<Node*>(item);
    // The root is not one of its own descendants, so null, TVI_ROOT and unknown handles all give
    // null, and callers treat TVI_ROOT separately where they accept it.
    return node != nullptr && Contains(state.root, node) ? node : nullptr;
}

// The rows shown: every item whose ancestors are all expanded, in order.
void Visible(Node& node, int depth, std::vector<std::pair<Node*, int>>& out)
{
    for (const auto& child : node.children) {
        out.emplace_back(child.get(), depth);
        if (child->expanded)
            Visible(*child, depth + 1, out);
    }
}

std::vector<std::pair<Node*, int>> Rows(TreeState& state)
{
    std::vector<std::pair<Node*, int>> rows;
    Visible(state.root, 0, rows);
    return rows;
}

int RowHeight(HWND window)
{
    return ControlSupport::FontHeight(window) + 6;
}

// The x where an item's label area starts; its button lies in the kIndent pixels to the left.
// Depth 1 gives 4 + 16 = 20, or 4 + 32 = 36 with TVS_LINESATROOT, which makes room for buttons on
// top-level items.
int Indent(HWND window, int depth)
{
    const bool atRoot = (ControlSupport::Style(window) & TVS_LINESATROOT) != 0;
    return 4 + (depth + (atRoot ? 1 : 0)) * kIndent;
}

// Fills the item for a notification. The text is left out, and the mask says so; a null node gives
// an all-zero item.
TVITEMW Describe(const Node* node)
{
    TVITEMW item{};
    if (node == nullptr)
        return item;
    item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    item.hItem = Handle(const_cast<Node*>(node));
    item.lParam = node->param;
    item.iImage = node->image;
    item.iSelectedImage = node->selectedImage;
    item.state = node->expanded ? TVIS_EXPANDED : 0;
    return item;
}

void Select(HWND window, TreeState& state, Node* node, UINT action)
{
    // Selecting the current item again causes neither a repaint nor a notification.
    if (state.selected == node)
        return;
    NMTREEVIEWW change{};
    change.action = action;
    change.itemOld = Describe(state.selected);
    // Changed between describing the old and new items and before notifying, so a handler that
    // asks for TVGN_CARET already gets the new item.
    state.selected = node;
    change.itemNew = Describe(node);
    change.itemNew.state |= node != nullptr ? TVIS_SELECTED : 0;
    InvalidateRect(window, nullptr, TRUE);
    ControlSupport::Notify(window, &change.hdr, TVN_SELCHANGEDW);
}

void Expand(HWND window, Node* node, UINT code)
{
    const bool expanded = code == TVE_TOGGLE ? !node->expanded : code == TVE_EXPAND;
    // Nothing is sent when the node is already in the wanted state.
    if (expanded == node->expanded)
        return;
    node->expanded = expanded;
    InvalidateRect(window, nullptr, TRUE);
    NMTREEVIEWW change{};
    change.action = code;
    change.itemNew = Describe(node);
    // Comes last, after the flag has changed, and the node is not used here afterwards, whatever
    // the parent does in its handler.
    ControlSupport::Notify(window, &change.hdr, TVN_ITEMEXPANDEDW);
}

HTREEITEM Insert(HWND window, TreeState& state, const TVINSERTSTRUCTW* insert)
{
    if (insert == nullptr)
        return nullptr;
    // A null parent means the root, but an unknown handle makes the insert fail instead of landing
    // at the top level.
    Node* parent = insert->hParent == nullptr || insert->hParent == TVI_ROOT ? &state.root : Find(state, insert->hParent);
    if (parent == nullptr)
        return nullptr;
    auto node = std::make_unique<Node>();
    const TVITEMW& item = insert->item;
    // Fields whose mask bit is not set may hold leftovers from the caller, so they are replaced by
    // defaults.
    node->text = (item.mask & TVIF_TEXT) && item.pszText != nullptr ? item.pszText : L"";
    node->image = (item.mask & TVIF_IMAGE) ? item.iImage : 0;
    node->selectedImage = (item.mask & TVIF_SELECTEDIMAGE) ? item.iSelectedImage : 0;
    node->param = (item.mask & TVIF_PARAM) ? item.lParam : 0;
    node->expanded = (item.mask & TVIF_STATE) && (item.stateMask & TVIS_EXPANDED) && (item.state & TVIS_EXPANDED);
    node->parent = parent;
    auto& siblings = parent->children;
    auto at = siblings.end();
    if (insert->hInsertAfter == TVI_FIRST) {
        at = siblings.begin();
    } else if (insert->hInsertAfter != TVI_LAST && insert->hInsertAfter != nullptr) {
        // When no sibling matches, the position stays at the end. This also covers TVI_SORT, which
        // therefore appends.
        auto after = std::find_if(siblings.begin(), siblings.end(),
                                  [&](const auto& sibling) { return Handle(sibling.get()) == insert->hInsertAfter; });
        if (after != siblings.end())
            at = after + 1;
    }
    // Taken before the move, which leaves node empty.
    Node* made = node.get();
    siblings.insert(at, std::move(node));
    InvalidateRect(window, nullptr, TRUE);
    return Handle(made);
}

void Delete(HWND window, TreeState& state, HTREEITEM item)
{
    if (item == nullptr || item == TVI_ROOT) {
        state.root.children.clear();
        Select(window, state, nullptr, TVC_UNKNOWN);
        return;
    }
    Node* node = Find(state, item);
    if (node == nullptr)
        return;
    // The selection is cleared when it lies on the node or anywhere below it. This must come
    // before the erase, because Select still reads the old node to describe it to the parent.
    if (state.selected == node || (state.selected != nullptr && Contains(*node, state.selected)))
        Select(window, state, nullptr, TVC_UNKNOWN);
    auto& siblings = node->parent->children;
    // Erasing the unique_ptr frees the node with its whole subtree, so all their handles end here.
    siblings.erase(std::find_if(siblings.begin(), siblings.end(), [&](const auto& sibling) { return sibling.get() == node; }));
    InvalidateRect(window, nullptr, TRUE);
}

HTREEITEM Next(TreeState& state, UINT code, HTREEITEM item)
{
    // TVGN_ROOT and TVGN_CARET do not depend on an item, so they are answered before the handle is
    // checked.
    if (code == TVGN_ROOT)
        return state.root.children.empty() ? nullptr : Handle(state.root.children.front().get());
    if (code == TVGN_CARET)
        return Handle(state.selected);
    Node* node = Find(state, item);
    // Asking for the child of null or TVI_ROOT gives the first top-level item.
    if (node == nullptr)
        return code == TVGN_CHILD && (item == nullptr || item == TVI_ROOT) ? Next(state, TVGN_ROOT, nullptr) : nullptr;
    if (code == TVGN_CHILD)
        return node->children.empty() ? nullptr : Handle(node->children.front().get());
    // The hidden root is not given out as a handle, so top-level items report no parent.
    if (code == TVGN_PARENT)
        return node->parent == &state.root ? nullptr : Handle(node->parent);
    if (code == TVGN_NEXT) {
        auto& siblings = node->parent->children;
        // Compares i + 1 with the size, so the last sibling falls through to null and nothing is
        // read past the end.
        for (size_t i = 0; i + 1 < siblings.size(); ++i) {
            if (siblings[i].get() == node)
                return Handle(siblings[i + 1].get());
        }
    }
    return nullptr;
}

LRESULT GetItem(TreeState& state, TVITEMW* item)
{
    Node* node = item != nullptr ? Find(state, item->hItem) : nullptr;
    if (node == nullptr)
        return FALSE;
    if ((item->mask & TVIF_TEXT) && item->pszText != nullptr && item->cchTextMax > 0) {
        // One place is kept for the terminating zero: with cchTextMax 5, "Folder" comes back as
        // "Fold".
        const size_t count = std::min<size_t>(node->text.size(), static_cast<size_t>(item->cchTextMax) - 1);
        std::copy_n(node->text.data(), count, item->pszText);
        item->pszText[count] = 0;
    }
    if (item->mask & TVIF_IMAGE)
        item->iImage = node->image;
    if (item->mask & TVIF_SELECTEDIMAGE)
        item->iSelectedImage = node->selectedImage;
    if (item->mask & TVIF_PARAM)
        item->lParam = node->param;
    // Only the bits named in stateMask are returned, so a caller that asks for TVIS_SELECTED does
    // not see TVIS_EXPANDED.
    if (item->mask & TVIF_STATE)
        item->state = ((node->expanded ? TVIS_EXPANDED : 0) | (state.selected == node ? TVIS_SELECTED : 0)) & item->stateMask;
    item->cChildren = static_cast<int>(node->children.size());
    return TRUE;
}

LRESULT SetItem(HWND window, TreeState& state, const TVITEMW* item)
{
    Node* node = item != nullptr ? Find(state, item->hItem) : nullptr;
    if (node == nullptr)
        return FALSE;
    // A null text with TVIF_TEXT set clears the label.
    if (item->mask & TVIF_TEXT)
        node->text = item->pszText != nullptr ? item->pszText : L"";
    if (item->mask & TVIF_IMAGE)
        node->image = item->iImage;
    if (item->mask & TVIF_SELECTEDIMAGE)
        node->selectedImage = item->iSelectedImage;
    if (item->mask & TVIF_PARAM)
        node->param = item->lParam;
    InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

// Counts all descendants, collapsed ones included, but not the node itself. Two top-level items,
// one of them with three children, give 2 + 3 = 5.
size_t Count(const Node& node)
{
    size_t count = node.children.size();
    for (const auto& child : node.children)
        count += Count(*child);
    return count;
}

void Paint(HWND window, TreeState& state)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT client{};
    GetClientRect(window, &client);
    ControlSupport::Fill(dc, client, DarkPalette::surface);
    const int height = RowHeight(window);
    const auto rows = Rows(state);
    const bool buttons = (ControlSupport::Style(window) & TVS_HASBUTTONS) != 0;
    const bool showSelection = ControlSupport::HasFocus(window) || (ControlSupport::Style(window) & TVS_SHOWSELALWAYS);
    // Starts at the first scrolled row and stops at the first one below the client area, so only
    // rows in view are drawn.
    for (size_t row = static_cast<size_t>(state.top); row < rows.size(); ++row) {
        const int y = (static_cast<int>(row) - state.top) * height;
        if (y >= client.bottom)
            break;
        const auto& [node, depth] = rows[row];
        const int x = Indent(window, depth);
        if (node == state.selected) {
            // The highlight starts at the label, leaving the button free, and turns grey without
            // focus unless TVS_SHOWSELALWAYS is set.
            ControlSupport::Fill(dc, RECT{x - 2, y, client.right, y + height},
                                 showSelection ? DarkPalette::accentDark : DarkPalette::raised);
        }
        if (buttons && !node->children.empty()) {
            // A box of 9 by 9 pixels in the indent left of the label: with x at 36 it runs from 23
            // to 32. The horizontal bar makes a minus, and a collapsed node gets a vertical bar to
            // make it a plus.
            const RECT box{x - kIndent + 3, y + height / 2 - 4, x - kIndent + 12, y + height / 2 + 5};
            ControlSupport::Frame(dc, box, DarkPalette::dimText);
            ControlSupport::Fill(dc, RECT{box.left + 2, box.top + 4, box.right - 2, box.top + 5}, DarkPalette::text);
            if (!node->expanded)
                ControlSupport::Fill(dc, RECT{box.left + 4, box.top + 2, box.left + 5, box.bottom - 2}, DarkPalette::text);
        }
        ControlSupport::Text(dc, window, node->text, RECT{x + 2, y, client.right, y + height},
                             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, DarkPalette::text);
    }
    EndPaint(window, &paint);
}

void Click(HWND window, TreeState& state, POINT point, bool doubleClick)
{
    SetFocus(window);
    // A list of its own, so node stays valid below even though Expand changes which rows are
    // visible.
    const auto rows = Rows(state);
    const int row = state.top + point.y / RowHeight(window);
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return;
    const auto& [node, depth] = rows[static_cast<size_t>(row)];
    const int x = Indent(window, depth);
    // A single click in the indent just left of the label toggles the branch and leaves the
    // selection alone. A double click anywhere on the row toggles it and then selects the item.
    if ((point.x < x && point.x >= x - kIndent && !node->children.empty()) || (doubleClick && !node->children.empty())) {
        Expand(window, node, TVE_TOGGLE);
        if (!doubleClick)
            return;
    }
    Select(window, state, node, TVC_BYMOUSE);
}

} // namespace

void TreeViewControl::Register()
{
    ControlSupport::RegisterControlClass(WC_TREEVIEW, Procedure, CS_DBLCLKS, IDC_ARROW);
}

LRESULT TreeViewControl::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    const auto state = States().Open(window, message, wParam, lParam, &result);
    if (state == nullptr)
        return result;
    switch (message) {
    case WM_PAINT:
        Paint(window, *state);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Click(window, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEWHEEL: {
        const int rows = static_cast<int>(Rows(*state).size());
        // Three rows for each full step of 120: a delta of -120 moves top from 0 to 3, and one of
        // 60 rounds to no movement. The last row may scroll up to the top edge, and an empty tree
        // keeps top at 0.
        state->top = std::clamp(state->top - GET_WHEEL_DELTA_WPARAM(wParam) / 120 * 3, 0, std::max(0, rows - 1));
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case WM_GETDLGCODE:
        // Tells a dialog to leave the arrow keys to this control instead of moving the focus with
        // them.
        return DLGC_WANTARROWS;
    case TVM_INSERTITEMW:
        return reinterpret_cast<LRESULT>(Insert(window, *state, reinterpret_cast<const TVINSERTSTRUCTW*>(lParam)));
    case TVM_DELETEITEM:
        Delete(window, *state, reinterpret_cast<HTREEITEM>(lParam));
        return TRUE;
    case TVM_EXPAND: {
        Node* node = Find(*state, reinterpret_cast<HTREEITEM>(lParam));
        if (node == nullptr)
            return FALSE;
        // TVE_COLLAPSE, TVE_EXPAND and TVE_TOGGLE are 1, 2 and 3, so the mask keeps the action and
        // drops extra flags such as TVE_COLLAPSERESET.
        Expand(window, node, static_cast<UINT>(wParam) & TVE_TOGGLE);
        return TRUE;
    }
    case TVM_GETCOUNT:
        return static_cast<LRESULT>(Count(state->root));
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(Next(*state, static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam)));
    case TVM_SELECTITEM: {
        if (wParam != TVGN_CARET)
            return FALSE;
        Node* node = Find(*state, reinterpret_cast<HTREEITEM>(lParam));
        // A zero handle clears the selection; one that is not in the tree is refused.
        if (node == nullptr && lParam != 0)
            return FALSE;
        // Opens every ancestor so that the item has a visible row. The flags are set directly, so
        // no TVN_ITEMEXPANDED is sent for them.
        for (Node* parent = node != nullptr ? node->parent : nullptr; parent != nullptr && parent != &state->root;
             parent = parent->parent)
            parent->expanded = true;
        Select(window, *state, node, TVC_UNKNOWN);
        return TRUE;
    }
    case TVM_GETITEMW:
        return GetItem(*state, reinterpret_cast<TVITEMW*>(lParam));
    case TVM_SETITEMW:
        return SetItem(window, *state, reinterpret_cast<const TVITEMW*>(lParam));
    case TVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr)
            return FALSE;
        // On entry the caller's rectangle holds the item handle in its first bytes, so it must be
        // read before the rectangle is overwritten.
        const HTREEITEM item = *reinterpret_cast<HTREEITEM*>(rect);
        const auto rows = Rows(*state);
        for (size_t row = 0; row < rows.size(); ++row) {
            if (Handle(rows[row].first) != item)
                continue;
            RECT client{};
            GetClientRect(window, &client);
            const int height = RowHeight(window);
            // Items scrolled off the top get negative values: row 3 with top 5 and height 20 gives
            // -40. Items under a collapsed ancestor have no row and return FALSE.
            const int y = (static_cast<int>(row) - state->top) * height;
            *rect = RECT{wParam ? Indent(window, rows[row].second) : 0, y, client.right, y + height};
            return TRUE;
        }
        return FALSE;
    }
    case TVM_HITTEST: {
        auto* hit = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (hit == nullptr)
            return 0;
        const auto rows = Rows(*state);
        const int row = state->top + hit->pt.y / RowHeight(window);
        // The check on pt.y is needed because division rounds towards zero: -5 / 20 is 0 and would
        // hit the top row. The x coordinate is not looked at, so the whole width of a row counts
        // as the item.
        hit->hItem = hit->pt.y >= 0 && row < static_cast<int>(rows.size()) ? Handle(rows[static_cast<size_t>(row)].first) : nullptr;
        hit->flags = hit->hItem != nullptr ? TVHT_ONITEM : TVHT_NOWHERE;
        return reinterpret_cast<LRESULT>(hit->hItem);
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
