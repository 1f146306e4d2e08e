#pragma once

#include "engine/misc/RefPtr.h"
#include "game/BaseGameWindow.h"

namespace hx::gui
{
class CButtonWidget;
class CLabelWidget;
} // namespace hx::gui

namespace hx::game
{
class CBranch;

// The root window while no game runs: greets the current profile above the change-player button,
// plays the menu music, starts or continues the game, opens the profiles and options windows and
// the quit confirmation. The first main menu of a run lies under the logo splash and builds itself
// only when the splash is done; after the game's end it opens the credits at every refresh. It
// reports a profile whose file was found damaged, one at each refresh. Main thread only.
class CMainMenuWindow : public CBaseGameWindow
{
public:
    CMainMenuWindow();

    // Whether the next main menu shows the logo splash: true when the program starts, cleared by
    // the first menu. Tests set it again.
    static bool IsSplashPending() { return s_SplashPending; }
    static void SetSplashPending(bool pending) { s_SplashPending = pending; }

    // The game was finished: every refresh from now on opens the credits.
    void SetShowCredits() { m_ShowCredits = true; }
    bool GetShowCredits() const { return m_ShowCredits; }
    void RefreshProfile();
    // Every sound stops, then the game starts or continues through the menu actions.
    void StartGame();

    void OnEvent(const char* name, gui::CWidget* sender) override;
    void Update() override;
    void OnShow() override;
    void Build() override;

    CBranch* GetSplash() const { return m_Splash.Get(); }
    gui::CLabelWidget* GetWelcomeLabel() const { return m_WelcomeLabel.Get(); }
    int GetMusicHandle() const { return m_Music; }

protected:
    // Without the tool tip a window draws over its modal chain.
    void Draw(CRenderer& renderer) override;

private:
    void AskToQuit();

    RefPtr<CBranch> m_Splash;
    RefPtr<gui::CLabelWidget> m_WelcomeLabel;
    RefPtr<gui::CButtonWidget> m_ChangePlayerButton;
    int m_Music = 0;
    bool m_ShowCredits = false;

    static inline bool s_SplashPending = true;
};
} // namespace hx::game
