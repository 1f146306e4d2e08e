#include "engine/video/YuvRowKernels.h"

// The same arithmetic as the AVX2 converter (see there for why it matches the tables), eight
// lanes wide and on the x86-64 baseline alone. Even and odd columns go into separate lanes, so
// that one chroma lane serves one lane of each; with a single lane no reordering is needed.

#if defined(__x86_64__)

#include <emmintrin.h>

#include <cstddef>

namespace hx
{
namespace
{
struct alignas(16) Lanes
{
    int16_t value[8];
};

constexpr Lanes Splat(int value)
{
    Lanes lanes{};
    for (int16_t& lane : lanes.value)
        lane = static_cast<int16_t>(value);
    return lanes;
}

// Every constant the loop reads. The compiler is kept from knowing their values (see
// ConvertRows), so that it reads them from memory as operands instead of rebuilding them in
// registers it does not have.
struct alignas(16) Constants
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
};

inline __m128i Load(const Lanes& lanes)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes.value));
}

// One channel's chroma part: its high part Ch and the carry threshold 8191 - Cl.
struct ChannelTerm
{
    __m128i high;
    __m128i threshold;
};

struct ChromaTerms
{
    ChannelTerm blue, green, red;
};

inline __m128i LoadChroma(const uint8_t* samples)
{
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples)), _mm_setzero_si128());
}

// Eight chroma samples, for 16 columns of two rows.
__attribute__((always_inline)) inline ChromaTerms ComputeChroma(const Constants& k, const uint8_t* u,
                                                                const uint8_t* v)
{
    const __m128i eu = _mm_sub_epi16(LoadChroma(u), Load(k.k128));
    const __m128i ev = _mm_sub_epi16(LoadChroma(v), Load(k.k128));
    const __m128i aboveU = _mm_cmpgt_epi16(eu, _mm_setzero_si128()); // -1 where e > 0
    const __m128i aboveV = _mm_cmpgt_epi16(ev, _mm_setzero_si128());
    ChromaTerms terms;

    // For blue and red one multiply gives the whole high part: the truncation never takes their
    // products across a multiple of 8192 (the test checks every sample).
    const __m128i blueLow = _mm_add_epi16(
        _mm_sub_epi16(_mm_mullo_epi16(eu, Load(k.kBlue)), _mm_mulhi_epi16(eu, Load(k.kBlueC))), aboveU);
    terms.blue = {_mm_mulhi_epi16(_mm_slli_epi16(eu, 3), Load(k.kBlue)),
                  _mm_andnot_si128(blueLow, Load(k.kLow13))};

    const __m128i redLow = _mm_add_epi16(
        _mm_sub_epi16(_mm_mullo_epi16(ev, Load(k.kRedLow)), _mm_mulhi_epi16(ev, Load(k.kRedC))), aboveV);
    const __m128i ev4 = _mm_slli_epi16(ev, 2);
    terms.red = {_mm_mulhi_epi16(ev4, Load(k.kRedHigh)), _mm_andnot_si128(redLow, Load(k.kLow13))};

    // Green subtracts both terms: their corrections add, their low and high parts subtract.
    const __m128i lowSum =
        _mm_add_epi16(_mm_and_si128(_mm_mullo_epi16(eu, Load(k.kGreenULow)), Load(k.kLow13)),
                      _mm_and_si128(_mm_mullo_epi16(ev, Load(k.kGreenVLow)), Load(k.kLow13)));
    const __m128i corrections =
        _mm_sub_epi16(_mm_sub_epi16(_mm_add_epi16(_mm_mulhi_epi16(eu, Load(k.kGreenUC)),
                                                  _mm_mulhi_epi16(ev, Load(k.kGreenVC))),
                                    aboveU),
                      aboveV);
    const __m128i greenLow = _mm_sub_epi16(corrections, lowSum);
    const __m128i highSum =
        _mm_add_epi16(_mm_mulhi_epi16(eu, Load(k.kGreenUHigh)), _mm_mulhi_epi16(ev4, Load(k.kGreenVHigh)));
    terms.green = {_mm_sub_epi16(_mm_srai_epi16(greenLow, 13), highSum),
                   _mm_andnot_si128(greenLow, Load(k.kLow13))};
    return terms;
}

struct Luma
{
    __m128i high; // Yh
    __m128i low;  // Yl
};

inline Luma SplitLuma(const Constants& k, __m128i y)
{
    const __m128i d = _mm_sub_epi16(y, Load(k.k16));
    const __m128i above = _mm_cmpgt_epi16(d, _mm_setzero_si128()); // -1 where d > 0
    const __m128i kk = _mm_sub_epi16(_mm_mulhi_epi16(d, Load(k.kLumaK)), above);
    // The low 13 bits of a product are exact in wrapping 16-bit arithmetic.
    const __m128i low =
        _mm_and_si128(_mm_sub_epi16(_mm_mullo_epi16(d, Load(k.kLumaLow)), kk), Load(k.kLow13));
    // (149 - 1/256) * d / 128 lies within 1/128 of 149 * d / 128, on the side that takes off [d > 0].
    const __m128i high = _mm_add_epi16(d, _mm_mulhi_epi16(d, Load(k.kLumaHigh)));
    return {high, low};
}

