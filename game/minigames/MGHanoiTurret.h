#pragma once

#include "engine/misc/FloatRect.h"
#include "engine/misc/anim/ParticleEmitter.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <span>

namespace hx::game
{
// A tower of five fruit discs on three sticks. First the player collects four fruits from the
// scene, each putting its disc on the first stick, where the widest disc already stands; the four
// then drop in, widest first. Then one disc at a time moves: a click picks up a top disc (it
// follows the pointer), a click over a stick drops it there, a disc on a narrower one is refused
// and flies back. A reset button drops all five onto the first stick again. All five on the third
// stick jump three times and the puzzle completes. Presses are never taken. It owns the particle
// emitter of the drop effect; the pieces are the scene's. No saved state. Main thread only.
class CMGHanoiTurret : public CPuzzleMinigame
{
public:
    // The presses its rules refuse and answer.
    static constexpr const char* kRefusedDrop = "disc onto a narrower one or beside the sticks";
    std::span<const char* const> GetRefusalKinds() const override;

    static constexpr std::int32_t kTitleId = 1313;
    static constexpr std::int32_t kDiscCount = 5;
    static constexpr std::int32_t kFruitCount = 4;
    static constexpr float kUnplacedDepth = -1000.0f;
    static constexpr std::int32_t kStickCount = 3;
    static constexpr std::int32_t kHandCursor = 101;

    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kCollecting = 1,
        kDroppingIn = 2,
        kPlaying = 3,
        kFalling = 4,
        kFlyingBack = 5,
        kJumpStart = 6,
        kJumping = 7,
        kSolved = 8,
    };
    State GetState() const { return m_State; }

    CMGHanoiTurret();

    void Init() override;
    // Null, as the quest engine's minigame has it: no marker on the developer overlay.
    qe::CSceneObject* GetAnchorObject() override { return nullptr; }
    qe::CSceneObject* GetHintObject(const char* name) override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    // The disc being dropped in, held, falling or flying back; -1 none.
    std::int32_t GetCurrentDisc() const { return m_CurrentDisc; }
    std::int32_t GetDiscStick(std::int32_t disc) const;
    FloatPoint GetDiscPosition(std::int32_t disc) const;
    bool IsDiscResting(std::int32_t disc) const;
    std::int32_t GetLandings() const { return m_Landings; }
    const misc::anim::CParticleEmitter& GetEmitter() const { return m_Emitter; }

private:
    struct Piece
    {
        qe::CSceneObject* main = nullptr; // the scene's, as are the others
        FloatPoint mainOffset;
        qe::CSceneObject* shadow = nullptr;
        FloatPoint shadowOffset;
        qe::CSceneObject* mark = nullptr;
        qe::CSceneObject* move = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        float targetX = 0.0f;
        float targetY = 0.0f;
        std::int32_t stick = 0;
        bool resting = false;
        bool visible = false;
        bool shadowShown = false;
        bool available = false;
        bool falling = false;
        float step = 0.0f;
        float gravity = 0.0f;
        float velocity = 0.0f;
        float alpha = 1.0f;
    };

    void BindSticks();
    void BindFruits();
    void BindDiscs();
    void ShowPiece(Piece& piece);

    std::int32_t NearestStick(std::int32_t disc) const;
    float RestHeight(std::int32_t disc) const;
    bool IsCovered(std::int32_t disc) const;
    bool IsDropRefused(std::int32_t disc, float atX) const;
    std::int32_t DiscUnder(float x, float y) const;
    float Width(std::int32_t disc) const;

    void CollectFruit(float x, float y);
    void PickOrReset(float x, float y);
    void Drop();
    void Reset();
    void StepDropIn();
    void StepFall();
    void StepFlyBack();
    void StartJump();
    void StepJump();
    void CountLandedOnLast();

    std::int32_t m_DropStep = 0;
    std::int32_t m_CurrentDisc = -1;
    bool m_Grabbed = false;
    std::int32_t m_Landings = 0;
    std::array<FloatRect, kStickCount> m_Zones = {};
    std::array<Piece, kFruitCount> m_Fruits = {};
    std::array<Piece, kFruitCount> m_Marks = {};
    std::array<Piece, kDiscCount> m_Discs = {};
    std::array<Piece, kStickCount> m_Sticks = {};
    Piece m_ResetButton;
    qe::CSceneObject* m_HintObject = nullptr; // the scene's
    misc::anim::CParticleEmitter m_Emitter;
    std::uint32_t m_EmitterFlags = 0;
    // Frames since the last jump step. Per puzzle: a counter shared by every tower would carry
    // one tower's count into the next.
    std::int32_t m_JumpFrames = 0;
    State m_State = State::kNotStarted;
};
} // namespace hx::game
