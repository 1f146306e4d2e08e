/*
 * Plays a spot-the-difference round and then a placing round, with m_Phase choosing which handler
 * gets the clicks and which one Update runs. Timers live in the Difference, Piece and Miss records
 * and are advanced by the frame time; clips are set to those times instead of keeping their own.
 * Each phase ends when every record reports done, and the phase that ends prepares the pieces for
 * the next. Clicks are ignored while the pieces arrive and once the canvas is solved.
 */
#include "game/minigames/MG_Polotno.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <algorithm>
#include <cmath>

namespace hx::game
{
namespace
{
// "r_area2" marks a difference only; the pieces go on the others.
constexpr std::array<std::int32_t, CMG_Polotno::kPieceCount> kPlaceAreas = {0, 1, 3, 4, 5, 6, 7, 8};

void ShowClipAt(qe::CClipObject* clip, std::int32_t ms)
{
    if (clip != nullptr)
    {
        clip->SetTime(ms);
        kit::Show(clip);
    }
}

// The caller's timer decides the moment shown: the clip is set to it on every call, then updated.
void RunClipAt(qe::CClipObject* clip, std::int32_t ms)
{
    if (clip != nullptr)
    {
        clip->SetTime(ms);
        clip->Update();
    }
}
} // namespace

void CMG_Polotno::Init()
{
    qe::CScene* scene = GetScene();
    if (scene == nullptr)
    {
        return;
    }
    m_MainObject = kit::FindObject(scene, NameKey("BackGround"));
    m_Left = kit::ObjectRect(kit::RequireImage(scene, NameKey("lPos")));
    m_Right = kit::ObjectRect(kit::RequireImage(scene, NameKey("rPos")));
    for (std::size_t i = 0; i < m_Differences.size(); ++i)
    {
        Difference& difference = m_Differences[i];
        difference = Difference{};
        difference.left = kit::RequireArea(scene, kit::ObjectName("l_area", i));
        difference.right = kit::RequireArea(scene, kit::ObjectName("r_area", i));
        difference.leftMark = kit::RequireClip(scene, kit::ObjectName("l_check", i));
        difference.rightMark = kit::RequireClip(scene, kit::ObjectName("r_check", i));
    }
    for (std::size_t i = 0; i < m_Pieces.size(); ++i)
    {
        Piece& piece = m_Pieces[i];
        piece = Piece{};
        piece.image = kit::RequireImage(scene, kit::ObjectName("imgTake", i));
        kit::Hide(piece.image);
        piece.take = kit::RequireArea(scene, kit::ObjectName("areaTake", i));
        piece.clip = kit::RequireClip(scene, kit::ObjectName("clip_", i));
        // The table skips area 2, so pieces 0 and 1 use areas 0 and 1, while piece 2 goes on
        // "r_area" 3 and piece 7 on 8.
        piece.place = kit::RequireArea(scene, kit::ObjectName("r_area", kPlaceAreas[i]));
        // All pieces start together and differ only in how long they take: 500 ms for piece 0, 750
        // for piece 1, up to 2250 for piece 7. That is what makes them arrive one after another.
        piece.duration = 500 + 250 * std::int32_t(i);
        if (piece.image != nullptr)
        {
            // Size and position are read before any animation touches the image. UpdateArrival
            // scales from these values and GoHome returns to them, so they must stay the untouched
            // originals.
            piece.width = piece.image->GetSize().x;
            piece.height = piece.image->GetSize().y;
            piece.homeX = piece.image->GetPosition().x;
            piece.homeY = piece.image->GetPosition().y;
        }
    }
    for (std::size_t i = 0; i < m_Misses.size(); ++i)
    {
        m_Misses[i] = Miss{};
        m_Misses[i].clip = kit::RequireClip(scene, kit::ObjectName("error", i));
    }
}

void CMG_Polotno::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

bool CMG_Polotno::IsDifferenceFound(std::int32_t difference) const
{
    // A difference counts as found from the click itself, before its mark has finished playing.
    return difference >= 0 && difference < kDifferenceCount && m_Differences[std::size_t(difference)].started;
}

bool CMG_Polotno::IsPiecePlaced(std::int32_t piece) const
{
    return piece >= 0 && piece < kPieceCount && m_Pieces[std::size_t(piece)].placed;
}

bool CMG_Polotno::IsPieceSet(std::int32_t piece) const
{
    // Turns true kSetMs after IsPiecePlaced does, when the piece's clip has run its time.
    return piece >= 0 && piece < kPieceCount && m_Pieces[std::size_t(piece)].clipDone;
}

bool CMG_Polotno::IsMissShown(std::int32_t miss) const
{
    return miss >= 0 && miss < kMissCount && m_Misses[std::size_t(miss)].active;
}

bool CMG_Polotno::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_Phase == kDifferences)
    {
        return PressDifferences(float(x), float(y));
    }
    if (m_Phase == kPlacing)
    {
        return PressPieces(float(x), float(y));
    }
    return false;
}

