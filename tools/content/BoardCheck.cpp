/*
 * Looks for rooms whose puzzle board repeats another room's. Check gathers one Room for each scene
 * content that holds a minigame block, and Collect sorts the room's numbered objects into runs by
 * name. Rooms whose minigames share a PuzzleOf stem are then compared in both directions: Again
 * asks for every large enough run of one room whether Alike finds its like in the other. Positions
 * stay as authored in the rooms; Alike normalises its own copies.
 */
#include "tools/content/BoardCheck.h"

#include "engine/core/SettingsGroup.h"
#include "tools/content/MediaValues.h"
#include "tools/content/QuestRooms.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>

namespace hx::tools
{
namespace
{
// Fewer members than this are a pair of buttons, not a layout.
constexpr std::size_t kFewestMembers = 3;
// How far, in spreads, a member may lie from its like: a copy nudged by a few pixels is a copy.
constexpr double kNear = 0.1;

// One numbered object of a run: where it stands, and the picture it shows, which is its image_id
// or, without that attribute, its clip_id.
struct Member
{
    double x = 0, y = 0;
    std::string picture;
};

// What is compared of one scene. The runs are keyed by the name without its number, so "img0" and
// "img7" are both members of "img".
struct Room
{
    std::string scene;
    std::string minigame;
    std::map<std::string, std::vector<Member>> runs;
};

// The second number is read from where the first ended, so only white space may part them: "120
// 45" gives 120 and 45, while "120,45" fails at the comma. Infinities and NaN are refused because
// they would spoil the means taken later. x and y may already be changed when this returns false.
bool ReadPoint(const std::string& text, double& x, double& y)
{
    const char* at = text.c_str();
    char* end = nullptr;
    x = std::strtod(at, &end);
    if (end == at)
        return false;
    at = end;
    y = std::strtod(at, &end);
    return end != at && std::isfinite(x) && std::isfinite(y);
}

// Where an object stands: its offset, or the middle of an area's points.
bool Place(const core::CSettingsGroup& object, double& x, double& y)
{
    if (object.HasAttribute("offset"))
        return ReadPoint(object.GetAttribute("offset"), x, y);
    double sumX = 0, sumY = 0;
    int count = 0;
    for (const core::CSettingsGroup* point = object.GetFirstChildOrNull(); point != nullptr;
         point = point->GetNextSibling())
    {
        double px = 0, py = 0;
        if (KeyText(point->GetName()) == "point" && ReadPoint(point->GetAttribute("offset"), px, py))
        {
            sumX += px;
            sumY += py;
            ++count;
        }
    }
    // Keeps the division below from a zero count. An object with neither an offset nor a readable
    // point has no place and stays out of its run.
    if (count == 0)
        return false;
    x = sumX / count;
    y = sumY / count;
    return true;
}

// The name without its number, empty for a name that does not end in one.
std::string RunOf(const std::string& id)
{
    // For "img12" the end moves back over both digits and "img" is returned. "door" has no number
    // and "42" has nothing but one; both give the empty string, which Collect takes as not part of
    // a run.
    std::size_t end = id.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(id[end - 1])) != 0)
        --end;
    return end == id.size() || end == 0 ? std::string() : id.substr(0, end);
}

// What makes minigames variants of one puzzle: their names, case folded, without a closing number.
std::string PuzzleOf(const std::string& minigame)
{
    // "MG_Klubki2" and "MG_Klubki" both become "mg_klubki". Unlike RunOf, a name without a number
    // is kept, since the first variant often has none.
    std::string stem = minigame;
    while (!stem.empty() && std::isdigit(static_cast<unsigned char>(stem.back())) != 0)
        stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return stem;
}

