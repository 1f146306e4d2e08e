/*
 * Compares C strings and builds short ids from rand(), so their sequence follows the srand seed.
 */
#include "engine/misc/FixedCString.h"

#include <cstdlib>
#include <cstring>

namespace hx
{
bool FixedCString::Equals(const char* a, const char* b)
{
    return std::strcmp(a, b) == 0;
}

void MakeRandomUid(char* array)
{
    for (int i = 0; i < 8; ++i)
    {
        const int v = std::rand() % 36;
        // 9 gives '9', 10 gives 'a' and 35 gives 'z'.
        array[i] = char(v < 10 ? '0' + v : 'a' + (v - 10));
    }
    array[8] = '\0';
}
} // namespace hx
