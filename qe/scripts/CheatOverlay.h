#pragma once

#include "qe/scripts/Cheat.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hx
{
class CRenderer;
}

namespace qe
{
class CSceneObject;
}

namespace qe::scripts
{
class CActionBlock;
class CBlockBase;
class CMinigameBlock;
class CSceneBlock;

// For content authors and testers: marks the blocks of one scene on their objects, white for those
// that can run now, red for those that cannot and for running minigames, and runs a block when
// its marker is clicked, whatever its inputs. The markers follow the blocks' activity reports at
// all times; the overlay draws and takes input only while enabled. Main thread only.
class CCheatOverlay
{
public:
    CCheatOverlay() = default;
    CCheatOverlay(const CCheatOverlay&) = delete;
    CCheatOverlay& operator=(const CCheatOverlay&) = delete;

    void SetEnabled(bool enabled) { m_Enabled = enabled ? 1 : 0; }
    bool IsEnabled() const { return m_Enabled != 0; }

    void SetActionActive(CActionBlock& block, bool active);
    void SetSceneBlockActive(CSceneBlock& block, bool active);
    void SetMinigameActive(CMinigameBlock& block, bool active);
    // active: the block's marker moves to the ready list; otherwise to the not-ready list.
    void SetActive(CBlockBase& block, CSceneObject* object, bool active);

    // After the scene's objects, inside the scene view's transform; nothing while disabled.
    void Draw(hx::CRenderer& renderer) const;
    // True when the point is on a marker (which then shows its tooltip); false while disabled.
    bool HoverTest(std::int32_t x, std::int32_t y);
    // Runs the block of the marker under the point, red markers first; false while disabled.
    bool Click(std::int32_t x, std::int32_t y);

    // The block's marker in either list; null for none.
    const CCheat* FindMarker(const CBlockBase& block) const;
    const std::vector<std::unique_ptr<CCheat>>& GetReady() const { return m_Ready; }
    const std::vector<std::unique_ptr<CCheat>>& GetNotReady() const { return m_NotReady; }

private:
    using MarkerList = std::vector<std::unique_ptr<CCheat>>;

    std::unique_ptr<CCheat> CreateMarker(CBlockBase& block, CSceneObject* object, bool ready) const;
    void Put(MarkerList& list, CBlockBase& block, CSceneObject* object, bool ready);
    static void Remove(MarkerList& list, const CBlockBase& block);
    static MarkerList::const_iterator Find(const MarkerList& list, const CBlockBase& block);

    std::uint8_t m_Enabled = 0;
    // Each in a fixed order by block identity, at most one marker per block.
    MarkerList m_Ready;
    MarkerList m_NotReady;
};
} // namespace qe::scripts
