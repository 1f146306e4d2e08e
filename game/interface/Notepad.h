#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/FloatRect.h"
#include "engine/misc/WideChar.h"
#include "game/interface/HelpFrame.h"
#include "game/interface/LabelButton.h"
#include "game/interface/NotepadMap.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <map>

namespace hx::game
{
class CInterface;

// The player's notebook, a full-screen book with three tabs: the diary's illustrated page pairs
// in the order the script opened them, the targets (the fifty newest tasks, ticked off when
// done) and the map. It also answers the task line's walk over the open targets. Main thread only.
class CNotepad
{
public:
    static constexpr std::int32_t kPagePairs = 62;
    static constexpr std::int32_t kTargetSlots = 50;
    static constexpr std::int32_t kTargetsPerPage = 16;
    // The figure the interface counts for its record: its own 71, its help frame's and its map's.
    static constexpr std::uint32_t kStateSize = 914;
    enum Tab : std::int32_t
    {
        kTabDiary = 0,
        kTabTargets = 2,
        kTabMap = 3,
    };
    static constexpr FloatRect kTurnBack{155.0f, 70.0f, 480.0f, 630.0f};
    static constexpr float kTurnForwardShift = 510.0f;

    CNotepad();

    void Init(CInterface& hud);
    // Shown and taking every press, on the tab it showed last, with the newest targets' page.
    void Open();
    bool IsOpen() const { return m_Open; }

    // The next ring slot gets the target, open; after the fiftieth the oldest is overwritten.
    void PushTarget(std::int32_t textId);
    // Every slot with the id is done.
    void CloseTarget(std::int32_t textId);
    bool HasOpenTarget() const;
    // The open targets from the newest on: restart begins again at the newest; -1 when no more.
    std::int32_t NextOpenTarget(bool restart);
    // Whether a target was ever written into the ring's first slot.
    bool HasFirstTarget() const { return m_FirstTarget; }
    // How many targets the list holds (up to fifty).
    std::int32_t GetTargetCount() const;
    // The text id of the listed target, oldest first, and whether it is still open.
    std::int32_t GetTargetId(std::int32_t listed) const;
    bool IsTargetOpen(std::int32_t listed) const;
    // The diary pair named "<2i+1>-<2i+2>" is opened and shown; an unknown or opened one does
    // nothing.
    void OpenPage(const char* name);
    std::int32_t GetOpenedCount() const { return m_OpenedCount; }
    // A note for the diary: the side panel's new-note flag is set. The book keeps no tab of that
    // id, which is logged for the content author rather than shown to the player.
    void AddNote(const char* noteId, const char* tabId);

    std::int32_t GetTab() const { return m_Tab; }
    std::int32_t GetShownPair() const { return m_ShownPair; }
    std::int32_t GetDiaryPosition() const { return m_DiaryPosition; }
    std::int32_t GetTargetsPage() const { return m_TargetsPage; }
    std::int32_t GetTipsState() const { return m_TipsState; }
    // The order number of the pair among the opened ones, -1 when it is not opened.
    std::int32_t GetOpeningNumber(std::int32_t pair) const;
    CNotepadMap& GetMap() { return m_Map; }
    CHelpFrame& GetHelpFrame() { return m_HelpFrame; }
    // The text rectangle of a diary pair (0..61).
    static FloatRect GetTextRect(std::int32_t pair);
    // The string id of a diary pair's text (0..61).
    static std::int32_t GetTextId(std::int32_t pair);

    // Only while the notepad is open.
    void Update();
    void Render(CRenderer& renderer);
    // False while closed; an open notepad takes every press.
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);

    std::uint32_t GetStateSize() const { return kStateSize; }
    // 1532 bytes and 8 more per opened page pair.
    std::uint32_t GetRecordLength() const;
    void SaveState(qe::CStateWriter& writer) const;
    // False, with nothing applied, for a record the notepad never writes: counts, indexes or page
    // order out of range or not matching the opened pairs, flags other than 0 or 1, or a map
    // record its map refuses.
    bool LoadState(qe::CStateReader& reader);

private:
    struct PagePair
    {
        const CImage* image = nullptr;
        const WChar* text = nullptr; // the string table's
        bool opened = false;
        FloatRect textRect;
    };

    // The ring slot of the listed target (oldest first).
    std::int32_t SlotOf(std::int32_t listed) const;
    std::int32_t LastTargetsPage() const;
    void Close();
    void ShowPairAt(std::int32_t position);
    void RenderBook(CRenderer& renderer);
    void RenderDiary(CRenderer& renderer);
    void RenderTargets(CRenderer& renderer);
    bool InBack(std::int32_t x, std::int32_t y) const { return kTurnBack.Contains(x, y); }
    bool InForward(std::int32_t x, std::int32_t y) const
    {
        return kTurnBack.Contains(x - std::int32_t(kTurnForwardShift), y);
    }

    const CImage* m_Background = nullptr;
    const graphics::CFont* m_Font = nullptr;
    std::int32_t m_DiaryPosition = 0;
    std::int32_t m_OpenedCount = 0;
    // Page pair -> its opening-order number.
    std::map<std::int32_t, std::int32_t> m_PageOrder;
    bool m_Open = false;
    std::int32_t m_Tab = kTabDiary;
    // The tab the map goes back to.
    std::int32_t m_ReturnTab = kTabDiary;
    std::int32_t m_TipsState = 0;
    CNotepadMap m_Map;
    const graphics::CFont* m_CaptionFont = nullptr;
    const WChar* m_MapCaption = nullptr; // the string table's
    CLabelButton m_Close;
    CLabelButton m_Back;
    CLabelButton m_Forward;
    CLabelButton m_MapSticker;
    CLabelButton m_DiarySticker;
    CLabelButton m_TargetsSticker;
    const CImage* m_Tick = nullptr;
    const CImage* m_Bullet = nullptr;
    std::array<PagePair, kPagePairs> m_Pairs;
    std::int32_t m_ShownPair = -1;
    CHelpFrame m_HelpFrame;
    std::array<std::int32_t, kTargetSlots> m_TargetIds;
    std::array<bool, kTargetSlots> m_TargetOpen = {};
    std::int32_t m_Ring = -1;
    std::int32_t m_TargetsPage = 0;
    bool m_FirstTarget = false;
    // Where NextOpenTarget goes on: the listed index of the next target to look at, -1 at the end.
    std::int32_t m_TargetCursor = -1;
    CInterface* m_Hud = nullptr; // not owned: the interface that holds this notepad
};
} // namespace hx::game
