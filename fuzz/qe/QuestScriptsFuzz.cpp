// The script cache as the engine meets it: validated whole, then every block, list, tree and pair
// read the way the quest script and its commands read them.
#include "qe/ScriptDataFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// Volatile, so the compiler has to keep the record reads whose results are added here.
volatile std::uint64_t g_Sink;

// Goes depth first: a named command is a leaf, and any other kind is read as a composite whose
// children are visited in turn.
void WalkCommand(const qe::CommandRecord& command)
{
    if (command.kind == static_cast<std::uint32_t>(qe::CommandKind::Named))
    {
        const auto& named = reinterpret_cast<const qe::NamedCommandRecord&>(command);
        g_Sink = g_Sink + named.keyword.HashOrCompute(1);
        for (std::uint32_t i = 0; i < named.pairCount; ++i)
            g_Sink = g_Sink + named.Pair(i).name.Length() + named.Pair(i).value.Length();
        return;
    }
    const auto& composite = reinterpret_cast<const qe::CompositeCommandRecord&>(command);
    for (const qe::CommandRecord* child = composite.FirstChild(); child != nullptr;
         child = composite.NextChild(child))
        WalkCommand(*child);
}

// The offset counts from the start of the block record, so it includes the fixed part.
void WalkTreeAt(const qe::BlockRecord& block, std::uint32_t offset)
{
    WalkCommand(*reinterpret_cast<const qe::CommandRecord*>(block.Bytes() + offset));
}

void WalkBlock(qe::BlockKind kind, const qe::BlockRecord& block)
{
    g_Sink = g_Sink + block.guid.Value() + block.id.Length();
    switch (kind)
    {
    case qe::BlockKind::Action:
    {
        const auto& action = reinterpret_cast<const qe::ActionBlockRecord&>(block);
        // The trees come after the fixed record and its 8-byte entries: 2 conditions and 1 unblock
        // put the first tree 24 bytes past the record.
        std::uint32_t at = sizeof(qe::ActionBlockRecord) + 8 * (action.conditionCount + action.unblockCount);
        // Neither tree has a stored offset, so this order has to match the layout: correct first,
        // then incorrect. An unset flag means no bytes to step over.
        for (std::uint32_t bit : {qe::action_flags::Correct, qe::action_flags::Incorrect})
            if (action.flags & bit)
            {
                WalkTreeAt(block, at);
                at += reinterpret_cast<const qe::CommandRecord*>(block.Bytes() + at)->size;
            }
        for (std::uint32_t i = 0; i < action.perItemCount; ++i)
        {
            // The first list starts where the last present tree ended. Its own tree, if it has
            // one, follows the list header.
            const auto& list = *reinterpret_cast<const qe::PerItemListRecord*>(block.Bytes() + at);
            if (list.hasTree)
                WalkTreeAt(block, at + sizeof(qe::PerItemListRecord));
            // The list's size spans its header and tree, so it is added whether or not a tree was
            // walked.
            at += list.size;
        }
        break;
    }
    case qe::BlockKind::Scene:
    {
        // Unlike an action block, this record stores its tree's offset, which is used only when
        // the flag is set.
        const auto& scene = reinterpret_cast<const qe::SceneBlockRecord&>(block);
        if (scene.flags & qe::scene_block_flags::PostOpen)
            WalkTreeAt(block, scene.postOpenOffset);
        break;
    }
    case qe::BlockKind::Minigame:
    {
        const auto& minigame = reinterpret_cast<const qe::MinigameBlockRecord&>(block);
        if (minigame.flags & qe::minigame_flags::Commands)
            WalkTreeAt(block, minigame.treeOffset);
        break;
    }
    case qe::BlockKind::AutoAction:
        if (reinterpret_cast<const qe::AutoActionBlockRecord&>(block).flags & qe::kAutoActionCommands)
            WalkTreeAt(block, sizeof(qe::AutoActionBlockRecord));
        break;
    case qe::BlockKind::Or:
    {
        const auto& orBlock = reinterpret_cast<const qe::OrBlockRecord&>(block);
        // The input guids lie directly behind the fixed record, inputCount of them.
        const auto* inputs =
            reinterpret_cast<const qe::StoredGuid*>(block.Bytes() + sizeof(qe::OrBlockRecord));
        for (std::uint32_t i = 0; i < orBlock.inputCount; ++i)
            g_Sink = g_Sink + inputs[i].Value();
        break;
    }
    default:
        break;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Records are read by casting into these bytes, so the copy gives them the allocator's
    // alignment.
    std::vector<unsigned char> image(data, data + size);
    // The walk follows sizes, counts and offsets without checking them, so it must not start
    // before this passes.
    if (!qe::ValidateScriptImage(image.data(), image.size(), nullptr))
        return 0;
    for (const qe::ScriptLevelRecord* level = qe::FirstScriptLevel(image.data(), image.size());
         level != nullptr; level = qe::NextScriptLevel(image.data(), image.size(), level))
        for (const qe::SceneScriptRecord* script = qe::FirstSceneScript(*level); script != nullptr;
             script = qe::NextSceneScript(*level, script))
            for (std::uint32_t k = 0; k < qe::kBlockKindCount; ++k)
            {
                const auto kind = static_cast<qe::BlockKind>(k);
                const qe::BlockRecord* block = script->FirstBlock(kind);
                // The count ends the loop, not a null block; the pointer stepped past the last
                // block is never dereferenced.
                for (std::uint32_t i = 0; i < script->BlockCount(kind); ++i, block = block->NextBlock())
                    WalkBlock(kind, *block);
            }
    return 0;
}
