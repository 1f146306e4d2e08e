/*
 * Plays a five-disc tower from the fruit hunt to the closing jumps. Clicks pick a fruit or a disc
 * and set the state; Update places the scene objects, checks for a finished tower and runs one
 * step of the current state. Discs are indexed from narrowest to widest, and m_CurrentDisc names
 * the one that the drop-in, fall and fly-back steps work on. Resting heights, covering and
 * refusals are worked out anew from disc positions and object rectangles, so ShowPiece has to
 * place the objects before a step asks.
 */
#include "game/minigames/MGHanoiTurret.h"

#include "engine/core/CursorManager.h"
#include "engine/core/TimeSystem.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/anim/ParticleDescription.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/SceneObject.h"

#include <cmath>

namespace hx::game
{
namespace
{
// A stick's drop zone is 60 wide and centred on the stick, and it begins 20 above the stick's top.
constexpr float kZoneHalfWidth = 30.0f;
constexpr float kZoneLift = 20.0f;
constexpr float kZoneHeight = 387.0f;
constexpr float kFarAway = 2000.0f;
constexpr float kDropGravity = 5.0f;
constexpr float kJumpGravity = 2.0f;
// Indexed by disc. With a gravity of 2 a disc that starts at -8 is back at its height after 7
// steps and lands on the 8th; one at -40 lands on the 40th. All leave together and come down
// widest first, 8 steps apart.
constexpr std::array<float, 5> kJumpVelocities = {-40.0f, -32.0f, -24.0f, -16.0f, -8.0f};
// Narrower discs wait higher up, 150 apart, so they stay in stack order until StepDropIn brings
// each one down.
constexpr std::array<float, 5> kResetHeights = {-1000.0f, -850.0f, -700.0f, -550.0f, -400.0f};
constexpr std::uint32_t kNoEmission = misc::anim::ParticleDescription::kNoContinuousEmission;

FloatPoint Minus(FloatPoint a, FloatPoint b)
{
    return {a.x - b.x, a.y - b.y};
}

// Strictly inside across: a disc counts as over or under another only within its span.
bool SpansX(const qe::CSceneObject* object, float x)
{
    const FloatRect rect = kit::ObjectRect(object);
    return object != nullptr && rect.x < x && x < rect.x + rect.width;
}

// A missing object gets the lowest depth, and the searches ask for strictly more, so it is not
// picked.
float DepthOf(const qe::CSceneObject* object)
{
    return object != nullptr ? object->GetDepth() : CMGHanoiTurret::kUnplacedDepth;
}
} // namespace

CMGHanoiTurret::CMGHanoiTurret() : m_Emitter(CTimeSystem::Instance().CreateTimer(nullptr)) {}

void CMGHanoiTurret::Init()
{
    m_HintObject = kit::RequireObject(GetScene(), NameKey("BackGround"));
    m_Solved = false;
    m_ResetButton.main = kit::RequireObject(GetScene(), NameKey("BtnReset"));
    // The sticks come first: fruits and discs are lined up on the x of the first one.
    BindSticks();
    BindFruits();
    BindDiscs();
    m_State = State::kCollecting;
    m_DropStep = 0;
    m_CurrentDisc = -1;
    m_Landings = 0;
    m_Emitter.Load(names::Particle("part_task").c_str());
    // The effect's own flags are kept here because emission is switched off next; Drop restores
    // them for each accepted drop.
    m_EmitterFlags = m_Emitter.GetDescription().m_Flags;
    m_Emitter.SetFlags(kNoEmission);
}

void CMGHanoiTurret::BindSticks()
{
    for (std::int32_t n = 1; n <= kStickCount; ++n)
    {
        Piece& stick = m_Sticks[std::size_t(n - 1)];
        stick.main = kit::RequireObject(GetScene(), kit::ObjectName("Stick", n));
        const FloatPoint at = kit::PositionOf(stick.main);
        stick.x = at.x;
        stick.y = at.y;
        const float top = kit::ObjectRect(stick.main).y;
        // A stick at x 200 with its top at 300 gets a zone from 170 to 230 across and from 280 to
        // 667 down.
        m_Zones[std::size_t(n - 1)] = {at.x - kZoneHalfWidth, top - kZoneLift, 2.0f * kZoneHalfWidth,
                                       kZoneHeight};
    }
}

void CMGHanoiTurret::BindFruits()
{
    for (std::int32_t n = 1; n <= kFruitCount; ++n)
    {
        Piece& mark = m_Marks[std::size_t(n - 1)];
        mark.main = kit::RequireObject(GetScene(), kit::ObjectName("FruitMask", n));
        // The mark moves onto the first stick's line but keeps its own height. CollectFruit later
        // hands this point to the disc of the same index.
        kit::Place(mark.main, m_Sticks[0].x, kit::PositionOf(mark.main).y);
        mark.x = kit::PositionOf(mark.main).x;
        mark.y = kit::PositionOf(mark.main).y;
        Piece& fruit = m_Fruits[std::size_t(n - 1)];
        fruit.main = kit::RequireObject(GetScene(), kit::ObjectName("Fruit1", n));
        fruit.shadow = kit::RequireObject(GetScene(), kit::ObjectName("Fruit1", n, "Shadow"));
        fruit.available = true;
    }
}

void CMGHanoiTurret::BindDiscs()
{
    for (std::int32_t n = 1; n <= kDiscCount; ++n)
    {
        const std::size_t i = std::size_t(n - 1);
        Piece& disc = m_Discs[i];
        disc.main = kit::RequireObject(GetScene(), kit::ObjectName("Fruit2", n));
        disc.move = kit::RequireObject(GetScene(), kit::ObjectName("Fruit2", n, "Move"));
        disc.x = m_Sticks[0].x;
        disc.y = kit::PositionOf(disc.main).y;
        // The offset keeps the art's sideways shift from the stick. It has to be read before
        // ShowPiece, which parks the objects of a hidden disc.
        disc.mainOffset = Minus(kit::PositionOf(disc.main), {disc.x, disc.y});
        disc.resting = true;
        disc.visible = false;
        disc.shadowShown = false;
        disc.falling = false;
        disc.stick = 0;
        disc.velocity = 0.0f;
        disc.gravity = kDropGravity;
        disc.alpha = 1.0f;
        if (i > 0)
        {
            // The spacing to the next narrower disc: heights of 400 and 440 give a step of 40.
            // RestHeight stacks with these steps.
            disc.step = disc.y - m_Discs[i - 1].y;
        }
        disc.shadow = kit::RequireObject(GetScene(), kit::ObjectName("Fruit2", n, "Shadow"));
        disc.shadowOffset = Minus(kit::PositionOf(disc.shadow), {disc.x, disc.y});
        disc.mark = kit::RequireObject(GetScene(), kit::ObjectName("Fruit2", n, "Mask"));
        // Only the widest disc stands from the start; the other four have to be earned with a
        // fruit.
        disc.visible = i == kDiscCount - 1;
        ShowPiece(disc);
    }
    // The top disc adds to a stack what every other disc adds, the layout's spacing: a third of
    // the next disc's height would set it into the disc below on art whose discs are as high as
    // they are spaced.
    m_Discs[0].step = m_Discs[1].step;
    Piece& widest = m_Discs[kDiscCount - 1];
    // Done after the loop, because RestHeight looks at all five discs and needs this one's step.
    widest.y = RestHeight(kDiscCount - 1);
    widest.shadowShown = true;
}

qe::CSceneObject* CMGHanoiTurret::GetHintObject(const char*)
{
    return m_Solved ? nullptr : m_HintObject;
}

void CMGHanoiTurret::Activate(qe::CSceneView*)
{
    m_HintObject = nullptr;
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId);
}

