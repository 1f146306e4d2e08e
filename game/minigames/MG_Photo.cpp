/*
 * Runs a film-strip puzzle as a small state machine kept in m_Mode. Init binds the scene objects
 * and BuildFilm sorts the group's images into m_Frames; after that, clicks change the mode and
 * Update moves time forward through StepButton and StepFilm. A click is offered to the arrows
 * first and then to the film, where TakePiece starts a carry and PutPiece ends it or starts a
 * flight back. ShowCurrentFrame rebuilds the visible scene from the mode, the current frame and
 * the filled flags, so these must be set before it is called. Render adds the ring and the piece
 * in hand.
 */
#include "game/minigames/MG_Photo.h"

#include "engine/core/Log.h"
#include "engine/graphics/Renderer.h"
#include "engine/misc/Color16.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "game/minigames/kit/Segment.h"
#include "qe/AreaObject.h"
#include "qe/GroupObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <cmath>
#include <memory>
#include <vector>

namespace hx::game
{
namespace
{
constexpr std::size_t kRingEmitters = 7;
constexpr std::size_t kRingUsed = 5;
constexpr float kPi = 3.141593f;
// The box the pointer may drag a carried piece in.
constexpr float kDragLeft = 170.0f;
constexpr float kDragRight = 1110.0f;
constexpr float kDragBottom = 650.0f;

// Find must report position 0, so a match further inside the id does not count. "kadr_" and
// "kadrtake" differ at the fifth character, which keeps the prefixes used by BuildFilm from
// matching each other's images.
bool Begins(const qe::CSceneObject& object, const char* text)
{
    return object.GetId().Find(text) == 0;
}
} // namespace

CMG_Photo::CMG_Photo() : m_Ring(kRingEmitters) {}

void CMG_Photo::BindButton(ArrowButton& button, const char* area, const char* pressed, const char* normal)
{
    qe::CScene* scene = GetScene();
    button.area = kit::RequireArea(scene, NameKey(area));
    button.pressed = kit::RequireImage(scene, NameKey(pressed));
    button.normal = kit::RequireImage(scene, NameKey(normal));
    kit::Show(button.normal);
    kit::Hide(button.pressed);
    // An arrow becomes ready only when its area and both of its images were found. In state 0
    // OnLButtonDown ignores it and StepButton never changes it, so a partly bound arrow stays dead
    // for the whole game.
    button.state = button.normal != nullptr && button.pressed != nullptr && button.area != nullptr ? 1 : 0;
}

void CMG_Photo::Init()
{
    qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey(""));
    for (std::size_t i = 0; i < m_Counters.size(); ++i)
    {
        m_Counters[i] = kit::RequireImage(scene, kit::ObjectName("k", i));
        kit::Hide(m_Counters[i]);
    }
    kit::Show(m_Counters[0]);
    m_Check = kit::RequireImage(scene, NameKey("check"));
    kit::Hide(m_Check);
    BindButton(m_Left, "aBtnLeft", "btnLeftDwn", "btnLeftUp");
    BindButton(m_Right, "aBtnRight", "btnRightDwn", "btnRightUp");
    qe::CImageObject* first = kit::RequireImage(scene, NameKey("perem0"));
    qe::CImageObject* second = kit::RequireImage(scene, NameKey("perem1"));
    // Both arrows share the same two images, so a press of either one shows them and the end of
    // either press hides them.
    for (ArrowButton* button : {&m_Left, &m_Right})
    {
        button->first = first;
        button->second = second;
    }
    kit::Hide(first);
    kit::Hide(second);
    BuildFilm();
    m_State = State::kPlaying;
}

