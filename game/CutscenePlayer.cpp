#include "game/CutscenePlayer.h"

#include "engine/graphics/Renderer.h"
#include "engine/misc/Color16.h"
#include "game/BackgroundSounds.h"
#include "game/GameWindow.h"

namespace hx::game
{
bool CCutscenePlayer::Play(const char* name)
{
    if (m_Playing)
    {
        Stop();
    }
    m_Name = NameKey(name != nullptr ? name : "");
    if (CGameWindow* game = CGameWindow::Instance())
    {
        game->GetBackgroundSounds().Silence();
    }
    m_Playing = true;
    return true;
}

void CCutscenePlayer::Draw(CRenderer& renderer)
{
    if (!m_Playing)
    {
        return;
    }
    const Color16 black{0, 0, 0, 255};
    renderer.FillQuad({0, 0}, {1280, 0}, {1280, 800}, {0, 800}, &black);
}

bool CCutscenePlayer::OnMouseDown(std::int32_t, std::int32_t)
{
    if (!m_Playing)
    {
        return false;
    }
    if (!PlayNext())
    {
        Stop();
    }
    return true;
}

bool CCutscenePlayer::OnMouseMove(std::int32_t, std::int32_t)
{
    return m_Playing;
}

bool CCutscenePlayer::PlayNext()
{
    return false;
}

void CCutscenePlayer::Stop()
{
    const bool wasPlaying = m_Playing;
    m_Playing = false;
    CGameWindow* game = CGameWindow::Instance();
    if (wasPlaying && game != nullptr)
    {
        game->GetBackgroundSounds().Refresh();
    }
}
} // namespace hx::game
