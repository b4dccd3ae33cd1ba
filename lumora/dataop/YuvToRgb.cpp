/*
 * Turns planar YUV into 4-byte B, G, R, 0 pixels, at full size or shrunk in the same pass. Both
 * public converters walk the target row by row and offer each row to ConvertRowPacked, which works
 * on groups of 8 pixels; when it returns false, ConvertPixels does the same columns one by one
 * with matching arithmetic. A ChromaTerms object lives for one picture and carries the chroma
 * contributions from row to row, so its Row must name the chroma row it holds. The shrinking
 * converter first builds small Y, U and V rows through FirstAround and SampleRow, then feeds them
 * to the same row functions.
 */
#include "lumora/dataop/YuvToRgb.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Eight 16-bit lanes fill one 128-bit register. Converted widths are cut to a multiple of this,
// which the packed loops and the term buffers rely on.
constexpr int kGroup = 8;

// The high half of a signed 16 x 16-bit product, as the packed multiply gives it.
inline int MulHigh(int a, int b)
{
    // The shift rounds towards minus infinity, as the packed multiply does: MulHigh(-8, 16591) is
    // -132728 >> 16, which gives -3 and not -2.
    return (a * b) >> 16;
}

inline int Saturate16(int value)
{
    return std::clamp(value, -32768, 32767);
}

// Saturating to 16 bits and then clamping to a byte mirrors _mm_adds_epi16 followed by
// _mm_packus_epi16, which keeps the scalar and packed results equal.
inline uint8_t ToByte(int value)
{
    return static_cast<uint8_t>(std::clamp(Saturate16(value), 0, 255));
}

// Converts columns first up to, but not including, end, both counted from the start of the row.
// Samples are scaled by 8 before the high half is taken, so a factor c acts as c / 8192, and 9576
// is about 1.169. With both chroma samples at 128, luma 235 gives 219 * 8 = 1752 and 1752 * 9576
// >> 16 = 255 in all three channels, while luma 16 or less gives 0.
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
    // For rows of `converted` pixels.
    explicit ChromaTerms(int converted)
        : Red(static_cast<size_t>(converted)), Green(static_cast<size_t>(converted)), Blue(static_cast<size_t>(converted))
    {
    }
    // One signed term per pixel. The size is a multiple of 8, so the last eight-lane store ends
    // exactly at the end of the buffer.
    std::vector<int16_t> Red, Green, Blue;
    // The chroma row these terms belong to; -1 matches no real row, so the first row converted
    // fills them.
    int Row = -1;
};

// Uses the low 8 bytes only and yields (sample - 128) * 8, from -1024 to 1016, the same scale as u
// and v in ConvertPixels.
inline __m128i Widen(__m128i samples)
{
    return _mm_slli_epi16(_mm_sub_epi16(_mm_unpacklo_epi8(samples, _mm_setzero_si128()), _mm_set1_epi16(128)), 3);
}

// Fills the terms of pixels x to x + 7. The lanes of u and v must already hold one widened sample
// per pixel, repeated where two pixels share it.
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
    // With halved chroma, 8 samples serve 16 pixels: unpacking a register with itself repeats each
    // one, as u0 u0 u1 u1 and so on.
    if (chromaShiftX == 1) {
        for (; x + 2 * kGroup <= converted; x += 2 * kGroup) {
            const __m128i u = Widen(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(uRow + x / 2)));
            const __m128i v = Widen(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(vRow + x / 2)));
            StoreTerms(terms, x, _mm_unpacklo_epi16(u, u), _mm_unpacklo_epi16(v, v));
            StoreTerms(terms, x + kGroup, _mm_unpackhi_epi16(u, u), _mm_unpackhi_epi16(v, v));
        }
        // At most one group of 8 pixels is left here and it needs 4 chroma samples. Copying
        // exactly 4 bytes keeps the load from running past the end of the chroma row.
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

// Expects luma already widened to 16 bits. The unsigned saturating subtraction stops at 0 for
// samples below 16, as std::max does in ConvertPixels.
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
        // Packing with unsigned saturation clamps to 0..255 and joins the low and high eight
        // pixels back in column order.
        const __m128i blue = _mm_packus_epi16(Channel(low, terms.Blue, x), Channel(high, terms.Blue, x + kGroup));
        const __m128i green = _mm_packus_epi16(Channel(low, terms.Green, x), Channel(high, terms.Green, x + kGroup));
        const __m128i red = _mm_packus_epi16(Channel(low, terms.Red, x), Channel(high, terms.Red, x + kGroup));
        // Two interleaving steps build the pixels: bytes first, giving B G and R 0 pairs, then
        // 16-bit pairs, giving B G R 0.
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
    // The last group loads just 8 luma bytes and writes 32 bytes, so neither side goes beyond the
    // converted columns.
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

