/*
 * Turns the attribute text of a description element into text, numbers, number lists and colours.
 * A value is read through Text, where Expand fills in parameters, and only then parsed, so a
 * parameter may supply a whole value or just part of one. Text that does not parse goes through
 * Problem into a list shared with the caller, and reading goes on with a substitute. The parameter
 * map and the problem list are held by reference, so both must outlive the reader.
 */
#include "tools/content/MediaValues.h"

#include "engine/core/SettingsGroup.h"
#include "engine/misc/FixedString.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdlib>

namespace hx::tools
{
namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool StrictDouble(const std::string& text, double& value)
{
    // Without this test strtod would stop where it started, which is also the end of an empty
    // string, and the text would pass as 0.
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // Both tests are needed: errno catches a number outside a double's range, such as 1e999, and
    // the end pointer catches trailing text, such as "12px".
    return errno == 0 && end == text.c_str() + text.size();
}
} // namespace

std::string KeyText(const FixedString& key)
{
    return std::string(reinterpret_cast<const char*>(key.TextBytes()), key.Length());
}

bool ParseColour(const std::string& text, Rgba& colour)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    // Alpha starts at 255, so the six-digit form comes out opaque. "#ff8000" fills the first three
    // with 255, 128 and 0, giving about 1, 0.502, 0 and 1.
    double channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    {
        const int high = HexDigit(text[i + 1]);
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return false;
        channels[i / 2] = high * 16 + low;
    }
    colour = Rgba{channels[0] / 255.0, channels[1] / 255.0, channels[2] / 255.0, channels[3] / 255.0};
    return true;
}

std::map<std::string, std::string> MergeParameters(const std::map<std::string, std::string>& outer,
                                                   const core::CSettingsGroup& element)
{
    std::map<std::string, std::string> merged = outer;
    for (int i = 0; i < element.GetAttributeCount(); ++i)
    {
        const std::string name(KeyText(element.GetAttributeName(i)));
        merged[name] = element.GetAttribute(element.GetAttributeName(i));
    }
    return merged;
}

void CMediaValues::Problem(const std::string& text) const
{
    // The same bad value may be read many times over, so a text already listed is not added again.
    if (std::find(m_Problems.begin(), m_Problems.end(), text) == m_Problems.end())
        m_Problems.push_back(text);
}

// Copies the text and swaps each "${name}" for its parameter. Inserted text is not scanned again,
// so a parameter holding "${" cannot start a loop. An unknown name adds nothing to the result, and
// an unclosed "${" is kept as written; both are reported.
std::string CMediaValues::Expand(const std::string& text) const
{
    std::string result;
    for (std::size_t i = 0; i < text.size();)
    {
        if (text.compare(i, 2, "${") != 0)
        {
            result += text[i++];
            continue;
        }
        const std::size_t close = text.find('}', i);
        if (close == std::string::npos)
        {
            Problem("unclosed \"${\" in \"" + text + "\"");
            result += text.substr(i);
            break;
        }
        const std::string name = text.substr(i + 2, close - i - 2);
        const auto found = m_Parameters.find(name);
        if (found == m_Parameters.end())
            Problem("no parameter \"" + name + "\" for \"" + text + "\"");
        else
            result += found->second;
        i = close + 1;
    }
    return result;
}

bool CMediaValues::Has(const core::CSettingsGroup& element, const char* name) const
{
    return element.HasAttribute(name);
}

std::string CMediaValues::Text(const core::CSettingsGroup& element, const char* name) const
{
    return Expand(element.GetAttribute(name));
}

// A plain number is returned as it is; "10~20" at time 0.25 gives 10 + 10 * 0.25 = 12.5. If either
// side of the tilde fails, the whole text is reported and read as 0.
double CMediaValues::ParseNumber(const std::string& text, const std::string& where) const
{
    const std::size_t tilde = text.find('~');
    double from = 0;
    double to = 0;
    if (tilde == std::string::npos)
    {
        if (StrictDouble(text, from))
            return from;
    }
    else if (StrictDouble(text.substr(0, tilde), from) && StrictDouble(text.substr(tilde + 1), to))
        return from + (to - from) * m_Time;
    Problem(where + ": \"" + text + "\" is not a number");
    return 0;
}

double CMediaValues::Number(const core::CSettingsGroup& element, const char* name, double fallback) const
{
    // The fallback is for an absent attribute only; one that is present but empty is reported and
    // gives 0.
    if (!element.HasAttribute(name))
        return fallback;
    return ParseNumber(Text(element, name), std::string(KeyText(element.GetName())) + " " + name);
}

int CMediaValues::Whole(const core::CSettingsGroup& element, const char* name, double fallback) const
{
    const double value = Number(element, name, fallback);
    // NaN passes through clamp unchanged, and casting it to int is undefined.
    if (std::isnan(value))
        return 0;
    return int(std::clamp(value, -1e9, 1e9));
}

std::vector<double> CMediaValues::Numbers(const core::CSettingsGroup& element, const char* name) const
{
    std::vector<double> values;
    const std::string text = Text(element, name);
    std::string token;
    const std::string where = std::string(KeyText(element.GetName())) + " " + name;
    // The loop runs one step past the end and takes a blank there, so the last token is stored
    // like the others. A token that does not parse still adds a 0, which keeps the later numbers
    // in their places.
    for (std::size_t i = 0; i <= text.size(); ++i)
    {
        const char c = i < text.size() ? text[i] : ' ';
        if (c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r')
        {
            if (!token.empty())
                values.push_back(ParseNumber(token, where));
            token.clear();
        }
        else
            token += c;
    }
    return values;
}

Rgba CMediaValues::Colour(const core::CSettingsGroup& element, const char* name, Rgba fallback) const
{
    if (!element.HasAttribute(name))
        return fallback;
    const std::string text = Text(element, name);
    Rgba colour;
    if (!ParseColour(text, colour))
    {
        Problem(std::string(KeyText(element.GetName())) + " " + name + ": \"" + text +
                "\" is not a colour (#rrggbb or #rrggbbaa)");
        return fallback;
    }
    return colour;
}
} // namespace hx::tools
