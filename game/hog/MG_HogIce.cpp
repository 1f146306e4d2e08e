/*
 * Polls the scene rather than judging clicks: Init looks the word clips up by id, and each frame
 * Update counts those in the hidden state, compares the total with the last frame's and ends the
 * game when it reaches kWords. Presses go only to the hint button.
 */
#include "game/hog/MG_HogIce.h"

#include "engine/misc/FixedString.h"
#include "game/minigames/kit/MinigameHud.h"
#include "game/minigames/kit/SceneBinding.h"
#include "qe/ClipObject.h"
#include "qe/Scene.h"

namespace hx::game
{
const std::array<const char*, CMG_HogIce::kWords>& CMG_HogIce::WordIds()
{
    static const std::array<const char*, kWords> ids = {
        "text_zayac", "text_box",   "text_ruchka", "text_busi",   "text_avtobus", "text_ledenec",
        "text_nozh",  "text_dengi", "text_oreh",   "text_shetka", "text_boginya", "text_9"};
    return ids;
}

void CMG_HogIce::Init()
{
    const qe::CScene* scene = GetScene();
    m_MainObject = kit::FindObject(scene, NameKey("background"));
    for (std::size_t i = 0; i < m_Words.size(); ++i)
        m_Words[i] = scene != nullptr ? scene->GetClip(NameKey(WordIds()[i])) : nullptr;
}

void CMG_HogIce::Activate(qe::CSceneView* view)
{
    m_View = view;
    QuietActivate(CMinigameHud::kModeMinigame);
}

// A clip that was not found never counts, so the total can reach kWords only when every id was
// bound.
std::int32_t CMG_HogIce::CountHiddenWords() const
{
    std::int32_t hidden = 0;
    for (const qe::CSceneObject* word : m_Words)
        hidden += word != nullptr && word->GetState() == kHiddenWord ? 1 : 0;
    return hidden;
}

void CMG_HogIce::Update()
{
    const std::int32_t hidden = CountHiddenWords();
    // The first frame only records the count, so words already hidden by then ask for no save.
    if (m_SeenHidden >= 0 && hidden != m_SeenHidden)
        CMinigameHud::Get().SaveSoon();
    m_SeenHidden = hidden;
    if (m_Solved || hidden != kWords)
        return;
    EndSolved();
}

bool CMG_HogIce::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (!m_Solved)
        CMinigameHud::Get().PressHintButton(x, y);
    return false;
}
} // namespace hx::game