// Looks for an open difference first and treats what is left as a miss. A click on a difference
// already found passes the loop and, if it lies inside a picture, shows a miss mark too. Clicks
// outside both pictures are not taken.
bool CMG_Polotno::PressDifferences(float x, float y)
{
    for (Difference& difference : m_Differences)
    {
        if ((kit::HitTest(difference.left, x, y) || kit::HitTest(difference.right, x, y)) &&
            !difference.done && !difference.started)
        {
            ShowClipAt(difference.leftMark, 0);
            ShowClipAt(difference.rightMark, 0);
            difference.started = true;
            return true;
        }
    }
    if (!kit::Contains(m_Left, x, y) && !kit::Contains(m_Right, x, y))
    {
        return false;
    }
    Miss& miss = m_Misses[std::size_t(m_NextMiss)];
    miss.active = true;
    if (miss.clip != nullptr)
    {
        miss.clip->SetPosition(x, y);
        miss.clip->Play();
        kit::Show(miss.clip);
    }
    miss.time = 0;
    // The marks are used in a circle: after mark 9 comes (9 + 1) % 10 = 0. An eleventh miss
    // therefore takes over the first mark, moving it and restarting its time even if it is still
    // showing.
    m_NextMiss = (m_NextMiss + 1) % kMissCount;
    return true;
}

void CMG_Polotno::GoHome(Piece& piece)
{
    kit::Place(piece.image, piece.homeX, piece.homeY);
}

// Alternates between taking and putting. m_Placing is 2 while a piece is held and 1 while the hand
// is empty, and it must agree with m_Held, which is used as an index without a check when
// m_Placing is 2.
bool CMG_Polotno::PressPieces(float x, float y)
{
    if (m_Placing != 2)
    {
        m_Held = -1;
        for (std::int32_t i = 0; i < kPieceCount; ++i)
        {
            const Piece& piece = m_Pieces[std::size_t(i)];
            // A piece already in its place stays there.
            if (!piece.placed && kit::HitTest(piece.take, x, y))
            {
                m_Held = i;
                m_Placing = 2;
                return true;
            }
        }
        return false;
    }
    m_Placing = 1;
    Piece& piece = m_Pieces[std::size_t(m_Held)];
    // Piece 3 waits for clipDone of piece 2, not just placed, so it is still sent home during the
    // second in which piece 2's clip runs.
    if (m_Held == 3 && !m_Pieces[2].clipDone)
    {
        GoHome(piece);
    }
    else if (kit::HitTest(piece.place, x, y))
    {
        piece.placed = true;
        kit::Hide(piece.image);
    }
    else
    {
        GoHome(piece);
    }
    m_Held = -1;
    return true;
}

