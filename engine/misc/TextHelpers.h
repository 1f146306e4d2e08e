#pragma once

#include <cstddef>
#include <string_view>

namespace hx
{
// Whether a and b are the same text but for the case of the ASCII letters A-Z; other bytes, UTF-8
// included, must match exactly.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Decimal text of n ("%d") in one static buffer, valid until the next call. Main thread only.
const char* IntToText(int n);
// "true" for any non-zero value, else "false" (constant texts).
const char* BoolToText(unsigned char b);
} // namespace hx
