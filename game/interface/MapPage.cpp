#include "game/interface/MapPage.h"

#include "game/interface/HudAssets.h"
#include "game/interface/Interface.h"
#include "game/interface/MapPageFile.h"
#include "game/interface/MapPages.h"
#include "qe/Scene.h"
#include "qe/SceneObject.h"
#include "qe/SceneView.h"

#include <string_view>

namespace hx::game
{
namespace
{
constexpr std::uint32_t kMaxLinked = 20;
constexpr std::uint32_t kMaxNested = 3;
// The one location scene that stands for some scenes' puzzles in what is left to do there.
struct LinkedLocation
{
    std::string_view scene;
    std::string_view location;
};
constexpr LinkedLocation kLinkedLocations[] = {
    {"MainPaluba", "Pirat"}, {"MainBereg", "MG_HogPlot2"}, {"astronomy", "MG_Zhurnal"}};
// Its own hints do not count, only those of the puzzles it leads to.
constexpr std::string_view kOwnHintsIgnored = "HOG_Drovosek";

bool HasDirectHint(const qe::CScene& scene, const char* item)
{
    return scene.FindHintObject(item, false) != nullptr;
}
} // namespace

void CMapPage::Build(CInterface& hud, const CImage* marker, std::int32_t index, const CMapPageFile* file)
{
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

void CMapPage::SetLook(const char* name, std::int32_t world, const CImage* background)
{
    m_Name.Set(name);
    m_World = world;
    m_Background = background;
}

void CMapPage::ForgetLocation()
{
    m_Remembered.Set("");
    m_RememberedChip = -1;
}

qe::CScene* CMapPage::Find(const NameKey& scene) const
{
    return m_Hud != nullptr && !scene.Empty() ? m_Hud->FindScene(scene) : nullptr;
}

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

std::uint32_t CMapPage::Linked(const qe::CScene& scene, qe::CScene** out) const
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
                out[count++] = locations[i];
                break;
            }
        }
    }
    return count;
}

bool CMapPage::HasSomethingToDo(const NameKey& name) const
{
    const qe::CScene* scene = Find(name);
    if (scene == nullptr)
        return false;
    std::array<const qe::CSceneObject*, CInventoryPanel::kCellCount> items = {};
    std::int32_t itemCount = 0;
    for (std::int32_t i = 0; i < CInventoryPanel::kCellCount; ++i)
        if (const qe::CSceneObject* item = m_Hud->GetInventory().GetItem(i))
            items[std::size_t(itemCount++)] = item;

    const bool ownHints = name.View() != kOwnHintsIgnored;
    if (ownHints && HasDirectHint(*scene, ""))
        return true;
    qe::CScene* linked[kMaxLinked + 1] = {};
    const std::uint32_t linkedCount = Linked(*scene, linked);
    for (std::uint32_t i = 0; i < linkedCount; ++i)
    {
        if (linked[i] == nullptr)
            continue;
        if (HasDirectHint(*linked[i], ""))
            return true;
        qe::CScene* nested[kMaxLinked] = {};
        const std::uint32_t nestedCount = linked[i]->GetLinkedMinigameScenes(nested, kMaxLinked);
        for (std::uint32_t k = 0; k < nestedCount && k < kMaxNested; ++k)
            if (nested[k] != nullptr && HasDirectHint(*nested[k], ""))
                return true;
    }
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
