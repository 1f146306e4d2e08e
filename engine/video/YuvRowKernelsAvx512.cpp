#include "engine/video/YuvRowKernels.h"

// Why this arithmetic gives the tables' bytes exactly, in 16-bit lanes:
//
// Every table entry is a product truncated toward zero, T(i) = trunc(e * (A - f)) with e the
// centred input, A an integer and 0 < f < 1 (f * e is never an integer for e != 0 in range).
// So T = A*e - c with c = floor(f*e) + [e > 0], and floor(f*e) is mulhi(e, ceil(f * 65536)):
// the rounded-up factor errs by less than 1/65536 per unit of e, far below the 1/250 that
// separates f*e from the next integer. The high part of A*e is mulhi(e << 7, A) >> 4.
//
// A sum s = Yv + C is only needed as clamp(s >> 13). Splitting both terms at bit 13,
// Yv = 8192*Yh + Yl and C = 8192*Ch + Cl with 0 <= Yl, Cl < 8192, gives
// s >> 13 = Yh + Ch + [Yl + Cl >= 8192] = Yh + Ch + [Yl > 8191 - Cl], where every part fits in
// 16 bits, and the saturating pack to bytes is the clamp. The high parts carry a bias of 19
// (luma +19, chroma -19) so that the luma's one stays unsigned for a logical shift.
//
// Luma: Yv = 9536*d - k with d = y - 16 and k = mulhi(d, 787) + [d > 0] (f = 0.012). Since
// 9536 = 64 * 149, Yh = floor((149*d - [d > 0]) / 128); Yl is the low 13 bits of Yv.
//
// The test converts every (Y, Cb, Cr) through every path against the tables. 32 lanes wide,
// with compare masks in place of all-ones lanes and a byte-masked store that leaves alpha
// alone without reading the buffer. Compiled for AVX-512BW by attribute only; the caller checks
// the processor first.

#if defined(__x86_64__)

#include <immintrin.h>

#define HX_AVX512 __attribute__((target("avx512bw")))

namespace hx
{
namespace
{
struct ChromaFactor
{
    short whole;
    short rounded;
};

constexpr ChromaFactor kBlueFromCb{16532, 2884};
constexpr ChromaFactor kGreenFromCb{3204, 28050};
constexpr ChromaFactor kGreenFromCr{6661, 26477};
constexpr ChromaFactor kRedFromCr{13075, 4457};

HX_AVX512 inline __m512i Set(short value)
{
    return _mm512_set1_epi16(value);
}

struct Split
{
    __m512i high;
    __m512i low;
};

struct Centred
{
    __m512i e;
    __m512i scaled;
    __mmask32 above;
};

HX_AVX512 inline Centred Centre(__m512i samples)
{
    const __m512i e = _mm512_sub_epi16(samples, Set(128));
    return {e, _mm512_slli_epi16(e, 7), _mm512_cmpgt_epi16_mask(e, _mm512_setzero_si512())};
}

HX_AVX512 inline Split SplitChroma(const Centred& c, ChromaFactor factor)
{
    const __m512i floorPart = _mm512_mulhi_epi16(c.e, Set(factor.rounded));
    const __m512i correction = _mm512_mask_add_epi16(floorPart, c.above, floorPart, Set(1));
    const __m512i high = _mm512_srai_epi16(_mm512_mulhi_epi16(c.scaled, Set(factor.whole)), 4);
    const __m512i low =
        _mm512_sub_epi16(_mm512_and_si512(_mm512_mullo_epi16(c.e, Set(factor.whole)), Set(8191)), correction);
    return {_mm512_add_epi16(high, _mm512_srai_epi16(low, 13)), _mm512_and_si512(low, Set(8191))};
}

struct ChannelTerm
{
    __m512i high;
    __m512i threshold;
};

// The low part is 0..8191, so 8191 - low is low ^ 8191.
HX_AVX512 inline ChannelTerm MakeTerm(Split split)
{
    return {_mm512_sub_epi16(split.high, Set(19)), _mm512_xor_si512(split.low, Set(8191))};
}

struct ChromaTerms
{
    ChannelTerm blue[2], green[2], red[2];
};

HX_AVX512 inline void Double(ChannelTerm term, ChannelTerm (&out)[2])
{
    out[0] = {_mm512_unpacklo_epi16(term.high, term.high),
              _mm512_unpacklo_epi16(term.threshold, term.threshold)};
    out[1] = {_mm512_unpackhi_epi16(term.high, term.high),
              _mm512_unpackhi_epi16(term.threshold, term.threshold)};
}

// The in-lane unpacks and packs below see each 128-bit lane i as pixels 4i..4i+3 followed by
// 16+4i..19+4i (of each 32-pixel half), which makes the final word unpacks give 16 pixels in
// order. The loads put luma and chroma into that order.
HX_AVX512 inline __m512i LoadChroma(const uint8_t* samples)
{
    const __m512i wide = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples)));
    // The zero-masking form: GCC 12 warns on the plain one's undefined source register.
    return _mm512_maskz_permutexvar_epi32(
        0xFFFF, _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15), wide);
}

HX_AVX512 inline __m512i LoadLuma(const uint8_t* samples)
{
    const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples));
    return _mm512_cvtepu8_epi16(
        _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
}

