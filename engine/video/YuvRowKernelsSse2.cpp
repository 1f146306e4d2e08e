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
// The test converts every (Y, Cb, Cr) through every path against the tables.

#if defined(__x86_64__)

#include <emmintrin.h>

namespace hx
{
namespace
{
struct ChromaFactor
{
    short whole;   // A
    short rounded; // ceil(f * 65536)
};

constexpr ChromaFactor kBlueFromCb{16532, 2884};
constexpr ChromaFactor kGreenFromCb{3204, 28050};
constexpr ChromaFactor kGreenFromCr{6661, 26477};
constexpr ChromaFactor kRedFromCr{13075, 4457};

struct Split
{
    __m128i high; // floor(T / 8192)
    __m128i low;  // T mod 8192
};

inline __m128i Set(short value)
{
    return _mm_set1_epi16(value);
}

// A centred chroma plane with what every factor's split reads from it.
struct Centred
{
    __m128i e;
    __m128i scaled; // e << 7, for the high part
    __m128i above;  // e > 0
};

inline Centred Centre(__m128i samples)
{
    const __m128i e = _mm_sub_epi16(samples, Set(128));
    return {e, _mm_slli_epi16(e, 7), _mm_cmpgt_epi16(e, _mm_setzero_si128())};
}

// The table entry for centred chroma `e`, split at bit 13.
inline Split SplitChroma(const Centred& c, ChromaFactor factor)
{
    const __m128i correction = _mm_sub_epi16(_mm_mulhi_epi16(c.e, Set(factor.rounded)), c.above);
    const __m128i high = _mm_srai_epi16(_mm_mulhi_epi16(c.scaled, Set(factor.whole)), 4);
    const __m128i low =
        _mm_sub_epi16(_mm_and_si128(_mm_mullo_epi16(c.e, Set(factor.whole)), Set(8191)), correction);
    return {_mm_add_epi16(high, _mm_srai_epi16(low, 13)), _mm_and_si128(low, Set(8191))};
}

// One channel's chroma term as the luma side wants it: biased high part and carry threshold.
struct ChannelTerm
{
    __m128i high;
    __m128i threshold;
};

inline ChannelTerm MakeTerm(Split split)
{
    return {_mm_sub_epi16(split.high, Set(19)), _mm_andnot_si128(split.low, Set(8191))};
}

// Per chroma sample, each lane doubled into the two pixels that share it.
struct ChromaTerms
{
    ChannelTerm blue[2], green[2], red[2];
};

inline void Double(ChannelTerm term, ChannelTerm (&out)[2])
{
    out[0] = {_mm_unpacklo_epi16(term.high, term.high), _mm_unpacklo_epi16(term.threshold, term.threshold)};
    out[1] = {_mm_unpackhi_epi16(term.high, term.high), _mm_unpackhi_epi16(term.threshold, term.threshold)};
}

__attribute__((always_inline)) inline ChromaTerms ComputeChroma(const uint8_t* u, const uint8_t* v)
{
    const __m128i zero = _mm_setzero_si128();
    const Centred eu = Centre(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u)), zero));
    const Centred ev = Centre(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v)), zero));
    const Split gu = SplitChroma(eu, kGreenFromCb);
    const Split gv = SplitChroma(ev, kGreenFromCr);
    // Green subtracts both terms: negate their sum, keeping the low part in 0..8191.
    const __m128i negLow = _mm_sub_epi16(zero, _mm_add_epi16(gu.low, gv.low));
    const __m128i negHigh = _mm_sub_epi16(_mm_srai_epi16(negLow, 13), _mm_add_epi16(gu.high, gv.high));
    ChromaTerms terms;
    Double(MakeTerm(SplitChroma(eu, kBlueFromCb)), terms.blue);
    Double(MakeTerm({negHigh, _mm_and_si128(negLow, Set(8191))}), terms.green);
    Double(MakeTerm(SplitChroma(ev, kRedFromCr)), terms.red);
    return terms;
}

struct Luma
{
    __m128i high; // Yh + 19
    __m128i low;  // Yl
};

inline Luma SplitLuma(__m128i y)
{
    const __m128i d = _mm_sub_epi16(y, Set(16));
    const __m128i above = _mm_cmpgt_epi16(d, _mm_setzero_si128());
    const __m128i k = _mm_sub_epi16(_mm_mulhi_epi16(d, Set(787)), above);
    const __m128i high =
        _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(d, Set(149)), Set(19 * 128)), above), 7);
    // The low 13 bits of a sum are exact in wrapping 16-bit arithmetic.
    const __m128i low = _mm_and_si128(_mm_sub_epi16(_mm_mullo_epi16(d, Set(9536)), k), Set(8191));
    return {high, low};
}

inline __m128i Channel(Luma luma, ChannelTerm term)
{
    return _mm_sub_epi16(_mm_add_epi16(luma.high, term.high), _mm_cmpgt_epi16(luma.low, term.threshold));
}

// floor(255 * (clamp(a, 16, 235) - 16) / 219), the alpha table.
inline __m128i Alpha(__m128i a)
{
    const __m128i n = _mm_sub_epi16(_mm_min_epi16(_mm_max_epi16(a, Set(16)), Set(235)), Set(16));
    return _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(n, Set(255)), Set(19153)), 6);
}

template <bool kWithAlpha>
__attribute__((always_inline)) inline void ConvertBlock(const uint8_t* y, const uint8_t* a,
                                                        const ChromaTerms& chroma, uint8_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
    const Luma half0 = SplitLuma(_mm_unpacklo_epi8(luma, zero));
    const Luma half1 = SplitLuma(_mm_unpackhi_epi8(luma, zero));
    const __m128i blue = _mm_packus_epi16(Channel(half0, chroma.blue[0]), Channel(half1, chroma.blue[1]));
    const __m128i green = _mm_packus_epi16(Channel(half0, chroma.green[0]), Channel(half1, chroma.green[1]));
    const __m128i red = _mm_packus_epi16(Channel(half0, chroma.red[0]), Channel(half1, chroma.red[1]));
    __m128i alpha = zero;
    if constexpr (kWithAlpha)
    {
        const __m128i alphaLuma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
        alpha = _mm_packus_epi16(Alpha(_mm_unpacklo_epi8(alphaLuma, zero)),
                                 Alpha(_mm_unpackhi_epi8(alphaLuma, zero)));
    }
    const __m128i blueGreen[2] = {_mm_unpacklo_epi8(blue, green), _mm_unpackhi_epi8(blue, green)};
    const __m128i redAlpha[2] = {_mm_unpacklo_epi8(red, alpha), _mm_unpackhi_epi8(red, alpha)};
    __m128i* dst = reinterpret_cast<__m128i*>(out);
    for (int i = 0; i < 4; ++i)
    {
        const __m128i pixels = (i & 1) ? _mm_unpackhi_epi16(blueGreen[i / 2], redAlpha[i / 2])
                                       : _mm_unpacklo_epi16(blueGreen[i / 2], redAlpha[i / 2]);
        if constexpr (kWithAlpha)
            _mm_storeu_si128(dst + i, pixels);
        else
        {
            const __m128i kept =
                _mm_and_si128(_mm_loadu_si128(dst + i), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
            _mm_storeu_si128(dst + i, _mm_or_si128(pixels, kept));
        }
    }
}

constexpr int kBlock = 16;

template <bool kWithAlpha> int ConvertRows(const YuvRowPair& rows, int width)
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
