/*
 * Works out the area each visible object of a clip covers over its key points and reports those
 * that leave the clip's rectangle. Check walks the tree down to the Clip elements and hands each
 * to CheckClip, which reads the rectangle and looks at the clip's direct children. Covered turns
 * an object's own placement and its keys into corner points collected in an Area. A nested clip
 * counts by its instance's rectangle alone; its contents are not followed from there.
 */
#include "tools/content/ClipBoundsCheck.h"

#include "engine/core/SettingsGroup.h"
#include "tools/content/MediaValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>

namespace hx::tools
{
namespace
{
// Less than a pixel over is rounding in the authored numbers, not a cut picture.
constexpr double kSlack = 0.5;
// Steps per key segment that turns: the corners of a turning picture run on arcs, not lines.
constexpr int kTurnSteps = 16;

// One state of an object: its position, four corner offsets from it stored as x, y pairs, and a
// rotation in radians about the position. Attributes that are absent leave their values at zero.
struct Placement
{
    double x = 0, y = 0;
    std::array<double, 8> quad{};
    double angle = 0;
};

// Starts inside out, with left at plus and right at minus infinity, so the first Add sets all four
// sides and Empty is true until then.
struct Area
{
    double left = std::numeric_limits<double>::infinity();
    double top = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();

    void Add(double x, double y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    bool Empty() const { return left > right; }
};

// As the clip loader reads a list of "%f" fields: the fields that do not read keep their value.
void ReadNumbers(const core::CSettingsGroup& element, const char* name, double* values, std::size_t count)
{
    if (!element.HasAttribute(name))
        return;
    const char* at = element.GetAttribute(name).c_str();
    for (std::size_t i = 0; i < count; ++i)
    {
        char* end = nullptr;
        const double value = std::strtod(at, &end);
        // A short or broken list ends the reading here: "12 x" sets the first value to 12 and
        // leaves the second at what the caller put there.
        if (end == at)
            return;
        values[i] = value;
        at = end;
    }
}

Placement ReadPlacement(const core::CSettingsGroup& element)
{
    Placement placement;
    double position[2] = {0, 0};
    ReadNumbers(element, "p", position, 2);
    placement.x = position[0];
    placement.y = position[1];
    ReadNumbers(element, "py", placement.quad.data(), placement.quad.size());
    ReadNumbers(element, "a", &placement.angle, 1);
    return placement;
}

// The state a fraction e of the way from one key to the next, every value in a straight line: e
// 0.25 between angles 0 and 2 gives 0.5.
Placement Between(const Placement& from, const Placement& to, double e)
{
    Placement s;
    s.x = from.x + (to.x - from.x) * e;
    s.y = from.y + (to.y - from.y) * e;
    for (std::size_t i = 0; i < s.quad.size(); ++i)
        s.quad[i] = from.quad[i] + (to.quad[i] - from.quad[i]) * e;
    s.angle = from.angle + (to.angle - from.angle) * e;
    return s;
}

// The corners an object covers in clip coordinates. A nested clip shows its instance's rectangle
// centred on the position, whatever the corners' own offsets.
void AddCorners(const Placement& s, bool nestedClip, Area& area)
{
    std::array<double, 8> offsets = s.quad;
    if (nestedClip)
    {
        // Corners 0 and 2 lie opposite each other, so their difference is the full size. From
        // (-10, -10) to (30, 10) the halves are 20 and 10, and the corners become plus or minus 20
        // and 10 around the position, no longer shifted to the right.
        const double halfW = std::fabs(s.quad[4] - s.quad[0]) / 2;
        const double halfH = std::fabs(s.quad[5] - s.quad[1]) / 2;
        offsets = {-halfW, -halfH, halfW, -halfH, halfW, halfH, -halfW, halfH};
    }
    // Turns each offset about the position and then moves it there: an offset of (10, 0) at a
    // quarter turn ends 10 units along y from the position.
    const double c = std::cos(s.angle), n = std::sin(s.angle);
    for (std::size_t i = 0; i < offsets.size(); i += 2)
        area.Add(s.x + offsets[i] * c - offsets[i + 1] * n, s.y + offsets[i] * n + offsets[i + 1] * c);
}

// Every placement the object can take: the declared one until a first key applies, each key, and
// the way between neighbouring keys (all of them: a ping-pong or a step walks a subset of these).
Area Covered(const core::CSettingsGroup& object, bool nestedClip)
{
    // Keys are kept in document order, and a key without a time counts as time 0.
    std::vector<std::pair<int, Placement>> keys;
    for (const core::CSettingsGroup* kp = object.GetFirstChildOrNull(); kp != nullptr;
         kp = kp->GetNextSibling())
        if (KeyText(kp->GetName()) == "kp")
            keys.emplace_back(kp->HasAttribute("t") ? kp->GetAttributeInt("t") : 0, ReadPlacement(*kp));
    Area area;
    // A first key at time 0 replaces the declared placement from the start, so the object's own
    // attributes then cover nothing.
    if (keys.empty() || keys.front().first > 0)
        AddCorners(ReadPlacement(object), nestedClip, area);
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        AddCorners(keys[i].second, nestedClip, area);
        // The last key has no follower, and testing that first keeps keys[i + 1] in range. Without
        // a turn, a corner moves in a straight line between keys and reaches its extremes at the
        // keys themselves, so no samples are needed.
        if (i + 1 == keys.size() || std::fabs(keys[i + 1].second.angle - keys[i].second.angle) < 1e-6)
            continue;
        // Samples run from 1/16 to 15/16 of the way; the ends are the keys, which are added
        // anyway.
        for (int step = 1; step < kTurnSteps; ++step)
            AddCorners(Between(keys[i].second, keys[i + 1].second, static_cast<double>(step) / kTurnSteps),
                       nestedClip, area);
    }
    return area;
}

std::string Number(double value)
{
    // One decimal at most: 12.34 gives "12.3" and 12.04 gives "12". A value such as -0.04 rounds
    // to minus zero, which would print as "-0" and is turned into "0".
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", std::round(value * 10) / 10);
    std::string result = text;
    if (result.size() > 2 && result.compare(result.size() - 2, 2, ".0") == 0)
        result.resize(result.size() - 2);
    return result == "-0" ? "0" : result;
}

std::string Span(double from, double to)
{
    return Number(from) + ".." + Number(to);
}

void CheckClip(const core::CSettingsGroup& clip, const std::string& file, std::vector<std::string>& problems)
{
    double rect[4] = {0, 0, 0, 0};
    const char* const names[4] = {"x", "y", "w", "h"};
    for (int i = 0; i < 4; ++i)
        ReadNumbers(clip, names[i], &rect[i], 1);
    const std::string where = file + ": clip \"" + clip.GetAttribute("id") + "\"";
    // Written as "not greater than zero" so that a NaN size, which strtod can read, is caught as
    // well as zero and negative ones.
    if (!(rect[2] > 0) || !(rect[3] > 0))
    {
        problems.push_back(where + ": its rectangle " + Number(rect[2]) + " x " + Number(rect[3]) +
                           " has no area, so nothing of it shows");
        return;
    }
    const std::string rectangle =
        "x " + Span(rect[0], rect[0] + rect[2]) + ", y " + Span(rect[1], rect[1] + rect[3]);
    for (const core::CSettingsGroup* object = clip.GetFirstChildOrNull(); object != nullptr;
         object = object->GetNextSibling())
    {
        const std::string type = KeyText(object->GetName());
        if ((type != "image" && type != "text" && type != "clip") || object->GetAttribute("vis") != "true" ||
            !object->GetAttribute("path").empty())
            continue;
        const Area area = Covered(*object, type == "clip");
        if (area.Empty())
            continue;
        // With a rectangle of x 0..100, a picture reaching 100.4 passes and one reaching 101 is
        // reported.
        if (area.left >= rect[0] - kSlack && area.top >= rect[1] - kSlack &&
            area.right <= rect[0] + rect[2] + kSlack && area.bottom <= rect[1] + rect[3] + kSlack)
            continue;
        problems.push_back(where + ": " + type + " \"" + object->GetAttribute("id") + "\" covers x " +
                           Span(area.left, area.right) + ", y " + Span(area.top, area.bottom) +
                           ", outside the clip's rectangle " + rectangle);
    }
}
} // namespace

void CClipBoundsCheck::Check(const core::CSettingsGroup& clips, const std::string& file,
                             std::vector<std::string>& problems)
{
    // A std::function because the lambda calls itself. It stops at a Clip, so Clip elements inside
    // another Clip are not looked for.
    const std::function<void(const core::CSettingsGroup&)> walk = [&](const core::CSettingsGroup& group)
    {
        if (KeyText(group.GetName()) == "Clip")
        {
            CheckClip(group, file, problems);
            return;
        }
        for (const core::CSettingsGroup* child = group.GetFirstChildOrNull(); child != nullptr;
             child = child->GetNextSibling())
            walk(*child);
    };
    walk(clips);
}
} // namespace hx::tools