void CMGHanoiTurret::Deactivate()
{
    // Activate cleared the hint, so it is looked up again for the time the puzzle is closed.
    m_HintObject = kit::FindObject(GetScene(), NameKey("BackGround"));
    // The solved tower gave its mode back when it completed.
    if (m_State != State::kSolved)
    {
        PopHudMode();
    }
}

std::int32_t CMGHanoiTurret::GetDiscStick(std::int32_t disc) const
{
    return disc >= 0 && disc < kDiscCount ? m_Discs[std::size_t(disc)].stick : -1;
}

FloatPoint CMGHanoiTurret::GetDiscPosition(std::int32_t disc) const
{
    return disc >= 0 && disc < kDiscCount
               ? FloatPoint{m_Discs[std::size_t(disc)].x, m_Discs[std::size_t(disc)].y}
               : FloatPoint{};
}

bool CMGHanoiTurret::IsDiscResting(std::int32_t disc) const
{
    return disc >= 0 && disc < kDiscCount && m_Discs[std::size_t(disc)].resting;
}

// Turns a piece's flags and position into object placements. A resting piece shows main, one that
// is held or flying back shows move, and the other of the two is parked.
void CMGHanoiTurret::ShowPiece(Piece& piece)
{
    if (!piece.visible)
    {
        kit::Park(piece.shadow);
        kit::Park(piece.main);
        kit::Park(piece.move);
        kit::Park(piece.mark);
        return;
    }
    if (piece.main != nullptr)
    {
        piece.main->SetFade(piece.alpha);
    }
    if (piece.shadowShown)
    {
        kit::Place(piece.shadow, piece.x + piece.shadowOffset.x, piece.y + piece.shadowOffset.y);
    }
    else
    {
        kit::Park(piece.shadow);
    }
    if (piece.resting)
    {
        kit::Place(piece.main, piece.x + piece.mainOffset.x, piece.y + piece.mainOffset.y);
        kit::Park(piece.move);
    }
    else
    {
        kit::Park(piece.main);
        kit::Place(piece.move, piece.x + piece.mainOffset.x, piece.y + piece.mainOffset.y);
    }
    // Read after main was placed or parked, so the mark goes wherever main went.
    const FloatPoint at = kit::PositionOf(piece.main);
    kit::Place(piece.mark, at.x, at.y);
}

