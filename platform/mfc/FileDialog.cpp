/*
 * Asks for a file through the system's open dialog. m_path serves as both the suggested name and
 * the result, and the name and extension getters cut their parts from it.
 */
#include "platform/mfc/FileDialog.h"

#include "platform/mfc/WinApp.h"

#include <vector>

CFileDialog::CFileDialog(BOOL, LPCWSTR, LPCWSTR fileName, DWORD flags, LPCWSTR filter, CWnd* parent)
    : m_filter(filter != nullptr ? filter : L""), m_flags(flags), m_parent(parent),
      m_path(fileName != nullptr ? fileName : L"")
{
}

INT_PTR CFileDialog::DoModal()
{
    std::vector<wchar_t> file(4096, L'\0');
    // At most 4095 characters are copied; the zero-filled last element then terminates the text,
    // since copy adds no terminator.
    m_path.copy(file.data(), std::min(m_path.size(), file.size() - 1));
    OPENFILENAMEW open{};
    open.lStructSize = sizeof open;
    CWnd* owner = m_parent != nullptr ? m_parent : AfxGetMainWnd();
    open.hwndOwner = owner != nullptr ? owner->m_hWnd : nullptr;
    open.lpstrFile = file.data();
    open.nMaxFile = static_cast<DWORD>(file.size());
    open.lpstrTitle = m_title.empty() ? nullptr : m_title.c_str();
    open.Flags = m_flags;
    // Cancelling leaves m_path as it was, so the getters still describe the suggested name.
    if (!GetOpenFileNameW(&open))
        return IDCANCEL;
    m_path = file.data();
    return IDOK;
}

std::wstring CFileDialog::GetFileName() const
{
    const size_t slash = m_path.find_last_of(L'/');
    return slash == std::wstring::npos ? m_path : m_path.substr(slash + 1);
}

std::wstring CFileDialog::GetFileExt() const
{
    // Searching only the file name keeps a dot in a directory out of it: "/a.b/readme" gives an
    // empty extension, "/tmp/x.tar.gz" gives "gz".
    const std::wstring name = GetFileName();
    const size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? L"" : name.substr(dot + 1);
}