HX_AVX512 __attribute__((always_inline)) inline ChromaTerms ComputeChroma(const uint8_t* u, const uint8_t* v)
{
    const Centred eu = Centre(LoadChroma(u));
    const Centred ev = Centre(LoadChroma(v));
    const Split gu = SplitChroma(eu, kGreenFromCb);
    const Split gv = SplitChroma(ev, kGreenFromCr);
    const __m512i negLow = _mm512_sub_epi16(_mm512_setzero_si512(), _mm512_add_epi16(gu.low, gv.low));
    const __m512i negHigh =
        _mm512_sub_epi16(_mm512_srai_epi16(negLow, 13), _mm512_add_epi16(gu.high, gv.high));
    ChromaTerms terms;
    Double(MakeTerm(SplitChroma(eu, kBlueFromCb)), terms.blue);
    Double(MakeTerm({negHigh, _mm512_and_si512(negLow, Set(8191))}), terms.green);
    Double(MakeTerm(SplitChroma(ev, kRedFromCr)), terms.red);
    return terms;
}

struct Luma
{
    __m512i high;
    __m512i low;
};

HX_AVX512 inline Luma SplitLuma(__m512i y)
{
    const __m512i d = _mm512_sub_epi16(y, Set(16));
    const __mmask32 above = _mm512_cmpgt_epi16_mask(d, _mm512_setzero_si512());
    const __m512i floorPart = _mm512_mulhi_epi16(d, Set(787));
    const __m512i k = _mm512_mask_add_epi16(floorPart, above, floorPart, Set(1));
    const __m512i scaled = _mm512_add_epi16(_mm512_mullo_epi16(d, Set(149)), Set(19 * 128));
    const __m512i high = _mm512_srli_epi16(_mm512_mask_sub_epi16(scaled, above, scaled, Set(1)), 7);
    const __m512i low = _mm512_and_si512(_mm512_sub_epi16(_mm512_mullo_epi16(d, Set(9536)), k), Set(8191));
    return {high, low};
}

HX_AVX512 inline __m512i Channel(Luma luma, ChannelTerm term)
{
    const __m512i sum = _mm512_add_epi16(luma.high, term.high);
    return _mm512_mask_add_epi16(sum, _mm512_cmpgt_epi16_mask(luma.low, term.threshold), sum, Set(1));
}

HX_AVX512 inline __m512i Alpha(__m512i a)
{
    const __m512i n = _mm512_sub_epi16(_mm512_min_epi16(_mm512_max_epi16(a, Set(16)), Set(235)), Set(16));
    return _mm512_srli_epi16(_mm512_mulhi_epu16(_mm512_mullo_epi16(n, Set(255)), Set(19153)), 6);
}

// 64 pixels.
template <bool kWithAlpha>
HX_AVX512 __attribute__((always_inline)) inline void ConvertBlock(const uint8_t* y, const uint8_t* a,
                                                                  const ChromaTerms& chroma, uint8_t* out)
{
    const Luma half0 = SplitLuma(LoadLuma(y));
    const Luma half1 = SplitLuma(LoadLuma(y + 32));
    const __m512i blue = _mm512_packus_epi16(Channel(half0, chroma.blue[0]), Channel(half1, chroma.blue[1]));
    const __m512i green =
        _mm512_packus_epi16(Channel(half0, chroma.green[0]), Channel(half1, chroma.green[1]));
    const __m512i red = _mm512_packus_epi16(Channel(half0, chroma.red[0]), Channel(half1, chroma.red[1]));
    __m512i alpha = _mm512_setzero_si512();
    if constexpr (kWithAlpha)
        alpha = _mm512_packus_epi16(Alpha(LoadLuma(a)), Alpha(LoadLuma(a + 32)));
    // Blue, green and red of every pixel; the alpha byte is not written.
    constexpr __mmask64 kColourBytes = 0x7777777777777777ull;
    for (int h = 0; h < 2; ++h)
    {
        const __m512i blueGreen = h ? _mm512_unpackhi_epi8(blue, green) : _mm512_unpacklo_epi8(blue, green);
        const __m512i redAlpha = h ? _mm512_unpackhi_epi8(red, alpha) : _mm512_unpacklo_epi8(red, alpha);
        const __m512i pixels[2] = {_mm512_unpacklo_epi16(blueGreen, redAlpha),
                                   _mm512_unpackhi_epi16(blueGreen, redAlpha)};
        for (int i = 0; i < 2; ++i)
        {
            uint8_t* at = out + 64 * (2 * h + i);
            if constexpr (kWithAlpha)
                _mm512_storeu_si512(at, pixels[i]);
            else
                _mm512_mask_storeu_epi8(at, kColourBytes, pixels[i]);
        }
    }
}

constexpr int kBlock = 64;

template <bool kWithAlpha> HX_AVX512 int ConvertRows(const YuvRowPair& rows, int width)
{
    const int blocks = width / kBlock;
    for (int b = 0; b < blocks; ++b)
    {
        const int x = b * kBlock;
        const ChromaTerms chroma = ComputeChroma(rows.u + x / 2, rows.v + x / 2);
        ConvertBlock<kWithAlpha>(rows.y0 + x, kWithAlpha ? rows.a0 + x : nullptr, chroma, rows.out0 + 4 * x);
        if (rows.y1)
            ConvertBlock<kWithAlpha>(rows.y1 + x, kWithAlpha ? rows.a1 + x : nullptr, chroma,
                                     rows.out1 + 4 * x);
    }
    return blocks * kBlock;
}
} // namespace

HX_AVX512 int ConvertRowPairAvx512(const YuvRowPair& rows, int width)
{
    return rows.a0 ? ConvertRows<true>(rows, width) : ConvertRows<false>(rows, width);
}
} // namespace hx

#else

namespace hx
{
int ConvertRowPairAvx512(const YuvRowPair&, int)
{
    return 0;
}
} // namespace hx

#endif
