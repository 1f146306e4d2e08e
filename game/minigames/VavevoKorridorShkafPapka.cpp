/*
 * Binds each card to its scene object and its destination, then moves one clicked card at a time.
 * OnLButtonDown picks the card and records the motion, Update advances it by the frame time, and
 * the arrival frees m_Moving for the next click. m_Arrived counts the landings and ends the game
 * at kCardCount.
 */
#include "game/minigames/VavevoKorridorShkafPapka.h"

#include "engine/core/Log.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "game/minigames/kit/ScenePoint.h"
#include "qe/SceneObject.h"

namespace hx::game
{
void CVavevoKorridorShkafPapka::Init()
{
    const qe::CScene* scene = GetScene();
    for (std::size_t i = 0; i < m_Cards.size(); ++i)
    {
        Card& card = m_Cards[i];
        card = Card{};
        card.object = kit::FindObject(scene, kit::ObjectName("s_", kCardNames[i]));
        card.rect = kit::ObjectRect(card.object);
        card.start = card.object != nullptr ? card.object->GetPosition() : FloatPoint{};
        const qe::CSceneObject* end = kit::FindObject(scene, kit::ObjectName("e_", kCardNames[i]));
        // A card with nowhere to go would leave the folder unfinished for ever: it stays put.
        if (card.object == nullptr || end == nullptr)
        {
            CLog::Instance().Write("game", kLogError, "papka_shkaf: card '%s' or its destination is missing",
                                   kCardNames[i]);
        }
        // Without a destination the end equals the start, so a click still runs the 200 ms and
        // counts as an arrival.
        card.end = end != nullptr ? end->GetPosition() : card.start;
    }
    m_MainObject = kit::FindObject(scene, NameKey("Line"));
    m_Moving = nullptr;
    m_Arrived = 0;
    m_Solved = false;
}

bool CVavevoKorridorShkafPapka::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    // m_Elapsed, m_MoveFrom and m_MoveTo describe a single motion, so presses are refused until it
    // ends.
    if (m_Moving != nullptr || m_Solved)
    {
        return false;
    }
    const FloatPoint at = kit::ToScene(m_View, x, y);
    for (Card& card : m_Cards)
    {
        if (!card.available || !kit::Contains(card.rect, at.x, at.y))
        {
            continue;
        }
        CMinigameHud::Get().PlaySound("click");
        card.available = false;
        // Points into m_Cards, a fixed array, so the pointer stays valid for the whole move.
        m_Moving = &card;
        m_Elapsed = 0;
        m_MoveFrom = card.start;
        m_MoveTo = card.end;
        return true;
    }
    return false;
}

void CVavevoKorridorShkafPapka::Update()
{
    if (m_Moving == nullptr)
    {
        return;
    }
    m_Elapsed += kit::FrameTimeMs();
    if (m_Elapsed < kMoveMs)
    {
        // The fraction stays below 1 here: 50 ms of 200 puts the card a quarter of the way along.
        const FloatPoint at = kit::Lerp(m_MoveFrom, m_MoveTo, float(m_Elapsed) / float(kMoveMs));
        kit::Place(m_Moving->object, at.x, at.y);
        return;
    }
    // A long frame may overshoot kMoveMs, so the card is set exactly on its destination instead of
    // being interpolated past it.
    kit::Place(m_Moving->object, m_MoveTo.x, m_MoveTo.y);
    m_Moving = nullptr;
    // A card is unavailable once clicked, so it arrives at most once and the count reaches twelve
    // only when all have landed.
    if (++m_Arrived == kCardCount)
    {
        m_Solved = true;
        Complete();
    }
}
} // namespace hx::game
