#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A beetle on a clock face with four legs of three jointed segments. A click turns a segment one
// step about its joint, in the turning direction all joints share; at a limit the click only
// reverses that direction. Outer segments follow: a segment's pivot is its parent's tip and its
// angle adds its parent's own angle. A leg whose outermost segment's centre lies in its hour area
// locks and lights the hour; four locked legs solve it. It moves and turns the scene's images.
// No saved state. Main thread only.
class CMG_Time : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 1565;
    static constexpr std::int32_t kJointCount = 12;
    static constexpr std::int32_t kLegCount = 4;
    static constexpr float kStep = 0.3925f;
    // Limits in steps: three steps either way, or one way only for some first segments.
    static constexpr std::int32_t kLimitSteps = 3;
    static constexpr std::array<const char*, kLegCount> kAreaNames = {"Area1", "Area5", "Area11", "Area7"};

    enum Leg : std::int32_t
    {
        kRightUp = 0,
        kRightDown = 1,
        kLeftUp = 2,
        kLeftDown = 3,
    };

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;

    // Joint 3 x leg + segment (0..2).
    float GetJointAngle(std::int32_t joint) const;
    bool IsJointLocked(std::int32_t joint) const;
    bool IsLegDone(std::int32_t leg) const;
    // The direction every joint turns in on its next click, +1 or -1; one for the whole program.
    static float GetTurningDirection() { return s_Direction; }
    // For tests that need a known start.
    static void ResetTurningDirection() { s_Direction = 1.0f; }

private:
    struct Joint
    {
        Joint* parent = nullptr;
        Joint* child = nullptr;
        qe::CImageObject* image = nullptr; // the scene's
        FloatPoint pivot;
        FloatPoint offset;
        FloatPoint tip;
        float inset = 0.0f;
        float tipDistance = 0.0f;
        float side = 0.0f; // 1 right, 0 left
        // The angle is this many steps; counted whole so a limit is met exactly.
        std::int32_t steps = 0;
        std::int32_t minSteps = -kLimitSteps;
        std::int32_t maxSteps = kLimitSteps;
        bool dirty = false;
        bool locked = false;

        float Angle() const { return float(steps) * kStep; }
    };

    void UpdateJoint(Joint& joint);

    static inline float s_Direction = 1.0f;

    std::array<Joint, kJointCount> m_Joints;
    std::array<qe::CAreaObject*, kLegCount> m_Areas = {};      // the scene's
    std::array<qe::CSceneObject*, kLegCount> m_HourMarks = {}; // the scene's
    std::array<bool, kLegCount> m_LegDone = {};
};
} // namespace hx::game