float CMGHanoiTurret::Width(std::int32_t disc) const
{
    const qe::CSceneObject* main = m_Discs[std::size_t(disc)].main;
    return main != nullptr ? main->GetSize().x : 0.0f;
}

// Measured in both directions from the disc's own x and y, which must be up to date before the
// call. On a tie the lower index wins, and a disc 2000 or more from every stick counts as nearest
// to the first.
std::int32_t CMGHanoiTurret::NearestStick(std::int32_t disc) const
{
    const Piece& piece = m_Discs[std::size_t(disc)];
    std::int32_t nearest = 0;
    float best = kFarAway;
    for (std::int32_t k = 0; k < kStickCount; ++k)
    {
        const float distance =
            std::hypot(m_Sticks[std::size_t(k)].x - piece.x, m_Sticks[std::size_t(k)].y - piece.y);
        if (distance < best)
        {
            best = distance;
            nearest = k;
        }
    }
    return nearest;
}

// Stacks upwards from the stick's foot: the disc's own step plus the step of each wider disc on
// that line. With the foot at 600 and steps of 40, the widest disc rests at 560 and the next at
// 520.
float CMGHanoiTurret::RestHeight(std::int32_t disc) const
{
    const Piece& piece = m_Discs[std::size_t(disc)];
    const qe::CSceneObject* stick = m_Sticks[std::size_t(NearestStick(disc))].main;
    const FloatRect stickRect = kit::ObjectRect(stick);
    float y = stickRect.y + stickRect.height - piece.step;
    for (std::int32_t j = 0; j < kDiscCount; ++j)
    {
        const Piece& other = m_Discs[std::size_t(j)];
        // A wider disc still above the stick's top has not arrived and adds nothing. Narrower
        // discs are left out, as they belong on top of this one.
        if (j != disc && SpansX(other.main, piece.x) && other.y > stickRect.y && Width(j) > Width(disc))
        {
            y -= other.step;
        }
    }
    return y;
}

// y grows downwards, so a smaller y on the same line means another disc lies higher.
bool CMGHanoiTurret::IsCovered(std::int32_t disc) const
{
    const Piece& piece = m_Discs[std::size_t(disc)];
    for (std::int32_t j = 0; j < kDiscCount; ++j)
    {
        if (j != disc && SpansX(m_Discs[std::size_t(j)].main, piece.x) && m_Discs[std::size_t(j)].y < piece.y)
        {
            return true;
        }
    }
    return false;
}

// Looks down the line atX for the top disc and refuses if the dropped one is wider. Over discs 1,
// 3 and 4, disc 2 is refused by disc 1, while disc 0 is accepted. An empty stick refuses nothing.
bool CMGHanoiTurret::IsDropRefused(std::int32_t disc, float atX) const
{
    float highest = 1000.0f;
    bool refused = false;
    // The last disc is the widest, so it cannot be the reason for a refusal and is left out.
    for (std::int32_t j = 0; j < kDiscCount - 1; ++j)
    {
        const Piece& other = m_Discs[std::size_t(j)];
        // In an ordered stack the lowest index is on top, so the discs beneath it fail the height
        // test and are not compared.
        if (j == disc || !SpansX(other.main, atX) || !(other.y < highest))
        {
            continue;
        }
        highest = other.y;
        refused = refused || Width(disc) > Width(j);
    }
    return refused;
}

