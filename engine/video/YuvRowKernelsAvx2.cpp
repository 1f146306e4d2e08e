#include "engine/video/YuvRowKernels.h"

// Why this arithmetic gives the tables' bytes exactly, in 16-bit lanes:
//
// Every chroma table entry is a product truncated toward zero, T = A*e - c with e the centred
// input, A an integer, f = A - factor (0 < f < 1) and c = floor(f*e) + [e > 0]; floor(f*e) is
// mulhi(e, ceil(f * 65536)), the rounded-up factor erring far less than f*e ever comes to an
// integer.
//
// The luma entry is Y = 9536*d - k with d = y - 16 and k = mulhi(d, 787) + [d > 0], which runs
// from -1 to 3. A sum s = Y + C is only needed as clamp(s >> 13). Splitting both terms at bit 13,
// Y = 8192*Yh + Yl and C = 8192*Ch + Cl with 0 <= Yl, Cl < 8192, gives
// s >> 13 = Yh + Ch + [Yl > 8191 - Cl], where every part fits in 16 bits and the saturating pack
// to bytes is the clamp. Yl is the low 13 bits of the wrapping 9536*d - k; since 9536 = 64 * 149
// and 0 < k < 64 exactly when d > 0, Yh = (149*d - [d > 0]) >> 7, which is d + mulhi(d, 10750).
//
// A chroma entry's low part is the low 13 bits of the wrapping A*e - c. Its high part, for blue
// and red, is mulhi(e << s, M) with constants that give floor(T / 8192) for every e; green, a sum
// of two entries, adds their low parts, each the low 13 bits of A*e, to the corrections, and the
// borrow moves to the high part, the sum of the mulhi(e << s, A << (3 - s)) = floor(A*e / 8192).
//
// Even and odd columns go into separate lanes, so that one chroma lane serves one lane of each
// and nothing is widened twice. The test converts every (Y, Cb, Cr) through every path against
// the tables. Compiled for AVX2 by attribute only, so the rest of the program keeps running on
// plain x86-64; the caller checks the processor first.

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstddef>

#define HX_AVX2 __attribute__((target("avx2")))
#define HX_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace hx
{
namespace
{
struct alignas(32) Lanes
{
    int16_t value[16];
};

constexpr Lanes Splat(int value)
{
    Lanes lanes{};
    for (int16_t& lane : lanes.value)
        lane = static_cast<int16_t>(value);
    return lanes;
}

struct alignas(32) ByteLanes
{
    int8_t value[32];
};

// Chroma samples widened to words in the lane order of BlockOrder.
constexpr ByteLanes ChromaOrder()
{
    ByteLanes order{};
    for (int lane = 0; lane < 2; ++lane)
        for (int i = 0; i < 8; ++i)
        {
            order.value[16 * lane + 2 * i] = static_cast<int8_t>(4 * (i / 2) + 2 * lane + (i & 1));
            order.value[16 * lane + 2 * i + 1] = -128;
        }
    return order;
}

// Bytes 0-7 of each lane hold the red of even columns, 8-15 that of odd ones; these pick them in
// column order into the low byte of each word, for the first and second eight columns.
constexpr ByteLanes RedOrder(int from)
{
    ByteLanes order{};
    for (int lane = 0; lane < 2; ++lane)
        for (int i = 0; i < 8; ++i)
        {
            order.value[16 * lane + 2 * i] = static_cast<int8_t>((i & 1) ? 8 + from + i / 2 : from + i / 2);
            order.value[16 * lane + 2 * i + 1] = -128;
        }
    return order;
}

// Every constant the loop reads. The compiler is kept from knowing their values (see
// ConvertRows), so that it reads them from memory as operands instead of rebuilding them in
// registers it does not have.
struct alignas(32) Constants
{
    Lanes k16;
    Lanes k128;
    Lanes kLow13;
    Lanes kLowByte;
    Lanes kLumaK;
    Lanes kLumaLow;
    Lanes kLumaHigh; // (21 - 1/256) * 512
    Lanes kBlue;     // with e, and with e << 3
    Lanes kBlueC;
    Lanes kRedHigh; // with e << 2
    Lanes kRedLow;
    Lanes kRedC;
    Lanes kGreenUHigh;
    Lanes kGreenULow;
    Lanes kGreenUC;
    Lanes kGreenVHigh; // with e << 2
    Lanes kGreenVLow;
    Lanes kGreenVC;
    Lanes kAlpha235;
    Lanes kAlpha255;
    Lanes kAlphaDiv;
    ByteLanes kRedFirst;
    ByteLanes kRedSecond;
    ByteLanes kChromaOrder;
};

constexpr Constants kConstants{
    .k16 = Splat(16),
    .k128 = Splat(128),
    .kLow13 = Splat(8191),
    .kLowByte = Splat(0x00FF),
    .kLumaK = Splat(787),
    .kLumaLow = Splat(9536),
    .kLumaHigh = Splat(10750),
    .kBlue = Splat(16532),
    .kBlueC = Splat(2884),
    .kRedHigh = Splat(13075 * 2),
    .kRedLow = Splat(13075),
    .kRedC = Splat(4457),
    .kGreenUHigh = Splat(3204 * 8),
    .kGreenULow = Splat(3204),
    .kGreenUC = Splat(28050),
    .kGreenVHigh = Splat(6661 * 2),
    .kGreenVLow = Splat(6661),
    .kGreenVC = Splat(26477),
    .kAlpha235 = Splat(235),
    .kAlpha255 = Splat(255),
    .kAlphaDiv = Splat(19153),
    .kRedFirst = RedOrder(0),
    .kRedSecond = RedOrder(4),
    .kChromaOrder = ChromaOrder(),
};

HX_AVX2_INLINE __m256i Load(const Lanes& lanes)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.value));
}

