/*
 * Keeps track of which HUD serves the minigames and supplies the default behaviour for when none
 * is installed. Get returns the installed one or falls back to a static quiet one, so callers need
 * no null check. The base methods here play sounds, report refusals and log requests that need a
 * game window.
 */
#include "game/minigames/kit/MinigameHud.h"

#include "engine/core/Log.h"
#include "engine/misc/FixedString.h"
#include "engine/sound/AudioManager.h"
#include "game/interface/MinigamePanel.h"
#include "qe/SceneObject.h"

namespace hx::game
{
namespace
{
// Answers for a game window that is not there: nothing to push, nothing to show.
class CQuietHud final : public CMinigameHud
{
public:
    void PushMode(std::int32_t) override {}
    void PopMode() override {}
    std::int32_t GetDifficulty() const override { return 0; }
    // Reports the zoom as settled so that a minigame waiting for it is not held up without a
    // window.
    bool IsZoomSettled() const override { return true; }
    void SetHintButtonEnabled(bool) override {}
    CMinigamePanel& GetPanel() override { return m_Panel; }
    void SetPanelTitle(names::StringId) override {}
    void SetPanelTip(names::StringId) override {}
    void SetPanelShown(bool) override {}
    void SetSkipShown(bool) override {}
    void PrepareSkip(bool, std::int32_t) override {}

private:
    // A real panel, because GetPanel has to return a reference even without a game window.
    CMinigamePanel m_Panel;
};

CQuietHud g_Quiet;
CMinigameHud* g_Installed = nullptr;
} // namespace

CMinigameHud& CMinigameHud::Get()
{
    return g_Installed != nullptr ? *g_Installed : static_cast<CMinigameHud&>(g_Quiet);
}

void CMinigameHud::PlaySound(names::Sound name)
{
    // Goes straight to the audio manager, so sounds do not depend on an installed HUD.
    AudioManager::Instance().PlaySound(NameKey(name.c_str()));
}

void CMinigameHud::AnswerRefusal(const Refusal& refusal)
{
    CLog::Instance().Write("game", kLogInfo, "minigame: refused %s%s%s", refusal.kind,
                           refusal.sentBack ? ", sent back" : "", refusal.marked ? ", marked" : "");
    if (!refusal.sound.IsEmpty())
    {
        // Sound and line are independent: a refusal may have either, both or neither, and is
        // logged in each case.
        PlaySound(refusal.sound);
    }
    if (!refusal.line.IsNone())
    {
        SayText(refusal.line);
    }
}

bool CMinigameHud::AddToInventory(qe::CSceneObject* object)
{
    CLog::Instance().Write("game", kLogWarning, "hog: no inventory takes the reward '%s'",
                           object != nullptr ? object->GetId().c_str() : "");
    return false;
}

void CMinigameHud::OpenScene(const NameKey& sceneId)
{
    CLog::Instance().Write("game", kLogWarning, "hog: no game window opens the scene '%s'", sceneId.c_str());
}

void CMinigameHud::Install(CMinigameHud* hud)
{
    // The pointer is not owned. The hint targets get the same value, so null leaves them without a
    // host rather than with the quiet HUD.
    g_Installed = hud;
    CHintTargets::SetHost(hud);
}
} // namespace hx::game