// Takes the disc with the greatest depth under the point. If that one is covered the answer is -1,
// not the next disc behind it.
std::int32_t CMGHanoiTurret::DiscUnder(float x, float y) const
{
    std::int32_t found = -1;
    float depth = kUnplacedDepth;
    for (std::int32_t j = 0; j < kDiscCount; ++j)
    {
        const qe::CSceneObject* main = m_Discs[std::size_t(j)].main;
        if (kit::Contains(kit::ObjectRect(main), x, y) && DepthOf(main) > depth)
        {
            depth = DepthOf(main);
            found = j;
        }
    }
    return found >= 0 && !IsCovered(found) ? found : -1;
}

bool CMGHanoiTurret::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State == State::kCollecting)
    {
        CollectFruit(float(x), float(y));
    }
    else if (m_State == State::kPlaying)
    {
        // A held disc leaves the state at kPlaying; m_CurrentDisc alone tells a pick-up from a
        // drop.
        if (m_CurrentDisc == -1)
        {
            PickOrReset(float(x), float(y));
        }
        else
        {
            Drop();
        }
    }
    return false;
}

// Where fruits overlap, the one with the greatest depth is taken. Its disc appears at the mark's
// place and waits there until the last fruit is found.
void CMGHanoiTurret::CollectFruit(float x, float y)
{
    std::int32_t taken = -1;
    float depth = kUnplacedDepth;
    for (std::int32_t f = 0; f < kFruitCount; ++f)
    {
        const Piece& fruit = m_Fruits[std::size_t(f)];
        if (fruit.available && kit::Contains(kit::ObjectRect(fruit.main), x, y) &&
            DepthOf(fruit.main) > depth)
        {
            depth = DepthOf(fruit.main);
            taken = f;
        }
    }
    if (taken < 0)
    {
        return;
    }
    Piece& fruit = m_Fruits[std::size_t(taken)];
    Piece& mark = m_Marks[std::size_t(taken)];
    Piece& disc = m_Discs[std::size_t(taken)];
    kit::Park(fruit.shadow);
    disc.x = mark.x;
    disc.y = mark.y;
    disc.visible = true;
    kit::Park(fruit.main);
    kit::Park(mark.main);
    fruit.available = false;
    for (const Piece& other : m_Fruits)
    {
        if (other.available)
        {
            return;
        }
    }
    m_State = State::kDroppingIn;
    m_DropStep = 1;
    // Starts at index 3, the widest of the four earned discs, since the fifth already stands on
    // the stick.
    m_CurrentDisc = kFruitCount - 1;
}

void CMGHanoiTurret::PickOrReset(float x, float y)
{
    // Stored so that a disc picked up now is drawn at the press, even if the mouse does not move
    // again.
    m_CursorX = x;
    m_CursorY = y;
    const std::int32_t disc = DiscUnder(x, y);
    if (disc >= 0)
    {
        m_CurrentDisc = disc;
        m_Discs[std::size_t(disc)].resting = false;
        m_Grabbed = true;
        return;
    }
    if (kit::Contains(kit::ObjectRect(m_ResetButton.main), x, y))
    {
        Reset();
    }
}

// Reached only while playing with no disc held, so each disc has already landed and its velocity
// is zero.
void CMGHanoiTurret::Reset()
{
    for (std::size_t i = 0; i < m_Discs.size(); ++i)
    {
        Piece& disc = m_Discs[i];
        disc.stick = 0;
        disc.x = m_Sticks[0].x;
        disc.y = kResetHeights[i];
        disc.resting = true;
        // Stays set until the disc lands, which keeps CountLandedOnLast from counting it.
        disc.falling = true;
    }
    m_State = State::kDroppingIn;
    m_DropStep = 1;
    m_CurrentDisc = kDiscCount - 1;
}

