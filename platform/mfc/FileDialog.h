#pragma once
// The file-open dialog. Filters in the framework's "Text (*.txt)|*.txt||" form
// are kept for the caller; the dialog asks for a path.
#include "platform/mfc/Wnd.h"

#include <string>

class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension = nullptr, LPCWSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY, LPCWSTR filter = nullptr, CWnd* parent = nullptr);
    // IDOK with the path chosen, IDCANCEL otherwise.
    virtual INT_PTR DoModal();
    virtual ~CFileDialog() = default;
    std::wstring GetPathName() const { return m_path; }
    std::wstring GetFileName() const;
    std::wstring GetFileExt() const;

    std::wstring m_filter;
    std::wstring m_title;
    DWORD m_flags;

private:
    CWnd* m_parent;
    std::wstring m_path;
};