// Adds the object to its run if it has a numbered name and a place, then goes into its children
// either way. Members found in different groups of one room therefore end up in the same run when
// their names match.
void Collect(const core::CSettingsGroup& object, Room& room)
{
    const std::string run = RunOf(object.GetAttribute("id"));
    Member member;
    if (!run.empty() && Place(object, member.x, member.y))
    {
        member.picture = object.HasAttribute("image_id") ? object.GetAttribute("image_id")
                                                         : object.GetAttribute("clip_id");
        room.runs[run].push_back(member);
    }
    for (const core::CSettingsGroup* child = object.GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
        Collect(*child, room);
}

// Moved to the middle and scaled to a spread of one; false for a run whose members stand in one place.
bool Normalise(std::vector<Member>& run)
{
    // Members at x 0, 10 and 20 on one line have their middle at 10 and a spread of about 8.16
    // (the root of 200 / 3), so they become about -1.22, 0 and 1.22. The same row drawn twice as
    // wide gives the same numbers. The run must not be empty.
    double cx = 0, cy = 0;
    for (const Member& m : run)
    {
        cx += m.x;
        cy += m.y;
    }
    cx /= double(run.size());
    cy /= double(run.size());
    double spread = 0;
    for (const Member& m : run)
        spread += (m.x - cx) * (m.x - cx) + (m.y - cy) * (m.y - cy);
    spread = std::sqrt(spread / double(run.size()));
    // A root mean square distance below one unit counts as standing in one place; leaving here
    // also avoids dividing by a spread of zero.
    if (spread < 1.0)
        return false;
    for (Member& m : run)
    {
        m.x = (m.x - cx) / spread;
        m.y = (m.y - cy) / spread;
    }
    return true;
}

// Takes both runs by value because Normalise rewrites them, and the rooms need their authored
// positions for the next comparison.
bool Alike(std::vector<Member> a, std::vector<Member> b)
{
    if (a.size() != b.size() || !Normalise(a) || !Normalise(b))
        return false;
    std::map<std::string, std::string> forth, back;
    for (const Member& m : a)
    {
        const auto nearest =
            std::min_element(b.begin(), b.end(),
                             [&](const Member& p, const Member& q)
                             { return std::hypot(p.x - m.x, p.y - m.y) < std::hypot(q.x - m.x, q.y - m.y); });
        // The distance is in spreads: for a run whose spread was 80 units, a member may be off by
        // up to 8.
        if (std::hypot(nearest->x - m.x, nearest->y - m.y) > kNear)
            return false;
        // emplace keeps the pairing made first, so a later member that pairs a picture differently
        // is noticed. The map forth refuses one picture of a matching two of b, and back refuses
        // two pictures of a matching one of b.
        if (forth.emplace(m.picture, nearest->picture).first->second != nearest->picture ||
            back.emplace(nearest->picture, m.picture).first->second != m.picture)
            return false;
    }
    return true;
}

// Every run of the first room has its like among the second's.
bool Again(const Room& first, const Room& second)
{
    bool any = false;
    for (const auto& entry : first.runs)
    {
        const std::vector<Member>& run = entry.second;
        if (run.size() < kFewestMembers)
            continue;
        any = true;
        if (std::none_of(second.runs.begin(), second.runs.end(),
                         [&](const auto& other) { return Alike(run, other.second); }))
            return false;
    }
    // False for a room without a single run of three members, so a room with nothing to compare
    // never counts as a copy.
    return any;
}

// Searches depth first and returns the first block in document order, or null when the group holds
// none.
const core::CSettingsGroup* MinigameBlock(const core::CSettingsGroup& group)
{
    if (KeyText(group.GetName()) == "minigame_block")
        return &group;
    for (const core::CSettingsGroup* child = group.GetFirstChildOrNull(); child != nullptr;
         child = child->GetNextSibling())
        if (const core::CSettingsGroup* block = MinigameBlock(*child))
            return block;
    return nullptr;
}
} // namespace

void CBoardCheck::Check(const core::CSettingsGroup& quest, const std::string& file,
                        std::vector<std::string>& problems)
{
    const QuestRooms found = CollectQuestRooms(quest);
    const std::map<std::string, std::string>& sceneOfGuid = found.sceneOfGuid;
    const std::vector<const core::CSettingsGroup*>& contents = found.contents;
    std::vector<Room> rooms;
    for (const core::CSettingsGroup* content : contents)
    {
        const core::CSettingsGroup* block = MinigameBlock(*content);
        if (block == nullptr)
            continue;
        Room room;
        const auto scene = sceneOfGuid.find(content->GetAttribute("guid"));
        // A content that no scene claims is still compared; its guid then stands in for the scene
        // name in the problem.
        room.scene = scene != sceneOfGuid.end() ? scene->second : content->GetAttribute("guid");
        room.minigame = block->GetAttribute("minigame");
        for (const core::CSettingsGroup* objects = content->GetFirstChildOrNull(); objects != nullptr;
             objects = objects->GetNextSibling())
            if (KeyText(objects->GetName()) == "objects")
                Collect(*objects, room);
        rooms.push_back(std::move(room));
    }
    // Again works one way: a room with a single run may be found whole inside a room with several,
    // but not the reverse. Hence each pair is tried in both orders. The rooms vector no longer
    // grows here, so comparing addresses compares positions, and a mutual pair is reported from
    // the earlier room.
    for (const Room& first : rooms)
        for (const Room& second : rooms)
            // A pair that is each other's again is told once.
            if (&first != &second && PuzzleOf(first.minigame) == PuzzleOf(second.minigame) &&
                Again(first, second) && (&first < &second || !Again(second, first)))
                problems.push_back(file + ": scene \"" + first.scene + "\" (puzzle \"" + first.minigame +
                                   "\"): its board is scene \"" + second.scene + "\"'s (puzzle \"" +
                                   second.minigame + "\") again: lay its pieces out anew");
}
} // namespace hx::tools