void CMGHanoiTurret::Drop()
{
    Piece& disc = m_Discs[std::size_t(m_CurrentDisc)];
    // The held disc is where the pointer last was, not where the previous frame left it.
    disc.x = m_CursorX;
    // Both coordinates must be set before NearestStick, which measures from them.
    disc.y = m_CursorY;
    const std::int32_t k = NearestStick(m_CurrentDisc);
    const Piece& stick = m_Sticks[std::size_t(k)];
    // Judged on the stick's line: a narrow top disc then counts wherever in the zone the pointer is.
    if (kit::Contains(m_Zones[std::size_t(k)], m_CursorX, m_CursorY) &&
        !IsDropRefused(m_CurrentDisc, stick.x))
    {
        // Emission is on from here until StepFall lands the disc. A disc that was sent back falls
        // without the effect, as StepFlyBack does not turn it on.
        m_Emitter.SetFlags(m_EmitterFlags);
        m_Emitter.MoveTo(stick.x, stick.y - 150.0f);
        disc.x = stick.x;
        disc.resting = true;
        // disc.stick still names the old stick; StepFall changes it on landing, so the tower
        // cannot count as finished while the disc is in the air.
        m_State = State::kFalling;
        return;
    }
    const FloatRect& home = m_Zones[std::size_t(disc.stick)];
    // Aims at the middle of the home zone, a tenth of its height below the top, which is 38.7 for
    // a height of 387.
    disc.targetX = home.x + home.width / 2.0f;
    disc.targetY = home.y + 0.1f * home.height;
    m_State = State::kFlyingBack;
    CMinigameHud::Get().AnswerRefusal({.kind = kRefusedDrop, .sentBack = true});
}

bool CMGHanoiTurret::OnMouseMove(std::int32_t x, std::int32_t y)
{
    m_CursorX = float(x);
    m_CursorY = float(y);
    for (const Piece& disc : m_Discs)
    {
        if (kit::Contains(kit::ObjectRect(disc.main), m_CursorX, m_CursorY))
        {
            CCursorManager::Instance().SetCursor(kHandCursor);
            return true;
        }
    }
    if (m_State == State::kPlaying && m_Grabbed)
    {
        if (kit::Contains(kit::ObjectRect(m_ResetButton.main), m_CursorX, m_CursorY))
        {
            CCursorManager::Instance().SetCursor(kHandCursor);
        }
        return true;
    }
    return false;
}

void CMGHanoiTurret::Update()
{
    if (m_State == State::kSolved)
    {
        return;
    }
    // Comes before the checks and steps, because RestHeight and IsDropRefused read the rectangles
    // of the placed objects. What a step moves is therefore shown in the next frame.
    for (Piece& disc : m_Discs)
    {
        ShowPiece(disc);
    }
    // May change the state, so it runs before the switch and a jump starts in the same frame.
    CountLandedOnLast();
    switch (m_State)
    {
    case State::kDroppingIn:
        StepDropIn();
        break;
    case State::kPlaying:
        m_Emitter.Update();
        if (m_CurrentDisc >= 0)
        {
            m_Discs[std::size_t(m_CurrentDisc)].x = m_CursorX;
            m_Discs[std::size_t(m_CurrentDisc)].y = m_CursorY;
        }
        break;
    case State::kFalling:
        // The drop effect runs while the disc falls, the one time its emission is on.
        m_Emitter.Update();
        StepFall();
        break;
    case State::kFlyingBack:
        StepFlyBack();
        break;
    case State::kJumpStart:
        StartJump();
        break;
    case State::kJumping:
        StepJump();
        break;
    case State::kNotStarted:
    case State::kCollecting:
    case State::kSolved:
        break;
    }
}

// Runs each frame until the puzzle is solved, but counts a landing once: StartJump sets falling on
// every disc in the same Update, and the test fails until all are down again.
void CMGHanoiTurret::CountLandedOnLast()
{
    for (const Piece& disc : m_Discs)
    {
        if (disc.stick != kStickCount - 1 || disc.falling)
        {
            return;
        }
    }
    ++m_Landings;
    m_State = State::kJumpStart;
    // The first landing is the player's last move and the next three end the jumps, so the fourth
    // count completes the puzzle.
    if (m_Landings > 3)
    {
        EndSolved(MainObjectAfterEnd::kKept);
        m_State = State::kSolved;
    }
}