HX_AVX2_INLINE __m256i Load(const ByteLanes& lanes)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.value));
}

// The in-lane packs and unpacks below see lane 0 as columns 0-3, 8-11, 16-19 and 24-27 of a
// 32-column block and lane 1 as the rest, which makes the final word unpacks give eight columns
// in order. Luma and chroma are loaded in that order.
HX_AVX2_INLINE __m256i BlockOrder(__m256i dwords)
{
    return _mm256_permutevar8x32_epi32(dwords, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
}

// The 16 samples in both lanes, each lane widening the ones it needs.
HX_AVX2_INLINE __m256i LoadChroma(const Constants& k, const uint8_t* samples)
{
    const __m256i both =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples)));
    return _mm256_shuffle_epi8(both, Load(k.kChromaOrder));
}

// One channel's chroma part: its high part Ch and the carry threshold 8191 - Cl.
struct ChannelTerm
{
    __m256i high;
    __m256i threshold;
};

struct ChromaTerms
{
    ChannelTerm blue, green, red;
};

// 16 chroma samples, for 32 columns of two rows.
HX_AVX2_INLINE ChromaTerms ComputeChroma(const Constants& k, const uint8_t* u, const uint8_t* v)
{
    const __m256i eu = _mm256_sub_epi16(LoadChroma(k, u), Load(k.k128));
    const __m256i ev = _mm256_sub_epi16(LoadChroma(k, v), Load(k.k128));
    const __m256i aboveU = _mm256_cmpgt_epi16(eu, _mm256_setzero_si256()); // -1 where e > 0
    const __m256i aboveV = _mm256_cmpgt_epi16(ev, _mm256_setzero_si256());
    ChromaTerms terms;

    // For blue and red one multiply gives the whole high part: the truncation never takes their
    // products across a multiple of 8192 (the test checks every sample).
    const __m256i blueLow = _mm256_add_epi16(
        _mm256_sub_epi16(_mm256_mullo_epi16(eu, Load(k.kBlue)), _mm256_mulhi_epi16(eu, Load(k.kBlueC))),
        aboveU);
    terms.blue = {_mm256_mulhi_epi16(_mm256_slli_epi16(eu, 3), Load(k.kBlue)),
                  _mm256_andnot_si256(blueLow, Load(k.kLow13))};

    const __m256i redLow = _mm256_add_epi16(
        _mm256_sub_epi16(_mm256_mullo_epi16(ev, Load(k.kRedLow)), _mm256_mulhi_epi16(ev, Load(k.kRedC))),
        aboveV);
    const __m256i ev4 = _mm256_slli_epi16(ev, 2);
    terms.red = {_mm256_mulhi_epi16(ev4, Load(k.kRedHigh)), _mm256_andnot_si256(redLow, Load(k.kLow13))};

    // Green subtracts both terms: their corrections add, their low and high parts subtract.
    const __m256i lowSum =
        _mm256_add_epi16(_mm256_and_si256(_mm256_mullo_epi16(eu, Load(k.kGreenULow)), Load(k.kLow13)),
                         _mm256_and_si256(_mm256_mullo_epi16(ev, Load(k.kGreenVLow)), Load(k.kLow13)));
    const __m256i corrections =
        _mm256_sub_epi16(_mm256_sub_epi16(_mm256_add_epi16(_mm256_mulhi_epi16(eu, Load(k.kGreenUC)),
                                                           _mm256_mulhi_epi16(ev, Load(k.kGreenVC))),
                                          aboveU),
                         aboveV);
    const __m256i greenLow = _mm256_sub_epi16(corrections, lowSum);
    const __m256i highSum = _mm256_add_epi16(_mm256_mulhi_epi16(eu, Load(k.kGreenUHigh)),
                                             _mm256_mulhi_epi16(ev4, Load(k.kGreenVHigh)));
    terms.green = {_mm256_sub_epi16(_mm256_srai_epi16(greenLow, 13), highSum),
                   _mm256_andnot_si256(greenLow, Load(k.kLow13))};
    return terms;
}

