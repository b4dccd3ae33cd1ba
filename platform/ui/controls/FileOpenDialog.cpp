/*
 * Asks the user for a path in a small modal dialog and hands it back either as an optional string
 * or through a caller's OPENFILENAMEW. GetOpenFileNameW checks its buffer and calls Run, which
 * lays out the template and keeps a Request on its own stack. The dialog procedure gets that
 * Request's address, fills the edit from it and writes the chosen path into it before closing with
 * IDOK.
 */
#include "platform/ui/controls/FileOpenDialog.h"

#include "platform/base/CodePage.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/controls/DialogWindow.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr int kPrompt = 1090;

struct Request {
    std::wstring initial;
    bool mustExist = false;
    std::wstring chosen;
};

bool IsFile(const std::wstring& path)
{
    // A directory also passes stat, so the mode is tested too; a symbolic link is followed to its
    // target.
    struct stat info {};
    return stat(WideToUtf8Bytes(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

DialogTemplate Layout(const std::wstring& title)
{
    DialogTemplate dialog;
    dialog.id = 0;
    dialog.units = SIZE{260, 70};
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER;
    dialog.caption = title;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    dialog.controls = {
        {kPrompt, WC_STATIC, L"File name:", RECT{10, 12, 60, 24}, child, 0},
        {IDC_FILE_NAME_EDIT, WC_EDIT, L"", RECT{62, 10, 250, 24}, child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0},
        {IDOK, WC_BUTTON, L"Open", RECT{140, 46, 190, 60}, child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {IDCANCEL, WC_BUTTON, L"Cancel", RECT{200, 46, 250, 60}, child | WS_TABSTOP, 0},
    };
    return dialog;
}

} // namespace

INT_PTR FileOpenDialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Later messages carry other values in lParam, so the Request pointer is kept in the
        // window's user data.
        SetWindowLongPtr(window, GWLP_USERDATA, lParam);
        SetDlgItemTextW(window, IDC_FILE_NAME_EDIT, reinterpret_cast<Request*>(lParam)->initial.c_str());
        return TRUE;
    }
    auto* request = reinterpret_cast<Request*>(GetWindowLongPtr(window, GWLP_USERDATA));
    if (message != WM_COMMAND || request == nullptr)
        return FALSE;
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, IDCANCEL);
        return TRUE;
    }
    if (LOWORD(wParam) != IDOK)
        return FALSE;
    const std::wstring path = ControlSupport::TextOf(GetDlgItem(window, IDC_FILE_NAME_EDIT));
    // An empty edit leaves the dialog open, so an IDOK result comes with a path that is not empty.
    if (path.empty())
        return TRUE;
    if (request->mustExist && !IsFile(path)) {
        MessageBoxW(window, (path + L"\nFile not found.").c_str(), L"Open", MB_OK | MB_ICONWARNING);
        return TRUE;
    }
    request->chosen = path;
    EndDialog(window, IDOK);
    return TRUE;
}

std::optional<std::wstring> FileOpenDialog::Run(HWND owner, const std::wstring& title, const std::wstring& initial,
                                                bool mustExist)
{
    // The dialog holds a raw pointer to this local, so it must have ended before Run returns.
    Request request{initial, mustExist, L""};
    const INT_PTR result = DialogWindow::RunModal(Layout(title.empty() ? L"Open" : title), owner, Procedure,
                                                  reinterpret_cast<LPARAM>(&request));
    if (result != IDOK)
        return std::nullopt;
    return request.chosen;
}

BOOL GetOpenFileNameW(OPENFILENAMEW* open)
{
    if (open == nullptr || open->lpstrFile == nullptr || open->nMaxFile == 0)
        return FALSE;
    const auto chosen = FileOpenDialog::Run(open->hwndOwner, open->lpstrTitle != nullptr ? open->lpstrTitle : L"",
                                            open->lpstrFile, (open->Flags & OFN_FILEMUSTEXIST) != 0);
    if (!chosen)
        return FALSE;
    // The extra one is for the terminating null; a path that is too long leaves the caller's
    // buffer untouched.
    if (chosen->size() + 1 > open->nMaxFile) {
        std::fprintf(stderr, "corvane: open-file dialog: the chosen path does not fit the caller's buffer\n");
        return FALSE;
    }
    std::wmemcpy(open->lpstrFile, chosen->c_str(), chosen->size() + 1);
    const size_t slash = chosen->find_last_of(L'/');
    const size_t name = slash == std::wstring::npos ? 0 : slash + 1;
    const size_t dot = chosen->find_last_of(L'.');
    open->nFileOffset = static_cast<WORD>(name);
    // For "/tmp/a.map" the name starts at 5 and the extension at 7. A dot in a folder name, or one
    // that starts the file name, is no extension; the offset is then the path's length.
    open->nFileExtension = static_cast<WORD>(dot != std::wstring::npos && dot > name ? dot + 1 : chosen->size());
    return TRUE;
}