// Drops one disc at a time, going down the indices. Wider discs have to lie first because
// RestHeight counts them. Step 1 readies a disc, step 2 lets it fall, and 3 marks the end.
void CMGHanoiTurret::StepDropIn()
{
    if (m_CurrentDisc < 0)
    {
        return;
    }
    Piece& disc = m_Discs[std::size_t(m_CurrentDisc)];
    if (m_DropStep == 1)
    {
        disc.x = m_Sticks[std::size_t(disc.stick)].x;
        disc.visible = true;
        m_DropStep = 2;
        return;
    }
    // Velocity grows before it is applied, so a gravity of 5 moves the disc by 5, 10, 15 and so
    // on.
    disc.velocity += disc.gravity;
    disc.y += disc.velocity;
    const float rest = RestHeight(m_CurrentDisc);
    if (disc.y <= rest)
    {
        return;
    }
    // The last step may pass the resting height, so the disc is set back onto it.
    disc.y = rest;
    disc.shadowShown = true;
    disc.velocity = 0.0f;
    disc.falling = false;
    --m_CurrentDisc;
    m_DropStep = 1;
    if (m_CurrentDisc < 0)
    {
        m_CurrentDisc = -1;
        m_State = State::kPlaying;
        m_DropStep = 3;
    }
}

void CMGHanoiTurret::StepFall()
{
    Piece& disc = m_Discs[std::size_t(m_CurrentDisc)];
    disc.velocity += disc.gravity;
    disc.y += disc.velocity;
    const float rest = RestHeight(m_CurrentDisc);
    if (disc.y <= rest)
    {
        return;
    }
    m_Emitter.SetFlags(kNoEmission);
    disc.y = rest;
    disc.velocity = 0.0f;
    // The disc takes its new stick only now. Until then it keeps the one that a refused drop would
    // send it back to.
    disc.stick = NearestStick(m_CurrentDisc);
    disc.shadowShown = true;
    disc.falling = false;
    m_CurrentDisc = -1;
    m_State = State::kPlaying;
    m_DropStep = 3;
}

// The disc need not reach its target: once inside the home zone it snaps to the stick's line and
// goes on as an ordinary fall.
void CMGHanoiTurret::StepFlyBack()
{
    Piece& disc = m_Discs[std::size_t(m_CurrentDisc)];
    disc.x = kit::StepToward(disc.x, disc.targetX, 10.0f);
    disc.y = kit::StepToward(disc.y, disc.targetY, 10.0f);
    const Piece& home = m_Sticks[std::size_t(disc.stick)];
    if (kit::Contains(m_Zones[std::size_t(disc.stick)], disc.x, disc.y) &&
        !IsDropRefused(m_CurrentDisc, home.x))
    {
        disc.x = m_Sticks[std::size_t(NearestStick(m_CurrentDisc))].x;
        disc.resting = true;
        m_State = State::kFalling;
    }
}

void CMGHanoiTurret::StartJump()
{
    for (std::size_t i = 0; i < m_Discs.size(); ++i)
    {
        Piece& disc = m_Discs[i];
        disc.velocity = kJumpVelocities[i];
        disc.gravity = kJumpGravity;
        disc.falling = true;
        // The shadow is hidden while the disc is off the stack, and comes back when it lands.
        disc.shadowShown = false;
    }
    m_State = State::kJumping;
}

void CMGHanoiTurret::StepJump()
{
    // Moves the discs on every third call only, so the 40 steps of the highest jump take 120
    // frames.
    if (++m_JumpFrames <= 2)
    {
        return;
    }
    m_JumpFrames = 0;
    for (std::int32_t i = 0; i < kDiscCount; ++i)
    {
        Piece& disc = m_Discs[std::size_t(i)];
        if (disc.falling)
        {
            disc.velocity += disc.gravity;
            disc.y += disc.velocity;
            disc.shadowShown = false;
        }
        const float rest = RestHeight(i);
        // The velocity test keeps a rising disc from being taken as landed, and leaves alone a
        // disc that already lies still at velocity zero.
        if (disc.y > rest && disc.velocity > 0.0f)
        {
            disc.velocity = 0.0f;
            disc.y = rest;
            disc.shadowShown = true;
            disc.falling = false;
        }
    }
}

void CMGHanoiTurret::Render(CRenderer& renderer)
{
    // Only the particles are drawn here; the sticks and discs are scene objects that ShowPiece and
    // the binding steps place.
    m_Emitter.Render(renderer);
}

std::span<const char* const> CMGHanoiTurret::GetRefusalKinds() const
{
    // Static, because the returned span only points at the array and must outlive the call.
    static constexpr const char* kKinds[] = {kRefusedDrop};
    return kKinds;
}
} // namespace hx::game
