#pragma once

#include <map>
#include <string>
#include <vector>

namespace hx
{
class FixedString;
namespace core
{
class CSettingsGroup;
}
} // namespace hx

namespace hx::tools
{
struct Rgba
{
    double r = 0, g = 0, b = 0, a = 0;
};

// What one description element is read against: the parameters of the image or frame that uses it
// ("${name}" in any value is replaced by the parameter) and the time of the frame being drawn, 0 at
// a video's first frame and 1 at its last, for values written "from~to". Values that do not read
// are reported once each in problems and read as 0 (or transparent), so one bad value shows up in
// the tool's output without stopping the whole picture.
class CMediaValues
{
public:
    CMediaValues(const std::map<std::string, std::string>& parameters, double time,
                 std::vector<std::string>& problems)
        : m_Parameters(parameters), m_Time(time), m_Problems(problems)
    {
    }

    // The attribute with parameters filled in; empty when absent.
    std::string Text(const core::CSettingsGroup& element, const char* name) const;
    bool Has(const core::CSettingsGroup& element, const char* name) const;
    double Number(const core::CSettingsGroup& element, const char* name, double fallback) const;
    // A whole number (a size, a count), the fraction dropped; held to +-1e9 so that a larger one
    // is refused by the caller's range check, not cast out of an int's range.
    int Whole(const core::CSettingsGroup& element, const char* name, double fallback) const;
    // Blank- or comma-separated numbers, each of which may be "from~to".
    std::vector<double> Numbers(const core::CSettingsGroup& element, const char* name) const;
    // "#rrggbb" or "#rrggbbaa"; absent gives fallback.
    Rgba Colour(const core::CSettingsGroup& element, const char* name, Rgba fallback) const;

    std::string Expand(const std::string& text) const;
    double ParseNumber(const std::string& text, const std::string& where) const;
    double GetTime() const { return m_Time; }
    const std::map<std::string, std::string>& GetParameters() const { return m_Parameters; }

private:
    void Problem(const std::string& text) const;

    const std::map<std::string, std::string>& m_Parameters;
    double m_Time;
    std::vector<std::string>& m_Problems;
};

bool ParseColour(const std::string& text, Rgba& colour);
// A narrow key (element or attribute name) as text.
std::string KeyText(const FixedString& key);
// The attributes of an element as parameters, over those given (the element's win).
std::map<std::string, std::string> MergeParameters(const std::map<std::string, std::string>& outer,
                                                   const core::CSettingsGroup& element);
} // namespace hx::tools