// False means nothing was written and the caller has to convert the row itself; this happens when
// more than two pixels share a chroma sample. uRow and vRow are read only when chromaRow differs
// from terms.Row, so that number must identify their contents.
bool ConvertRowPacked(const uint8_t* yRow, const uint8_t* uRow, const uint8_t* vRow, int chromaRow, uint8_t* out,
                      int converted, int chromaShiftX, ChromaTerms& terms)
{
    if (chromaShiftX > 1)
        return false;
    // In 4:2:0, picture rows 0 and 1 both use chroma row 0, so the second one finds its terms
    // ready.
    if (terms.Row != chromaRow) {
        ComputeTerms(uRow, vRow, terms, converted, chromaShiftX);
        terms.Row = chromaRow;
    }
    ConvertLuma(yRow, terms, out, converted);
    return true;
}
#else
// Without SSE2 no terms are kept; the same constructor lets both converters compile without
// conditional code.
struct ChromaTerms {
    explicit ChromaTerms(int) {}
    int Row = -1;
};

// Returning false sends the whole groups of each row to ConvertPixels.
bool ConvertRowPacked(const uint8_t*, const uint8_t*, const uint8_t*, int, uint8_t*, int, int, ChromaTerms&)
{
    return false;
}
#endif

// The first of the two samples, on an axis of `samples`, around a place on the
// target's axis of `targets` samples; the place is given doubled (2i + 1 is the
// centre of target sample i), sample centres mapped onto each other.
int FirstAround(long long doubledPlace, int targets, int samples)
{
    // The place in source samples, less half a sample for the centre, multiplied by 2 * targets to
    // stay in integers. For 4 targets over 8 samples, target 1 has place 3: 3 * 8 - 4 = 20, and 20
    // / 8 = 2, so samples 2 and 3 lie around it.
    const long long twice = doubledPlace * samples - targets;
    const int first = twice < 0 ? 0 : static_cast<int>(twice / (2LL * targets));
    return std::min(first, samples - 1);
}

// The 2 x 2 means of two adjacent rows: out[i] averages rows a and b at i and at
// i + 1 (the last sample pairs with itself), rounding as the packed mean does.
void MeanOfPairs(const uint8_t* a, const uint8_t* b, int count, uint8_t* out)
{
    int i = 0;
#ifdef __SSE2__
    // Both column means come from the rows themselves: reading back the stored
    // means one sample off would stall on the stores still under way.
    for (; i + kGroup * 2 < count; i += kGroup * 2) {
        const auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        const __m128i here = _mm_avg_epu8(load(a + i), load(b + i));
        // The strict loop bound matters here: this load reads up to sample i + 16, which must
        // still be inside the row.
        const __m128i next = _mm_avg_epu8(load(a + i + 1), load(b + i + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_avg_epu8(here, next));
    }
#endif
    // Finishes the row with the same rounding up at each step: columns 10, 11 and 10, 10 give 11
    // and 10, and then (11 + 10 + 1) >> 1 = 11.
    for (; i < count; ++i) {
        const int next = std::min(i + 1, count - 1);
        const int here = (a[i] + b[i] + 1) >> 1;
        const int after = (a[next] + b[next] + 1) >> 1;
        out[i] = static_cast<uint8_t>((here + after + 1) >> 1);
    }
}

// One plane's filtered row at `row`, then its samples at the target's columns.
void SampleRow(const uint8_t* plane, int stride, int width, int height, int row, const std::vector<int>& columns,
               std::vector<uint8_t>& filtered, uint8_t* out)
{
    const uint8_t* first = plane + static_cast<std::ptrdiff_t>(row) * stride;
    // The last row has no row below it and is averaged with itself.
    const uint8_t* second = plane + static_cast<std::ptrdiff_t>(std::min(row + 1, height - 1)) * stride;
    // Scratch space of at least width bytes, overwritten by each call.
    uint8_t* means = filtered.data();
    MeanOfPairs(first, second, width, means);
    const int* column = columns.data();
    const size_t count = columns.size();
    for (size_t x = 0; x < count; ++x)
        out[x] = means[column[x]];
}

} // namespace

void ConvertYV12ToRgb32(const uint8_t* y, int yStride, const uint8_t* u, const uint8_t* v, int uvStride,
                        uint8_t* destination, int width, int height, int pitch, int chromaShiftX, int chromaShiftY)
{
    if (y == nullptr || u == nullptr || v == nullptr || destination == nullptr || width <= 0)
        return;
    const bool bottomUp = height < 0;
    const int rows = std::abs(height);
    // A width of 21 gives 16: columns 16 to 20 are not touched.
    const int converted = width / kGroup * kGroup;
    ChromaTerms terms(converted);
    for (int row = 0; row < rows; ++row) {
        // Only the source row is mirrored; the target is still written from its first row on. With
        // 4 rows, bottom-up row 0 reads source row 3.
        const int source = bottomUp ? rows - 1 - row : row;
        // Taken from the source row, not the target row, so that luma and chroma stay matched when
        // reading bottom-up.
        const int chromaRow = source >> chromaShiftY;
        const uint8_t* yRow = y + static_cast<std::ptrdiff_t>(source) * yStride;
        const uint8_t* uRow = u + static_cast<std::ptrdiff_t>(chromaRow) * uvStride;
        const uint8_t* vRow = v + static_cast<std::ptrdiff_t>(chromaRow) * uvStride;
        uint8_t* out = destination + static_cast<std::ptrdiff_t>(row) * pitch;
        if (!ConvertRowPacked(yRow, uRow, vRow, chromaRow, out, converted, chromaShiftX, terms))
            ConvertPixels(yRow, uRow, vRow, out, 0, converted, chromaShiftX);
    }
}

