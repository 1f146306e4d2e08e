#include "engine/misc/FixedString.h"

#include <cstring>

#include "engine/misc/DiagnosticsHook.h"

namespace hx
{
namespace
{
std::uint16_t ReadUnit(int width, const unsigned char* p)
{
    return width == 1 ? p[0] : std::uint16_t(p[0] | (p[1] << 8));
}

void WriteUnit(int width, unsigned char* p, std::uint16_t unit)
{
    p[0] = std::uint8_t(unit & 0xFF);
    if (width == 2)
    {
        p[1] = std::uint8_t(unit >> 8);
    }
}

// Characters of a NUL-terminated text; unaligned wide texts are fine.
std::size_t TextLength(int width, const void* text)
{
    if (text == nullptr)
    {
        return 0;
    }
    if (width == 1)
    {
        return std::strlen(static_cast<const char*>(text)); // word at a time, not byte by byte
    }
    const auto* p = static_cast<const unsigned char*>(text);
    std::size_t n = 0;
    while (ReadUnit(width, p + n * width) != 0)
    {
        ++n;
    }
    return n;
}

// Equal lengths assumed: equal texts are equal bytes, whatever the width.
bool SameText(int width, const FixedString& a, const FixedString& b)
{
    return std::memcmp(a.TextBytes(), b.TextBytes(), std::size_t(a.Length()) * width) == 0;
}

// The longest prefix of at most keep units that ends on a character boundary: a cut never leaves
// the lead bytes of a UTF-8 sequence without their continuation, nor a UTF-16 high surrogate
// without its low one (either would show as a replacement glyph). Bytes that are no sequence at
// all are cut where they are.
std::size_t CharacterBoundary(int width, const unsigned char* text, std::size_t keep)
{
    if (keep == 0)
    {
        return 0;
    }
    if (width == 2)
    {
        const std::uint16_t next = ReadUnit(2, text + keep * 2);
        const std::uint16_t last = ReadUnit(2, text + (keep - 1) * 2);
        const bool splitsPair = next >= 0xDC00 && next <= 0xDFFF && last >= 0xD800 && last <= 0xDBFF;
        return splitsPair ? keep - 1 : keep;
    }
    // A UTF-8 sequence is at most four bytes: at most three continuation bytes lie before the cut.
    std::size_t at = keep;
    for (int step = 0; step < 3 && at > 0 && (text[at] & 0xC0) == 0x80; ++step)
    {
        --at;
    }
    if ((text[at] & 0xC0) == 0x80)
    {
        return keep;
    }
    if (at == keep)
    {
        return keep;
    }
    // text[at] starts the sequence that the cut would split, when it is a lead byte long enough.
    const unsigned char lead = text[at];
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return at + length > keep ? at : keep;
}

int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}
} // namespace

std::uint16_t FixedString::UnitAt(int width, std::size_t i) const
{
    return ReadUnit(width, TextBytes() + i * width);
}

bool FixedString::StoreText(int width, std::size_t at, const void* text, std::size_t count)
{
    // Names never reach their capacity in shipped data, but content is outside input: cut, log, go on.
    const std::size_t room = Capacity() == 0 ? 0 : std::size_t(Capacity()) - 1;
    bool fits = true;
    if (at > room)
    {
        at = room;
    }
    if (at + count > room)
    {
        const std::size_t given = at + count;
        count = CharacterBoundary(width, static_cast<const unsigned char*>(text), room - at);
        hx::misc::ReportDiagnostic("misc", 2, "name cut at capacity %u (%zu characters given, %zu kept)",
                                   unsigned(Capacity()), given, at + count);
        fits = false;
    }
    if (Capacity() == 0)
    {
        SetLengthField(0);
        SetCachedHash(0);
        return false;
    }
    unsigned char* dst = TextBytes();
    if (count > 0)
    {
        std::memmove(dst + at * width, text, count * width);
    }
    WriteUnit(width, dst + (at + count) * width, 0);
    SetLengthField(std::uint16_t(at + count));
    SetCachedHash(0);
    return fits;
}

bool FixedString::Assign(int width, const void* text)
{
    return StoreText(width, 0, text, TextLength(width, text));
}

bool FixedString::AssignText(int width, const void* text, std::size_t count)
{
    return StoreText(width, 0, text, count);
}

bool FixedString::AppendText(int width, const void* text)
{
    return StoreText(width, Length(), text, TextLength(width, text));
}

bool FixedString::AppendKey(int width, const FixedString& other)
{
    std::size_t count = other.Length();
    // A damaged key may claim more characters than it holds; never read past its text area.
    if (other.Capacity() > 0 && count > std::size_t(other.Capacity()) - 1)
    {
        count = std::size_t(other.Capacity()) - 1;
    }
    return StoreText(width, Length(), other.TextBytes(), count);
}