struct Luma
{
    __m256i high; // Yh
    __m256i low;  // Yl
};

HX_AVX2_INLINE Luma SplitLuma(const Constants& k, __m256i y)
{
    const __m256i d = _mm256_sub_epi16(y, Load(k.k16));
    const __m256i above = _mm256_cmpgt_epi16(d, _mm256_setzero_si256()); // -1 where d > 0
    const __m256i kk = _mm256_sub_epi16(_mm256_mulhi_epi16(d, Load(k.kLumaK)), above);
    // The low 13 bits of a product are exact in wrapping 16-bit arithmetic.
    const __m256i low =
        _mm256_and_si256(_mm256_sub_epi16(_mm256_mullo_epi16(d, Load(k.kLumaLow)), kk), Load(k.kLow13));
    // (149 - 1/256) * d / 128 lies within 1/128 of 149 * d / 128, on the side that takes off [d > 0].
    const __m256i high = _mm256_add_epi16(d, _mm256_mulhi_epi16(d, Load(k.kLumaHigh)));
    return {high, low};
}

HX_AVX2_INLINE __m256i Channel(Luma luma, ChannelTerm term)
{
    return _mm256_sub_epi16(_mm256_add_epi16(luma.high, term.high),
                            _mm256_cmpgt_epi16(luma.low, term.threshold));
}

// floor(255 * (clamp(a, 16, 235) - 16) / 219), the alpha table.
HX_AVX2_INLINE __m256i Alpha(const Constants& k, __m256i a)
{
    const __m256i n =
        _mm256_sub_epi16(_mm256_min_epi16(_mm256_max_epi16(a, Load(k.k16)), Load(k.kAlpha235)), Load(k.k16));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(n, Load(k.kAlpha255)), Load(k.kAlphaDiv)),
                             6);
}

HX_AVX2_INLINE __m256i LoadBlock(const uint8_t* samples)
{
    return BlockOrder(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples)));
}

