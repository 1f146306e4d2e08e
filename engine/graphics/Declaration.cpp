/*
 * Interns names through the shared string pool and compares names with only A to Z folded,
 * whatever the locale, so other bytes must match exactly.
 */
#include "engine/graphics/Declaration.h"

#include "engine/misc/StringPool.h"

namespace hx::core
{
const FixedString* InternName(std::string_view text)
{
    const NameKey key(text);
    return CStringPool::Instance().Intern(key);
}

bool NameEqualsIgnoringCase(std::string_view a, std::string_view b)
{
    // Equal lengths keep b[i] in range below.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}
} // namespace hx::core