// Sorts the children of the group in a single pass, so their order matters: a "kadr_" image opens
// a frame, and the pieces and gaps after it belong to that frame. f is the frame being filled,
// while t and g count its pieces and gaps so far. A third piece or gap in the same frame is
// ignored.
void CMG_Photo::BuildFilm()
{
    const qe::CScene* scene = GetScene();
    const qe::CGroupObject* photo = kit::RequireGroup(scene, NameKey("photo"));
    std::int32_t f = 0;
    std::int32_t t = 0;
    std::int32_t g = 0;
    bool full = false;
    // A vector of unique_ptr cannot be copied, so both branches of the loop's choice have to be
    // existing vectors. With no group the loop runs over this empty one, and the film keeps a
    // single frame slot without images.
    static const std::vector<std::unique_ptr<qe::CSceneObject>> kNone;
    for (const auto& child : photo != nullptr ? photo->GetChildren() : kNone)
    {
        if (child == nullptr || child->GetType() != qe::CSceneObject::kTypeImage || full)
        {
            continue;
        }
        auto* image = static_cast<qe::CImageObject*>(child.get());
        if (Begins(*image, "kadr_"))
        {
            // The index moves on only once the open frame has both pieces and both gaps. At the
            // first "kadr_" t and g are 0, so f stays 0; a later "kadr_" that follows an
            // unfinished frame overwrites that frame's slot instead of taking a new one.
            if (t > 1 && g > 1)
            {
                // The counter shows seven frames; a film of more keeps the first seven.
                if (f + 1 >= kMaxFrames)
                {
                    CLog::Instance().Write("game", kLogError, "MG_Photo: the film holds %d frames at most",
                                           kMaxFrames);
                    full = true;
                    continue;
                }
                ++f;
            }
            Frame& frame = m_Frames[std::size_t(f)];
            frame = Frame{};
            frame.image = image;
            frame.rect = kit::GetScaledObjectRect(image, 1.0f);
            kit::Hide(image);
            t = 0;
            g = 0;
        }
        else if (Begins(*image, "kadrtake") && t < 2)
        {
            Frame& frame = m_Frames[std::size_t(f)];
            frame.pieces[std::size_t(t)] = image;
            // The rectangle that takes a click on a loose piece is computed at scale 0.8, while a
            // gap's is computed at full scale. Both are stored once here, and later clicks are
            // tested against these copies.
            frame.pieceRects[std::size_t(t)] = kit::GetScaledObjectRect(image, 0.8f);
            kit::Show(image);
            ++t;
        }
        else if (Begins(*image, "kadrput") && g < 2)
        {
            Frame& frame = m_Frames[std::size_t(f)];
            frame.gaps[std::size_t(g)] = image;
            frame.gapRects[std::size_t(g)] = kit::GetScaledObjectRect(image, 1.0f);
            kit::Hide(image);
            ++g;
        }
    }
    // m_Last is the index of the last frame, not a count, which is why loops over the film run
    // while f <= m_Last.
    m_Last = f;
    kit::Show(m_Frames[0].image);
    m_Current = 0;
    m_Mode = kIdle;
    m_Ring.Load("sova_merge_a", "sovi_particle_a", kRingUsed);
    m_Ring.SetRadius(kRingRadius);
}

void CMG_Photo::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

bool CMG_Photo::IsFrameComplete(std::int32_t frame) const
{
    return frame >= 0 && frame <= m_Last && m_Frames[std::size_t(frame)].complete;
}

bool CMG_Photo::IsGapFilled(std::int32_t frame, std::int32_t gap) const
{
    return frame >= 0 && frame <= m_Last && gap >= 0 && gap < 2 &&
           m_Frames[std::size_t(frame)].filled[std::size_t(gap)];
}