inline __m128i Channel(Luma luma, ChannelTerm term)
{
    return _mm_sub_epi16(_mm_add_epi16(luma.high, term.high), _mm_cmpgt_epi16(luma.low, term.threshold));
}

// floor(255 * (clamp(a, 16, 235) - 16) / 219), the alpha table.
inline __m128i Alpha(const Constants& k, __m128i a)
{
    const __m128i n =
        _mm_sub_epi16(_mm_min_epi16(_mm_max_epi16(a, Load(k.k16)), Load(k.kAlpha235)), Load(k.k16));
    return _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(n, Load(k.kAlpha255)), Load(k.kAlphaDiv)), 6);
}

// 16 columns of one row.
template <bool kWithAlpha>
__attribute__((always_inline)) inline void
ConvertBlock(const Constants& k, const uint8_t* y, const uint8_t* a, const ChromaTerms& chroma, uint8_t* out)
{
    const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
    const Luma even = SplitLuma(k, _mm_and_si128(luma, Load(k.kLowByte)));
    const Luma odd = SplitLuma(k, _mm_srli_epi16(luma, 8));
    // Bytes 0-7 of each pack hold even columns, 8-15 odd ones; the byte unpacks put them in order.
    const __m128i bgEven = _mm_packus_epi16(Channel(even, chroma.blue), Channel(even, chroma.green));
    const __m128i bgOdd = _mm_packus_epi16(Channel(odd, chroma.blue), Channel(odd, chroma.green));
    const __m128i blue = _mm_unpacklo_epi8(bgEven, bgOdd);
    const __m128i green = _mm_unpackhi_epi8(bgEven, bgOdd);
    const __m128i blueGreen[2] = {_mm_unpacklo_epi8(blue, green), _mm_unpackhi_epi8(blue, green)};
    __m128i red;
    __m128i alpha = _mm_setzero_si128();
    if constexpr (kWithAlpha)
    {
        const __m128i alphaLuma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        const __m128i raEven =
            _mm_packus_epi16(Channel(even, chroma.red), Alpha(k, _mm_and_si128(alphaLuma, Load(k.kLowByte))));
        const __m128i raOdd =
            _mm_packus_epi16(Channel(odd, chroma.red), Alpha(k, _mm_srli_epi16(alphaLuma, 8)));
        red = _mm_unpacklo_epi8(raEven, raOdd);
        alpha = _mm_unpackhi_epi8(raEven, raOdd);
    }
    else
    {
        const __m128i packed = _mm_packus_epi16(Channel(even, chroma.red), Channel(odd, chroma.red));
        red = _mm_unpacklo_epi8(packed, _mm_unpackhi_epi64(packed, packed));
        // The buffer's own alpha bytes go in where the alpha picture's would: seven operations
        // for the 16 pixels, where masking each store into the old pixels took eight.
        const __m128i* old = reinterpret_cast<const __m128i*>(out);
        const __m128i first = _mm_packs_epi32(_mm_srli_epi32(_mm_loadu_si128(old), 24),
                                              _mm_srli_epi32(_mm_loadu_si128(old + 1), 24));
        const __m128i second = _mm_packs_epi32(_mm_srli_epi32(_mm_loadu_si128(old + 2), 24),
                                               _mm_srli_epi32(_mm_loadu_si128(old + 3), 24));
        alpha = _mm_packus_epi16(first, second);
    }
    const __m128i redAlpha[2] = {_mm_unpacklo_epi8(red, alpha), _mm_unpackhi_epi8(red, alpha)};
    // Written out: GCC left a loop over the stores as a loop, with the halves on the stack.
    __m128i* dst = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(dst, _mm_unpacklo_epi16(blueGreen[0], redAlpha[0]));
    _mm_storeu_si128(dst + 1, _mm_unpackhi_epi16(blueGreen[0], redAlpha[0]));
    _mm_storeu_si128(dst + 2, _mm_unpacklo_epi16(blueGreen[1], redAlpha[1]));
    _mm_storeu_si128(dst + 3, _mm_unpackhi_epi16(blueGreen[1], redAlpha[1]));
}

constexpr int kBlock = 16;

template <bool kWithAlpha, bool kPair>
__attribute__((always_inline)) inline void ConvertBlocks(const Constants& k, const YuvRowPair& rows,
                                                         int blocks)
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

template <bool kWithAlpha> int ConvertRows(const YuvRowPair& rows, int width)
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

int ConvertRowPairSse2(const YuvRowPair& rows, int width)
{
    return rows.a0 ? ConvertRows<true>(rows, width) : ConvertRows<false>(rows, width);
}
} // namespace hx

#else

namespace hx
{
int ConvertRowPairSse2(const YuvRowPair&, int)
{
    return 0;
}
} // namespace hx

#endif
