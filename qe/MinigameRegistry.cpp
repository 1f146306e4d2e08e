/*
 * Makes minigames by name from registered factories and hands each new one to a single listener
 * that has to take ownership, so the raw pointer Create returns never owns the minigame.
 */
#include "qe/MinigameRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/MessageBox.h"
#include "qe/MinigameBase.h"

namespace qe
{
CMinigameRegistry& CMinigameRegistry::Instance()
{
    static CMinigameRegistry registry;
    return registry;
}

void CMinigameRegistry::Register(const hx::NameKey& name, Factory factory)
{
    m_Factories.insert_or_assign(name, factory);
}

void CMinigameRegistry::SetCreateCallback(CreateCallback callback, void* userData)
{
    m_Callback = callback;
    m_UserData = userData;
}

CMinigameBase* CMinigameRegistry::Create(scripts::CMinigameBlock& block, const hx::NameKey& name)
{
    const auto found = m_Factories.find(name);
    if (found == m_Factories.end())
    {
        hx::ShowMessageBox("Error", "Minigame is not registered: '%s'", name.c_str());
        return nullptr;
    }
    if (found->second == nullptr)
        return nullptr;
    std::unique_ptr<CMinigameBase> minigame = found->second(name);
    if (!minigame)
        return nullptr;
    // Set before Init, because the base reaches its scene and arguments through the block and
    // gives null without one.
    minigame->SetOwningBlock(&block);
    minigame->Init();
    // Taken before the listener runs: moving the minigame out leaves the unique_ptr null, which is
    // how the check below tells a kept minigame from a refused one.
    CMinigameBase* made = minigame.get();
    if (m_Callback != nullptr)
        m_Callback(name, minigame, m_UserData);
    if (minigame)
    {
        hx::CLog::Instance().Write("qe", hx::kLogWarning, "minigame %s: not kept by the game, dropped",
                                   name.c_str());
        return nullptr;
    }
    return made;
}
} // namespace qe
