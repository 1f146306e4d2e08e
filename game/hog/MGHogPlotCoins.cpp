/*
 * Lets the player click coins out of a scene and sends each one flying to a point above the
 * inventory bar. Init binds the scene's objects and has to come first; Activate sets up the HUD.
 * OnLButtonDown marks a coin as taken and flying and starts its clip, then Update moves it,
 * replays the clip on arrival and counts the coins that are done. Both work on the same coin
 * records, whose index is also the index of the matching hint.
 */
#include "game/hog/MGHogPlotCoins.h"

#include "engine/core/TimeSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/TextureManager.h"
#include "engine/misc/CodeName.h"
#include "game/hog/kit/HogObjects.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/ObjectOps.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/AreaObject.h"
#include "qe/ClipObject.h"
#include "qe/ImageObject.h"
#include "qe/Scene.h"

#include <algorithm>

namespace hx::game
{
void CMGHogPlotCoins::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("fon_celyi"));
    const CImage* bar = CTextureManager::Instance().GetImage(kBarImage);
    // The target sits one and a half bar heights above y = 800: a bar 100 high gives 800 - 150 =
    // 650. With no bar image the height counts as 0 and the target stays at 800.
    m_Target = {640.0f, 800.0f - 1.5f * float(bar != nullptr ? bar->GetHeight() : 0)};
    for (std::int32_t i = 0; i < kCoinCount; ++i)
    {
        Coin& coin = m_Coins[std::size_t(i)];
        coin.image = kit::RequireImage(scene, kit::ObjectName("ObjTake", i));
        coin.at = kit::PositionOf(coin.image);
        kit::Show(coin.image);
        qe::CClipObject* clip = scene != nullptr ? scene->GetClip(kit::ObjectName("ClipTake", i)) : nullptr;
        coin.clip.Bind(clip);
        kit::Hide(clip);
        coin.area = kit::RequireArea(scene, kit::ObjectName("AreaTake", i));
        const FloatPoint at = kit::PositionOf(coin.area);
        // Added in coin order, so that the index OnLButtonDown passes to Remove is the coin's own.
        m_Hints.Add(at.x, at.y);
    }
    kit::RequireImage(scene, NameKey("KeyCoins"));
    m_Stars = scene != nullptr ? scene->GetClip(NameKey("ClipStars")) : nullptr;
    kit::Show(m_Stars);
    m_State = State::kCreated;
    m_Remaining = kCoinCount;
}

qe::CSceneObject* CMGHogPlotCoins::GetHintObject(const char*)
{
    return m_HintsOff ? nullptr : m_MainObject;
}

void CMGHogPlotCoins::Activate(qe::CSceneView* view)
{
    m_View = view;
    CMinigameHud& hud = CMinigameHud::Get();
    hud.PushMode(CMinigameHud::kModeMinigame);
    hud.SetPanelTitle(names::StringFamily(kFirstTitleId, kCoinCount)[std::size_t(m_Collected)]);
    hog::TakeFlyPanel(*this, kTipId, true);
}

void CMGHogPlotCoins::Update()
{
    m_Hints.Update();
    if (!StartTakeFlyFrame())
        return;
    const std::int32_t dt = CTimeSystem::Instance().GetFrameDelta();
    if (m_State == State::kPlaying)
    {
        m_OverItem = false;
        std::int32_t in = 0;
        for (const Coin& coin : m_Coins)
        {
            if (!coin.taken && kit::HitTest(coin.area, m_CursorX, m_CursorY))
                m_OverItem = true;
            // A coin still in the air keeps the scene open, or it would freeze on screen.
            if (coin.taken && !coin.clip.IsPlaying() && !coin.flying)
                ++in;
        }
        if (in == kCoinCount)
            m_State = State::kAllIn;
    }
    for (Coin& coin : m_Coins)
    {
        // The step follows the frame time: a frame of 16 ms gives 300 * 16 / 1000 = 4.8 units.
        if (coin.flying && hog::StepTowards(coin.at, m_Target, kSpeed * float(dt) / 1000.0f))
        {
            coin.flying = false;
            kit::Hide(coin.image);
            kit::Place(coin.clip.Get(), m_Target.x, m_Target.y);
            coin.clip.Restart();
        }
        kit::Place(coin.image, coin.at.x, coin.at.y);
        // Read before Step, so that the frame in which the clip ends can be told from later ones.
        // A clip that ends in mid-flight is left shown, since the landing above restarts it
        // without a Show.
        const bool glowed = coin.clip.IsPlaying();
        coin.clip.Step(dt);
        // A glow that has run stops on its first, brightest frame: hidden, or it would stay lit
        // over the target.
        if (glowed && !coin.clip.IsPlaying() && !coin.flying)
            kit::Hide(coin.clip.Get());
    }
    if (m_Stars != nullptr)
        m_Stars->GetClip().SetPosition(m_CursorX, m_CursorY);
}

bool CMGHogPlotCoins::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (m_State == State::kPlaying)
    {
        for (std::int32_t i = 0; i < kCoinCount; ++i)
        {
            Coin& coin = m_Coins[std::size_t(i)];
            // No break follows a hit, so one click takes every untaken coin whose area is under
            // the pointer.
            if (coin.taken || !kit::HitTest(coin.area, m_CursorX, m_CursorY))
                continue;
            --m_Remaining;
            ++m_Collected;
            // The eleven titles have indexes 0 to 10; after the last coin m_Collected is 11, so
            // the title is left as it is.
            if (m_Collected < kCoinCount)
                CMinigameHud::Get().SetPanelTitle(
                    names::StringFamily(kFirstTitleId, kCoinCount)[std::size_t(m_Collected)]);
            if (qe::CClipObject* clip = coin.clip.Get())
                clip->GetClip().SetPosition(m_CursorX, m_CursorY);
            coin.clip.Restart();
            kit::Show(coin.clip.Get());
            coin.taken = true;
            coin.flying = true;
            m_Hints.Remove(i);
            CMinigameHud::Get().PlaySound("click");
        }
    }
    if (hog::IsWideHintPress(float(x), float(y)) && !m_Hints.IsEmpty())
        return m_Hints.ShowRandom();
    return false;
}
} // namespace hx::game
