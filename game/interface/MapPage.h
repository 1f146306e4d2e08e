#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FixedString.h"
#include "game/interface/MapChip.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
class CInterface;
class CMapPageFile;

// One hand-drawn map of the notepad: up to twenty location chips (the used ones first), each
// marked by where the player is and whether something is left to do there. Main thread only.
class CMapPage
{
public:
    static constexpr std::int32_t kChips = 20;

    // Keeps the interface and the marker, then gives the page its look and chips: the game's own
    // page of that slot when the game describes its map (a slot it leaves stays unbuilt, so no
    // set_map selects it), else the page built in code.
    void Build(CInterface& hud, const CImage* marker, std::int32_t index, const CMapPageFile* file = nullptr);
    // The display states from the scene on top and what is left to do in each location.
    void Refresh();
    // Whether the level's scene of that name, the puzzles it leads to or the rooms reached from it
    // without passing another chip's scene, still has a hint for no item or for an item the player
    // carries.
    bool HasSomethingToDo(const NameKey& scene) const;

    bool IsBuilt() const { return m_Built; }
    const NameKey& GetName() const { return m_Name; }
    std::int32_t GetWorld() const { return m_World; }
    const CImage* GetBackground() const { return m_Background; }
    std::int32_t GetRememberedChip() const { return m_RememberedChip; }
    MapChip& GetChip(std::int32_t index) { return m_Chips[std::size_t(index)]; }
    const MapChip& GetChip(std::int32_t index) const { return m_Chips[std::size_t(index)]; }
    // The remembered location is the running game's, never saved.
    void ForgetLocation();

    // The page's look and name, for its builder.
    void SetLook(const char* name, std::int32_t world, names::Image background);
    // The same with a background the game's own files name.
    void SetLook(const char* name, std::int32_t world, const CImage* background);
    const CImage* GetMarker() const { return m_Marker; }

private:
    qe::CScene* Find(const NameKey& scene) const;
    // The puzzles the scene leads to, the one location some scenes lead to in their stead, then the
    // rooms of the place (at most capacity in all).
    std::uint32_t Linked(const qe::CScene& scene, qe::CScene** out, std::uint32_t capacity) const;
    std::uint32_t AddRooms(const qe::CScene& scene, qe::CScene** out, std::uint32_t count,
                           std::uint32_t capacity) const;
    bool NamesChip(const NameKey& scene) const;

    NameKey m_Remembered;
    std::int32_t m_RememberedChip = -1;
    std::array<MapChip, kChips> m_Chips;
    bool m_Built = false;
    const CImage* m_Background = nullptr;
    NameKey m_Name;
    std::int32_t m_World = 1;
    const CImage* m_Marker = nullptr;
    CInterface* m_Hud = nullptr; // not owned: the interface that holds the notepad
};
} // namespace hx::game
