#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"
#include "game/interface/HelpFrame.h"
#include "game/interface/LabelButton.h"
#include "game/interface/MapPage.h"
#include "game/interface/MapPages.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace hx::game
{
class CInterface;

// The notepad's map tab: ten map pages of which the script selects one for the current area, its
// chips revealed, locked or hidden by the script; a chip shows what is left to do there and
// travels to its scene. Main thread only.
class CNotepadMap
{
public:
    // What a press on the map came to, for the notepad.
    enum class Press
    {
        kNone,  // not taken
        kTip,   // the map's tip took it; the map stays
        kTaken, // taken; the notepad goes back to its previous tab
        kClose, // taken; the notepad closes
    };
    static constexpr std::int32_t kChipStates = kMapPageCount * CMapPage::kChips;
    // The figure the notepad counts for the 812 bytes this writes.
    static constexpr std::uint32_t kStateSize = 809;
    static constexpr std::uint32_t kRecordLength = 4u * (kChipStates + 3);
    static constexpr std::int32_t kHoverShowMs = 500;
    static constexpr std::int32_t kTipId = 901;

    void Init(CInterface& hud);
    // The page of that name becomes current and the interface takes its world's skin; a name no
    // page has ("" included) leaves none current and the skin as it was.
    void SelectMap(std::string_view name);
    // The first chip of a built page showing that scene becomes open ("FishkaOk"), closed
    // ("FishkaClose") or hidden ("FishkaHide"), and its page is refreshed; other states do nothing.
    void OpenCheckPoint(std::string_view scene, std::string_view state);
    // The current page's display states again, when there is one.
    void RefreshCurrent();

    std::int32_t GetCurrentPageIndex() const { return m_Current; }
    CMapPage* GetCurrentPage() { return m_Current >= 0 ? &m_Pages[std::size_t(m_Current)] : nullptr; }
    CMapPage& GetPage(std::int32_t index) { return m_Pages[std::size_t(index)]; }
    CHelpFrame& GetHelpFrame() { return m_HelpFrame; }
    const CLabelButton& GetCloseButton() const { return m_Close; }

    void Update();
    void Render(CRenderer& renderer);
    Press OnMouseDown(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);

    std::uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CStateWriter& writer) const;
    // False, with nothing applied, for a record this never writes: a chip state other than 0, 1
    // or 5, flags other than 0 or 1, or a page outside -1..9 (-1: none is current).
    bool LoadState(qe::CStateReader& reader);
    // The same in two steps, for an owner that applies its own record only once all of it is read.
    struct Saved
    {
        std::array<std::int32_t, kChipStates> states = {};
        std::int32_t tipState = 0;
        std::int32_t helpShown = 0;
        std::int32_t current = -1;
    };
    static bool ReadState(qe::CStateReader& reader, Saved& saved);
    void ApplyState(const Saved& saved);

private:
    struct Legend
    {
        const WChar* text = nullptr; // the string table's
        FloatRect box;
    };

    void RenderChipHover(CRenderer& renderer, const MapChip& chip) const;

    CInterface* m_Hud = nullptr; // not owned: the interface that holds the notepad
    CLabelButton m_Close;
    std::array<const CImage*, 5> m_Markers = {};
    const CImage* m_Overlay = nullptr;
    std::array<CMapPage, kMapPageCount> m_Pages;
    std::int32_t m_Current = -1;
    const graphics::CFont* m_LegendFont = nullptr;
    std::array<Legend, 4> m_Legend;
    CHelpFrame m_HelpFrame;
    std::int32_t m_TipState = 0;
};
} // namespace hx::game
