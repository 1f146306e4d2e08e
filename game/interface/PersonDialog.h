#pragma once

#include <cstdint>

namespace hx
{
class CRenderer;
}

namespace hx::game
{
// The conversations with the game's characters, opened by number from the script. For now a
// started dialog ends at once (state 3), so a script that waits for it goes on; the dialog tables,
// portraits and voices come later. Main thread only.
class CPersonDialog
{
public:
    static constexpr std::int32_t kDialogCount = 16;
    static constexpr std::int32_t kStateEnded = 3;

    // False for a number outside 0..15: nothing opens.
    bool Start(std::int32_t number);
    bool IsRunning() const { return m_State != kStateEnded; }
    std::int32_t GetState() const { return m_State; }
    void SetState(std::int32_t state) { m_State = state; }

    void Update();
    void Render(CRenderer&) {}
    bool OnMouseDown(std::int32_t, std::int32_t) { return false; }
    bool OnMouseMove(std::int32_t, std::int32_t) { return false; }

private:
    std::int32_t m_Number = -1;
    std::int32_t m_State = kStateEnded;
};
} // namespace hx::game