// Works by hiding first and showing afterwards. Loose pieces of every frame stay visible whichever
// frame is shown, but a filled gap is drawn only for the current one. An index outside the film
// leaves just the counters hidden.
void CMG_Photo::ShowCurrentFrame()
{
    for (qe::CImageObject* counter : m_Counters)
    {
        kit::Hide(counter);
    }
    if (m_Current < 0 || m_Current > m_Last)
    {
        return;
    }
    kit::Show(m_Counters[std::size_t(m_Current)]);
    for (std::int32_t f = 0; f <= m_Last; ++f)
    {
        Frame& frame = m_Frames[std::size_t(f)];
        kit::Hide(frame.image);
        for (std::size_t k = 0; k < 2; ++k)
        {
            kit::Hide(frame.pieces[k]);
            kit::Hide(frame.gaps[k]);
            if (!frame.filled[k])
            {
                kit::Show(frame.pieces[k]);
            }
        }
    }
    // The piece in the hand is drawn where it is carried, not where it lay.
    if ((m_Mode == kCarrying || m_Mode == kFlyingBack) && m_CarriedFrame >= 0 && m_CarriedPiece >= 0)
    {
        kit::Hide(m_Frames[std::size_t(m_CarriedFrame)].pieces[std::size_t(m_CarriedPiece)]);
    }
    Frame& current = m_Frames[std::size_t(m_Current)];
    for (std::size_t k = 0; k < 2; ++k)
    {
        if (current.filled[k])
        {
            kit::Show(current.gaps[k]);
        }
    }
    kit::Hide(m_Check);
    if (current.filled[0] && current.filled[1])
    {
        kit::Show(m_Check);
    }
    kit::Show(current.image);
}

// State 2 keeps the arrow from being pressed again until StepButton has counted kPressedMs and put
// it back to 1. Turning the page is left to the caller, since Update also uses this for a mere
// flash.
void CMG_Photo::Press(ArrowButton& button)
{
    kit::Hide(button.normal);
    kit::Show(button.pressed);
    kit::Show(button.first);
    kit::Show(button.second);
    button.pressedTime = 0;
    button.state = 2;
}

bool CMG_Photo::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kPlaying)
    {
        return false;
    }
    const float px = float(x);
    const float py = float(y);
    // Arrows go before the film so that a piece in hand can be carried to another frame without
    // the click counting as a put. They are shut during kCompleting, when StepFilm is about to
    // change m_Current itself. An arrow that cannot act, such as the left one on frame 0, lets the
    // click through to the film.
    if (m_Current > 0 && m_Mode != kCompleting && m_Left.state == 1 && kit::HitTest(m_Left.area, px, py))
    {
        Press(m_Left);
        --m_Current;
        ShowCurrentFrame();
        return true;
    }
    if (m_Current < m_Last && m_Mode != kCompleting && m_Right.state == 1 &&
        kit::HitTest(m_Right.area, px, py))
    {
        Press(m_Right);
        ++m_Current;
        ShowCurrentFrame();
        return true;
    }
    return PressFilm(px, py);
}

bool CMG_Photo::PressFilm(float x, float y)
{
    if (m_Mode == kIdle)
    {
        return TakePiece(x, y);
    }
    if (m_Mode == kCarrying)
    {
        return PutPiece(x, y);
    }
    return false;
}

// Searches the whole film, not just the frame on show, because a loose piece may belong to any
// frame. Where rectangles overlap, the lower frame wins, and within a frame piece 0 goes before
// piece 1.
bool CMG_Photo::TakePiece(float x, float y)
{
    m_CarriedFrame = -1;
    m_CarriedPiece = -1;
    for (std::int32_t f = 0; f <= m_Last; ++f)
    {
        const Frame& frame = m_Frames[std::size_t(f)];
        if (frame.complete)
        {
            continue;
        }
        std::int32_t k = -1;
        if (kit::Contains(frame.pieceRects[0], x, y) && !frame.filled[0])
        {
            k = 0;
        }
        else if (kit::Contains(frame.pieceRects[1], x, y) && !frame.filled[1])
        {
            k = 1;
        }
        if (k < 0)
        {
            continue;
        }
        qe::CImageObject* piece = frame.pieces[std::size_t(k)];
        m_Carried = piece != nullptr ? piece->GetImageHandle() : nullptr;
        // The place where the piece lay is kept as the target of a flight back and as the first
        // centre of the ring.
        m_Origin = piece != nullptr ? piece->GetPosition() : FloatPoint{};
        m_DragRect = kit::GetScaledObjectRect(piece, 1.0f);
        kit::Hide(piece);
        m_CarriedFrame = f;
        m_CarriedPiece = k;
        m_Mode = kCarrying;
        m_PieceSize = piece != nullptr ? piece->GetSize() : FloatPoint{};
        m_DragPoint = {x, y};
        m_Ring.StartFirst(m_Origin.x, m_Origin.y);
        return true;
    }
    return false;
}