// Advances the marks and the misses, then opens the next phase once every mark has played to its
// end. The last difference found thus still gets its full 500 ms before the marks are hidden.
void CMG_Polotno::UpdateDifferences(std::int32_t ms)
{
    bool all = true;
    for (Difference& difference : m_Differences)
    {
        if (difference.started && !difference.done)
        {
            difference.time += ms;
            if (difference.time >= difference.duration)
            {
                difference.time = difference.duration;
                difference.done = true;
            }
        }
        // Finished marks are still run at their final time, so they hold their last moment until
        // the phase ends.
        if (difference.started)
        {
            RunClipAt(difference.leftMark, difference.time);
            RunClipAt(difference.rightMark, difference.time);
        }
        all = all && difference.started && difference.done;
    }
    for (Miss& miss : m_Misses)
    {
        if (!miss.active)
        {
            continue;
        }
        miss.time += ms;
        if (miss.time >= miss.duration)
        {
            miss.time = miss.duration;
            miss.active = false;
            kit::Hide(miss.clip);
        }
        RunClipAt(miss.clip, miss.time);
    }
    if (!all)
    {
        return;
    }
    m_Phase = kArriving;
    for (Difference& difference : m_Differences)
    {
        kit::Hide(difference.leftMark);
        kit::Hide(difference.rightMark);
    }
    for (Piece& piece : m_Pieces)
    {
        if (piece.image != nullptr)
        {
            kit::Show(piece.image);
            // The record still has alpha 0 and scale 2 here, so a piece enters fully transparent
            // and at double size.
            piece.image->SetColor(piece.colour);
            piece.image->SetSize(piece.width * piece.scale, piece.height * piece.scale);
        }
    }
}

// Drives size, opacity and height from one fraction t. For piece 0 at 250 of 500 ms t is 0.5:
// scale is 1.5, alpha is 127 after truncation, and y is about 707 units from home. At t = 1 the
// piece has its own size, full alpha and its home position.
void CMG_Polotno::UpdateArrival(std::int32_t ms)
{
    bool all = true;
    for (Piece& piece : m_Pieces)
    {
        if (!piece.arrived)
        {
            piece.time += ms;
            if (piece.time >= piece.duration)
            {
                piece.arrived = true;
                // Equal time and duration hold t at 1, so a piece that has arrived stays at rest
                // while the others are still moving.
                piece.time = kSetMs;
                piece.duration = kSetMs;
            }
        }
        all = all && piece.arrived;
        const float t = piece.duration > 0 ? std::min(float(piece.time) / float(piece.duration), 1.0f) : 1.0f;
        piece.scale = 2.0f - t;
        piece.colour.a = std::int16_t(std::trunc(t * 255.0f));
        if (piece.image != nullptr)
        {
            piece.image->SetColor(piece.colour);
            piece.image->SetSize(piece.width * piece.scale, piece.height * piece.scale);
            piece.image->SetPosition(piece.homeX,
                                     piece.homeY + std::sin((1.0f - t) * 3.1415f * 0.5f) * kRise);
        }
    }
    if (!all)
    {
        return;
    }
    m_Phase = kPlacing;
    CMinigameHud::Get().SetPanelTitle(kPlacingTitleId);
    for (Piece& piece : m_Pieces)
    {
        // The same timer now counts the setting clip. Left at kSetMs, it would end each clip on
        // the first update after the piece is placed.
        piece.time = 0;
    }
    m_Placing = 1;
}

void CMG_Polotno::UpdatePlacing(std::int32_t ms)
{
    if (m_Held >= 0)
    {
        // The held piece is moved to the cursor on each update, so it follows the pointer even
        // though OnMouseMove only stores the position.
        kit::Place(m_Pieces[std::size_t(m_Held)].image, m_CursorX, m_CursorY);
    }
    bool all = true;
    for (Piece& piece : m_Pieces)
    {
        // The clip of a piece not yet placed is held at time 0. Once placed, its timer runs for
        // kSetMs, and after clipDone the clip is no longer touched.
        if (!piece.clipDone)
        {
            if (piece.placed)
            {
                piece.time += ms;
                if (piece.time >= kSetMs)
                {
                    piece.time = kSetMs;
                    piece.clipDone = true;
                }
            }
            RunClipAt(piece.clip, piece.time);
        }
        all = all && piece.clipDone;
    }
    if (all)
    {
        EndSolved();
        // With kDone set, Update does nothing further, so EndSolved is not called again.
        m_Phase = kDone;
    }
}

void CMG_Polotno::Update()
{
    const std::int32_t ms = kit::FrameTimeMs();
    switch (m_Phase)
    {
    case kDifferences:
        UpdateDifferences(ms);
        break;
    case kArriving:
        UpdateArrival(ms);
        break;
    case kPlacing:
        UpdatePlacing(ms);
        break;
    case kDone:
        break;
    }
}
} // namespace hx::game
