#pragma once

// A walk through the running game that writes a picture of every interface state and every room:
// the menu windows (main menu, options, credits, players, name dialog), the opening of the first
// level (say band, tutorial question, task announcement), the take popup, the inventory with an
// item, the notepad's diary, targets and map, a person dialog, the game menu, a hidden-object
// list and its end popup, the diary button's flash, a portrait line, the cut-scene's subtitle, a
// hint and what it leaves, the minigame bar's skip counting and ready, and then every scene of
// every level, opened as a passage opens it.
// Input goes through the application window's messages, as a player's does; the clock is the
// caller's, stepped in 16 ms frames.

#include "engine/core/StandaloneApplicationWindows.h"
#include "game/GameApplication.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace qe
{
class CScene;
class CSceneView;
} // namespace qe

namespace hx::tools
{
class CScreenshotTour
{
public:
    // step advances the clock by the given milliseconds.
    CScreenshotTour(core::CStandaloneApplicationWindows& system, game::CGameApplication& app,
                    std::filesystem::path out, std::function<void(double)> step);

    // Every picture it can reach; false when one could not be written or a state was not reached
    // (each named on stderr).
    bool Run();

private:
    void Menus();
    void Opening();
    void Hud();
    void CloseNotepad();
    void Workbench();
    void Extras();
    void MinigameBar();
    void Rooms();
    void TakePopup(const char* object);

    // --- pictures
    bool Shot(const std::string& name);
    void Missed(const std::string& what);

    // --- frames
    void Frames(int count);
    bool StepUntil(const std::function<bool()>& check, int limit);
    // At most limit frames (20 s of game time by default).
    void SettleScript(bool shootOpening, int limit = 1250);

    // --- input, design coordinates of the whole screen
    void Send(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
    std::intptr_t WindowPoint(float x, float y) const;
    void PointerTo(float x, float y);
    void ScreenClick(float x, float y);
    void Press(float x, float y);
    void PointerAway();
    bool ClickWidget(const char* id);
    void Type(const std::u16string& text);

    // --- the game
    qe::CSceneView* TopView() const;
    qe::CScene* Top() const;
    std::string TopScene() const;
    bool OpenScene(qe::CScene* scene);
    bool ClickObject(const char* id);
    bool SceneClick(float x, float y);

    core::CStandaloneApplicationWindows& m_System;
    game::CGameApplication& m_App;
    std::filesystem::path m_Out;
    std::function<void(double)> m_Step;
    bool m_Ok = true;
    bool m_SayShot = false;
    bool m_TaskShot = false;
    bool m_TutorialShot = false;
};
} // namespace hx::tools