// 32 columns of one row.
template <bool kWithAlpha>
HX_AVX2_INLINE void ConvertBlock(const Constants& k, const uint8_t* y, const uint8_t* a,
                                 const ChromaTerms& chroma, uint8_t* out)
{
    const __m256i luma = LoadBlock(y);
    const Luma even = SplitLuma(k, _mm256_and_si256(luma, Load(k.kLowByte)));
    const Luma odd = SplitLuma(k, _mm256_srli_epi16(luma, 8));
    const __m256i bgEven = _mm256_packus_epi16(Channel(even, chroma.blue), Channel(even, chroma.green));
    const __m256i bgOdd = _mm256_packus_epi16(Channel(odd, chroma.blue), Channel(odd, chroma.green));
    const __m256i blue = _mm256_unpacklo_epi8(bgEven, bgOdd);
    const __m256i green = _mm256_unpackhi_epi8(bgEven, bgOdd);
    const __m256i blueGreen[2] = {_mm256_unpacklo_epi8(blue, green), _mm256_unpackhi_epi8(blue, green)};
    __m256i redAlpha[2];
    if constexpr (kWithAlpha)
    {
        const __m256i alphaLuma = LoadBlock(a);
        const __m256i raEven = _mm256_packus_epi16(Channel(even, chroma.red),
                                                   Alpha(k, _mm256_and_si256(alphaLuma, Load(k.kLowByte))));
        const __m256i raOdd =
            _mm256_packus_epi16(Channel(odd, chroma.red), Alpha(k, _mm256_srli_epi16(alphaLuma, 8)));
        const __m256i red = _mm256_unpacklo_epi8(raEven, raOdd);
        const __m256i alpha = _mm256_unpackhi_epi8(raEven, raOdd);
        redAlpha[0] = _mm256_unpacklo_epi8(red, alpha);
        redAlpha[1] = _mm256_unpackhi_epi8(red, alpha);
    }
    else
    {
        // The alpha byte is a placeholder: the stores keep what the buffer had.
        const __m256i red = _mm256_packus_epi16(Channel(even, chroma.red), Channel(odd, chroma.red));
        redAlpha[0] = _mm256_shuffle_epi8(red, Load(k.kRedFirst));
        redAlpha[1] = _mm256_shuffle_epi8(red, Load(k.kRedSecond));
    }
    const __m256i keepAlpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    __m256i* dst = reinterpret_cast<__m256i*>(out);
    for (int h = 0; h < 2; ++h)
    {
        const __m256i pixels[2] = {_mm256_unpacklo_epi16(blueGreen[h], redAlpha[h]),
                                   _mm256_unpackhi_epi16(blueGreen[h], redAlpha[h])};
        for (int i = 0; i < 2; ++i)
        {
            __m256i* at = dst + 2 * h + i;
            if constexpr (kWithAlpha)
                _mm256_storeu_si256(at, pixels[i]);
            else
                _mm256_storeu_si256(at, _mm256_blendv_epi8(pixels[i], _mm256_loadu_si256(at), keepAlpha));
        }
    }
}

constexpr int kBlock = 32;

template <bool kWithAlpha, bool kPair>
HX_AVX2_INLINE void ConvertBlocks(const Constants& k, const YuvRowPair& rows, int blocks)
{
    // Locals, so that the stores, which may alias anything, do not make the loop reload them.
    const uint8_t* y0 = rows.y0;
    const uint8_t* y1 = rows.y1;
    const uint8_t* u = rows.u;
    const uint8_t* v = rows.v;
    const uint8_t* a0 = rows.a0;
    const uint8_t* a1 = rows.a1;
    uint8_t* out0 = rows.out0;
    uint8_t* out1 = rows.out1;
    for (int b = 0; b < blocks; ++b)
    {
        const std::ptrdiff_t x = static_cast<std::ptrdiff_t>(b) * kBlock;
        const ChromaTerms chroma = ComputeChroma(k, u + x / 2, v + x / 2);
        ConvertBlock<kWithAlpha>(k, y0 + x, kWithAlpha ? a0 + x : nullptr, chroma, out0 + 4 * x);
        if constexpr (kPair)
            ConvertBlock<kWithAlpha>(k, y1 + x, kWithAlpha ? a1 + x : nullptr, chroma, out1 + 4 * x);
    }
}

template <bool kWithAlpha> HX_AVX2 int ConvertRows(const YuvRowPair& rows, int width)
{
    // Hidden from the optimiser: see Constants.
    const Constants* constants = &kConstants;
    asm("" : "+r"(constants));
    const int blocks = width / kBlock;
    if (rows.y1)
        ConvertBlocks<kWithAlpha, true>(*constants, rows, blocks);
    else
        ConvertBlocks<kWithAlpha, false>(*constants, rows, blocks);
    return blocks * kBlock;
}
} // namespace

HX_AVX2 int ConvertRowPairAvx2(const YuvRowPair& rows, int width)
{
    return rows.a0 ? ConvertRows<true>(rows, width) : ConvertRows<false>(rows, width);
}
} // namespace hx

#else

namespace hx
{
int ConvertRowPairAvx2(const YuvRowPair&, int)
{
    return 0;
}
} // namespace hx

#endif
