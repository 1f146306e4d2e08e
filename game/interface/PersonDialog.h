#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "engine/misc/CodeName.h"
#include "engine/misc/FixedString.h"
#include "engine/misc/WideChar.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
class CInterface;

// The conversations with the game's characters, built in and opened by number from the script.
// The character speaks, the player picks one of two answers, the heroine says it and the character
// replies; after the dialog's last turn it ends (state 3). Every line has its voice. While it is
// open the character stands in its idle animation. Main thread only.
class CPersonDialog
{
public:
    static constexpr std::int32_t kDialogCount = 16;
    static constexpr std::int32_t kMaxTurns = 3;
    enum State : std::int32_t
    {
        kStateAnswers = 0,
        kStatePersonLine = 1,
        kStateHeroineLine = 2,
        kStateEnded = 3,
    };
    // An answer's box, in design coordinates: where it lights up under the pointer and takes a press.
    static constexpr std::int32_t kAnswerInset = 20;
    static constexpr std::int32_t kAnswerHeight = 45;

    // What a built-in dialog holds: string ids (-1 for an empty line) and sound names.
    struct Line
    {
        names::StringId text;
        names::Sound voice;
    };
    struct Turn
    {
        std::array<names::StringId, 2> answers;
        std::array<Line, 2> heroine;
        std::array<Line, 2> replies;
    };
    struct Script
    {
        names::Image portrait;
        // The objects of the person's room that talk and wait.
        const char* talkVideo;
        const char* idleObject;
        std::int32_t turns;
        std::array<std::int32_t, 2> answerX;
        std::array<std::int32_t, 2> answerY;
        Line opening;
        std::array<Turn, kMaxTurns> turn;
    };
    // The built-in dialog of the number, or null outside 0..15.
    static const Script* FindScript(std::int32_t number);

    // Takes the background, answer frame and heroine portrait images and the font.
    void Init(CInterface& hud);
    // Opens the dialog and plays its opening voice. False, and nothing opens, for a number outside
    // 0..15 or without the font the answers are measured in (they could never be clicked).
    bool Start(std::int32_t number);
    // The level goes: the dialog ends without touching the scene objects of the level that held it.
    void Reset();
    bool IsRunning() const { return m_Running; }
    std::int32_t GetState() const { return m_State; }
    void SetState(std::int32_t state) { m_State = state; }
    std::int32_t GetNumber() const { return m_Number; }
    std::int32_t GetTurn() const { return m_Turn; }
    std::int32_t GetChoice() const { return m_Choice; }
    // The line on the screen now (-1 for an empty line or none).
    std::int32_t GetShownText() const;
    // Where answer k of the current turn lights up and takes a press: {x, y, width, height}; empty
    // without one.
    std::array<std::int32_t, 4> GetAnswerClickBox(std::int32_t k) const;
    bool IsAnswerHighlighted(std::int32_t k) const;

    // Also shows the pointer the player answers with: the hand over an answer, else the plain one.
    void Update();
    void Render(CRenderer& renderer);
    // Every press advances or is ignored while the dialog is up. Always false: the interface keeps
    // the presses of this mode itself, so nothing under the dialog sees them.
    bool OnMouseDown(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);

private:
    names::StringId AnswerText(std::int32_t k) const;
    std::int32_t AnswerUnder(std::int32_t x, std::int32_t y) const;
    std::int32_t AnswerWidth(std::int32_t k) const;
    const Line& PersonLine() const;
    const Line& HeroineLine() const;
    void Say(const Line& line) const;
    void Finish();
    qe::CVideoObject* TalkVideo() const;
    qe::CSceneObject* IdleObject() const;

    std::int32_t m_State = kStateEnded;
    std::int32_t m_Number = -1;
    const Script* m_Script = nullptr; // not owned: one of the built-in dialogs
    // r: the turns answered and replied to; m: the answer chosen last.
    std::int32_t m_Turn = 0;
    std::int32_t m_Choice = 0;
    std::int32_t m_Answered = 0;
    std::array<bool, 2> m_Hover{};
    graphics::CFont* m_Font = nullptr;
    CImage* m_Background = nullptr;
    CImage* m_AnswerFrame = nullptr;
    CImage* m_HeroinePortrait = nullptr;
    CImage* m_PersonPortrait = nullptr;
    // Looked up in the top scene when used, so a scene that went leaves nothing dangling.
    NameKey m_TalkVideo;
    NameKey m_IdleObject;
    bool m_Running = false;
    CInterface* m_Hud = nullptr; // not owned: the interface that holds the dialog
};
} // namespace hx::game
