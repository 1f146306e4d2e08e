/*
 * Turns the quest's settings tree into one binary image, depth first: a magic word, then levels,
 * their scene scripts, the blocks of those scripts sorted by kind, and inside the blocks the guid
 * lists and command trees. Record headers go out with zeros where counts, sizes, offsets and flags
 * belong; once the contents behind them are written, the zeros are patched. The writer m_Out is
 * shared by the writing methods and appends at its end, so the order of the calls is the layout
 * that a reader expects. Problems found in the source go to m_Source.Report and do not stop the
 * build.
 */
#include "qe/ScriptDataBuilder.h"

#include "engine/core/Log.h"
#include "qe/QuestGuid.h"

#include <cstddef>

// The record structs hold keys, which makes them formally non-standard-layout; both compilers lay
// them out as written and the format headers pin every offset used here.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace qe
{
namespace
{
// The view borrows the bytes the key holds, so it must not outlive the key. Its length comes from
// the key, not from a search for a terminator.
std::string_view NameOf(const hx::core::CSettingsGroup& element)
{
    const hx::FixedString& key = element.GetName();
    return {reinterpret_cast<const char*>(key.TextBytes()), key.Length()};
}

// Borrows the key's bytes like NameOf; index must be below the element's attribute count.
std::string_view AttributeName(const hx::core::CSettingsGroup& element, int index)
{
    const hx::FixedString& key = element.GetAttributeName(index);
    return {reinterpret_cast<const char*>(key.TextBytes()), key.Length()};
}
} // namespace

std::vector<unsigned char> CScriptDataBuilder::Build(const Group& root, std::vector<std::string>* problems)
{
    CScriptDataBuilder builder(root, problems);
    // The magic is written once, and the levels follow without a count: a reader steps from level
    // to level by their record sizes until the image ends.
    builder.m_Out.WriteWord(kScriptImageMagic);
    for (const Group* level : builder.m_Source.Levels())
        builder.WriteLevel(*level);
    return builder.m_Out.Take();
}

void CScriptDataBuilder::WriteLevel(const Group& level)
{
    // PatchWord takes positions in the whole image, so the record's start is kept and the field's
    // offset added to it.
    const std::size_t start = m_Out.Offset();
    m_Out.WriteKey(m_Source.KeyText(level, "id"));
    // Twelve bytes are the three words patched at the end of this method: script count, block
    // count and record size.
    m_Out.WriteZeros(12);
    std::uint32_t scripts = 0;
    std::uint32_t blocks = 0;
    for (const Group* scene : CQuestSource::Scenes(level))
    {
        // The sum must cover the blocks of every scene script in the level, because the image
        // check compares it with the blocks it finds.
        blocks += WriteSceneScript(*scene);
        ++scripts;
    }
    m_Out.PatchWord(start + offsetof(ScriptLevelRecord, sceneScriptCount), scripts);
    m_Out.PatchWord(start + offsetof(ScriptLevelRecord, blockCount), blocks);
    m_Out.PatchWord(start + offsetof(ScriptLevelRecord, recordSize), m_Out.SizeSince(start));
}

std::uint32_t CScriptDataBuilder::WriteSceneScript(const Group& scene)
{
    const std::size_t start = m_Out.Offset();
    m_Out.WriteGuid(DecodeGuid(scene.GetAttribute("guid")));
    // The guid just written is part of the header, so it is subtracted. The zeros put the end of
    // the header at sizeof(SceneScriptRecord), where the first block kind begins.
    m_Out.WriteZeros(sizeof(SceneScriptRecord) - sizeof(StoredGuid));
    const Group* scripts = nullptr;
    // A scene without content leaves scripts null here without a report from this method; content
    // that lacks scripts is reported. Both end in the same empty record.
    if (const Group* content = m_Source.FindSceneContent(scene))
    {
        scripts = content->FindChildOrNull("scripts");
        if (scripts == nullptr)
            m_Source.Report("quest.xml: scene_content of scene \"" + scene.GetAttribute("id") +
                            "\" has no scripts");
        else
            ReportUnknownElements(*scripts);
    }
    // A scene without scripts still gets its (empty) record, so every scene of the level has one.
    std::uint32_t total = 0;
    // Kinds are written in the order of their numbers, and each run starts where the previous one
    // ended.
    for (std::uint32_t k = 0; k < kBlockKindCount; ++k)
    {
        // Kind 0 has no stored offset, since its run starts right behind the header. The others
        // have eight bytes in runs, the count first and the offset four bytes later: for k = 3 the
        // offset goes to runs + 8 * 2 + 4 = runs + 20. It is patched before the blocks are written
        // because the current size is then the start of the run. An empty run gets its offset too,
        // equal to the start of the next run.
        if (k > 0)
            m_Out.PatchWord(start + offsetof(SceneScriptRecord, runs) + 8 * (k - 1) + 4,
                            m_Out.SizeSince(start));
        const std::uint32_t count = WriteBlocks(scripts, static_cast<BlockKind>(k));
        // Kind 0 keeps its count in a field of its own; for k = 3 the count goes to runs + 16,
        // just before the offset patched above.
        const std::size_t countAt = k == 0 ? offsetof(SceneScriptRecord, actionCount)
                                           : offsetof(SceneScriptRecord, runs) + 8 * (k - 1);
        m_Out.PatchWord(start + countAt, count);
        total += count;
    }
    m_Out.PatchWord(start + offsetof(SceneScriptRecord, recordSize), m_Out.SizeSince(start));
    return total;
}

std::uint32_t CScriptDataBuilder::WriteBlocks(const Group* scripts, BlockKind kind)
{
    // Without scripts nothing is written, so the caller still patches valid run offsets, each
    // equal to the header size, and counts of zero.
    if (scripts == nullptr)
        return 0;
    const char* name = kBlockElementNames[static_cast<std::uint32_t>(kind)];
    std::uint32_t count = 0;
    // The source is scanned once for each kind, which groups mixed blocks by kind and keeps their
    // source order within a kind.
    for (const Group* child : CQuestSource::Children(*scripts))
    {
        if (CQuestSource::IsNamed(*child, name))
        {
            WriteBlock(*child, kind);
            ++count;
        }
        // Blocks inside columns join the same run as those directly under scripts. For a group
        // whose column holds two action blocks, the action pass writes those two and the group
        // pass writes the group itself. The search goes one column level deep.
        for (const Group* column : CQuestSource::ChildrenNamed(*child, "column"))
            for (const Group* block : CQuestSource::ChildrenNamed(*column, name))
            {
                WriteBlock(*block, kind);
                ++count;
            }
    }
    return count;
}

namespace
{
// Gives a C string for building messages, so unlike NameOf it relies on the key's text ending in a
// zero.
const char* ElementName(const hx::core::CSettingsGroup& element)
{
    return reinterpret_cast<const char*>(element.GetName().TextBytes());
}

bool IsBlockElement(const hx::core::CSettingsGroup& element)
{
    for (const char* name : kBlockElementNames)
        if (CQuestSource::IsNamed(element, name))
            return true;
    return false;
}

// The children each kind reads, by kind; "column" under any block holds blocks that are written too.
constexpr const char* kBlockChildren[kBlockKindCount][6] = {
    {"condition_inputs", "unblock_inputs", "correct_commands", "incorrect_commands", "commands", nullptr},
    {"unblock_inputs", "block_inputs", "commands", nullptr},
    {"commands", "unblock_inputs", nullptr},
    {"unblock_inputs", "block_inputs", "preopen_commands", "postopen_commands", nullptr},
    {"arguments", "condition_inputs", "unblock_inputs", "commands", nullptr},
    {"unblock_inputs", "commands", nullptr},
    {"unblock_inputs", "block_inputs", nullptr},
    {"unblock_inputs", "block_inputs", "loop_blocks", nullptr},
    {"inputs", nullptr},
};
} // namespace

void CScriptDataBuilder::ReportUnknownElements(const Group& scripts) const
{
    // Every child of a column is a member reference, so only the scripts' own children can be
    // unknown; blocks in the columns of an unknown element are still written.
    for (const Group* child : CQuestSource::Children(scripts))
        if (!IsBlockElement(*child))
            m_Source.Report(std::string("quest.xml: <") + ElementName(*child) +
                            "> in scripts is no block, left out");
}

void CScriptDataBuilder::ReportUnknownChildren(const Group& block, BlockKind kind) const
{
    // This reports only and leaves the image as it is: the writers below look their children up by
    // name, so an unknown child is passed over. A child name newly read by a block kind has to be
    // added to kBlockChildren as well, or it will be reported as left out.
    for (const Group* child : CQuestSource::Children(block))
    {
        bool known = CQuestSource::IsNamed(*child, "column");
        // Each row of the table ends in a null pointer, which stops the search. A column is known
        // already and skips the table.
        for (const char* const* name = kBlockChildren[static_cast<std::uint32_t>(kind)]; !known && *name;
             ++name)
            known = CQuestSource::IsNamed(*child, *name);
        if (!known)
            m_Source.Report(std::string("quest.xml: <") + ElementName(*child) + "> in block \"" +
                            block.GetAttribute("id") + "\" is not read by <" +
                            kBlockElementNames[static_cast<std::uint32_t>(kind)] + ">, left out");
    }
}

void CScriptDataBuilder::WriteBlock(const Group& block, BlockKind kind)
{
    // Each block element is written in the pass of its own kind, so it is reported on there and
    // not once per pass.
    ReportUnknownChildren(block, kind);
    const std::size_t start = m_Out.Offset();
    m_Out.WriteGuid(DecodeGuid(block.GetAttribute("guid")));
    // Placeholder for the record size, which is known after the body is written. Guid, size and id
    // form the start shared by all block kinds.
    m_Out.WriteWord(0);
    m_Out.WriteKey(m_Source.KeyText(block, "id"));
    WriteBlockBody(block, kind, start);
    m_Out.PatchWord(start + offsetof(BlockRecord, recordSize), m_Out.SizeSince(start));
}

// Each case first completes the fixed header, with zeros for the words to come, and then appends
// the variable parts. No list or tree may be written before the header is complete, or the fields
// behind it would land at wrong offsets. start is the position of the block's guid, the base for
// the patches.
void CScriptDataBuilder::WriteBlockBody(const Group& block, BlockKind kind, std::size_t start)
{
    switch (kind)
    {
    case BlockKind::Action:
    {
        m_Out.WriteKey(m_Source.KeyText(block, "object"));
        m_Out.WriteKey(m_Source.KeyText(block, "active_object"));
        // Four words: condition count, unblock count, flags and per-item count.
        m_Out.WriteZeros(16);
        // The list is appended while the argument is evaluated, and its count then goes back into
        // the header. The order of these statements is therefore the order of the lists in the
        // image.
        m_Out.PatchWord(start + offsetof(ActionBlockRecord, conditionCount),
                        WriteGuidList(block, "condition_inputs"));
        m_Out.PatchWord(start + offsetof(ActionBlockRecord, unblockCount),
                        WriteGuidList(block, "unblock_inputs"));
        // An absent tree takes no bytes, so the flag is what tells a reader whether a tree stands
        // at this place. With only Incorrect set, the first tree after the lists is the incorrect
        // one.
        std::uint32_t flags = 0;
        if (WriteTree(block, "correct_commands"))
            flags |= action_flags::Correct;
        if (WriteTree(block, "incorrect_commands"))
            flags |= action_flags::Incorrect;
        if (CQuestSource::IsTrue(block, "ignored_by_hint"))
            flags |= action_flags::IgnoredByHint;
        m_Out.PatchWord(start + offsetof(ActionBlockRecord, flags), flags);
        // The per-item lists close the record, after both trees.
        m_Out.PatchWord(start + offsetof(ActionBlockRecord, perItemCount), WritePerItemLists(block));
        return;
    }
    case BlockKind::Environment:
        m_Out.WriteKey(m_Source.KeyText(block, "object"));
        m_Out.WriteZeros(12);
        m_Out.PatchWord(start + offsetof(EnvironmentBlockRecord, unblockCount),
                        WriteGuidList(block, "unblock_inputs"));
        m_Out.PatchWord(start + offsetof(EnvironmentBlockRecord, blockCount),
                        WriteGuidList(block, "block_inputs"));
        m_Out.PatchWord(start + offsetof(EnvironmentBlockRecord, perItemCount), WritePerItemLists(block));
        return;
    case BlockKind::AutoAction:
        // Two words, the flags and the unblock count.
        m_Out.WriteZeros(8);
        // The one kind whose tree comes before its list.
        m_Out.PatchWord(start + offsetof(AutoActionBlockRecord, flags),
                        WriteTree(block, "commands") ? kAutoActionCommands : 0u);
        m_Out.PatchWord(start + offsetof(AutoActionBlockRecord, unblockCount),
                        WriteGuidList(block, "unblock_inputs"));
        return;
    case BlockKind::Scene:
    {
        m_Out.WriteKey(m_Source.KeyText(block, "object"));
        m_Out.WriteKey(m_Source.KeyText(block, "scene"));
        // Four words: unblock count, block count, post-open offset and flags.
        m_Out.WriteZeros(16);
        m_Out.PatchWord(start + offsetof(SceneBlockRecord, unblockCount),
                        WriteGuidList(block, "unblock_inputs"));
        m_Out.PatchWord(start + offsetof(SceneBlockRecord, blockCount), WriteGuidList(block, "block_inputs"));
        std::uint32_t flags = 0;
        if (WriteTree(block, "preopen_commands"))
            flags |= scene_block_flags::PreOpen;
        // Patched whether or not a post-open tree follows. Without a pre-open tree it equals the
        // end of the guid lists.
        m_Out.PatchWord(start + offsetof(SceneBlockRecord, postOpenOffset), m_Out.SizeSince(start));
        if (WriteTree(block, "postopen_commands"))
            flags |= scene_block_flags::PostOpen;
        m_Out.PatchWord(start + offsetof(SceneBlockRecord, flags), flags);
        return;
    }
    case BlockKind::Minigame:
    {
        m_Out.WriteKey(m_Source.KeyText(block, "minigame"));
        // Five words: argument, condition and unblock counts, tree offset and flags.
        m_Out.WriteZeros(20);
        std::uint32_t arguments = 0;
        // Each child of the list counts as an argument, whatever its element name, and takes two
        // keys, name before value. A missing list gives a count of zero.
        if (const Group* list = block.FindChildOrNull("arguments"))
            for (const Group* argument : CQuestSource::Children(*list))
            {
                m_Out.WriteKey(m_Source.KeyText(*argument, "key"));
                m_Out.WriteKey(m_Source.KeyText(*argument, "value"));
                ++arguments;
            }
        m_Out.PatchWord(start + offsetof(MinigameBlockRecord, argumentCount), arguments);
        m_Out.PatchWord(start + offsetof(MinigameBlockRecord, conditionCount),
                        WriteGuidList(block, "condition_inputs"));
        m_Out.PatchWord(start + offsetof(MinigameBlockRecord, unblockCount),
                        WriteGuidList(block, "unblock_inputs"));
        // Taken after all lists and before the tree, and stored even when the block has no
        // commands.
        m_Out.PatchWord(start + offsetof(MinigameBlockRecord, treeOffset), m_Out.SizeSince(start));
        std::uint32_t flags = WriteTree(block, "commands") ? minigame_flags::Commands : 0u;
        if (CQuestSource::IsTrue(block, "ignored_by_hint"))
            flags |= minigame_flags::IgnoredByHint;
        m_Out.PatchWord(start + offsetof(MinigameBlockRecord, flags), flags);
        return;
    }
    case BlockKind::SceneEvent:
    {
        // No attribute feeds this key slot, but it has to be filled so that the two words after it
        // sit at their offsets.
        m_Out.WriteKey("", false);
        m_Out.WriteZeros(8);
        m_Out.PatchWord(start + offsetof(SceneEventBlockRecord, unblockCount),
                        WriteGuidList(block, "unblock_inputs"));
        std::uint32_t flags = WriteTree(block, "commands") ? scene_event_flags::Commands : 0u;
        // Any other event text, or none, leaves the flag clear.
        if (block.GetAttribute("event") == "open")
            flags |= scene_event_flags::Open;
        m_Out.PatchWord(start + offsetof(SceneEventBlockRecord, flags), flags);
        return;
    }
    case BlockKind::Group:
        // Three words for the unblock, block and member counts.
        m_Out.WriteZeros(12);
        m_Out.PatchWord(start + offsetof(GroupBlockRecord, unblockCount),
                        WriteGuidList(block, "unblock_inputs"));
        m_Out.PatchWord(start + offsetof(GroupBlockRecord, blockCount), WriteGuidList(block, "block_inputs"));
        m_Out.PatchWord(start + offsetof(GroupBlockRecord, memberCount), WriteMembers(block));
        return;
    case BlockKind::Cycle:
        // Four counts, for the four lists appended in this order: unblock, block, loop, member.
        m_Out.WriteZeros(16);
        m_Out.PatchWord(start + offsetof(CycleBlockRecord, unblockCount),
                        WriteGuidList(block, "unblock_inputs"));
        m_Out.PatchWord(start + offsetof(CycleBlockRecord, blockCount), WriteGuidList(block, "block_inputs"));
        m_Out.PatchWord(start + offsetof(CycleBlockRecord, loopCount), WriteGuidList(block, "loop_blocks"));
        m_Out.PatchWord(start + offsetof(CycleBlockRecord, memberCount), WriteMembers(block));
        return;
    case BlockKind::Or:
        m_Out.WriteZeros(4);
        m_Out.PatchWord(start + offsetof(OrBlockRecord, inputCount), WriteGuidList(block, "inputs"));
        return;
    }
}

std::uint32_t CScriptDataBuilder::WriteGuidList(const Group& block, const char* listName)
{
    // A missing list and an empty one look the same in the image: a count of zero and no bytes.
    // The names of the entries are not checked; each child adds one guid.
    const Group* list = block.FindChildOrNull(listName);
    if (list == nullptr)
        return 0;
    std::uint32_t count = 0;
    for (const Group* entry : CQuestSource::Children(*list))
    {
        m_Out.WriteGuid(DecodeGuid(entry->GetAttribute("guid")));
        ++count;
    }
    return count;
}

std::uint32_t CScriptDataBuilder::WriteMembers(const Group& block)
{
    std::uint32_t count = 0;
    // Columns are joined into one run of guids, so their borders are lost: columns of two and
    // three members give five guids. Only references go here; WriteBlocks writes the member blocks
    // themselves.
    for (const Group* column : CQuestSource::ChildrenNamed(block, "column"))
        for (const Group* member : CQuestSource::Children(*column))
        {
            m_Out.WriteGuid(DecodeGuid(member->GetAttribute("guid")));
            ++count;
        }
    return count;
}

std::uint32_t CScriptDataBuilder::WritePerItemLists(const Group& block)
{
    std::uint32_t count = 0;
    // A block may have several "commands" children, one for each active object, and each becomes a
    // record of its own.
    for (const Group* commands : CQuestSource::ChildrenNamed(block, "commands"))
    {
        const std::size_t start = m_Out.Offset();
        m_Out.WriteKey(m_Source.KeyText(*commands, "active_object"));
        // Two words, the size and the tree mark.
        m_Out.WriteZeros(8);
        // Only the first child becomes the tree, so several commands need a sequence or parallel
        // element around them. A list without children still gets its record, with hasTree 0.
        const Group* root = commands->GetFirstChildOrNull();
        if (root != nullptr)
            WriteCommand(*root);
        m_Out.PatchWord(start + offsetof(PerItemListRecord, size), m_Out.SizeSince(start));
        m_Out.PatchWord(start + offsetof(PerItemListRecord, hasTree), root != nullptr ? 1u : 0u);
        ++count;
    }
    return count;
}

bool CScriptDataBuilder::WriteTree(const Group& block, const char* commandsName)
{
    // A missing element and one without children both return false, and the caller then leaves its
    // flag clear. As in the per-item lists, only the first child is taken as the root.
    const Group* commands = block.FindChildOrNull(commandsName);
    const Group* root = commands != nullptr ? commands->GetFirstChildOrNull() : nullptr;
    if (root == nullptr)
        return false;
    WriteCommand(*root);
    return true;
}

void CScriptDataBuilder::WriteCommand(const Group& element)
{
    const std::size_t start = m_Out.Offset();
    const bool parallel = CQuestSource::IsNamed(element, "parallel");
    if (parallel || CQuestSource::IsNamed(element, "sequence"))
    {
        // Size, kind and child count. The size is the first word of a command, which is why it is
        // patched at start itself.
        m_Out.WriteWord(0);
        m_Out.WriteWord(static_cast<std::uint32_t>(parallel ? CommandKind::Parallel : CommandKind::Sequence));
        m_Out.WriteWord(0);
        std::uint32_t children = 0;
        for (const Group* child : CQuestSource::Children(element))
        {
            // The children follow the header directly, each with its own size, so the size patched
            // below covers the whole subtree.
            WriteCommand(*child);
            ++children;
        }
        m_Out.PatchWord(start + offsetof(CompositeCommandRecord, childCount), children);
        m_Out.PatchWord(start, m_Out.SizeSince(start));
        return;
    }
    m_Out.WriteWord(0);
    m_Out.WriteWord(static_cast<std::uint32_t>(CommandKind::Named));
    // An element that is neither parallel nor sequence is a named command, with the element's name
    // as its keyword.
    WriteKeyed(element, NameOf(element));
    m_Out.WriteWord(0);
    // Commands read their pairs by position: the attributes in byte order of their names (the
    // order the settings tree keeps them in), then one pair per child element.
    std::uint32_t pairs = 0;
    // Two attributes and one child element give three pairs, the child's being the last.
    for (int i = 0; i < element.GetAttributeCount(); ++i, ++pairs)
    {
        const std::string_view name = AttributeName(element, i);
        WriteKeyed(element, name);
        WriteKeyed(element, element.GetAttribute(element.GetAttributeName(i)));
    }
    for (const Group* child : CQuestSource::Children(element))
    {
        // A child contributes its first attribute alone, as name and value.
        if (child->GetAttributeCount() > 0)
        {
            WriteKeyed(*child, AttributeName(*child, 0));
            WriteKeyed(*child, child->GetAttribute(child->GetAttributeName(0)));
        }
        else
        {
            // A child without attributes still takes a pair, so that the pairs after it keep their
            // positions.
            m_Out.WriteKey("");
            m_Out.WriteKey("");
        }
        ++pairs;
    }
    // The record holds room for one pair even when it has none. The count stays 0 while the size
    // includes the empty pair, which is what the image check expects.
    if (pairs == 0)
    {
        m_Out.WriteKey("");
        m_Out.WriteKey("");
    }
    m_Out.PatchWord(start + offsetof(NamedCommandRecord, pairCount), pairs);
    m_Out.PatchWord(start, m_Out.SizeSince(start));
}

void CScriptDataBuilder::WriteKeyed(const Group& element, std::string_view text)
{
    m_Out.WriteKey(m_Source.FitKey(text, element));
}
} // namespace qe
