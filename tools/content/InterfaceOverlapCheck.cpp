/*
 * Reports the scene objects that lie under a part of the interface shown in their room. Check
 * first reads the parts and the minigame lists from the rules, and stops before looking at any
 * scene if they are malformed. It then derives each room's kind from a minigame block and passes
 * the room's objects to a COverlapWalk. The walk descends through groups, turns each object into a
 * box and compares it with the parts present in that kind of room. Boxes of objects and parts are
 * compared as written, with no conversion, so both must use the same coordinates.
 */
#include "tools/content/InterfaceOverlapCheck.h"

#include "engine/core/SettingsGroup.h"
#include "tools/content/MediaValues.h"
#include "tools/content/QuestRooms.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace hx::tools
{
namespace
{
// Attribute on an object or group that lists the ids of the parts it may lie under.
const char* const kOptOut = "interface_overlap";
const char* const kPlain = "plain";
const char* const kHog = "hog";
const char* const kMinigame = "minigame";
const char* const kHinted = "hinted";
const char* const kModeless = "modeless";

// x and y are the corner with the smallest coordinates; w and h extend from there.
struct Box
{
    double x = 0, y = 0, w = 0, h = 0;
};

struct Part
{
    std::string id;
    std::string name;
    bool circle = false;
    Box box; // the circle's bounding box when circle
    // Matched against the room's kinds: plain, hog, minigame and hinted. A modeless puzzle counts
    // as plain, so "modeless" here would match no room.
    std::set<std::string> rooms;
};

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// All the fields or nothing: a short or malformed list is false.
bool ReadNumbers(const std::string& text, double* values, std::size_t count)
{
    const char* at = text.c_str();
    for (std::size_t i = 0; i < count; ++i)
    {
        char* end = nullptr;
        values[i] = std::strtod(at, &end);
        // strtod leaves end at the start when it finds no number. It skips white space but no
        // other separator, so "10,20" fails at the comma. Text after the last wanted number is
        // ignored, and numbers read before a failure are already in values, so callers must check
        // the result.
        if (end == at)
            return false;
        at = end;
    }
    return true;
}

// The stream's default format drops trailing zeros, so 100.0 reads "100" and 12.5 reads "12.5" in
// the problems.
std::string Number(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Describe(const Box& box)
{
    return "x " + Number(box.x) + ".." + Number(box.x + box.w) + ", y " + Number(box.y) + ".." +
           Number(box.y + box.h);
}

bool Overlaps(const Box& a, const Box& b)
{
    // The comparisons are strict, so boxes that only touch do not overlap: x 0..10 and x 10..20
    // are apart. A box without width or height still overlaps when it lies strictly inside the
    // other.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Overlaps(const Box& object, const Part& part)
{
    if (!Overlaps(object, part.box))
        return false;
    if (!part.circle)
        return true;
    // Takes the point of the object nearest the centre and compares squared distances. For a
    // circle with box 0, 0, 20, 20 the radius is 10 and the centre 10, 10. An object starting at
    // 18, 18 meets that box, but its nearest point gives 64 + 64 = 128, not below 100, so it is
    // clear of the circle. If the centre lies inside the object the distance is 0.
    const double r = part.box.w / 2;
    const double cx = part.box.x + r;
    const double cy = part.box.y + r;
    const double nx = std::clamp(cx, object.x, object.x + object.w);
    const double ny = std::clamp(cy, object.y, object.y + object.h);
    return (nx - cx) * (nx - cx) + (ny - cy) * (ny - cy) < r * r;
}

// The box an object is drawn or hit in: images, clips and films centred on their offset, areas
// the bounds of their points. False for an object without a place (a group).
bool ObjectBox(const core::CSettingsGroup& object, Box& box)
{
    const std::string kind = KeyText(object.GetName());
    if (kind == "area")
    {
        bool any = false;
        double left = 0, top = 0, right = 0, bottom = 0;
        for (const core::CSettingsGroup* point = object.GetFirstChildOrNull(); point != nullptr;
             point = point->GetNextSibling())
        {
            double p[2] = {0, 0};
            if (KeyText(point->GetName()) != "point" || !ReadNumbers(point->GetAttribute("offset"), p, 2))
                continue;
            // The first valid point sets all four bounds; starting from the zeros would stretch
            // the box to the origin. Points 40, 30 and 60, 50 give x 40, y 30, w 20, h 20.
            left = any ? std::min(left, p[0]) : p[0];
            right = any ? std::max(right, p[0]) : p[0];
            top = any ? std::min(top, p[1]) : p[1];
            bottom = any ? std::max(bottom, p[1]) : p[1];
            any = true;
        }
        box = {left, top, right - left, bottom - top};
        // An area without a readable point has no place and is left out of the check.
        return any;
    }
    if (kind != "image" && kind != "clip" && kind != "video")
        return false;
    double offset[2] = {0, 0}, size[2] = {0, 0};
    if (!ReadNumbers(object.GetAttribute("offset"), offset, 2) || !ReadNumbers(object.GetAttribute("size"), size, 2))
        return false;
    // Offset 100, 50 with size 40, 20 gives a box from 80, 40 to 120, 60.
    box = {offset[0] - size[0] / 2, offset[1] - size[1] / 2, size[0], size[1]};
    return true;
}

// Keeps references to the parts, file name and problems, which must outlive it. Scene replaces the
// room's own state, so one walk serves all rooms.
class COverlapWalk
{
public:
    COverlapWalk(const std::vector<Part>& parts, double backdrop, const std::string& file,
                 std::vector<std::string>& problems)
        : m_Parts(parts), m_Backdrop(backdrop), m_File(file), m_Problems(problems)
    {
    }

    // kinds: every kind the room is of; label: how the problems name the room.
    void Scene(const std::string& scene, const std::set<std::string>& kinds, const std::string& label,
               const core::CSettingsGroup& objects)
    {
        m_Scene = scene;
        m_Kinds = kinds;
        m_Label = label;
        for (const core::CSettingsGroup* object = objects.GetFirstChildOrNull(); object != nullptr;
             object = object->GetNextSibling())
            Object(*object, "", {});
    }

private:
    // allowed is a copy on purpose: the exemptions of a group reach everything inside it but not
    // its siblings.
    void Object(const core::CSettingsGroup& object, const std::string& outer, std::set<std::string> allowed)
    {
        for (const std::string& id : Words(object.GetAttribute(kOptOut)))
            allowed.insert(id);
        const std::string path = outer + object.GetAttribute("id");
        if (KeyText(object.GetName()) == "group")
        {
            for (const core::CSettingsGroup* child = object.GetFirstChildOrNull(); child != nullptr;
                 child = child->GetNextSibling())
                Object(*child, path + ".", allowed);
            return;
        }
        Box box;
        // The backdrop size is an area, width times height. An object at least that large is taken
        // as scenery that fills the room, which necessarily runs under the interface.
        if (!ObjectBox(object, box) || box.w * box.h >= m_Backdrop)
            return;
        // One problem per part, so an object under two parts is reported twice.
        for (const Part& part : m_Parts)
            if (OfRoom(part) && allowed.count(part.id) == 0 && Overlaps(box, part))
                m_Problems.push_back(m_File + ": scene \"" + m_Scene + "\" (" + m_Label + " room): " +
                                     KeyText(object.GetName()) + " \"" + path + "\" at " + Describe(box) +
                                     " lies under " + part.name + " (\"" + part.id + "\", " +
                                     Describe(part.box) + ")");
    }

    bool OfRoom(const Part& part) const
    {
        // One shared kind is enough. A hinted puzzle room is both minigame and hinted, so parts
        // listed for either apply, and a part listed for both is still reported once.
        return std::any_of(m_Kinds.begin(), m_Kinds.end(),
                           [&](const std::string& kind) { return part.rooms.count(kind) != 0; });
    }

    const std::vector<Part>& m_Parts;
    double m_Backdrop;
    const std::string& m_File;
    std::vector<std::string>& m_Problems;
    std::string m_Scene;
    std::set<std::string> m_Kinds;
    std::string m_Label;
};

// The minigames the rules list by name: the hidden-object scenes, the puzzles that leave the hint
// shown and the puzzles that leave the interface as a plain room has it.
struct MinigameLists
{
    std::set<std::string> hogs;
    std::set<std::string> hinted;
    std::set<std::string> modeless;
};

// Goes on after a bad element so that one run reports them all, and returns false if there was
// any.
bool ReadParts(const core::CSettingsGroup& areas, std::vector<Part>& parts, MinigameLists& lists,
               std::vector<std::string>& problems)
{
    bool good = true;
    for (const core::CSettingsGroup* element = areas.GetFirstChildOrNull(); element != nullptr;
         element = element->GetNextSibling())
    {
        const std::string name = KeyText(element->GetName());
        if (name == kHog || name == kHinted || name == kModeless)
        {
            // Several elements of the same name add to one list.
            std::set<std::string>& list = name == kHog ? lists.hogs : name == kHinted ? lists.hinted : lists.modeless;
            for (const std::string& minigame : Words(element->GetAttribute("minigames")))
                list.insert(minigame);
            continue;
        }
        Part part;
        part.id = element->GetAttribute("id");
        part.name = element->HasAttribute("name") ? element->GetAttribute("name") : part.id;
        for (const std::string& room : Words(element->GetAttribute("rooms")))
            part.rooms.insert(room);
        double v[4] = {0, 0, 0, 0};
        bool read = false;
        if (element->HasAttribute("circle"))
        {
            // Circle is centre x, centre y and radius: "100 80 20" gives the bounding box 80, 60,
            // 40, 40. When the attribute is present, a rect is not looked at.
            read = ReadNumbers(element->GetAttribute("circle"), v, 3) && v[2] > 0;
            part.circle = true;
            part.box = {v[0] - v[2], v[1] - v[2], 2 * v[2], 2 * v[2]};
        }
        else if (ReadNumbers(element->GetAttribute("rect"), v, 4) && v[2] > 0 && v[3] > 0)
        {
            read = true;
            part.box = {v[0], v[1], v[2], v[3]};
        }
        // Elements of any other name end here as well, so a misspelt one is reported instead of
        // being dropped silently.
        if (name != "area" || part.id.empty() || !read || part.rooms.empty())
        {
            problems.push_back("rules: interface_areas: <" + name + " id=\"" + part.id +
                               "\"> is not an area with an id, a rect or circle and the rooms it is part of");
            good = false;
            continue;
        }
        parts.push_back(std::move(part));
    }
    return good;
}
} // namespace

void CInterfaceOverlapCheck::Check(const core::CSettingsGroup& areas, const core::CSettingsGroup& quest,
                                   const std::string& file, std::vector<std::string>& problems)
{
    std::vector<Part> parts;
    MinigameLists lists;
    // With a part missing, the scenes would be judged by incomplete rules, so none is.
    if (!ReadParts(areas, parts, lists, problems))
        return;
    double backdrop = 0;
    // The size must be positive: with 0, every object would count as a backdrop and be skipped.
    if (!ReadNumbers(areas.GetAttribute("backdrop"), &backdrop, 1) || backdrop <= 0)
    {
        problems.push_back("rules: interface_areas: no backdrop size");
        return;
    }
    const QuestRooms rooms = CollectQuestRooms(quest);
    const std::map<std::string, std::string>& sceneOfGuid = rooms.sceneOfGuid;
    const std::vector<const core::CSettingsGroup*>& contents = rooms.contents;
    COverlapWalk walk(parts, backdrop, file, problems);
    for (const core::CSettingsGroup* content : contents)
    {
        std::string kind = kPlain;
        bool hinted = false;
        bool found = false;
        // Depth-first search with an explicit stack. The first block taken decides the room, and
        // since children are taken from the end, the last of several sibling blocks wins. A room
        // without a block stays plain.
        std::vector<const core::CSettingsGroup*> blocks{content};
        while (!blocks.empty() && !found)
        {
            const core::CSettingsGroup* block = blocks.back();
            blocks.pop_back();
            if (KeyText(block->GetName()) == "minigame_block")
            {
                const std::string minigame = block->GetAttribute("minigame");
                found = true;
                // The hidden-object list is asked before the modeless one, and a minigame on
                // neither makes a minigame room. Hinted counts only for the latter, so a name that
                // is also modeless stays plain and unhinted.
                kind = lists.hogs.count(minigame) != 0       ? kHog
                       : lists.modeless.count(minigame) != 0 ? kPlain
                                                             : kMinigame;
                hinted = kind == kMinigame && lists.hinted.count(minigame) != 0;
            }
            for (const core::CSettingsGroup* child = block->GetFirstChildOrNull(); child != nullptr;
                 child = child->GetNextSibling())
                blocks.push_back(child);
        }
        const auto scene = sceneOfGuid.find(content->GetAttribute("guid"));
        // A room whose guid belongs to no scene is named by its guid.
        const std::string id = scene != sceneOfGuid.end() ? scene->second : content->GetAttribute("guid");
        for (const core::CSettingsGroup* objects = content->GetFirstChildOrNull(); objects != nullptr;
             objects = objects->GetNextSibling())
            if (KeyText(objects->GetName()) == "objects")
                walk.Scene(id, hinted ? std::set<std::string>{kind, kHinted} : std::set<std::string>{kind},
                           hinted ? std::string(kHinted) + " " + kind : kind, *objects);
    }
}
} // namespace hx::tools
