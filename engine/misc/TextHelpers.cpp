/*
 * Formats ints into one shared buffer with room for "-2147483648", and flags as constant texts.
 */
#include "engine/misc/TextHelpers.h"

#include <cstdio>

namespace hx
{
const char* IntToText(int n)
{
    static char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%d", n);
    return buffer;
}

const char* BoolToText(unsigned char b)
{
    return b != 0 ? "true" : "false";
}
} // namespace hx
