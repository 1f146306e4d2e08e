#pragma once

#include "tools/bake/BakeModule.h"

#include <memory>
#include <string_view>
#include <vector>

namespace hx::bake
{
// The modules the baker knows, in the order they run.
class CBakeRegistry
{
public:
    // A registry holding every module of the tool (see BuiltinModules.cpp).
    static CBakeRegistry WithBuiltinModules();

    // False (and the module dropped) when a module of that name is already registered.
    bool Register(std::unique_ptr<IBakeModule> module);
    IBakeModule* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<IBakeModule>>& Modules() const { return m_Modules; }

    // Runs the named modules, or all of them when names is empty; every module runs even after one
    // fails. False when any failed or a name is unknown.
    bool Run(const std::vector<std::string>& names, const BakeContext& context) const;

private:
    std::vector<std::unique_ptr<IBakeModule>> m_Modules;
};

// Adds the tool's own modules; the one place a new module is listed.
void RegisterBuiltinModules(CBakeRegistry& registry);
} // namespace hx::bake
