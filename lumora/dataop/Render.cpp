#include "lumora/dataop/Render.h"

#include "lumora/foundation/AppLogFile.h"
#include "platform/gdi/WinGdi.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int kGroup = 8;

// The high half of a signed 16 x 16-bit product, as the packed multiply gives it.
inline int MulHigh(int a, int b)
{
    return (a * b) >> 16;
}

inline int Saturate16(int value)
{
    return std::clamp(value, -32768, 32767);
}

inline uint8_t ToByte(int value)
{
    return static_cast<uint8_t>(std::clamp(Saturate16(value), 0, 255));
}

void ConvertPixels(const uint8_t* yRow, const uint8_t* uRow, const uint8_t* vRow, uint8_t* out, int first, int end,
                   int chromaShiftX)
{
    for (int x = first; x < end; ++x) {
        const int luma = std::max(yRow[x] - 16, 0) * 8;
        const int u = (uRow[x >> chromaShiftX] - 128) * 8;
        const int v = (vRow[x >> chromaShiftX] - 128) * 8;
        const int scaled = MulHigh(luma, 9576);
        out[4 * x + 0] = ToByte(scaled + MulHigh(u, 16591));
        out[4 * x + 1] = ToByte(scaled + Saturate16(MulHigh(u, -3218) + MulHigh(v, -6686)));
        out[4 * x + 2] = ToByte(scaled + MulHigh(v, 13123));
        out[4 * x + 3] = 0;
    }
}

#ifdef __SSE2__
// Eight pixels per step with the same 16-bit packed arithmetic as the scalar form.
inline __m128i WidenChroma(const uint8_t* row, int x, int chromaShiftX)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i samples;
    if (chromaShiftX == 1) {
        int32_t four = 0;
        std::memcpy(&four, row + x / 2, sizeof four);
        samples = _mm_cvtsi32_si128(four);
        samples = _mm_unpacklo_epi8(samples, samples);
    } else {
        samples = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + x));
    }
    const __m128i widened = _mm_unpacklo_epi8(samples, zero);
    return _mm_slli_epi16(_mm_sub_epi16(widened, _mm_set1_epi16(128)), 3);
}

int ConvertGroups(const uint8_t* yRow, const uint8_t* uRow, const uint8_t* vRow, uint8_t* out, int converted,
                  int chromaShiftX)
{
    if (chromaShiftX > 1)
        return 0;
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x < converted; x += kGroup) {
        __m128i luma = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(yRow + x)), zero);
        luma = _mm_slli_epi16(_mm_subs_epu16(luma, _mm_set1_epi16(16)), 3);
        const __m128i u = WidenChroma(uRow, x, chromaShiftX);
        const __m128i v = WidenChroma(vRow, x, chromaShiftX);
        const __m128i scaled = _mm_mulhi_epi16(luma, _mm_set1_epi16(9576));
        const __m128i red = _mm_adds_epi16(scaled, _mm_mulhi_epi16(v, _mm_set1_epi16(13123)));
        const __m128i green = _mm_adds_epi16(scaled, _mm_adds_epi16(_mm_mulhi_epi16(u, _mm_set1_epi16(-3218)),
                                                                    _mm_mulhi_epi16(v, _mm_set1_epi16(-6686))));
        const __m128i blue = _mm_adds_epi16(scaled, _mm_mulhi_epi16(u, _mm_set1_epi16(16591)));
        const __m128i blueGreen = _mm_unpacklo_epi8(_mm_packus_epi16(blue, zero), _mm_packus_epi16(green, zero));
        const __m128i redZero = _mm_unpacklo_epi8(_mm_packus_epi16(red, zero), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_unpacklo_epi16(blueGreen, redZero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x + 16), _mm_unpackhi_epi16(blueGreen, redZero));
    }
    return x;
}
#else
int ConvertGroups(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int, int)
{
    return 0;
}
#endif

void ConvertRow(const uint8_t* yRow, const uint8_t* uRow, const uint8_t* vRow, uint8_t* out, int width,
                int chromaShiftX)
{
    const int converted = width / kGroup * kGroup;
    const int done = ConvertGroups(yRow, uRow, vRow, out, converted, chromaShiftX);
    ConvertPixels(yRow, uRow, vRow, out, done, converted, chromaShiftX);
}

} // namespace

void ConvertYV12ToRgb32(const uint8_t* y, int yStride, const uint8_t* u, const uint8_t* v, int uvStride,
                        uint8_t* destination, int width, int height, int pitch, int chromaShiftX, int chromaShiftY)
{
    if (y == nullptr || u == nullptr || v == nullptr || destination == nullptr || width <= 0)
        return;
    const bool bottomUp = height < 0;
    const int rows = std::abs(height);
    for (int row = 0; row < rows; ++row) {
        const int source = bottomUp ? rows - 1 - row : row;
        const int chromaRow = source >> chromaShiftY;
        ConvertRow(y + static_cast<std::ptrdiff_t>(source) * yStride, u + static_cast<std::ptrdiff_t>(chromaRow) * uvStride,
                   v + static_cast<std::ptrdiff_t>(chromaRow) * uvStride, destination + static_cast<std::ptrdiff_t>(row) * pitch,
                   width, chromaShiftX);
    }
}

CRender::~CRender()
{
    Release();
}

int CRender::Init(int width, int height, HWND window)
{
    Release();
    m_window = window;
    if (!IsWindow(window))
        return 0;
    m_primary = true;
    if (!m_frame.Create(width, std::abs(height)) || !CreateBackSurface()) {
        Release();
        return 0;
    }
    m_pictureWidth = width;
    m_pictureHeight = height;
    return 1;
}

void CRender::Release()
{
    m_frame.Release();
    m_primary = false;
    m_back = false;
    m_pictureWidth = 0;
    m_pictureHeight = 0;
}

int CRender::CreateBackSurface()
{
    m_back = false;
    if (m_window == nullptr)
        return 0;
    if (!IsWindow(m_window)) {
        std::fputs("@@@ this is not a window\r\n", stdout);
        return 0;
    }
    RECT client{};
    GetClientRect(m_window, &client);
    m_back = client.right > client.left && client.bottom > client.top;
    return m_back ? 1 : 0;
}

int CRender::RenderYV12(const uint8_t* y, int yStride, const uint8_t* u, const uint8_t* v, int uvStride, int width,
                        int height, int chromaShiftX, int chromaShiftY, const RECT* target)
{
    if (y == nullptr || u == nullptr || v == nullptr || target == nullptr)
        return 0;
    if (!m_primary || !EqualRect(target, &m_lastTarget) || width != m_pictureWidth || height != m_pictureHeight) {
        m_lastTarget = *target;
        Init(width, height, m_window);
        CAppLogFile::GetInstance()->Print("RenderYV12: vidth= %d, height= %d", static_cast<int>(target->right - target->left),
                                          static_cast<int>(target->bottom - target->top));
    }
    if (!m_primary)
        return 0;
    int pitch = 0;
    uint8_t* pixels = m_frame.Lock(&pitch);
    if (pixels == nullptr)
        return 0;
    ConvertYV12ToRgb32(y, yStride, u, v, uvStride, pixels, width, height, pitch, chromaShiftX, chromaShiftY);
    m_frame.Unlock();
    if (!m_back)
        return 0;
    if (m_frame.Put(m_window, *target) != FrameSurface::PutResult::Drawn) {
        std::fputs("@@@ this is not a window\r\n", stdout);
        return 0;
    }
    return 1;
}