void ConvertYV12ToRgb32Scaled(const uint8_t* y, int yStride, const uint8_t* u, const uint8_t* v, int uvStride,
                              int width, int height, int chromaShiftX, int chromaShiftY, uint8_t* destination,
                              int targetWidth, int targetHeight, int pitch)
{
    // The target may not exceed the picture, which also guarantees a picture of at least 1 x 1
    // below. Shifts outside 0 to 3 are refused as well.
    if (y == nullptr || u == nullptr || v == nullptr || destination == nullptr || targetWidth <= 0 ||
        targetHeight <= 0 || targetWidth > width || targetHeight > height || chromaShiftX < 0 || chromaShiftX > 3 ||
        chromaShiftY < 0 || chromaShiftY > 3)
        return;
    // Rounds up, so that a partly covered last sample counts: width 5 with shift 1 has 3 chroma
    // samples.
    const int chromaWidth = (width + (1 << chromaShiftX) - 1) >> chromaShiftX;
    const int chromaHeight = (height + (1 << chromaShiftY) - 1) >> chromaShiftY;
    // Two target pixels share one chroma sample, taken between them, as 4:2:0 and
    // 4:2:2 pictures keep theirs.
    const int targetChromaWidth = (targetWidth + 1) / 2;
    // The column maps are the same for every row, so they are worked out once before the loop.
    std::vector<int> lumaColumns(static_cast<size_t>(targetWidth));
    std::vector<int> chromaColumns(static_cast<size_t>(targetChromaWidth));
    for (int x = 0; x < targetWidth; ++x)
        lumaColumns[static_cast<size_t>(x)] = FirstAround(2LL * x + 1, targetWidth, width);
    // Target chroma sample x lies between pixels 2x and 2x + 1. That boundary is at 2x + 1, or 4x
    // + 2 when doubled.
    for (int x = 0; x < targetChromaWidth; ++x)
        chromaColumns[static_cast<size_t>(x)] = FirstAround(4LL * x + 2, targetWidth, chromaWidth);
    // Sized for luma and shared by the chroma planes, which are never wider.
    std::vector<uint8_t> filtered(static_cast<size_t>(width));
    // The target's rows of Y, and of U and V at half its width.
    std::vector<uint8_t> lumaRow(static_cast<size_t>(targetWidth));
    std::vector<uint8_t> uRow(static_cast<size_t>(targetChromaWidth));
    std::vector<uint8_t> vRow(static_cast<size_t>(targetChromaWidth));
    const int converted = targetWidth / kGroup * kGroup;
    ChromaTerms terms(converted);
    // Tells which chroma row uRow and vRow hold. It changes in step with terms.Row, so resampled
    // chroma also gets new terms.
    int sampledChromaRow = -1;
    for (int row = 0; row < targetHeight; ++row) {
        SampleRow(y, yStride, width, height, FirstAround(2LL * row + 1, targetHeight, height), lumaColumns, filtered,
                  lumaRow.data());
        const int chromaRow = FirstAround(2LL * row + 1, targetHeight, chromaHeight);
        if (chromaRow != sampledChromaRow) {
            SampleRow(u, uvStride, chromaWidth, chromaHeight, chromaRow, chromaColumns, filtered, uRow.data());
            SampleRow(v, uvStride, chromaWidth, chromaHeight, chromaRow, chromaColumns, filtered, vRow.data());
            sampledChromaRow = chromaRow;
        }
        uint8_t* out = destination + static_cast<std::ptrdiff_t>(row) * pitch;
        // The shift is 1 whatever the picture's own subsampling, because the sampled chroma rows
        // are half the target's width.
        if (!ConvertRowPacked(lumaRow.data(), uRow.data(), vRow.data(), chromaRow, out, converted, 1, terms))
            ConvertPixels(lumaRow.data(), uRow.data(), vRow.data(), out, 0, converted, 1);
        // Writes the columns after the last whole group, for instance 16 to 20 of a 21-pixel
        // target; no column is left as it was.
        ConvertPixels(lumaRow.data(), uRow.data(), vRow.data(), out, converted, targetWidth, 1);
    }
}
