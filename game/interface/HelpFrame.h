#pragma once

#include <cstdint>

namespace qe
{
class CStateReader;
class CStateWriter;
} // namespace qe

namespace hx::game
{
// A tip frame: a string-table text with a pointer at a point or an object, closed by its cross or
// turned off for good by its box. For now it keeps what it saves and opens and closes; it draws
// nothing and takes no input yet. Main thread only.
class CHelpFrame
{
public:
    static constexpr std::uint32_t kStateSize = 34;

    // Opens the frame pointing at the point (atPoint) or centred without a pointer, while tips are on.
    void OpenAt(float x, float y, std::int32_t textId, bool atPoint);
    void Hide() { m_Shown = false; }
    bool IsShown() const { return m_Shown; }
    // True when the frame took the press or the move.
    bool OnClick(std::int32_t x, std::int32_t y);
    bool OnMouseMove(std::int32_t x, std::int32_t y);

    // Its owners count 34 for the 40 bytes it writes.
    std::uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CStateWriter& writer) const;
    bool LoadState(qe::CStateReader& reader);

    // The process-wide switch every frame obeys.
    static bool AreTipsOn();
    static void SetTipsOn(bool on);

private:
    bool m_Shown = false;
    float m_DirectionX = 1.0f;
    float m_DirectionY = 1.0f;
    std::int32_t m_TextId = -1;
    float m_PointerX = 0.0f;
    float m_PointerY = 0.0f;
    float m_FrameX = 0.0f;
    float m_FrameY = 0.0f;
    float m_PointerAngle = 0.0f;
};
} // namespace hx::game
