/*
 * Expands a printf-like format into a wide buffer in one pass. Literal characters and converted
 * arguments go through one bounded writer that silently drops what does not fit, so a full buffer
 * does not stop the scan or the reading of arguments. The variadic entry point wraps the va_list
 * one, and the terminator is written once, on the way out.
 */
#include "engine/misc/FormatWide.h"

#include <cstdio>
#include <string>

namespace hx
{
namespace
{
class BoundedOutput
{
public:
    // One slot is held back for the terminator: capacity 5 gives a limit of 4, so m_Length stops
    // at 4 and Finish still writes inside the buffer.
    BoundedOutput(WChar* buffer, std::size_t capacity) : m_Buffer(buffer), m_Limit(capacity > 0 ? capacity - 1 : 0) {}

    void Put(WChar c)
    {
        if (m_Length < m_Limit)
            m_Buffer[m_Length++] = c;
    }
    // Width is a minimum, not a cut: a text of 5 in a width of 3 gets no padding and is written
    // whole.
    void PutPadded(const WChar* text, std::size_t length, std::size_t width, WChar pad)
    {
        for (std::size_t i = length; i < width; ++i)
            Put(pad);
        for (std::size_t i = 0; i < length; ++i)
            Put(text[i]);
    }
    // Callers guarantee a buffer of at least one character.
    std::size_t Finish()
    {
        m_Buffer[m_Length] = 0;
        return m_Length;
    }

private:
    WChar* m_Buffer;
    std::size_t m_Limit;
    std::size_t m_Length = 0;
};

// A null text counts as empty, so PutPadded never reads through it and "%s" yields just its
// padding.
std::size_t Length(const WChar* text)
{
    std::size_t n = 0;
    while (text != nullptr && text[n] != 0)
        ++n;
    return n;
}

// Digits of a magnitude, with a sign only for negative values (which the format never promises to
// take, but must not garble).
std::u16string Decimal(unsigned long long magnitude, bool negative)
{
    std::u16string digits;
    // The body runs once before the test, so 0 comes out as "0" rather than as nothing.
    do
    {
        digits.insert(digits.begin(), static_cast<WChar>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        digits.insert(digits.begin(), u'-');
    return digits;
}
} // namespace

std::size_t FormatWideV(WChar* buffer, std::size_t capacity, const WChar* format, va_list args)
{
    if (buffer == nullptr || capacity == 0)
        return 0;
    BoundedOutput out(buffer, capacity);
    for (const WChar* p = format; p != nullptr && *p != 0; ++p)
    {
        if (*p != u'%')
        {
            out.Put(*p);
            continue;
        }
        // spec stays on the '%' while p moves on, because the f case needs the whole conversion
        // text again.
        const WChar* spec = p++;
        if (*p == u'%')
        {
            out.Put(u'%');
            continue;
        }
        // The zero is peeked at, not consumed; the width loop reads it as a leading digit, so
        // "%05d" still gives width 5.
        const bool zeroPad = *p == u'0';
        std::size_t width = 0;
        while (*p >= u'0' && *p <= u'9')
            width = width * 10 + static_cast<std::size_t>(*p++ - u'0');
        if (*p == u'.')
        {
            ++p;
            while (*p >= u'0' && *p <= u'9')
                ++p;
        }
        if (*p == u'l')
            ++p;
        switch (*p)
        {
        case u'd':
        case u'i':
        {
            const int value = va_arg(args, int);
            const bool negative = value < 0;
            // Subtracting in unsigned 64-bit avoids negating an int that has no positive
            // counterpart: -2147483648 becomes 2147483648.
            const auto magnitude = negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
            const std::u16string digits = Decimal(magnitude, negative);
            out.PutPadded(digits.data(), digits.size(), width, zeroPad ? u'0' : u' ');
            break;
        }
        case u'u':
        {
            const std::u16string digits = Decimal(va_arg(args, unsigned), false);
            out.PutPadded(digits.data(), digits.size(), width, zeroPad ? u'0' : u' ');
            break;
        }
        case u's':
        {
            const WChar* text = va_arg(args, const WChar*);
            out.PutPadded(text, Length(text), width, u' ');
            break;
        }
        case u'f':
        {
            // The conversion text is plain ASCII, so it narrows losslessly for the C formatter.
            std::string narrowSpec;
            // Copies from the '%' up to and including the 'f', for example "%6.2f", so snprintf
            // applies width and precision itself.
            for (const WChar* s = spec; s <= p; ++s)
                narrowSpec.push_back(static_cast<char>(*s));
            char number[32];
            std::snprintf(number, sizeof number, narrowSpec.c_str(), va_arg(args, double));
            for (const char* c = number; *c != 0; ++c)
                out.Put(static_cast<WChar>(*c));
            break;
        }
        // The format ended inside a conversion. Returning here matters: the loop's ++p would step
        // past the terminator.
        case 0: return out.Finish();
        default: out.Put(*p); break;
        }
    }
    return out.Finish();
}

std::size_t FormatWide(WChar* buffer, std::size_t capacity, const WChar* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::size_t written = FormatWideV(buffer, capacity, format, args);
    va_end(args);
    return written;
}
} // namespace hx
