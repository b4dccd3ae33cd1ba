/*
 * Forwards drawing to the GDI functions on m_hDC and keeps track of who deletes that handle. Only
 * a DC made by CreateCompatibleDC is marked as owned and deleted by the destructor; a wrapper from
 * FromHandle leaves its DC alone.
 */
#include "platform/mfc/DC.h"

#include "platform/gdi/GdiScoped.h"

#include <memory>
#include <unordered_map>

CDC::~CDC()
{
    if (m_owned)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC dc)
{
    if (dc == nullptr)
        return nullptr;
    // Keeps one wrapper per handle and thread and hands it out again, so the caller must not
    // delete it.
    thread_local std::unordered_map<HDC, std::unique_ptr<CDC>> temporaries;
    auto& slot = temporaries[dc];
    if (!slot)
        slot = std::make_unique<CDC>();
    // Set on reuse too, since a DeleteDC on the wrapper leaves its handle null.
    slot->m_hDC = dc;
    return slot.get();
}

BOOL CDC::CreateCompatibleDC(CDC* other)
{
    m_hDC = ::CreateCompatibleDC(other != nullptr ? other->m_hDC : nullptr);
    m_owned = m_hDC != nullptr;
    return m_owned ? TRUE : FALSE;
}

// Deletes the handle whether owned or not, and clears both fields so that the destructor does not
// delete it again.
BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    const BOOL deleted = ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_owned = false;
    return deleted;
}

// The brush wrapper is a temporary, so it lives until FillRect has returned.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    ::FillRect(m_hDC, rect, OwnedBrush(CreateSolidBrush(color)).Get());
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color)
{
    // RECT holds edges: x 10 and width 5 give a right edge of 15.
    const RECT rect{x, y, x + width, y + height};
    FillSolidRect(&rect, color);
}

int CDC::DrawText(const std::wstring& text, LPRECT rect, UINT format)
{
    return ::DrawTextW(m_hDC, text.c_str(), static_cast<int>(text.size()), rect, format);
}

BOOL CDC::TextOut(int x, int y, const std::wstring& text)
{
    return ::TextOutW(m_hDC, x, y, text.c_str(), static_cast<int>(text.size()));
}

CSize CDC::GetTextExtent(const std::wstring& text) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hDC, text.c_str(), static_cast<int>(text.size()), &size);
    return CSize(size);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, width, height, source != nullptr ? source->m_hDC : nullptr, sourceX, sourceY, rop);
}
