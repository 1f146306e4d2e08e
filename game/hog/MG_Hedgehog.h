#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "game/interface/HintTargets.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "game/minigames/kit/SeededRandom.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <memory>

namespace hx::game
{
// The hedgehog search: twelve objects hidden in the scene, each taken away by a click on its area
// with a short clip played there; a counter text below tells how many are left, and the class
// answers hints with glows on the objects that remain. All found and every clip run solves it.
// Each object's clip is a copy of the scene's "clip", owned here. No saved state. Main thread
// only.
class CMG_Hedgehog : public CPuzzleMinigame
{
public:
    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kSearching = 1,
        kSolved = 4,
    };
    State GetState() const { return m_State; }

    static constexpr std::int32_t kObjectCount = 12;
    static constexpr std::int32_t kClipMs = 2000;
    static constexpr std::int32_t kTextBase = 1052;
    // Its own tip: the list scenes' shared one tells the player to find what the panel names, and
    // this panel names nothing, it counts.
    static constexpr std::int32_t kTipId = 6735;

    CMG_Hedgehog();
    ~CMG_Hedgehog() override;

    void Init() override;
    qe::CSceneObject* GetHintObject(const char* name) override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override { PopHudModeIfUnsolved(); }
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override { return StoreMousePosition(x, y); }

    std::int32_t GetFoundCount() const { return m_Found; }
    // The string the counter shows, or -1 once all are found.
    std::int32_t GetCounterText() const { return m_Found < kObjectCount ? kTextBase + m_Found : -1; }
    bool IsAvailable(std::int32_t object) const;
    CHintTargets& GetHintTargets() { return m_Hints; }
    kit::CSeededRandom& GetRandom() { return m_Random; }

private:
    struct Item
    {
        qe::CImageObject* image = nullptr; // the scene's
        qe::CAreaObject* area = nullptr;   // the scene's
        std::unique_ptr<qe::CSceneObject> clip;
        bool available = false;
        bool done = false;
        bool playing = false;
        std::int32_t clipTime = 0;
    };

    void StartClip(Item& item);

    CHintTargets m_Hints;
    std::int32_t m_Found = 0;
    std::array<Item, kObjectCount> m_Items;
    graphics::CFont* m_Font = nullptr; // the font manager's
    kit::CSeededRandom m_Random;
    State m_State = State::kNotStarted;
};
} // namespace hx::game
