#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/WideChar.h"
#include "engine/misc/anim/ClipInstance.h"
#include "game/hog/HogCompletionPanel.h"
#include "game/hog/HogMissPenalty.h"
#include "game/hog/kit/HogEmitter.h"
#include "game/minigames/kit/SeededRandom.h"

#include <array>
#include <cstdint>

namespace qe
{
class CScene;
class CSceneObject;
class CStateReader;
class CStateWriter;
struct CommandPair;
} // namespace qe

namespace hx::game
{
class CHog;

// The working part of the list scene: up to twelve items picked from the scene by their ids, their
// names on the list panel, which item a click finds, the found item's flight to its name with the
// strike-through, the completion panel with up to two rewards and the miss penalty. The scene's
// objects stay the scene's. Main thread only.
class HogItemList
{
public:
    static constexpr std::int32_t kEntries = 12;
    static constexpr std::int32_t kFlightMs = 1000;
    static constexpr std::int32_t kFadeMs = 1000;
    static constexpr std::int32_t kMaxRewards = 2;
    static constexpr std::uint16_t kToggleBit = 1; // flipped by the script command "hog_toggle"

    HogItemList();

    void Reset(CHog* owner);
    void AddReward(const qe::CommandPair& argument, const qe::CScene* scene);
    void Build(std::int32_t index, const qe::CScene* scene, const graphics::CFont* font);
    bool IsDone() const { return m_Done; }
    bool OnClick(std::int32_t x, std::int32_t y);
    void OnMouseMove(std::int32_t x, std::int32_t y);
    void Update();
    void Render(CRenderer& renderer);
    // An unfound item (a group's "object" child), or null when all are found.
    qe::CSceneObject* PickHintItem();
    void SaveState(qe::CStateWriter& writer) const;
    // False, with nothing changed, when the record is cut short.
    bool LoadState(qe::CStateReader& reader);

    std::int32_t GetEntryCount() const { return m_EntryCount; }
    std::int32_t GetFoundCount() const { return m_FoundCount; }
    bool IsFound(std::int32_t entry) const;
    qe::CSceneObject* GetItem(std::int32_t entry) const;
    const WChar* GetName(std::int32_t entry) const;
    bool IsPanelShown() const { return m_PanelShown; }
    bool IsClosing() const { return m_ClosingStart != -1; }
    bool IsFlying() const { return m_FlightStart != -1; }
    std::int32_t GetRewardCount() const { return m_RewardCount; }
    const HogCompletionPanel& GetPanel() const { return m_Panel; }
    const HogMissPenalty& GetPenalty() const { return m_Penalty; }
    void EndPenalty()
    {
        if (m_Penalty.IsRunning())
            m_Penalty.End();
    }
    kit::CSeededRandom& GetRandom() { return m_Random; }
    // The click point of an item: its click area, a group's "object" child, or the item itself.
    qe::CSceneObject* GetClickShape(std::int32_t entry) const;
    // Where entry i's name stands: column centre and row top.
    static std::int32_t ColumnX(std::int32_t entry);
    static std::int32_t RowY(std::int32_t entry);

private:
    struct Entry
    {
        bool found = false;
        const WChar* name = nullptr;
        qe::CSceneObject* object = nullptr;
    };
    struct Point
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    bool HitTest(std::int32_t entry, std::int32_t x, std::int32_t y) const;
    void Find(std::int32_t entry, std::int32_t x, std::int32_t y);
    void StartFlight(std::int32_t entry);
    void HideFlownItem();
    void UpdateFlight();
    void UpdateFade();
    void FinishList();
    bool AllFound() const { return m_EntryCount > 0 && m_FoundCount >= m_EntryCount; }
    void RenderNames(CRenderer& renderer);
    void RenderPanel(CRenderer& renderer);
    std::int32_t Now() const;

    std::array<Entry, kEntries> m_Entries{};
    std::int32_t m_EntryCount = 0;
    std::int32_t m_ClosingStart = -1;
    const CImage* m_FlyingImage = nullptr;
    qe::CSceneObject* m_FlyingObject = nullptr;
    std::int32_t m_FlightStart = -1;
    Point m_FlightFrom;
    Point m_FlightTo;
    float m_Progress = 0.0f;
    float m_FadeProgress = 0.0f;
    std::int32_t m_LastFound = -1;
    std::int32_t m_FoundCount = 0;
    std::array<misc::anim::CClipInstance, kEntries> m_Strikes;
    std::array<Point, kMaxRewards> m_RewardLabel{};
    std::array<Point, kMaxRewards> m_RewardImage{};
    std::array<qe::CSceneObject*, kMaxRewards> m_Rewards{};
    std::array<const CImage*, kMaxRewards> m_RewardImages{};
    CHogEmitter m_Smoke;
    std::int32_t m_RewardCount = 0;
    bool m_Done = false;
    CHog* m_Owner = nullptr; // owns this list
    bool m_PanelShown = false;
    HogCompletionPanel m_Panel;
    HogMissPenalty m_Penalty;
    const graphics::CFont* m_Font = nullptr;
    const qe::CScene* m_Scene = nullptr;
    kit::CSeededRandom m_Random;
};
} // namespace hx::game
