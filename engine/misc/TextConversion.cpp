/*
 * Converts text between UTF-8 and UTF-16 and escapes it for XML. Both directions pass through
 * single code points: DecodeUtf8 feeds Utf8ToWide, which splits large values into surrogate pairs,
 * and WideToUtf8 joins the pairs again and hands each code point to AppendUtf8. The Ansi functions
 * forward to the UTF-8 ones, and WideToXmlText chains WideToUtf8 and XmlEscape. Nothing is kept
 * between calls.
 */
#include "engine/misc/TextConversion.h"

#include <cstdint>

namespace hx
{
namespace
{
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 character at text[pos], advancing pos. A malformed sequence consumes its
// longest valid prefix (at least one byte) and yields U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos)
{
    // Every call consumes at least this byte, which is what guarantees that the loop in Utf8ToWide
    // ends. The caller must ensure pos < text.size().
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, and leads above 0xF4 only values
    // past U+10FFFF, so they fall to the final else, as does a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        extra = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        extra = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        extra = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    }
    else
        return kReplacement;
    for (int i = 0; i < extra; ++i)
    {
        if (pos >= text.size())
            return kReplacement;
        const auto next = static_cast<unsigned char>(text[pos]);
        // The offending byte is not consumed, so it is decoded as a character of its own: E2 41
        // gives U+FFFD and then "A".
        if ((next & 0xC0) != 0x80)
            return kReplacement;
        const char32_t candidate = (value << 6) | (next & 0x3F);
        // Reject overlong forms, surrogates and values past U+10FFFF as early as the second byte
        // shows them, so the next character starts where a decoder would resynchronise.
        if (i == 0)
        {
            // Shifting by the bits still to come gives the lowest value the sequence can reach. ED
            // A0 gives 0x360, shifted by 6 to 0xD800, a surrogate; F4 90 gives 0x110, shifted by
            // 12 to 0x110000, too large.
            const char32_t shifted = candidate << (6 * (extra - 1));
            if (shifted < minimum || (shifted >= 0xD800 && shifted <= 0xDFFF) || shifted > 0x10FFFF)
                return kReplacement;
        }
        value = candidate;
        ++pos;
    }
    return value;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
        out += static_cast<char>(cp);
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
} // namespace

WString Utf8ToWide(std::string_view text)
{
    WString out;
    // Enough for the whole result: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const char32_t cp = DecodeUtf8(text, pos);
        if (cp >= 0x10000)
        {
            // U+1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D, give 0xD83D and the lower
            // ten, 0x200, give 0xDE00.
            out += static_cast<WChar>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<WChar>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
        else
            out += static_cast<WChar>(cp);
    }
    return out;
}

std::string WideToUtf8(WStringView text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        char32_t cp = text[i];
        // Checking i + 1 first keeps a high surrogate at the very end from reading past the text;
        // it then becomes U+FFFD below.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
        {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        else if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = kReplacement;
        AppendUtf8(out, cp);
    }
    return out;
}

WString AnsiToWide(std::string_view text)
{
    return Utf8ToWide(text);
}

std::string WideToAnsi(WStringView text)
{
    return WideToUtf8(text);
}

std::string Utf8ToAnsi(std::string_view text)
{
    return WideToAnsi(Utf8ToWide(text));
}

std::string XmlEscape(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
    {
        // Where char is signed, bytes from 0x80 up are negative and would pass the "below 32"
        // tests, so those tests use the unsigned value.
        const auto byte = static_cast<unsigned char>(c);
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            // XML 1.0 has no other control characters, not even as references: they are dropped
            // so that every file written stays well-formed.
            if (byte < 32 && byte != '\t' && byte != '\n' && byte != '\r')
            {
            }
            else if (byte < 32)
            {
                // Only tab, line feed and carriage return get here; a tab becomes "&#x09;".
                // Written raw, they would be turned into spaces when an XML parser normalises the
                // attribute value.
                out += "&#x";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
                out += ';';
            }
            else
                out += c;
        }
    }
    return out;
}

std::string WideToXmlText(WStringView text)
{
    return XmlEscape(WideToUtf8(text));
}
} // namespace hx
