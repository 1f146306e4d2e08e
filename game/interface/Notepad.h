#pragma once

#include "game/interface/HelpFrame.h"

#include <array>
#include <cstdint>
#include <map>

namespace hx
{
class CImage;
class CRenderer;
} // namespace hx

namespace qe
{
class CStateReader;
class CStateWriter;
} // namespace qe

namespace hx::game
{
class CInterface;

// The player's notebook: the diary's page pairs in the order they were opened, the ring of the
// fifty newest targets (tasks) with whether each is still open, and the map tab's saved values.
// For now it keeps and saves all of that and answers the target queries of the task line; the book
// itself (drawing, tabs, paging, the map's pages) comes later; for now it opens to its close cross.
// Main thread only.
class CNotepad
{
public:
    static constexpr std::int32_t kPagePairs = 62;
    static constexpr std::int32_t kTargetSlots = 50;
    static constexpr std::int32_t kMapValues = 203;
    // The figure the interface counts for its record: its own 71, its help frame's and its map's.
    static constexpr std::uint32_t kStateSize = 914;

    CNotepad();

    void Init(CInterface& hud);
    // Shown and taking every press until its close cross is pressed.
    void Open();

    // The next ring slot gets the target, open.
    void PushTarget(std::int32_t textId);
    // Every slot with the id is done.
    void CloseTarget(std::int32_t textId);
    bool HasOpenTarget() const;
    // The open targets from the newest on: restart begins again at the newest; -1 when no more.
    std::int32_t NextOpenTarget(bool restart);
    // Whether a target was ever written into the ring's first slot.
    bool HasFirstTarget() const { return m_FirstTarget; }
    // The diary pair named "<2i+1>-<2i+2>" is opened; an unknown name does nothing.
    void OpenPage(const char* name);
    // How many page pairs have been opened.
    std::int32_t GetOpenedCount() const { return m_OpenedCount; }
    // A note for the diary: the side panel's new-note flag is set. The book keeps no tab of that
    // id, which is logged for the content author rather than shown to the player.
    void AddNote(const char* noteId, const char* tabId);
    // The map page of that name becomes current and the interface takes the skin of its world; a
    // name no page has ("" included) leaves no page current and the skin as it was.
    void SelectMap(const char* name);
    // The current map page's index, -1 for none.
    std::int32_t GetMapPage() const { return m_Map[std::size_t(kMapValues - 1)]; }
    void RefreshMapPage() {}
    bool IsOpen() const { return m_Open; }

    void Update() {}
    void Render(CRenderer& renderer);
    // False while closed; an open notepad takes every press.
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t, std::int32_t) { return m_Open; }

    std::uint32_t GetStateSize() const { return kStateSize; }
    // 1532 bytes and 8 more per opened page pair.
    std::uint32_t GetRecordLength() const;
    void SaveState(qe::CStateWriter& writer) const;
    // False, with nothing applied, for a record the notepad never writes: counts or indexes out of
    // range, flags other than 0 or 1, or a map page outside -1..9.
    bool LoadState(qe::CStateReader& reader);

private:
    std::int32_t m_ShownPair = -1;
    std::int32_t m_DiaryPosition = 0;
    std::int32_t m_OpenedCount = 0;
    std::int32_t m_TipsState = 0;
    // Page pair -> its opening-order number.
    std::map<std::int32_t, std::int32_t> m_PageOrder;
    std::array<bool, kPagePairs> m_PageOpened = {};
    std::array<std::int32_t, kTargetSlots> m_TargetIds;
    std::array<bool, kTargetSlots> m_TargetOpen = {};
    std::int32_t m_Ring = -1;
    std::int32_t m_TargetCursor = -1;
    bool m_FirstTarget = false;
    bool m_Open = false;
    CImage* m_CloseImage = nullptr;
    CInterface* m_Hud = nullptr; // not owned: the interface that holds this notepad
    CHelpFrame m_HelpFrame;
    // 200 chip states, the first-open tip, the help frame's flag, the current page.
    std::array<std::int32_t, kMapValues> m_Map = {};
};
} // namespace hx::game
