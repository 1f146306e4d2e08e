// Every block kind but action and minigame blocks, built from a script cache that passed
// validation and linked as a level links them: outputs by input lists, group and cycle members by
// guid across all scene scripts. Saved bytes from the same input are loaded, then clicks, scene
// events, blocking, resets and frames. The busy count must never drop below zero, member arrays
// must hold whatever guids the blocks share, and cycles that loop at once must not recurse.
#include "fuzz/qe/scripts/BlockFuzzHost.h"
#include "qe/SceneObject.h"
#include "qe/ScriptDataFormat.h"
#include "qe/StateReader.h"
#include "qe/scripts/AutoActionBlock.h"
#include "qe/scripts/CycleBlock.h"
#include "qe/scripts/EnvironmentBlock.h"
#include "qe/scripts/GroupBlock.h"
#include "qe/scripts/OrBlock.h"
#include "qe/scripts/SceneBlock.h"
#include "qe/scripts/SceneEventBlock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
using qe::scripts::test::CObjectWithId;

// Blocks keep a reference to this host and may hold the objects it returns, so it owns them for
// the whole input. FindObject makes a new object on each call, even for an id asked for before;
// two lookups of "coin" give two objects with equal ids and different addresses.
class CHost : public qe::scripts::fuzz::CBlockFuzzHost
{
public:
    // Every id names an object, so clicks can reach the blocks.
    qe::CSceneObject* FindObject(const hx::NameKey& id) const override
    {
        objects.push_back(std::make_unique<CObjectWithId>(id));
        return objects.back().get();
    }

    // Mutable because FindObject is const yet has to store what it makes. Holding pointers keeps
    // the objects' addresses fixed while the vector grows.
    mutable std::vector<std::unique_ptr<CObjectWithId>> objects;
};

