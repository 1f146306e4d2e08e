#pragma once

#include <cstdint>

namespace qe
{
class CStateReader;
class CStateWriter;

// What the level needs of its quest script: the per-frame tick, the refresh after a load, the busy
// measure and the script's section of the level's saved state. The quest script of the scripts
// library implements it; the level owns the one the script data builds for it. Main thread only.
class ILevelScript
{
public:
    virtual ~ILevelScript() = default;

    virtual void Update() = 0;
    // Refreshes every block as the first tick would, so the next Update does not do it again.
    virtual void Start() = 0;
    // While command trees run.
    virtual bool IsBusy() const = 0;
    // The bytes SaveState writes.
    virtual std::uint32_t GetStateSize() const = 0;
    virtual void SaveState(CStateWriter& writer) = 0;
    // False when the state belongs to other content; the script may be partly restored then.
    virtual bool LoadState(CStateReader& reader) = 0;
};
} // namespace qe