// Needs a carried piece: the indices are used unchecked, and PressFilm calls this only in
// kCarrying.
bool CMG_Photo::PutPiece(float x, float y)
{
    Frame& frame = m_Frames[std::size_t(m_CarriedFrame)];
    const std::size_t k = std::size_t(m_CarriedPiece);
    if (m_CarriedFrame != m_Current || !kit::Contains(frame.gapRects[k], x, y))
    {
        m_Mode = kFlyingBack;
        m_AnimTime = 0;
        // The flight takes one millisecond for each unit of distance. A piece dropped at (400,
        // 300) that lay at (100, 700) is 500 units away and flies for 500 ms. The distance runs
        // from the last drag point, not from the click. The carried indices are kept, as
        // StepFlight needs them to show the piece again.
        m_AnimDuration = std::int32_t(kit::Distance(m_DragPoint, m_Origin));
        CMinigameHud::Get().AnswerRefusal({.kind = kRefusedPut, .sentBack = true});
        return false;
    }
    // The flag is set and the indices are cleared before ShowCurrentFrame, which then draws the
    // gap image as filled and keeps the loose piece hidden.
    frame.filled[k] = true;
    m_Mode = kIdle;
    if (frame.filled[0] && frame.filled[1])
    {
        frame.complete = true;
        m_Mode = kCompleting;
        m_AnimTime = 0;
        m_AnimDuration = kCompletingMs;
    }
    m_CarriedFrame = -1;
    m_CarriedPiece = -1;
    ShowCurrentFrame();
    m_Ring.Stop();
    bool all = true;
    for (std::int32_t f = 0; f <= m_Last; ++f)
    {
        all = all && m_Frames[std::size_t(f)].complete;
    }
    if (all)
    {
        // Replaces the kCompleting set above, so the last frame to be filled does not wait out its
        // second and the next Update finishes the game.
        m_Mode = kAllComplete;
    }
    return true;
}

bool CMG_Photo::OnMouseMove(std::int32_t x, std::int32_t y)
{
    const float px = float(x);
    const float py = float(y);
    // Outside the box the drag point keeps its last value, so the piece stops there until the
    // pointer returns. The left and top limits are inside the box, the right and bottom ones
    // outside. The position is stored in either case.
    if (m_State == State::kPlaying && m_Mode == kCarrying && px >= kDragLeft && px < kDragRight &&
        py >= 0.0f && py < kDragBottom)
    {
        m_DragPoint = {px, py};
    }
    return StoreMousePosition(x, y);
}

void CMG_Photo::StepButton(ArrowButton& button, std::int32_t ms)
{
    if (button.state != 2)
    {
        return;
    }
    button.pressedTime += ms;
    if (button.pressedTime >= kPressedMs)
    {
        kit::Show(button.normal);
        kit::Hide(button.pressed);
        kit::Hide(button.first);
        kit::Hide(button.second);
        button.pressedTime = 0;
        button.state = 1;
    }
}

