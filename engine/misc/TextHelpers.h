#pragma once

namespace hx
{
// Decimal text of n ("%d") in one static buffer, valid until the next call. Main thread only.
const char* IntToText(int n);
// "true" for any non-zero value, else "false" (constant texts).
const char* BoolToText(unsigned char b);
} // namespace hx
