/*
 * Keeps the bake modules in one owned list and runs them by name or all together. Names are the
 * keys: registration refuses a repeated one, and a run looks each one up. One failure makes the
 * whole run fail without stopping it.
 */
#include "tools/bake/BakeRegistry.h"

namespace hx::bake
{
CBakeRegistry CBakeRegistry::WithBuiltinModules()
{
    CBakeRegistry registry;
    RegisterBuiltinModules(registry);
    return registry;
}

bool CBakeRegistry::Register(std::unique_ptr<IBakeModule> module)
{
    if (module == nullptr || Find(module->Name()) != nullptr)
        return false;
    m_Modules.push_back(std::move(module));
    return true;
}

IBakeModule* CBakeRegistry::Find(std::string_view name) const
{
    for (const auto& module : m_Modules)
        if (name == module->Name())
            return module.get();
    return nullptr;
}

bool CBakeRegistry::Run(const std::vector<std::string>& names, const BakeContext& context) const
{
    bool ok = true;
    std::vector<IBakeModule*> chosen;
    if (names.empty())
    {
        for (const auto& module : m_Modules)
            chosen.push_back(module.get());
    }
    // Modules run in the order the names are given, not in registration order, and a name given
    // twice runs its module twice.
    for (const std::string& name : names)
    {
        if (IBakeModule* module = Find(name))
            chosen.push_back(module);
        else
        {
            context.ReportProblem("unknown module \"" + name + "\"");
            ok = false;
        }
    }
    for (IBakeModule* module : chosen)
    {
        if (!module->Bake(context))
        {
            context.ReportProblem(std::string(module->Name()) + ": failed");
            ok = false;
        }
    }
    return ok;
}
} // namespace hx::bake
