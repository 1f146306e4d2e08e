#pragma once

#include "engine/misc/FixedString.h"

#include <map>
#include <memory>

namespace qe
{
class CMinigameBase;

namespace scripts
{
class CMinigameBlock;
}

// The process-wide map from minigame names to the factories the game registers, and the one
// listener that takes every minigame made. Main thread only.
class CMinigameRegistry
{
public:
    // Returns a new minigame, or null when none can be made.
    using Factory = std::unique_ptr<CMinigameBase> (*)(const hx::NameKey& name);
    // Takes the new minigame by moving it out of `minigame` and keeps it until its block is done
    // or the level ends. One left in place was refused: the registry deletes it, so no block is
    // left pointing at a minigame nobody owns.
    using CreateCallback = void (*)(const hx::NameKey& name, std::unique_ptr<CMinigameBase>& minigame,
                                    void* userData);

    static CMinigameRegistry& Instance();

    // A name registered again keeps the last factory.
    void Register(const hx::NameKey& name, Factory factory);
    void SetCreateCallback(CreateCallback callback, void* userData);
    // The minigame for the block, initialised and handed to the listener; null when the name is
    // not registered (the author is told), the factory makes none, or no listener keeps it.
    CMinigameBase* Create(scripts::CMinigameBlock& block, const hx::NameKey& name);

private:
    struct ByText
    {
        bool operator()(const hx::NameKey& a, const hx::NameKey& b) const { return a.Compare(b) < 0; }
    };

    CMinigameRegistry() = default;

    std::map<hx::NameKey, Factory, ByText> m_Factories;
    CreateCallback m_Callback = nullptr;
    void* m_UserData = nullptr;
};
} // namespace qe
