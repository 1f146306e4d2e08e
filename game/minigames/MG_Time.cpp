/*
 * Bends four three-segment legs by clicks and locks each leg once its outer end reaches its hour
 * area. Init links each leg's segments as parent and child and works out their joints from where
 * the images stand. A click changes only a segment's step count and marks it dirty; the next
 * Update places the images, then tests the legs, then checks for the end. The turning direction is
 * static, so it outlives Init and the object itself.
 */
#include "game/minigames/MG_Time.h"

#include "engine/graphics/Image.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"
#include "qe/SceneView.h"

#include <cmath>

namespace hx::game
{
namespace
{
constexpr std::array<const char*, CMG_Time::kLegCount> kLegNames = {"RightUp", "RightDown", "LeftUp",
                                                                    "LeftDown"};
constexpr std::array<const char*, CMG_Time::kLegCount> kHourNames = {"Texture_Og1", "Texture_Og5",
                                                                     "Texture_Og11", "Texture_Og7"};
} // namespace

void CMG_Time::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Texture_Fon"));
    kit::RequireImage(scene, NameKey("Textire_Juk"));
    for (std::int32_t leg = 0; leg < kLegCount; ++leg)
    {
        const bool right = leg == kRightUp || leg == kRightDown;
        for (std::int32_t segment = 0; segment < 3; ++segment)
        {
            Joint& joint = m_Joints[std::size_t(3 * leg + segment)];
            // Clears old steps, locks and links. The parent was reset one turn earlier, so the
            // child link written to it below survives.
            joint = Joint{};
            joint.image = kit::RequireImage(
                scene, kit::ObjectName("Texture_Lapa_", kLegNames[std::size_t(leg)], segment + 1));
            joint.inset = segment < 2 ? 6.0f : 2.0f;
            joint.tipDistance = segment < 2 ? 25.0f : 10.0f;
            joint.side = right ? 1.0f : 0.0f;
            if (segment > 0)
            {
                // The links point into m_Joints itself, so they hold only while this object stays
                // where it is.
                joint.parent = &m_Joints[std::size_t(3 * leg + segment - 1)];
                joint.parent->child = &joint;
            }
            const FloatPoint at = joint.image != nullptr ? joint.image->GetPosition() : FloatPoint{};
            const CImage* handle = joint.image != nullptr ? joint.image->GetImageHandle() : nullptr;
            const float halfWidth = handle != nullptr ? float(handle->GetWidth()) / 2.0f : 0.0f;
            if (right)
            {
                // The joint sits inset pixels inside the inner edge. An image 60 wide centred at x
                // 400 with inset 6 gets its pivot at 376 and offset 24, so at angle 0 it stays at
                // 400. A left leg mirrors this: pivot 424, offset -24.
                joint.pivot = {at.x - halfWidth + joint.inset, at.y};
                joint.offset = {halfWidth - joint.inset, 0.0f};
            }
            else
            {
                joint.pivot = {at.x + halfWidth - joint.inset, at.y};
                joint.offset = {joint.inset - halfWidth, 0.0f};
            }
            joint.dirty = true;
        }
        m_LegDone[std::size_t(leg)] = false;
        m_Areas[std::size_t(leg)] =
            kit::RequireArea(scene, NameKey(kAreaNames[std::size_t(leg)]));
        m_HourMarks[std::size_t(leg)] = kit::RequireObject(scene, NameKey(kHourNames[std::size_t(leg)]));
    }
    // The first segments of the upper right and lower left legs turn up only, the others down only.
    m_Joints[0].minSteps = -kLimitSteps;
    // The sign means opposite things on the two sides. A right segment reaches towards positive x,
    // so negative steps lower its y; a left one reaches towards negative x, so positive steps do
    // that. Three steps come to 1.1775 radians.
    m_Joints[0].maxSteps = 0;
    m_Joints[3].minSteps = 0;
    m_Joints[3].maxSteps = kLimitSteps;
    m_Joints[6].minSteps = 0;
    m_Joints[6].maxSteps = kLimitSteps;
    m_Joints[9].minSteps = -kLimitSteps;
    m_Joints[9].maxSteps = 0;
    m_Solved = false;
}

