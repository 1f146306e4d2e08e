#include "game/Authors.h"

#include "engine/misc/CodeName.h"
#include "engine/sound/AudioManager.h"
#include "game/WindowDescription.h"

#include <string_view>

namespace hx::game
{
namespace
{
constexpr float kMusicFadeMs = 500.0f;
}

CAuthors::CAuthors()
{
    LoadWindowDescription(*this, "authors_window");
    DoLayout();
    m_Video.Open(names::File("video/titles.webm").c_str());
    m_Video.SetLooping(true);
}

void CAuthors::OnShow()
{
    AudioManager::Instance().PauseAll(true);
    m_Music = AudioManager::Instance().PlaySound(NameKey(names::Sound("MainMenu").c_str()));
    const gui::WidgetSize design = GetDesignSize();
    SetSize(design.width, design.height);
    FloatPoint parent;
    if (const gui::CBaseWindow* above = GetParentWindow())
    {
        parent = above->GetPosition(true);
    }
    SetPosition(-parent.x, -parent.y);
}

void CAuthors::Update()
{
    m_Video.Update();
    CWindow::Update();
}

void CAuthors::Draw(CRenderer& renderer)
{
    const gui::WidgetSize design = GetDesignSize();
    m_Video.Draw(renderer, 0, 0, design.width, design.height, Color16{});
    gui::CBaseWindow::Draw(renderer);
}

void CAuthors::OnEvent(const char* name, gui::CWidget* sender)
{
    if (std::string_view(name) != "pressed" || !HasId(sender, "authors_ok"))
    {
        return;
    }
    // Always our own copy of the music goes: the opener's paused one resumes below, and two would
    // play at once (or, with a limit of one, the credits would have been silent).
    AudioManager::Instance().StopSound(m_Music, kMusicFadeMs);
    m_Music = 0;
    AudioManager::Instance().PauseAll(false);
    if (gui::CBaseWindow* parent = GetParentWindow())
    {
        parent->OnEvent("authors_closed", nullptr);
    }
    AddFlags(gui::widget_flags::Removed);
}
} // namespace hx::game
