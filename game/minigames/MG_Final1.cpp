/*
 * Runs a pair-matching game in which each card carries its own state and timer. Init builds the
 * cards in number order and links the partners; a click only starts a lift, and Update does the
 * rest: it moves cards, matches partners, sends misfits back and tests for the end. A card's place
 * is computed afresh from its home and timer, so lifting and sliding share one curve and no error
 * builds up.
 */
#include "game/minigames/MG_Final1.h"

#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/Motion.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <cmath>
#include <numbers>

namespace hx::game
{
namespace
{
// Each number from 0 to 9 stands in exactly one pair. Partner searches both columns, so 1 gives 7
// and 7 gives 1.
constexpr std::int32_t kPairs[5][2] = {{0, 6}, {1, 7}, {2, 5}, {3, 8}, {4, 9}};
constexpr FloatPoint kScreenCentre{640.0f, 400.0f};
} // namespace

std::int32_t CMG_Final1::Partner(std::int32_t card)
{
    for (const auto& pair : kPairs)
    {
        if (pair[0] == card)
        {
            return pair[1];
        }
        if (pair[1] == card)
        {
            return pair[0];
        }
    }
    return -1;
}

void CMG_Final1::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("Object1"));
    for (std::int32_t i = 0; i < kCardCount; ++i)
    {
        qe::CImageObject* image = kit::RequireImage(scene, kit::ObjectName("img", i));
        qe::CAreaObject* area = kit::RequireArea(scene, kit::ObjectName("area", i));
        // The card is added even when its image or area is null, because its index must stay equal
        // to the picture number that Partner works with.
        AddCard(image, area);
    }
    for (std::int32_t i = 0; i < m_CardCount; ++i)
    {
        m_Cards[std::size_t(i)].partner = Partner(i);
    }
    m_State = State::kPlaying;
}

void CMG_Final1::AddCard(qe::CImageObject* image, qe::CAreaObject* area)
{
    if (m_CardCount >= kCapacity)
    {
        return;
    }
    Card& card = m_Cards[std::size_t(m_CardCount++)];
    card.image = image;
    card.area = area;
    kit::Show(image);
    // Home is read once, before any move; PlaceCard measures every offset from it.
    card.home = image != nullptr ? image->GetPosition() : FloatPoint{};
    card.state = kDown;
    card.time = 0;
    card.duration = kLiftMs;
}

void CMG_Final1::Activate(qe::CSceneView*)
{
    StandardActivate(CMinigameHud::kModeMinigame, kTitleId, true);
}

std::int32_t CMG_Final1::GetCardState(std::int32_t card) const
{
    return card >= 0 && card < m_CardCount ? m_Cards[std::size_t(card)].state : -1;
}

bool CMG_Final1::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State != State::kPlaying)
    {
        return false;
    }
    for (std::int32_t i = 0; i < m_CardCount; ++i)
    {
        Card& card = m_Cards[std::size_t(i)];
        // Only a card lying down reacts. There is no limit on how many are in the air, so a third
        // can be lifted while two others are still up.
        if (card.state == kDown && kit::HitTest(card.area, float(x), float(y)))
        {
            card.state = kLifting;
            card.time = 0;
            return true;
        }
    }
    return false;
}

// Shifts the card from home toward the centre by a sine ease: halfway through 500 ms the offset is
// 55 * 0.707, about 38.9 px. A card at home in (640, 700) ends its lift at y 645.
void CMG_Final1::PlaceCard(Card& card)
{
    const float t = float(card.time) / float(card.duration);
    const float dx = kScreenCentre.x - card.home.x;
    const float dy = kScreenCentre.y - card.home.y;
    const float length = std::hypot(dx, dy);
    FloatPoint at = card.home;
    // A card whose home is the centre itself has no direction to go and stays put; the test also
    // avoids a division by zero.
    if (length > 0.0f)
    {
        const float offset = std::sin(t * std::numbers::pi_v<float> / 2.0f) * kLift;
        at.x += dx / length * offset;
        at.y += dy / length * offset;
    }
    kit::Place(card.image, at.x, at.y);
}

void CMG_Final1::Update()
{
    if (m_State != State::kPlaying || m_AllMatched)
    {
        return;
    }
    const std::int32_t frameMs = kit::FrameTimeMs();
    std::int32_t seenLifted = 0;
    for (std::int32_t i = 0; i < m_CardCount; ++i)
    {
        Card& card = m_Cards[std::size_t(i)];
        if (card.state == kLifting)
        {
            card.time += frameMs;
            if (card.time >= card.duration)
            {
                card.time = card.duration;
                card.state = kLifted;
            }
            PlaceCard(card);
        }
        else if (card.state == kLifted)
        {
            // Counts cards that were already up when this loop reached them. A card finishing its
            // lift in this frame takes the branch above and is not counted.
            ++seenLifted;
            Card* partner = card.partner >= 0 && card.partner < m_CardCount
                                ? &m_Cards[std::size_t(card.partner)]
                                : nullptr;
            if (partner != nullptr && partner->state == kLifted)
            {
                card.state = kMatched;
                partner->state = kMatched;
            }
        }
        else if (card.state == kSliding)
        {
            card.time -= frameMs;
            if (card.time <= 0)
            {
                card.time = 0;
                card.state = kDown;
            }
            PlaceCard(card);
        }
    }
    bool allMatched = m_CardCount > 0;
    std::int32_t liftedNow = 0;
    for (std::int32_t i = 0; i < m_CardCount; ++i)
    {
        const std::int32_t state = m_Cards[std::size_t(i)].state;
        allMatched = allMatched && state == kMatched;
        liftedNow += state == kLifted ? 1 : 0;
    }
    m_AllMatched = allMatched;
    // Both counts are needed. If card 6 finishes its lift while card 0 is up, liftedNow is 2 but
    // seenLifted is 1, so the pair gets the next frame to match. If 0 and 6 match while 1 is up,
    // seenLifted is 2 but liftedNow is 1, so card 1 stays.
    if (liftedNow >= 2 && seenLifted >= 2)
    {
        for (std::int32_t i = 0; i < m_CardCount; ++i)
        {
            if (m_Cards[std::size_t(i)].state == kLifted)
            {
                // The timer still stands at the full duration from the lift, and the slide counts
                // it down from there.
                m_Cards[std::size_t(i)].state = kSliding;
            }
        }
    }
    if (m_AllMatched && !m_Solved)
    {
        m_State = State::kFinished;
        Finish();
    }
}
} // namespace hx::game
