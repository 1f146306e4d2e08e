#pragma once

#include <cstdint>

namespace hx
{
// Two output rows that share one chroma row. `y1`/`out1` null: only the first row (the last row
// of an odd height). `a0`/`a1` null: alpha is left as it was in the output.
struct YuvRowPair
{
    const uint8_t* y0 = nullptr;
    const uint8_t* y1 = nullptr;
    const uint8_t* u = nullptr;
    const uint8_t* v = nullptr;
    const uint8_t* a0 = nullptr;
    const uint8_t* a1 = nullptr;
    uint8_t* out0 = nullptr;
    uint8_t* out1 = nullptr;
};

// Vector row converters. Each converts the longest prefix of whole blocks (16 pixels for SSE2,
// 32 for AVX2, 64 for AVX-512BW) that fits in `width` and returns its length; the caller
// converts the rest. The AVX2 and AVX-512BW ones may only be called where the processor has
// those instructions; all return 0 off x86-64.
int ConvertRowPairSse2(const YuvRowPair& rows, int width);
int ConvertRowPairAvx2(const YuvRowPair& rows, int width);
int ConvertRowPairAvx512(const YuvRowPair& rows, int width);
} // namespace hx
