#pragma once

#include "engine/graphics/GraphicsFwd.h"
#include "qe/QuestFwd.h"

#include <array>
#include <cstdint>

namespace hx::game
{
// A three-wheel combination lock drawn in a framed window from the scene's group "window": a
// wheel is a clip whose time is its reading (ten steps over the clip's length) and an image that
// takes its clicks. The wheels turn only once the code note is placed, one click per press; a
// released wheel settles on its step before another turns. The combination is 5, 7, 2. Main
// thread only.
class HogCodeLock
{
public:
    static constexpr std::int32_t kWheels = 3;
    static constexpr std::int32_t kSteps = 10;
    static constexpr std::int32_t kSettleStepMs = 20;
    static constexpr std::array<std::int32_t, kWheels> kCombination{5, 7, 2};

    void Init(const qe::CScene* scene);
    // True when the click belongs to the lock (a wheel, turned or not, or the background).
    bool Click(float x, float y);
    // The button went up: the wheel turned last may settle.
    void Release();
    // The released wheel settles one frame's worth; once it rests the combination is read.
    void Update();
    void Render(CRenderer& renderer);

    void Open() { m_Open = true; }
    void Close() { m_Open = false; }
    void MarkSolved() { m_Solved = true; }
    void ShowNote() { m_NoteShown = true; }
    bool IsOpen() const { return m_Open; }
    bool IsSolved() const { return m_Solved; }
    bool IsNoteShown() const { return m_NoteShown; }
    bool HasCombination() const { return m_Combination; }
    bool IsSettling() const { return m_LastTurned != -1 && m_Released; }
    // Over a wheel's click shape.
    bool OverWheel(float x, float y) const;
    std::int32_t GetDigit(std::int32_t wheel) const;
    std::int32_t GetValue(std::int32_t wheel) const;

private:
    struct Wheel
    {
        std::int32_t value = 0;
        qe::CSceneObject* image = nullptr;
        qe::CClipObject* clip = nullptr;
        std::int32_t length = 0;
        float step = 0.0f;
        std::int32_t turned = 0;
        std::int32_t digit = 0;
    };

    // Into 0..length; a value equal to the length stays, so a wheel reads ten before one.
    static std::int32_t Wrap(const Wheel& wheel, std::int32_t value);
    static void ShowTime(Wheel& wheel, std::int32_t ms);
    // True once the wheel rests on its step.
    static bool Settle(Wheel& wheel);

    std::array<Wheel, kWheels> m_Wheels{};
    bool m_Open = false;
    bool m_NoteShown = false;
    qe::CSceneObject* m_Background = nullptr; // the scene's
    qe::CSceneObject* m_Note = nullptr;       // the scene's
    std::int32_t m_LastTurned = -1;
    bool m_Released = false;
    bool m_Combination = false;
    bool m_Solved = false;
};
} // namespace hx::game
