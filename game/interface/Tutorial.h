#pragma once

#include <cstdint>

namespace hx
{
class CRenderer;
}

namespace qe
{
class CStateReader;
class CStateWriter;
} // namespace qe

namespace hx::game
{
// The tutorial's boxes that point at a part of the screen. For now it records the box it was asked
// to show and saves its two values; it draws nothing and the box closes at its first update, so a
// script that waits for it goes on. Main thread only.
class CTutorial
{
public:
    static constexpr std::int32_t kStateShowing = 1;

    void Show(float boxX, float boxY, float targetX, float targetY, std::int32_t textId, bool withArrow);
    bool IsShowingBox() const { return m_State == kStateShowing && m_BoxShown; }
    std::int32_t GetState() const { return m_State; }
    std::int32_t GetLastTextId() const { return m_TextId; }

    void Update();
    void Render(CRenderer&) {}
    bool PreMouseDown(std::int32_t, std::int32_t) { return false; }
    bool OnMouseDown(std::int32_t, std::int32_t) { return false; }
    bool OnMouseMove(std::int32_t, std::int32_t) { return false; }
    bool HitTest(std::int32_t, std::int32_t) const { return false; }

    void SaveState(qe::CStateWriter& writer) const;
    bool LoadState(qe::CStateReader& reader);

private:
    bool m_Ask = false;
    std::int32_t m_Mode = 0;
    std::int32_t m_State = 0;
    bool m_BoxShown = false;
    std::int32_t m_TextId = -1;
};
} // namespace hx::game