void FixedString::Clear(int width)
{
    SetLengthField(0);
    SetCachedHash(0);
    if (Capacity() > 0)
    {
        WriteUnit(width, TextBytes(), 0);
    }
}

std::uint16_t FixedString::ComputeHash(const void* bytes, std::size_t byteCount)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    // Each step depends on the last, so the loop carries no test but its own; the odd byte is last.
    std::uint32_t h = 0;
    const std::size_t pairs = byteCount & ~std::size_t(1);
    std::size_t i = 0;
    for (; i < pairs; i += 2)
    {
        const std::uint32_t unit = std::uint32_t(p[i]) | (std::uint32_t(p[i + 1]) << 8);
        h = (((h >> 1) | (h << 15)) + unit) & 0xFFFFu;
    }
    if (i < byteCount)
    {
        // An odd count pairs the last byte with the terminator that follows it, which is 0.
        h = (((h >> 1) | (h << 15)) + p[i]) & 0xFFFFu;
    }
    return h == 0 ? 1 : std::uint16_t(h);
}

std::uint16_t FixedString::HashOrCompute(int width) const
{
    const std::uint16_t stored = CachedHash();
    return stored != 0 ? stored : ComputeHash(TextBytes(), std::size_t(Length()) * width);
}

bool FixedString::IsWellFormedNarrow(std::uint16_t capacity, bool allowMissingHash) const
{
    if (Capacity() != capacity || Length() >= capacity)
        return false;
    const unsigned char* text = TextBytes();
    if (text[Length()] != 0 || std::memchr(text, 0, Length()) != nullptr)
        return false;
    if (CachedHash() == 0)
        return allowMissingHash;
    return CachedHash() == ComputeHash(text, Length());
}

std::uint16_t FixedString::UpdateHash(int width)
{
    const std::uint16_t h = ComputeHash(TextBytes(), std::size_t(Length()) * width);
    SetCachedHash(h);
    return h;
}

bool FixedString::Equals(int width, FixedString& other)
{
    if (Length() != other.Length())
    {
        return false;
    }
    if (CachedHash() == 0)
    {
        UpdateHash(width);
    }
    if (other.CachedHash() == 0)
    {
        other.UpdateHash(width);
    }
    return CachedHash() == other.CachedHash() && SameText(width, *this, other);
}

bool FixedString::Equals(int width, const FixedString& other) const
{
    if (Length() != other.Length())
    {
        return false;
    }
    return HashOrCompute(width) == other.HashOrCompute(width) && SameText(width, *this, other);
}

int FixedString::Compare(int width, const FixedString& other) const
{
    // By the other key's length rather than its terminator: the same order for sound keys, and a
    // damaged key without a terminator is never read past its stated length.
    const std::size_t a = Length();
    const std::size_t b = other.Length();
    const std::size_t n = a < b ? a : b;
    if (width == 1)
    {
        // Bytes compare as unsigned in memcmp, which is the order wanted.
        const int d = std::memcmp(TextBytes(), other.TextBytes(), n);
        if (d != 0)
        {
            return Sign(d);
        }
        return a == b ? 0 : (a < b ? -1 : 1);
    }
    for (std::size_t i = 0; i < n; ++i)
    {
        const int d = int(UnitAt(width, i)) - int(other.UnitAt(width, i));
        if (d != 0)
        {
            return Sign(d);
        }
    }
    return a == b ? 0 : (a < b ? -1 : 1);
}

int FixedString::CompareText(int width, const void* text) const
{
    const auto* t = static_cast<const unsigned char*>(text);
    const std::size_t a = Length();
    for (std::size_t i = 0; i < a; ++i)
    {
        const std::uint16_t u = ReadUnit(width, t + i * width);
        if (u == 0)
        {
            return 1;
        }
        const int d = int(UnitAt(width, i)) - int(u);
        if (d != 0)
        {
            return Sign(d);
        }
    }
    return ReadUnit(width, t + a * width) == 0 ? 0 : -1;
}

int FixedString::Find(int width, const void* text, int start) const
{
    const auto* t = static_cast<const unsigned char*>(text);
    const std::size_t n = TextLength(width, text);
    const std::size_t len = Length();
    if (start < 0)
    {
        start = 0;
    }
    for (std::size_t i = std::size_t(start); i + n <= len; ++i)
    {
        std::size_t k = 0;
        while (k < n && UnitAt(width, i + k) == ReadUnit(width, t + k * width))
        {
            ++k;
        }
        if (k == n)
        {
            return int(i);
        }
    }
    return -1;
}
} // namespace hx
