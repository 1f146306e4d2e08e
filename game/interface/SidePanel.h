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
// The frame at the bottom-left corner with the diary and menu buttons, in the skin of the world.
// For now it keeps its world and the new-note flag and saves them; the buttons come later. Main
// thread only.
class CSidePanel
{
public:
    static constexpr std::uint32_t kStateSize = 8;

    void SetWorld(std::int32_t world) { m_World = world; }
    std::int32_t GetWorld() const { return m_World; }
    void SetNewNote(bool on) { m_NewNote = on; }

    void Update() {}
    void Render(CRenderer&) {}
    bool OnMouseDown(std::int32_t, std::int32_t) { return false; }
    bool OnMouseMove(std::int32_t, std::int32_t) { return false; }

    std::uint32_t GetStateSize() const { return kStateSize; }
    void SaveState(qe::CStateWriter& writer) const;
    // False for a world other than 1 or 2 or a flag other than 0 or 1; nothing is applied then.
    bool LoadState(qe::CStateReader& reader);

private:
    std::int32_t m_World = 2;
    bool m_NewNote = false;
};
} // namespace hx::game