// Moves the piece from the drop point to m_Origin, fast at first and slowing towards the end, and
// swells it by up to 50 units halfway. For 200 units in 200 ms, at 100 ms t is 0.5: swell is 50
// and along is 200 * sin(pi / 4), about 141. At t = 1 along equals d, so it ends on the origin.
void CMG_Photo::StepFlight(std::int32_t ms)
{
    m_AnimTime += ms;
    if (m_AnimTime >= m_AnimDuration)
    {
        m_AnimTime = m_AnimDuration;
        m_Mode = kIdle;
        if (m_CarriedFrame >= 0 && m_CarriedPiece >= 0)
        {
            kit::Show(m_Frames[std::size_t(m_CarriedFrame)].pieces[std::size_t(m_CarriedPiece)]);
        }
        m_Ring.Stop();
    }
    // A flight of no length has nothing to run: it is over at once.
    const float t = m_AnimDuration > 0 ? float(m_AnimTime) / float(m_AnimDuration) : 1.0f;
    const float d = kit::Distance(m_DragPoint, m_Origin);
    // With the drop point on the origin there is no direction to divide out, so a zero vector
    // keeps the piece where it is.
    const FloatPoint u = d > 0.0f
                             ? FloatPoint{(m_Origin.x - m_DragPoint.x) / d, (m_Origin.y - m_DragPoint.y) / d}
                             : FloatPoint{};
    const float swell = 50.0f * std::sin(t * kPi);
    const float width = m_PieceSize.x + swell;
    const float height = m_PieceSize.y + swell;
    const float along = d * std::sin(t * kPi / 2.0f);
    const FloatPoint at{m_DragPoint.x + u.x * along, m_DragPoint.y + u.y * along};
    m_DragRect = {at.x - width / 2.0f, at.y - height / 2.0f, width, height};
    m_Ring.SetFirstCentre(at.x, at.y);
}

void CMG_Photo::StepFilm(std::int32_t ms)
{
    switch (m_Mode)
    {
    case kCarrying:
        m_DragRect.x = m_DragPoint.x - m_DragRect.width / 2.0f;
        m_DragRect.y = m_DragPoint.y - m_DragRect.height / 2.0f;
        m_Ring.SetFirstCentre(m_DragPoint.x, m_DragPoint.y);
        break;
    case kFlyingBack:
        StepFlight(ms);
        break;
    case kCompleting:
        // The film moves on here, while kCompleted lasts only until Update reads it later in the
        // same call. On the last frame m_Current stays, even when earlier frames are still open.
        m_AnimTime += ms;
        if (m_AnimTime >= m_AnimDuration)
        {
            m_AnimTime = m_AnimDuration;
            m_Mode = kCompleted;
            if (m_Current < m_Last)
            {
                ++m_Current;
                ShowCurrentFrame();
            }
        }
        break;
    default:
        break;
    }
    m_Ring.UpdatePulsing();
}

void CMG_Photo::Update()
{
    if (m_State != State::kPlaying)
    {
        return;
    }
    const std::int32_t ms = kit::FrameTimeMs();
    StepButton(m_Left, ms);
    StepButton(m_Right, ms);
    StepFilm(ms);
    if (m_Mode == kCompleted)
    {
        // The right arrow only flashes: the film has moved on already.
        if (m_Current < m_Last && m_Right.state == 1 && kit::HitTest(m_Right.area, kAutoPressX, kAutoPressY))
        {
            Press(m_Right);
        }
        m_Mode = kIdle;
    }
    if (m_Mode == kAllComplete && !m_Solved)
    {
        // Leaving kPlaying makes later calls to Update, Render and OnLButtonDown return at once,
        // so Finish is reached a single time.
        m_State = State::kFinished;
        Finish();
    }
}

void CMG_Photo::Render(CRenderer& renderer)
{
    if (m_State != State::kPlaying)
    {
        return;
    }
    // The ring is drawn before the piece, which therefore lies on top of the sparkles.
    m_Ring.Render(renderer);
    if ((m_Mode == kCarrying || m_Mode == kFlyingBack) && m_Carried != nullptr)
    {
        const Color16 white{255, 255, 255, 255};
        renderer.DrawImageFrame(m_Carried, m_DragRect, unsigned(-1), &white);
    }
}

std::span<const char* const> CMG_Photo::GetRefusalKinds() const
{
    // The array is static because the returned span only points at it and must stay valid after
    // the call.
    static constexpr const char* kKinds[] = {kRefusedPut};
    return kKinds;
}
} // namespace hx::game
