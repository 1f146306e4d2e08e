#pragma once

#include "engine/misc/CodeName.h"
#include "game/Minigame.h"
#include "qe/QuestFwd.h"

#include <cstdint>
#include <span>

namespace hx::game
{
// The shared middle of every puzzle and hidden-object scene: the members most of them keep (last
// cursor point, solved flag, main object, whether it has finished), the three ways of taking over the HUD,
// and the shared bodies a class names for its slots. Each slot has the body most classes use, so a puzzle
// overrides only what its own rules change. It owns nothing of the scene. Main thread only.
class CPuzzleMinigame : public CMinigame
{
public:
    // The states of a puzzle that is either being played or done, for a class with no others.
    enum class PlayState : std::int32_t
    {
        kNotStarted = 0, // before Init
        kPlaying = 1,
        kFinished = 5, // the end has run
    };

    // Main object while unsolved, else null; the name is not looked at.
    qe::CSceneObject* GetHintObject(const char* name) override;
    // Main object while unsolved, else null; a puzzle whose marker stands elsewhere, or nowhere,
    // says so itself.
    qe::CSceneObject* GetAnchorObject() override { return GetAnchorObjectDefault(); }
    void Skip() override {}
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override {}
    void Update() override {}
    void Render(CRenderer&) override {}
    bool OnMouseMove(std::int32_t, std::int32_t) override { return false; }
    void OnActivated() override {}
    void SaveState(qe::CStateWriter&) override {}
    bool LoadState(qe::CStateReader&) override { return true; }

    // What this puzzle's rules refuse and answer, each the kind its answer names; empty where its
    // rules answer no refusal (its room's instruction then says what is refused).
    virtual std::span<const char* const> GetRefusalKinds() const { return {}; }

    bool IsSolved() const { return m_Solved; }
    // Each class keeps its own state machine; this is only whether the end has run.
    bool HasFinished() const { return m_HasFinished; }
    qe::CSceneObject* GetMainObject() const { return m_MainObject; }

protected:
    // --- activations
    // Mode 3 or 7 and a title string (-1 none). At difficulty 0 the panel takes this minigame and
    // its skip starts charging; alsoSetShown repeats the panel's shown flag, as some classes do.
    void StandardActivate(std::int32_t mode, names::StringId titleId, bool alsoSetShown = false);
    // No title, the hint button left alone, the panel and its skip hidden at every difficulty.
    void QuietActivate(std::int32_t mode, names::StringId tipId = {});
    // Keeps the view and takes nothing of the HUD.
    void ViewOnlyActivate(qe::CSceneView* view) { m_View = view; }

    // --- shared bodies
    static constexpr names::Sound kClickSound{"click"};
    // The plain click of a press the puzzle takes.
    static void PlayClick();
    void PopHudMode();
    // A solved puzzle has given its mode back already.
    void PopHudModeIfUnsolved();
    bool StoreMousePosition(std::int32_t x, std::int32_t y);
    qe::CSceneObject* GetHintObjectDefault() const { return m_Solved ? nullptr : m_MainObject; }
    qe::CSceneObject* GetAnchorObjectDefault() const { return m_Solved ? nullptr : m_MainObject; }
    // Completes without Finish: no HUD mode is given back.
    void SkipByCompletion() { Complete(); }
    // What a solved puzzle keeps of its main object when it ends.
    enum class MainObjectAfterEnd
    {
        kCleared, // hints and the anchor end with it
        kKept,    // left as it is: the solved flag alone ends the default hint and anchor
    };
    // The block completed, the HUD mode given back and the solved flag set: the end of a solved
    // puzzle that keeps its own state word. The caller makes sure it runs once (a second run
    // would complete the block twice and give back another's mode).
    void EndSolved(MainObjectAfterEnd main = MainObjectAfterEnd::kCleared);
    // EndSolved for a puzzle that took no HUD mode: giving one back would take another's.
    void EndSolvedHoldingNoMode();
    // EndSolved once; a second call, or one after EndSolved, does nothing.
    void Finish();

    float m_CursorX = 0.0f;
    float m_CursorY = 0.0f;
    bool m_Solved = false;
    qe::CSceneObject* m_MainObject = nullptr; // the scene's
    bool m_HasFinished = false;               // set by Finish and EndSolved
    qe::CSceneView* m_View = nullptr;         // the scene view's; kept by classes that convert points
};
} // namespace hx::game
