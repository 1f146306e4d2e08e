// Action blocks built from a script cache that passed validation, driven through every click kind,
// direct runs, resets and a load of the saved byte taken from the same input. The level's busy
// count must never drop below zero and must return to zero once every tree has run out.
#include "fuzz/qe/scripts/BlockFuzzHost.h"
#include "qe/SceneObject.h"
#include "qe/ScriptDataFormat.h"
#include "qe/StateReader.h"
#include "qe/scripts/ActionBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> image(data, data + size);
    if (!qe::ValidateScriptImage(image.data(), image.size(), nullptr))
        return 0;
    qe::scripts::fuzz::CBlockFuzzHost host;
    std::vector<std::unique_ptr<qe::scripts::CActionBlock>> blocks;
    std::vector<std::unique_ptr<qe::scripts::test::CObjectWithId>> objects;
    for (const qe::ScriptLevelRecord* level = qe::FirstScriptLevel(image.data(), image.size());
         level != nullptr; level = qe::NextScriptLevel(image.data(), image.size(), level))
        for (const qe::SceneScriptRecord* script = qe::FirstSceneScript(*level); script != nullptr;
             script = qe::NextSceneScript(*level, script))
        {
            const qe::BlockRecord* block = script->FirstBlock(qe::BlockKind::Action);
            for (std::uint32_t i = 0; i < script->actionCount; ++i, block = block->NextBlock())
            {
                const auto& record = reinterpret_cast<const qe::ActionBlockRecord&>(*block);
                blocks.push_back(std::make_unique<qe::scripts::CActionBlock>(record, host, nullptr));
                objects.push_back(std::make_unique<qe::scripts::test::CObjectWithId>(record.object));
            }
        }
    // Each block waits on the next one, so completions travel along the chain.
    for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
    {
        auto outputs = std::make_unique<qe::scripts::CBlockBase*[]>(1);
        outputs[0] = blocks[i + 1].get();
        blocks[i]->SetOutputs(std::move(outputs), 1);
    }
    qe::CStateReader state(data, std::uint32_t(size));
    for (auto& block : blocks)
    {
        block->LoadState(state);
        block->Refresh();
    }
    const char* const items[] = {"", "coin", "lamp"};
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (const char* item : items)
        {
            qe::scripts::CActionBlock& block = *blocks[i];
            for (const qe::CSceneObject* object : {static_cast<const qe::CSceneObject*>(objects[i].get()),
                                                   static_cast<const qe::CSceneObject*>(nullptr)})
            {
                block.ClickIncorrect(object, item);
                block.ClickWithItem(object, item);
                block.ClickCorrect(object, item);
                block.ClickCorrect(object, block.GetActiveObject().c_str());
                block.Update();
            }
        }
    for (auto& block : blocks)
    {
        block->Block();
        block->Unblock();
        block->Execute();
        block->Reset();
        block->Execute();
    }
    for (int frame = 0; frame < 3; ++frame)
        for (auto& block : blocks)
            block->Update();
    if (host.pending != 0)
        std::abort();
    return 0;
}