void CMG_Time::Activate(qe::CSceneView* view)
{
    ViewOnlyActivate(view);
    m_MainObject = nullptr;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

// The main object is given up on activation and looked up again here.
void CMG_Time::Deactivate()
{
    m_MainObject = kit::FindObject(GetScene(), NameKey("Texture_Fon"));
    PopHudModeIfUnsolved();
}

// The joint's own angle, without the parent's share that UpdateJoint adds. An index out of range
// gives 0.
float CMG_Time::GetJointAngle(std::int32_t joint) const
{
    return joint >= 0 && joint < kJointCount ? m_Joints[std::size_t(joint)].Angle() : 0.0f;
}

bool CMG_Time::IsJointLocked(std::int32_t joint) const
{
    return joint >= 0 && joint < kJointCount && m_Joints[std::size_t(joint)].locked;
}

bool CMG_Time::IsLegDone(std::int32_t leg) const
{
    return leg >= 0 && leg < kLegCount && m_LegDone[std::size_t(leg)];
}

// Needs the parent's tip to be up to date already. Only the parent's own angle is added, not its
// total: with one step on each of three segments the angles are 0.3925, 0.785 and 0.785. So
// turning the first segment moves the outermost one without turning it.
void CMG_Time::UpdateJoint(Joint& joint)
{
    const float angle = joint.Angle() + (joint.parent != nullptr ? joint.parent->Angle() : 0.0f);
    const FloatPoint pivot = joint.parent != nullptr ? joint.parent->tip : joint.pivot;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    if (joint.image != nullptr)
    {
        joint.image->SetAngle(angle);
        joint.image->SetPosition(pivot.x + joint.offset.x * c, pivot.y + joint.offset.x * s);
    }
    // The tip is where the child's joint goes. With offset 24 and tipDistance 25 it lies 49 from
    // the pivot; on a left leg it is -49. It is worked out even without an image, so the child
    // still gets a pivot.
    const float reach =
        joint.side > 0.0f ? joint.offset.x + joint.tipDistance : joint.offset.x - joint.tipDistance;
    joint.tip = {pivot.x + reach * c, pivot.y + reach * s};
    if (joint.child != nullptr)
    {
        joint.child->dirty = true;
    }
}

void CMG_Time::Update()
{
    // Parents come before their children in the array, so a child marked dirty by UpdateJoint is
    // placed in this same pass and the whole leg moves in one frame.
    for (Joint& joint : m_Joints)
    {
        if (joint.dirty)
        {
            UpdateJoint(joint);
            joint.dirty = false;
        }
    }
    for (std::int32_t leg = 0; leg < kLegCount; ++leg)
    {
        const qe::CImageObject* outer = m_Joints[std::size_t(3 * leg + 2)].image;
        qe::CAreaObject* area = m_Areas[std::size_t(leg)];
        if (m_LegDone[std::size_t(leg)] || outer == nullptr || area == nullptr)
        {
            continue;
        }
        // Read after the pass above, so the test sees this frame's position.
        const FloatPoint centre = outer->GetPosition();
        if (!area->HitTest(std::int32_t(centre.x), std::int32_t(centre.y)))
        {
            continue;
        }
        m_LegDone[std::size_t(leg)] = true;
        for (std::int32_t segment = 0; segment < 3; ++segment)
        {
            m_Joints[std::size_t(3 * leg + segment)].locked = true;
        }
        kit::Show(m_HourMarks[std::size_t(leg)]);
    }
    bool all = true;
    for (bool done : m_LegDone)
    {
        all = all && done;
    }
    if (all && !m_Solved)
    {
        EndSolved();
    }
}

bool CMG_Time::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    FloatPoint at = {float(x), float(y)};
    if (m_View != nullptr)
    {
        at = m_View->ScreenToScene(at);
    }
    const std::int32_t sx = std::int32_t(at.x);
    const std::int32_t sy = std::int32_t(at.y);
    // The first image hit in array order takes the press, so within a leg an inner segment wins
    // where two overlap.
    for (Joint& joint : m_Joints)
    {
        if (joint.image == nullptr || !joint.image->HitTest(sx, sy))
        {
            continue;
        }
        // A locked segment takes the press silently and does not let it through to one beneath.
        if (joint.locked)
        {
            return true;
        }
        CMinigameHud::Get().PlaySound("minigame_parcel_select");
        const std::int32_t turned = joint.steps + (s_Direction > 0.0f ? 1 : -1);
        // At 3 of 3 steps with direction +1, turned is 4: the segment stays at 3 and the next
        // click on it gives 2. A first segment limited to -3..0 starts at its upper limit, so with
        // direction +1 its first click only reverses.
        if (turned > joint.maxSteps)
        {
            joint.steps = joint.maxSteps;
            s_Direction = -s_Direction;
        }
        else if (turned < joint.minSteps)
        {
            joint.steps = joint.minSteps;
            s_Direction = -s_Direction;
        }
        else
        {
            joint.steps = turned;
        }
        joint.dirty = true;
        return true;
    }
    return false;
}
} // namespace hx::game
