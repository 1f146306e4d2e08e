#pragma once

#include "engine/misc/FloatPoint.h"
#include "game/minigames/kit/PuzzleMinigame.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>
#include <memory>

namespace hx::game
{
// A pairs game of shells: shells 2k and 2k + 1 are partners. The minigame block names the shells
// ("NameObject" + index, "CountObjects" of them) and three clips: one runs on a selected shell
// ("ClipSel"), one on both shells of a found pair while they fade out ("ClipOn"), one on the first
// shell of a wrong pair ("ClipErr"). A press is judged where the pointer was last moved. Every
// shell matched and faded out solves it. It owns its own copies of the three clips for every
// shell and draws them; the shells are the scene's. No saved state. Main thread only.
class CMGRakushki : public CPuzzleMinigame
{
public:
    static constexpr std::int32_t kTitleId = 309;
    static constexpr std::int32_t kMaxShells = 98;

    enum class State : std::int32_t
    {
        kNotStarted = 0, // before Init
        kFirst = 1,
        kSecond = 2,
        kAllMatched = 3,
        kSolved = 4,
    };
    State GetState() const { return m_State; }

    CMGRakushki();
    ~CMGRakushki() override;

    void Init() override;
    void Activate(qe::CSceneView* view) override;
    void Deactivate() override;
    void Update() override;
    void Render(CRenderer& renderer) override;
    bool OnLButtonDown(std::int32_t x, std::int32_t y) override;
    bool OnMouseMove(std::int32_t x, std::int32_t y) override;

    std::int32_t GetShellCount() const { return m_Count; }
    // -1 when none.
    std::int32_t GetSelected() const { return m_Selected; }
    bool IsShellInPlay(std::int32_t shell) const;
    bool IsShellMatched(std::int32_t shell) const;
    // The clips that run on the shell now.
    bool IsSelectionRunning(std::int32_t shell) const;
    bool IsSuccessRunning(std::int32_t shell) const;
    bool IsErrorRunning(std::int32_t shell) const;

private:
    struct ShellClip
    {
        std::unique_ptr<qe::CClipObject> clip;
        std::int32_t elapsed = 0;
        std::int32_t duration = 0;
        bool on = false;
    };

    struct Shell
    {
        qe::CImageObject* image = nullptr;
        FloatPoint position;
        ShellClip selection;
        ShellClip success;
        ShellClip error;
        bool shown = false;
        bool matched = false;
        std::int32_t partner = 0;
    };

    void ReadArguments(NameKey& prefix, NameKey& selection, NameKey& success, NameKey& error);
    void Deal(std::int32_t index, const NameKey& prefix, qe::CClipObject* const (&templates)[3]);
    bool HitsShell(std::int32_t shell) const;
    void StepClip(ShellClip& clip, const Shell& shell, std::int32_t ms);
    void StepShell(Shell& shell, std::int32_t ms);

    std::array<Shell, kMaxShells + 1> m_Shells;
    std::int32_t m_Count = 0;
    std::int32_t m_Selected = -1;
    std::int32_t m_LastX = 0;
    std::int32_t m_LastY = 0;
    State m_State = State::kNotStarted;
};
} // namespace hx::game
