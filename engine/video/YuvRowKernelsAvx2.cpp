#include "engine/video/YuvRowKernels.h"

// The same arithmetic as the SSE2 converter (see there for why it matches the tables), 16 lanes
// wide. Everything here is compiled for AVX2 by attribute only, so the rest of the program keeps
// running on plain x86-64; the caller checks the processor first.

#if defined(__x86_64__)

#include <immintrin.h>

#define HX_AVX2 __attribute__((target("avx2")))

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

struct Split
{
    __m256i high;
    __m256i low;
};

HX_AVX2 inline __m256i Set(short value)
{
    return _mm256_set1_epi16(value);
}

// A centred chroma plane with what every factor's split reads from it.
struct Centred
{
    __m256i e;
    __m256i scaled; // e << 7, for the high part
    __m256i above;  // e > 0
};

HX_AVX2 inline Centred Centre(__m256i samples)
{
    const __m256i e = _mm256_sub_epi16(samples, Set(128));
    return {e, _mm256_slli_epi16(e, 7), _mm256_cmpgt_epi16(e, _mm256_setzero_si256())};
}

// The table entry for centred chroma `e`, split at bit 13.
HX_AVX2 inline Split SplitChroma(const Centred& c, ChromaFactor factor)
{
    const __m256i correction = _mm256_sub_epi16(_mm256_mulhi_epi16(c.e, Set(factor.rounded)), c.above);
    const __m256i high = _mm256_srai_epi16(_mm256_mulhi_epi16(c.scaled, Set(factor.whole)), 4);
    const __m256i low =
        _mm256_sub_epi16(_mm256_and_si256(_mm256_mullo_epi16(c.e, Set(factor.whole)), Set(8191)), correction);
    return {_mm256_add_epi16(high, _mm256_srai_epi16(low, 13)), _mm256_and_si256(low, Set(8191))};
}

struct ChannelTerm
{
    __m256i high;
    __m256i threshold;
};

HX_AVX2 inline ChannelTerm MakeTerm(Split split)
{
    return {_mm256_sub_epi16(split.high, Set(19)), _mm256_andnot_si256(split.low, Set(8191))};
}

struct ChromaTerms
{
    ChannelTerm blue[2], green[2], red[2];
};

HX_AVX2 inline void Double(ChannelTerm term, ChannelTerm (&out)[2])
{
    out[0] = {_mm256_unpacklo_epi16(term.high, term.high),
              _mm256_unpacklo_epi16(term.threshold, term.threshold)};
    out[1] = {_mm256_unpackhi_epi16(term.high, term.high),
              _mm256_unpackhi_epi16(term.threshold, term.threshold)};
}

// The in-lane unpacks and packs below see lane 0 of each 16-pixel half as its pixels 0-3 and
// 8-11 and lane 1 as 4-7 and 12-15, which makes the final word unpacks give eight pixels in
// order. The loads put luma and chroma into that order.
HX_AVX2 inline __m256i LoadChroma(const uint8_t* samples)
{
    const __m256i wide = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples)));
    return _mm256_permutevar8x32_epi32(wide, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));
}

HX_AVX2 __attribute__((always_inline)) inline ChromaTerms ComputeChroma(const uint8_t* u, const uint8_t* v)
{
    const Centred eu = Centre(LoadChroma(u));
    const Centred ev = Centre(LoadChroma(v));
    const Split gu = SplitChroma(eu, kGreenFromCb);
    const Split gv = SplitChroma(ev, kGreenFromCr);
    const __m256i negLow = _mm256_sub_epi16(_mm256_setzero_si256(), _mm256_add_epi16(gu.low, gv.low));
    const __m256i negHigh =
        _mm256_sub_epi16(_mm256_srai_epi16(negLow, 13), _mm256_add_epi16(gu.high, gv.high));
    ChromaTerms terms;
    Double(MakeTerm(SplitChroma(eu, kBlueFromCb)), terms.blue);
    Double(MakeTerm({negHigh, _mm256_and_si256(negLow, Set(8191))}), terms.green);
    Double(MakeTerm(SplitChroma(ev, kRedFromCr)), terms.red);
    return terms;
}

struct Luma
{
    __m256i high;
    __m256i low;
};

HX_AVX2 inline Luma SplitLuma(__m256i y)
{
    const __m256i d = _mm256_sub_epi16(y, Set(16));
    const __m256i above = _mm256_cmpgt_epi16(d, _mm256_setzero_si256());
    const __m256i k = _mm256_sub_epi16(_mm256_mulhi_epi16(d, Set(787)), above);
    const __m256i high = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(d, Set(149)), Set(19 * 128)), above), 7);
    // The low 13 bits of a sum are exact in wrapping 16-bit arithmetic.
    const __m256i low = _mm256_and_si256(_mm256_sub_epi16(_mm256_mullo_epi16(d, Set(9536)), k), Set(8191));
    return {high, low};
}

HX_AVX2 inline __m256i Channel(Luma luma, ChannelTerm term)
{
    return _mm256_sub_epi16(_mm256_add_epi16(luma.high, term.high),
                            _mm256_cmpgt_epi16(luma.low, term.threshold));
}

HX_AVX2 inline __m256i Alpha(__m256i a)
{
    const __m256i n = _mm256_sub_epi16(_mm256_min_epi16(_mm256_max_epi16(a, Set(16)), Set(235)), Set(16));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(n, Set(255)), Set(19153)), 6);
}

HX_AVX2 inline __m256i LoadLuma(const uint8_t* samples)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples));
    return _mm256_cvtepu8_epi16(_mm_shuffle_epi32(bytes, 0xD8));
}

// 32 pixels.
template <bool kWithAlpha>
HX_AVX2 __attribute__((always_inline)) inline void ConvertBlock(const uint8_t* y, const uint8_t* a,
                                                                const ChromaTerms& chroma, uint8_t* out)
{
    const Luma half0 = SplitLuma(LoadLuma(y));
    const Luma half1 = SplitLuma(LoadLuma(y + 16));
    const __m256i blue = _mm256_packus_epi16(Channel(half0, chroma.blue[0]), Channel(half1, chroma.blue[1]));
    const __m256i green =
        _mm256_packus_epi16(Channel(half0, chroma.green[0]), Channel(half1, chroma.green[1]));
    const __m256i red = _mm256_packus_epi16(Channel(half0, chroma.red[0]), Channel(half1, chroma.red[1]));
    __m256i alpha = _mm256_setzero_si256();
    if constexpr (kWithAlpha)
        alpha = _mm256_packus_epi16(Alpha(LoadLuma(a)), Alpha(LoadLuma(a + 16)));
    const __m256i keepAlpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    __m256i* dst = reinterpret_cast<__m256i*>(out);
    for (int h = 0; h < 2; ++h)
    {
        const __m256i blueGreen = h ? _mm256_unpackhi_epi8(blue, green) : _mm256_unpacklo_epi8(blue, green);
        const __m256i redAlpha = h ? _mm256_unpackhi_epi8(red, alpha) : _mm256_unpacklo_epi8(red, alpha);
        const __m256i pixels[2] = {_mm256_unpacklo_epi16(blueGreen, redAlpha),
                                   _mm256_unpackhi_epi16(blueGreen, redAlpha)};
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

template <bool kWithAlpha> HX_AVX2 int ConvertRows(const YuvRowPair& rows, int width)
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
