#pragma once

namespace hx
{
// Helpers on plain NUL-terminated character arrays (the profile store's ids and names).
class FixedCString
{
public:
    // Writes a terminator at the start.
    static void Clear(char* array) { array[0] = '\0'; }
    // True when both texts are byte-for-byte equal.
    static bool Equals(const char* a, const char* b);
};

// Writes 8 characters from [0-9a-z] (each rand() % 36) and a terminator: array holds at least 9.
void MakeRandomUid(char* array);
} // namespace hx
