/*
 * Holds one map page and works out how its chips are to be marked. Build fills the page from a
 * page file or from code and keeps the interface through which scenes and the inventory are
 * reached, so until it has run no scene is found. Refresh takes the scene on top, asks
 * HasSomethingToDo about the chips that are neither hidden nor closed and writes their display
 * numbers. HasSomethingToDo gathers the scenes behind a place through Linked and AddRooms and
 * stops at the first step it finds. The chip last matched is remembered between calls, for scenes
 * that have no chip.
 */
#include "game/interface/MapPage.h"

#include "game/interface/HudAssets.h"
#include "game/interface/Interface.h"
#include "game/interface/MapPageFile.h"
#include "game/interface/MapPages.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"
#include "qe/scripts/HintFinder.h"
#include "qe/scripts/MinigameBlock.h"
#include "qe/scripts/SceneScript.h"

#include <iterator>
#include <string_view>

namespace hx::game
{
namespace
{
constexpr std::uint32_t kMaxLinked = 20;
constexpr std::uint32_t kMaxNested = 3;
// The rooms a place holds besides the puzzles: as many as a level has scenes to spare.
constexpr std::uint32_t kMaxRooms = 64;
// The one location scene that stands for some scenes' puzzles in what is left to do there.
struct LinkedLocation
{
    std::string_view scene;
    std::string_view location;
};
// Each scene stands here once, so Linked adds at most one location from this table; the buffer in
// HasSomethingToDo is sized on that.
constexpr LinkedLocation kLinkedLocations[] = {
    {"MainPaluba", "Pirat"}, {"MainBereg", "MG_HogPlot2"}, {"astronomy", "MG_Zhurnal"}};
// Its own hints do not count, only those of the puzzles it leads to.
constexpr std::string_view kOwnHintsIgnored = "HOG_Drovosek";

bool HasDirectHint(const qe::CScene& scene, const char* item)
{
    return scene.FindHintObject(item, false) != nullptr;
}

// Not every puzzle names a hint object, but one standing open to play is still left to do there.
bool HasOpenPuzzle(const qe::CScene& scene)
{
    const qe::scripts::CSceneScript* script = scene.GetScript();
    if (script == nullptr)
        return false;
    for (const qe::scripts::CMinigameBlock* block : script->GetHintFinder().GetActiveMinigames())
        if (block != nullptr && !block->IsDone() && !block->IsIgnoredByHint())
            return true;
    return false;
}

bool HasStepForNoItem(const qe::CScene& scene)
{
    // The empty item name asks for a hint that needs nothing from the inventory.
    return HasDirectHint(scene, "") || HasOpenPuzzle(scene);
}
} // namespace

void CMapPage::Build(CInterface& hud, const CImage* marker, std::int32_t index, const CMapPageFile* file)
{
    // Both are stored before the page is filled, because CMapPageFile::Build reads the marker back
    // through GetMarker for each chip.
    m_Hud = &hud;
    m_Marker = marker;
    if (file != nullptr)
    {
        m_Built = file->Build(index, *this);
        return;
    }
    BuildMapPage(index, *this);
    m_Built = true;
}

void CMapPage::SetLook(const char* name, std::int32_t world, names::Image background)
{
    m_Name.Set(name);
    m_World = world;
    m_Background = hud::Image(background);
}

// The pointer is kept as given and may be null, as it is for a page whose file names no
// background.
void CMapPage::SetLook(const char* name, std::int32_t world, const CImage* background)
{
    m_Name.Set(name);
    m_World = world;
    m_Background = background;
}

void CMapPage::ForgetLocation()
{
    m_Remembered.Set("");
    // -1 fails the range test in Refresh, so no chip is marked from memory until the player is
    // next seen in a chip's scene.
    m_RememberedChip = -1;
}

qe::CScene* CMapPage::Find(const NameKey& scene) const
{
    return m_Hud != nullptr && !scene.Empty() ? m_Hud->FindScene(scene) : nullptr;
}

// Display numbers: 0 for a closed chip; with the player there, 2 if something is left to do and 3
// if not; elsewhere, 4 if something is left and 1 if not.
void CMapPage::Refresh()
{
    NameKey here;
    if (qe::CSceneView* view = m_Hud != nullptr ? m_Hud->GetTopView() : nullptr)
        if (qe::CScene* scene = view->GetScene())
            here = scene->GetId();
    bool matched = false;
    for (std::int32_t i = 0; i < kChips && m_Chips[std::size_t(i)].used; ++i)
    {
        MapChip& chip = m_Chips[std::size_t(i)];
        // A hidden chip keeps its old display number and never matches, so a player in its scene
        // leaves the previously remembered chip marked.
        if (chip.state == MapChip::kHidden)
            continue;
        if (chip.state == MapChip::kClosed)
        {
            chip.display = 0;
            continue;
        }
        const bool todo = HasSomethingToDo(chip.scene);
        if (!here.Empty() && chip.scene.View() == here.View())
        {
            chip.display = todo ? 2 : 3;
            m_Remembered = chip.scene;
            m_RememberedChip = i;
            matched = true;
        }
        else
        {
            chip.display = todo ? 4 : 1;
        }
    }
    // In a close-up or a puzzle the last location visited stays marked, while it is still open.
    if (!matched && m_RememberedChip >= 0 && m_RememberedChip < kChips)
    {
        MapChip& chip = m_Chips[std::size_t(m_RememberedChip)];
        if (chip.used && chip.state == MapChip::kOpen)
            chip.display = HasSomethingToDo(m_Remembered) || HasSomethingToDo(here) ? 2 : 3;
    }
}

// Looks at used chips whatever their state, so a hidden or closed chip still keeps its scene out
// of another place's rooms.
bool CMapPage::NamesChip(const NameKey& scene) const
{
    for (std::int32_t i = 0; i < kChips && m_Chips[std::size_t(i)].used; ++i)
        if (m_Chips[std::size_t(i)].scene.View() == scene.View())
            return true;
    return false;
}

// Capacity is tested only in AddRooms, so out must have space for at least kMaxLinked + 1 scenes:
// twenty puzzles and one location from the table.
std::uint32_t CMapPage::Linked(const qe::CScene& scene, qe::CScene** out, std::uint32_t capacity) const
{
    std::uint32_t count = scene.GetLinkedMinigameScenes(out, kMaxLinked);
    if (count > kMaxLinked)
        count = kMaxLinked;
    for (const LinkedLocation& link : kLinkedLocations)
    {
        if (scene.GetId().View() != link.scene)
            continue;
        qe::CScene* locations[kMaxLinked] = {};
        std::uint32_t found = scene.GetLinkedLocationScenes(locations, kMaxLinked);
        for (std::uint32_t i = 0; i < found && i < kMaxLinked; ++i)
        {
            if (locations[i] != nullptr && locations[i]->GetId().View() == link.location)
            {
                // Taken even when a chip names the location, which AddRooms would refuse. If
                // AddRooms reaches it too, it stands in out twice, which merely repeats a test.
                out[count++] = locations[i];
                break;
            }
        }
    }
    return AddRooms(scene, out, count, capacity);
}

// A place's puzzles need not be miniscenes: a gallery's pictures open full rooms, which have no chip
// of their own. Every room reached through open passages without passing a chip's scene belongs to
// the place, so what is left in it shows on the place's chip.
std::uint32_t CMapPage::AddRooms(const qe::CScene& scene, qe::CScene** out, std::uint32_t count,
                                 std::uint32_t capacity) const
{
    // The array is both the queue of the breadth-first walk and the list of rooms already seen.
    // The scene itself comes first, so a passage leading back to it is not counted as a room, and
    // at most 63 others fit.
    const qe::CScene* rooms[kMaxRooms] = {&scene};
    std::uint32_t roomCount = 1;
    for (std::uint32_t next = 0; next < roomCount; ++next)
    {
        qe::CScene* locations[kMaxLinked] = {};
        const std::uint32_t found = rooms[next]->GetLinkedLocationScenes(locations, kMaxLinked);
        for (std::uint32_t i = 0; i < found && i < kMaxLinked; ++i)
        {
            qe::CScene* room = locations[i];
            // A chip's scene is neither added nor walked through, which keeps the walk from
            // spreading into the neighbouring places.
            if (room == nullptr || NamesChip(room->GetId()))
                continue;
            bool known = false;
            for (std::uint32_t k = 0; k < roomCount && !known; ++k)
                known = rooms[k] == room;
            if (known || roomCount == kMaxRooms || count == capacity)
                continue;
            rooms[roomCount++] = room;
            out[count++] = room;
        }
    }
    return count;
}

bool CMapPage::HasSomethingToDo(const NameKey& name) const
{
    const qe::CScene* scene = Find(name);
    // Past this test m_Hud is known to be set, because Find returns null without it.
    if (scene == nullptr)
        return false;
    // Filled cells are packed to the front, so the item pass below meets no gaps.
    std::array<const qe::CSceneObject*, CInventoryPanel::kCellCount> items = {};
    std::int32_t itemCount = 0;
    for (std::int32_t i = 0; i < CInventoryPanel::kCellCount; ++i)
        if (const qe::CSceneObject* item = m_Hud->GetInventory().GetItem(i))
            items[std::size_t(itemCount++)] = item;

    const bool ownHints = name.View() != kOwnHintsIgnored;
    if (ownHints && HasStepForNoItem(*scene))
        return true;
    // Room for 20 + 1 + 64 = 85 scenes; at most 84 are filled, as the walk's own starting scene
    // takes one of the 64 places.
    qe::CScene* linked[kMaxLinked + 1 + kMaxRooms] = {};
    const std::uint32_t linkedCount = Linked(*scene, linked, std::uint32_t(std::size(linked)));
    for (std::uint32_t i = 0; i < linkedCount; ++i)
    {
        if (linked[i] == nullptr)
            continue;
        if (HasStepForNoItem(*linked[i]))
            return true;
        qe::CScene* nested[kMaxLinked] = {};
        // One level deeper, only the first three puzzles are asked, and only for steps that need
        // no item.
        const std::uint32_t nestedCount = linked[i]->GetLinkedMinigameScenes(nested, kMaxLinked);
        for (std::uint32_t k = 0; k < nestedCount && k < kMaxNested; ++k)
            if (nested[k] != nullptr && HasStepForNoItem(*nested[k]))
                return true;
    }
    // For the scene whose own hints are ignored the carried items are not tried at all, neither on
    // it nor on its linked scenes.
    if (!ownHints)
        return false;
    for (std::int32_t i = 0; i < itemCount; ++i)
    {
        const NameKey path = items[std::size_t(i)]->GetPath();
        if (HasDirectHint(*scene, path.c_str()))
            return true;
        for (std::uint32_t k = 0; k < linkedCount; ++k)
            if (linked[k] != nullptr && HasDirectHint(*linked[k], path.c_str()))
                return true;
    }
    return false;
}
} // namespace hx::game
