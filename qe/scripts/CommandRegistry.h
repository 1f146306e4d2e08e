#pragma once

#include "qe/scripts/CommandBase.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace qe
{
class CScene;
struct CommandRecord;
struct NamedCommandRecord;
} // namespace qe

namespace qe::scripts
{
// The process-wide table from command keywords to the factories that make them. Keywords compare
// byte by byte, so case matters; registering a keyword again replaces its factory. The quest
// engine's own commands are in it from the first use. Main thread only.
class CCommandRegistry
{
public:
    // A new command from its record, or null.
    using Factory = std::unique_ptr<CCommandBase> (*)(const NamedCommandRecord& record, CScene* scene,
                                                      void* context);

    // Created on first use, never destroyed.
    static CCommandRegistry& Instance();

    void Register(std::string_view keyword, Factory factory);
    // A parallel or sequence node, or the named command its keyword's factory makes. A keyword
    // nobody registered shows the "Error" box and gives null. The record must stay valid while
    // the tree runs (records of the script data do).
    std::unique_ptr<CCommandBase> Create(const CommandRecord& record, CScene* scene, void* context) const;

private:
    CCommandRegistry();

    std::map<std::string, Factory, std::less<>> m_Factories;
};
} // namespace qe::scripts
