#include "lumora/dataop/Render.h"

#include "lumora/foundation/AppLogFile.h"
#include "platform/gdi/WinGdi.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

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
// The same 16-bit packed arithmetic as the scalar form. A chroma sample's three
// contributions are worked out once per chroma row (shared by two picture rows in
// 4:2:0, and by two pixels in 4:2:0 and 4:2:2) and kept per pixel; each picture
// row then only adds its scaled luma.
struct ChromaTerms {
    std::vector<int16_t> Red, Green, Blue;
    int Row = -1;
};

inline __m128i Widen(__m128i samples)
{
    return _mm_slli_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(samples, _mm_setzero_si128()), _mm_set1_epi16(128)), 3);
}

inline void StoreTerms(ChromaTerms& terms, int x, __m128i u, __m128i v)
{
    const __m128i red = _mm_mulhi_epi16(v, _mm_set1_epi16(13123));
    const __m128i green =
        _mm_adds_epi16(_mm_mulhi_epi16(u, _mm_set1_epi16(-3218)), _mm_mulhi_epi16(v, _mm_set1_epi16(-6686)));
    const __m128i blue = _mm_mulhi_epi16(u, _mm_set1_epi16(16591));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(terms.Red.data() + x), red);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(terms.Green.data() + x), green);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(terms.Blue.data() + x), blue);
}

void ComputeTerms(const uint8_t* uRow, const uint8_t* vRow, ChromaTerms& terms, int converted, int chromaShiftX)
{
    int x = 0;
    if (chromaShiftX == 1) {
        for (; x + 2 * kGroup <= converted; x += 2 * kGroup) {
            const __m128i u = Widen(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(uRow + x / 2)));
            const __m128i v = Widen(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(vRow + x / 2)));
            StoreTerms(terms, x, _mm_unpacklo_epi16(u, u), _mm_unpacklo_epi16(v, v));
            StoreTerms(terms, x + kGroup, _mm_unpackhi_epi16(u, u), _mm_unpackhi_epi16(v, v));
        }
        for (; x < converted; x += kGroup) {
            int32_t fourU = 0;
            int32_t fourV = 0;
            std::memcpy(&fourU, uRow + x / 2, sizeof fourU);
            std::memcpy(&fourV, vRow + x / 2, sizeof fourV);
            const __m128i u = _mm_cvtsi32_si128(fourU);
            const __m128i v = _mm_cvtsi32_si128(fourV);
            StoreTerms(terms, x, Widen(_mm_unpacklo_epi8(u, u)), Widen(_mm_unpacklo_epi8(v, v)));
        }
        return;
    }
    for (; x < converted; x += kGroup)
        StoreTerms(terms, x, Widen(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(uRow + x))),
                   Widen(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(vRow + x))));
}

inline __m128i Channel(__m128i scaled, const std::vector<int16_t>& terms, int x)
{
    return _mm_adds_epi16(scaled, _mm_loadu_si128(reinterpret_cast<const __m128i*>(terms.data() + x)));
}

inline __m128i ScaledLuma(__m128i luma)
{
    return _mm_mulhi_epi16(_mm_slli_epi16(_mm_subs_epu16(luma, _mm_set1_epi16(16)), 3), _mm_set1_epi16(9576));
}