// The casts are unchecked: the caller must pass a record taken from the list of that same kind. A
// kind without a case gives null, and the caller leaves it out.
std::unique_ptr<qe::scripts::CBlockBase> Make(qe::BlockKind kind, const qe::BlockRecord& record, CHost& host)
{
    using namespace qe::scripts;
    switch (kind)
    {
    case qe::BlockKind::Environment:
        return std::make_unique<CEnvironmentBlock>(
            reinterpret_cast<const qe::EnvironmentBlockRecord&>(record), host, nullptr);
    case qe::BlockKind::AutoAction:
        return std::make_unique<CAutoActionBlock>(reinterpret_cast<const qe::AutoActionBlockRecord&>(record),
                                                  host, nullptr);
    case qe::BlockKind::Scene:
        return std::make_unique<CSceneBlock>(reinterpret_cast<const qe::SceneBlockRecord&>(record), host,
                                             nullptr);
    case qe::BlockKind::SceneEvent:
        return std::make_unique<CSceneEventBlock>(reinterpret_cast<const qe::SceneEventBlockRecord&>(record),
                                                  host, nullptr);
    case qe::BlockKind::Group:
        return std::make_unique<CGroupBlock>(reinterpret_cast<const qe::GroupBlockRecord&>(record), host,
                                             nullptr);
    case qe::BlockKind::Cycle:
        return std::make_unique<CCycleBlock>(reinterpret_cast<const qe::CycleBlockRecord&>(record), host,
                                             nullptr);
    case qe::BlockKind::Or:
        return std::make_unique<COrBlock>(reinterpret_cast<const qe::OrBlockRecord&>(record), host, nullptr);
    default:
        return nullptr;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qe::scripts;
    std::vector<unsigned char> image(data, data + size);
    // The walk below reads records straight out of the image, so bytes that fail validation must
    // not get past this point.
    if (!qe::ValidateScriptImage(image.data(), image.size(), nullptr))
        return 0;
    // Declared before the blocks so that it is destroyed after them; they refer to it until they
    // go.
    CHost host;
    std::vector<std::unique_ptr<CBlockBase>> blocks;
    std::vector<CBlockBase*> all;
    for (const qe::ScriptLevelRecord* level = qe::FirstScriptLevel(image.data(), image.size());
         level != nullptr; level = qe::NextScriptLevel(image.data(), image.size(), level))
        for (const qe::SceneScriptRecord* script = qe::FirstSceneScript(*level); script != nullptr;
             script = qe::NextSceneScript(*level, script))
            for (std::uint32_t kind = 1; kind < qe::kBlockKindCount; ++kind)
            {
                const qe::BlockRecord* record = script->FirstBlock(qe::BlockKind(kind));
                // The count ends this loop, as NextBlock is not tested for null.
                for (std::uint32_t i = 0; i < script->BlockCount(qe::BlockKind(kind)); ++i)
                {
                    if (auto block = Make(qe::BlockKind(kind), *record, host))
                    {
                        // The plain pointer is taken before the move. Moving the owner does not
                        // move the block, so the pointers in this list stay valid as long as
                        // blocks does.
                        all.push_back(block.get());
                        blocks.push_back(std::move(block));
                    }
                    // Steps on for kinds that Make refuses too, otherwise the walk would stay on
                    // the same record.
                    record = record->NextBlock();
                }
            }
    // Linking needs the full list, since a block may take input from one created later or in
    // another scene script. A block that names itself as input also becomes its own target.
    for (auto& source : blocks)
    {
        std::vector<CBlockBase*> targets;
        for (CBlockBase* target : all)
            if (target->IsInputFrom(*source))
                targets.push_back(target);
        // The extra slot keeps the array from being empty when nothing listens. With 3 targets, 4
        // slots are made, the last stays null, and the count passed on is still 3.
        auto outputs = std::make_unique<CBlockBase*[]>(targets.size() + 1);
        for (std::size_t i = 0; i < targets.size(); ++i)
            outputs[i] = targets[i];
        source->SetOutputs(std::move(outputs), std::uint32_t(targets.size()));
        // Each group and cycle is offered every block, itself included. The list no longer grows,
        // so the pointer handed over stays valid through all the calls below.
        if (auto* group = dynamic_cast<CGroupBlock*>(source.get()))
            group->SetMembers(all.data(), std::uint32_t(all.size()));
        if (auto* cycle = dynamic_cast<CCycleBlock*>(source.get()))
            cycle->SetMembers(all.data(), std::uint32_t(all.size()));
    }
    // One reader over the raw input serves all blocks in creation order, so the values loaded need
    // not fit the blocks they reach.
    qe::CStateReader state(data, std::uint32_t(size));
    for (auto& block : blocks)
        block->LoadState(state);
    // A separate pass, so that no block is refreshed before all of them have loaded.
    for (auto& block : blocks)
        block->Refresh();
    const hx::NameKey noId;
    CObjectWithId nobody(noId);
    for (auto& block : blocks)
    {
        if (auto* scene = dynamic_cast<CSceneBlock*>(block.get()))
        {
            // The first click passes an object the host never handed out, the second the block's
            // own.
            scene->Click(&nobody);
            scene->Click(scene->GetObject());
        }
        if (auto* environment = dynamic_cast<CEnvironmentBlock*>(block.get()))
            for (const char* item : {"", "coin", "lamp"})
            {
                environment->ClickWithItem(&nobody, item);
                // FindObject makes a fresh object here, so the block gets a matching id at an
                // address it has not seen; the host keeps it alive after the call.
                environment->ClickWithItem(host.FindObject(hx::NameKey(item)), item);
            }
        if (auto* event = dynamic_cast<CSceneEventBlock*>(block.get()))
        {
            event->OnSceneEvent(true);
            event->OnSceneEvent(false);
        }
        block->Update();
    }
    for (auto& block : blocks)
    {
        // Execute follows Unblock so that it runs on a block no longer held by this Block call,
        // and Reset then meets whatever Execute set going, here or in linked blocks.
        block->Block();
        block->Unblock();
        block->Execute();
        block->Reset();
    }
    // Further frames let work that was started by the last pass, or that survived its resets,
    // carry on across the links.
    for (int frame = 0; frame < 4; ++frame)
        for (auto& block : blocks)
            block->Update();
    return 0;
}