void ConvertLuma(const uint8_t* yRow, const ChromaTerms& terms, uint8_t* out, int converted)
{
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 2 * kGroup <= converted; x += 2 * kGroup) {
        const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(yRow + x));
        const __m128i low = ScaledLuma(_mm_unpacklo_epi8(luma, zero));
        const __m128i high = ScaledLuma(_mm_unpackhi_epi8(luma, zero));
        const __m128i blue = _mm_packus_epi16(Channel(low, terms.Blue, x), Channel(high, terms.Blue, x + kGroup));
        const __m128i green = _mm_packus_epi16(Channel(low, terms.Green, x), Channel(high, terms.Green, x + kGroup));
        const __m128i red = _mm_packus_epi16(Channel(low, terms.Red, x), Channel(high, terms.Red, x + kGroup));
        const __m128i blueGreenLow = _mm_unpacklo_epi8(blue, green);
        const __m128i blueGreenHigh = _mm_unpackhi_epi8(blue, green);
        const __m128i redZeroLow = _mm_unpacklo_epi8(red, zero);
        const __m128i redZeroHigh = _mm_unpackhi_epi8(red, zero);
        auto* target = reinterpret_cast<__m128i*>(out + 4 * x);
        _mm_storeu_si128(target, _mm_unpacklo_epi16(blueGreenLow, redZeroLow));
        _mm_storeu_si128(target + 1, _mm_unpackhi_epi16(blueGreenLow, redZeroLow));
        _mm_storeu_si128(target + 2, _mm_unpacklo_epi16(blueGreenHigh, redZeroHigh));
        _mm_storeu_si128(target + 3, _mm_unpackhi_epi16(blueGreenHigh, redZeroHigh));
    }
    for (; x < converted; x += kGroup) {
        const __m128i scaled =
            ScaledLuma(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(yRow + x)), zero));
        const __m128i blueGreen = _mm_unpacklo_epi8(_mm_packus_epi16(Channel(scaled, terms.Blue, x), zero),
                                                    _mm_packus_epi16(Channel(scaled, terms.Green, x), zero));
        const __m128i redZero = _mm_unpacklo_epi8(_mm_packus_epi16(Channel(scaled, terms.Red, x), zero), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), _mm_unpacklo_epi16(blueGreen, redZero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x + 16), _mm_unpackhi_epi16(blueGreen, redZero));
    }
}

bool ConvertRowPacked(const uint8_t* yRow, const uint8_t* uRow, const uint8_t* vRow, int chromaRow, uint8_t* out,
                      int converted, int chromaShiftX, ChromaTerms& terms)
{
    if (chromaShiftX > 1)
        return false;
    if (terms.Row != chromaRow) {
        ComputeTerms(uRow, vRow, terms, converted, chromaShiftX);
        terms.Row = chromaRow;
    }
    ConvertLuma(yRow, terms, out, converted);
    return true;
}
#else
struct ChromaTerms {
    int Row = -1;
};

bool ConvertRowPacked(const uint8_t*, const uint8_t*, const uint8_t*, int, uint8_t*, int, int, ChromaTerms&)
{
    return false;
}
#endif

} // namespace

void ConvertYV12ToRgb32(const uint8_t* y, int yStride, const uint8_t* u, const uint8_t* v, int uvStride,
                        uint8_t* destination, int width, int height, int pitch, int chromaShiftX, int chromaShiftY)
{
    if (y == nullptr || u == nullptr || v == nullptr || destination == nullptr || width <= 0)
        return;
    const bool bottomUp = height < 0;
    const int rows = std::abs(height);
    const int converted = width / kGroup * kGroup;
    ChromaTerms terms;
#ifdef __SSE2__
    terms.Red.resize(static_cast<size_t>(converted));
    terms.Green.resize(static_cast<size_t>(converted));
    terms.Blue.resize(static_cast<size_t>(converted));
#endif
    for (int row = 0; row < rows; ++row) {
        const int source = bottomUp ? rows - 1 - row : row;
        const int chromaRow = source >> chromaShiftY;
        const uint8_t* yRow = y + static_cast<std::ptrdiff_t>(source) * yStride;
        const uint8_t* uRow = u + static_cast<std::ptrdiff_t>(chromaRow) * uvStride;
        const uint8_t* vRow = v + static_cast<std::ptrdiff_t>(chromaRow) * uvStride;
        uint8_t* out = destination + static_cast<std::ptrdiff_t>(row) * pitch;
        if (!ConvertRowPacked(yRow, uRow, vRow, chromaRow, out, converted, chromaShiftX, terms))
            ConvertPixels(yRow, uRow, vRow, out, 0, converted, chromaShiftX);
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
    const auto convert = [&](uint8_t* pixels, int pitch) {
        ConvertYV12ToRgb32(y, yStride, u, v, uvStride, pixels, width, height, pitch, chromaShiftX, chromaShiftY);
    };
    if (!m_back) {
        int pitch = 0;
        uint8_t* pixels = m_frame.Lock(&pitch);
        if (pixels == nullptr)
            return 0;
        convert(pixels, pitch);
        m_frame.Unlock();
        return 0;
    }
    const FrameSurface::PutResult result = m_frame.FillAndPut(m_window, *target, convert);
    if (result == FrameSurface::PutResult::NoFrame)
        return 0;
    if (result != FrameSurface::PutResult::Drawn) {
        std::fputs("@@@ this is not a window\r\n", stdout);
        return 0;
    }
    return 1;
}
