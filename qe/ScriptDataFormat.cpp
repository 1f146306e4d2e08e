/*
 * Checks a script image held in memory and steps through its records in place, without copying
 * them. ValidateScriptImage tests the image as a whole and then has the checker go through levels,
 * scene scripts, blocks and command trees, requiring that contents fill their parent exactly. The
 * stepping functions add stored sizes and offsets to record addresses and check little themselves,
 * so they need an image that has passed validation first. They return null at the end of a
 * sequence. The same bytes must stay in memory as long as the returned pointers are used.
 */
#include "qe/ScriptDataFormat.h"

#include "engine/misc/ByteReader.h"

namespace qe
{
// Indexed by the number of the BlockKind, so the order must match that enum. The builder looks up
// its source elements by these names.
const char* const kBlockElementNames[kBlockKindCount] = {"action_block",
                                                         "environment_block",
                                                         "auto_action_block",
                                                         "scene_block",
                                                         "minigame_block",
                                                         "scene_event_block",
                                                         "group",
                                                         "cycle",
                                                         "or_block"};

namespace
{
// Offsets in the image count bytes, so addresses are computed on a byte pointer, not on a record
// pointer.
const unsigned char* BytesOf(const void* record)
{
    return static_cast<const unsigned char*>(record);
}

// Returns false so that a check can fail and give its reason in one statement. The callers above
// just pass false on, which keeps the reason of the innermost failure. A null reason is allowed;
// the offset counts from the start of the image.
bool Fail(std::string* reason, const std::string& what, std::size_t at)
{
    if (reason != nullptr)
        *reason = what + " at offset " + std::to_string(at);
    return false;
}

// Walks one image with a cursor; every read is checked against the end of its parent first.
class CScriptImageChecker
{
public:
    CScriptImageChecker(const unsigned char* data, std::string* reason) : m_Data(data), m_Reason(reason) {}

    bool CheckLevel(std::size_t at, std::size_t end)
    {
        // at must not be beyond end, since the difference is unsigned. The header must fit before
        // the cast below may read it.
        if (end - at < sizeof(ScriptLevelRecord))
            return Fail(m_Reason, "level record header past the end", at);
        const auto& level = *reinterpret_cast<const ScriptLevelRecord*>(m_Data + at);
        if (!IsValidStoredKey(level.id))
            return Fail(m_Reason, "bad level id key", at);
        // The lower bound makes the caller's walk move forward, the upper one keeps the record
        // inside the image, and whole words keep the next record aligned.
        if (level.recordSize < sizeof(ScriptLevelRecord) || level.recordSize > end - at ||
            level.recordSize % 4 != 0)
            return Fail(m_Reason, "bad level record size", at);
        const std::size_t levelEnd = at + level.recordSize;
        std::uint32_t scripts = 0;
        // Wide enough that the sum of many 32-bit counts does not wrap round and match the stored
        // total by chance.
        std::uint64_t blocks = 0;
        for (std::size_t pos = at + sizeof(ScriptLevelRecord); pos < levelEnd; ++scripts)
        {
            if (!CheckSceneScript(pos, levelEnd, blocks))
                return false;
            // CheckSceneScript has already bounded this size by the level's end, so pos can reach
            // levelEnd but not pass it.
            pos += reinterpret_cast<const SceneScriptRecord*>(m_Data + pos)->recordSize;
        }
        if (scripts != level.sceneScriptCount)
            return Fail(m_Reason, "scene-script count differs from its records", at);
        // The quest script sizes its block table by this total, so it must be the true one.
        if (blocks != level.blockCount)
            return Fail(m_Reason, "level block total differs from its blocks", at);
        return true;
    }

private:
    bool CheckSceneScript(std::size_t at, std::size_t end, std::uint64_t& blocks)
    {
        // The same pattern as for levels: the header must fit, then its size is checked, then its
        // contents are walked.
        if (end - at < sizeof(SceneScriptRecord))
            return Fail(m_Reason, "scene-script header past its level", at);
        const auto& script = *reinterpret_cast<const SceneScriptRecord*>(m_Data + at);
        if (script.recordSize < sizeof(SceneScriptRecord) || script.recordSize > end - at ||
            script.recordSize % 4 != 0)
            return Fail(m_Reason, "bad scene-script record size", at);
        const std::size_t scriptEnd = at + script.recordSize;
        // pos follows the blocks as they are found and is compared with what the header claims.
        std::size_t pos = at + sizeof(SceneScriptRecord);
        for (std::uint32_t k = 0; k < kBlockKindCount; ++k)
        {
            const auto kind = static_cast<BlockKind>(k);
            // Offsets count from the scene script's start, and a run must begin exactly where the
            // previous one ended. This holds for empty runs too, so gaps and overlaps are both
            // rejected.
            if (script.BlockOffset(kind) != pos - at)
                return Fail(m_Reason, "block run not where the scene-script header puts it", at);
            // A count that is too large does not run off the record: CheckBlock fails as soon as
            // the next header no longer fits.
            for (std::uint32_t i = 0; i < script.BlockCount(kind); ++i)
            {
                if (!CheckBlock(kind, pos, scriptEnd))
                    return false;
                pos += reinterpret_cast<const BlockRecord*>(m_Data + pos)->recordSize;
            }
            // Added for the level's total, which CheckLevel compares after its last scene script.
            blocks += script.BlockCount(kind);
        }
        // Bytes left over after the last run are an error.
        if (pos != scriptEnd)
            return Fail(m_Reason, "scene-script size differs from its blocks", at);
        return true;
    }

    bool CheckBlock(BlockKind kind, std::size_t at, std::size_t end)
    {
        // Indexed by the kind's number, in the same order as the enum. Each kind has its own fixed
        // header, and all of them start with the fields of BlockRecord.
        static constexpr std::size_t kHeaderSizes[kBlockKindCount] = {
            sizeof(ActionBlockRecord), sizeof(EnvironmentBlockRecord), sizeof(AutoActionBlockRecord),
            sizeof(SceneBlockRecord),  sizeof(MinigameBlockRecord),    sizeof(SceneEventBlockRecord),
            sizeof(GroupBlockRecord),  sizeof(CycleBlockRecord),       sizeof(OrBlockRecord)};
        const std::size_t header = kHeaderSizes[static_cast<std::uint32_t>(kind)];
        // The full header of this kind must fit, not just the common part, since CheckBlockBody
        // reads the kind's own fields.
        if (end - at < header)
            return Fail(m_Reason, "block header past its scene script", at);
        const auto& block = *reinterpret_cast<const BlockRecord*>(m_Data + at);
        if (block.recordSize < header || block.recordSize > end - at || block.recordSize % 4 != 0)
            return Fail(m_Reason, "bad block record size", at);
        if (!IsValidStoredKey(block.id))
            return Fail(m_Reason, "bad block id key", at);
        // Sets up the cursor for the body checks: m_Pos starts behind the fixed header, and m_End
        // is the limit for the lists and trees of this block.
        m_BlockStart = at;
        m_Pos = at + header;
        m_End = at + block.recordSize;
        if (!CheckBlockBody(kind, m_Data + at))
            return false;
        // The body checks have moved the cursor over whatever the header announces, so any other
        // position means surplus bytes in the block.
        if (m_Pos != m_End)
            return Fail(m_Reason, "block size differs from its contents", at);
        return true;
    }

    // The checks in each case move the shared cursor, so they must stand in the order in which the
    // builder writes the parts. Short-circuit evaluation stops at the first failure, before a
    // later check can read from a wrong position.
    bool CheckBlockBody(BlockKind kind, const unsigned char* p)
    {
        switch (kind)
        {
        case BlockKind::Action:
        {
            const auto& b = *reinterpret_cast<const ActionBlockRecord*>(p);
            // A tree is looked for only when its flag is set. With the flag clear the cursor
            // stays, and the next part is expected at the same place.
            return Keys(b.object, b.activeObject) && List(b.conditionCount) && List(b.unblockCount) &&
                   (!(b.flags & action_flags::Correct) || Tree()) &&
                   (!(b.flags & action_flags::Incorrect) || Tree()) && PerItemLists(b.perItemCount);
        }
        case BlockKind::Environment:
        {
            const auto& b = *reinterpret_cast<const EnvironmentBlockRecord*>(p);
            // This record has a single key; it is passed twice to fit the helper.
            return Keys(b.object, b.object) && List(b.unblockCount) && List(b.blockCount) &&
                   PerItemLists(b.perItemCount);
        }
        case BlockKind::AutoAction:
        {
            const auto& b = *reinterpret_cast<const AutoActionBlockRecord*>(p);
            // Tree first and list second, unlike the other kinds that have both.
            return (!(b.flags & kAutoActionCommands) || Tree()) && List(b.unblockCount);
        }
        case BlockKind::Scene:
        {
            const auto& b = *reinterpret_cast<const SceneBlockRecord*>(p);
            if (!Keys(b.object, b.targetScene) || !List(b.unblockCount) || !List(b.blockCount))
                return false;
            if ((b.flags & scene_block_flags::PreOpen) && !Tree())
                return false;
            // Compared even when the block has no post-open tree, because the builder stores the
            // offset in that case too. At this point the cursor stands behind the pre-open tree,
            // or behind the lists if there is none.
            if (b.postOpenOffset != m_Pos - m_BlockStart)
                return Fail(m_Reason, "post-open offset not at the end of the pre-open tree", m_BlockStart);
            return !(b.flags & scene_block_flags::PostOpen) || Tree();
        }
        case BlockKind::Minigame:
        {
            const auto& b = *reinterpret_cast<const MinigameBlockRecord*>(p);
            if (!Keys(b.minigame, b.minigame) || !Pairs(b.argumentCount) || !List(b.conditionCount) ||
                !List(b.unblockCount))
                return false;
            // The offset must name the end of the three lists even if no tree follows.
            if (b.treeOffset != m_Pos - m_BlockStart)
                return Fail(m_Reason, "minigame tree offset not after its lists", m_BlockStart);
            return !(b.flags & minigame_flags::Commands) || Tree();
        }
        case BlockKind::SceneEvent:
        {
            const auto& b = *reinterpret_cast<const SceneEventBlockRecord*>(p);
            if (!IsValidStoredKey(b.unused, true))
                return Fail(m_Reason, "bad key", m_BlockStart);
            return List(b.unblockCount) && (!(b.flags & scene_event_flags::Commands) || Tree());
        }
        case BlockKind::Group:
        {
            const auto& b = *reinterpret_cast<const GroupBlockRecord*>(p);
            return List(b.unblockCount) && List(b.blockCount) && List(b.memberCount);
        }
        case BlockKind::Cycle:
        {
            const auto& b = *reinterpret_cast<const CycleBlockRecord*>(p);
            return List(b.unblockCount) && List(b.blockCount) && List(b.loopCount) && List(b.memberCount);
        }
        case BlockKind::Or:
            return List(reinterpret_cast<const OrBlockRecord*>(p)->inputCount);
        }
        // Reached only by a kind that has no case above; it fails without setting a reason.
        return false;
    }

    bool Keys(const hx::NameKey& a, const hx::NameKey& b)
    {
        return (IsValidStoredKey(a) && IsValidStoredKey(b)) || Fail(m_Reason, "bad key", m_BlockStart);
    }

    bool List(std::uint32_t count)
    {
        // Divides the space left instead of multiplying the count, which comes from the image and
        // could overflow. With room for three and a half guids the quotient is 3, so a count of 3
        // passes and 4 fails. The guids themselves are not examined.
        if (count > (m_End - m_Pos) / sizeof(StoredGuid))
            return Fail(m_Reason, "guid list past its block", m_Pos);
        m_Pos += sizeof(StoredGuid) * std::size_t(count);
        return true;
    }

    bool Pairs(std::uint32_t count)
    {
        // Bounds the count once, so the loop below can read each pair without a further size
        // check.
        if (count > (m_End - m_Pos) / sizeof(CommandPair))
            return Fail(m_Reason, "pairs past their record", m_Pos);
        for (std::uint32_t i = 0; i < count; ++i, m_Pos += sizeof(CommandPair))
        {
            const auto& pair = *reinterpret_cast<const CommandPair*>(m_Data + m_Pos);
            if (!IsValidStoredKey(pair.name) || !IsValidStoredKey(pair.value))
                return Fail(m_Reason, "bad pair key", m_Pos);
        }
        return true;
    }

    bool PerItemLists(std::uint32_t count)
    {
        // The records vary in length, so the count cannot be checked in advance; a count that is
        // too large fails when the next header no longer fits.
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const std::size_t at = m_Pos;
            if (m_End - at < sizeof(PerItemListRecord))
                return Fail(m_Reason, "per-item list past its block", at);
            const auto& list = *reinterpret_cast<const PerItemListRecord*>(m_Data + at);
            // The tree mark must be exactly 0 or 1.
            if (!IsValidStoredKey(list.item) || list.hasTree > 1)
                return Fail(m_Reason, "bad per-item list", at);
            m_Pos += sizeof(PerItemListRecord);
            if (list.hasTree == 1 && !Tree())
                return false;
            // The stored size covers the header and the tree together, so it is compared with the
            // distance from the header's start.
            if (list.size != m_Pos - at)
                return Fail(m_Reason, "per-item list size differs from its tree", at);
        }
        return true;
    }

    // One command tree at the cursor, within the current block.
    bool Tree()
    {
        const std::size_t at = m_Pos;
        // The root counts as depth 0 and may use the rest of the block.
        if (!CheckCommand(at, m_End, 0))
            return false;
        // The size may be used here because CheckCommand has accepted it; the cursor then stands
        // right behind the whole tree.
        m_Pos = at + reinterpret_cast<const CommandRecord*>(m_Data + at)->size;
        return true;
    }

    // Checks a command and, for a composite, its children by recursion. It works on its own
    // positions and leaves the cursor alone; Tree moves it once at the end. end is the parent's
    // end, so a child cannot reach past its parent.
    bool CheckCommand(std::size_t at, std::size_t end, int depth)
    {
        if (end - at < sizeof(CommandRecord))
            return Fail(m_Reason, "command past its parent", at);
        // Limits the recursion, and with it the stack that a deeply nested image could use. Depths
        // 0 to kMaxCommandDepth - 1 are accepted.
        if (depth >= kMaxCommandDepth)
            return Fail(m_Reason, "commands nested too deeply", at);
        const auto& command = *reinterpret_cast<const CommandRecord*>(m_Data + at);
        if (command.size > end - at || command.size % 4 != 0)
            return Fail(m_Reason, "bad command size", at);
        if (command.kind == static_cast<std::uint32_t>(CommandKind::Named))
        {
            if (command.size < sizeof(NamedCommandRecord))
                return Fail(m_Reason, "named command too short", at);
            const auto& named = *reinterpret_cast<const NamedCommandRecord*>(m_Data + at);
            // The count is bounded by the record's size before NamedCommandSize computes with it.
            // The second test then demands an exact match, so there are no spare bytes after the
            // pairs.
            if (named.pairCount > (command.size - 108u) / sizeof(CommandPair) ||
                command.size != NamedCommandSize(named.pairCount))
                return Fail(m_Reason, "named command size differs from its pairs", at);
            if (!IsValidStoredKey(named.keyword))
                return Fail(m_Reason, "bad command keyword", at);
            // A command with no pairs still stores one, so that one is checked for a count of 0 as
            // well.
            for (std::uint32_t i = 0; i < (named.pairCount == 0 ? 1u : named.pairCount); ++i)
                if (!IsValidStoredKey(named.Pair(i).name) || !IsValidStoredKey(named.Pair(i).value))
                    return Fail(m_Reason, "bad pair key", at);
            return true;
        }
        if (command.kind != static_cast<std::uint32_t>(CommandKind::Parallel) &&
            command.kind != static_cast<std::uint32_t>(CommandKind::Sequence))
            return Fail(m_Reason, "unknown command kind", at);
        if (command.size < sizeof(CompositeCommandRecord))
            return Fail(m_Reason, "command list too short", at);
        const auto& composite = *reinterpret_cast<const CompositeCommandRecord*>(m_Data + at);
        const std::size_t commandEnd = at + command.size;
        std::uint32_t children = 0;
        // Children are found by their sizes alone, and the number found is compared with the
        // stored count afterwards.
        for (std::size_t pos = at + sizeof(CompositeCommandRecord); pos < commandEnd; ++children)
        {
            if (!CheckCommand(pos, commandEnd, depth + 1))
                return false;
            const std::uint32_t childSize = reinterpret_cast<const CommandRecord*>(m_Data + pos)->size;
            // A size of zero would leave pos where it is and repeat the same child for ever.
            if (childSize == 0)
                return Fail(m_Reason, "empty command", pos);
            pos += childSize;
        }
        if (children != composite.childCount)
            return Fail(m_Reason, "command child count differs from its records", at);
        return true;
    }

    const unsigned char* m_Data;
    std::string* m_Reason;
    // The next three describe the block being checked, as offsets from the image's start. Blocks
    // do not contain one another, so one set is enough. m_Pos stays between m_BlockStart and
    // m_End, which the unsigned differences above depend on.
    std::size_t m_BlockStart = 0;
    std::size_t m_Pos = 0;
    std::size_t m_End = 0;
};
} // namespace

std::uint32_t SceneScriptRecord::BlockCount(BlockKind kind) const
{
    const auto k = static_cast<std::uint32_t>(kind);
    // Kind 0 has a field of its own and runs begins with kind 1, so kind 3 is found in runs[2].
    return k == 0 ? actionCount : runs[k - 1].count;
}

std::uint32_t SceneScriptRecord::BlockOffset(BlockKind kind) const
{
    const auto k = static_cast<std::uint32_t>(kind);
    // Counted in bytes from this record's start; the run of kind 0 lies directly behind the
    // header.
    return k == 0 ? std::uint32_t(sizeof(SceneScriptRecord)) : runs[k - 1].offset;
}

const BlockRecord* SceneScriptRecord::FirstBlock(BlockKind kind) const
{
    // An empty run still has an offset, but it points at the next run or at the record's end, so
    // null is returned instead.
    if (BlockCount(kind) == 0)
        return nullptr;
    return reinterpret_cast<const BlockRecord*>(BytesOf(this) + BlockOffset(kind));
}

const CommandRecord* CompositeCommandRecord::FirstChild() const
{
    // A composite that is no longer than its header has no children.
    if (command.size <= sizeof(CompositeCommandRecord))
        return nullptr;
    return reinterpret_cast<const CommandRecord*>(command.Bytes() + sizeof(CompositeCommandRecord));
}

const CommandRecord* CompositeCommandRecord::NextChild(const CommandRecord* child) const
{
    const unsigned char* next = child->Bytes() + child->size;
    // Reaching the end of the composite's own record ends the sequence. child must be one of this
    // composite's direct children, or the step lands elsewhere in the tree.
    return next < command.Bytes() + command.size ? reinterpret_cast<const CommandRecord*>(next) : nullptr;
}

bool ValidateScriptImage(const unsigned char* data, std::size_t size, std::string* reason)
{
    // The magic is read through the byte reader, because neither the size nor the alignment of
    // data has been checked yet.
    hx::CByteReader image(data, size);
    const std::uint32_t magic = image.ReadU32();
    if (image.HasFailed())
        return Fail(reason, "image shorter than its magic", 0);
    if (magic != kScriptImageMagic)
        return Fail(reason, "wrong magic or version", 0);
    // Records are whole 32-bit words, and their sizes and offsets are 32-bit too, so a larger
    // image is refused.
    if (size % 4 != 0 || size > 0xFFFFFFFFu)
        return Fail(reason, "image size not whole records", 0);
    // The checker and the stepping functions read the records in place through casts, which needs
    // the alignment of their 32-bit fields.
    if (reinterpret_cast<std::uintptr_t>(data) % 4 != 0)
        return Fail(reason, "image not 4-byte aligned in memory", 0);
    CScriptImageChecker checker(data, reason);
    // Starts behind the four bytes of the magic. An image that holds nothing else passes, with no
    // levels.
    for (std::size_t pos = 4; pos < size;)
    {
        if (!checker.CheckLevel(pos, size))
            return false;
        pos += reinterpret_cast<const ScriptLevelRecord*>(data + pos)->recordSize;
    }
    return true;
}

const ScriptLevelRecord* FirstScriptLevel(const unsigned char* data, std::size_t size)
{
    // Null data and an image with nothing behind the magic both give null, which callers can treat
    // as having no levels.
    if (data == nullptr || size <= 4)
        return nullptr;
    return reinterpret_cast<const ScriptLevelRecord*>(data + 4);
}

const ScriptLevelRecord* NextScriptLevel(const unsigned char* data, std::size_t size,
                                         const ScriptLevelRecord* level)
{
    // level must point into the same image. Its size leads to the next level, or exactly to the
    // image's end after the last one.
    const unsigned char* next = BytesOf(level) + level->recordSize;
    return next < data + size ? reinterpret_cast<const ScriptLevelRecord*>(next) : nullptr;
}

const SceneScriptRecord* FirstSceneScript(const ScriptLevelRecord& level)
{
    // A level that is only a header has no scene scripts.
    if (level.recordSize <= sizeof(ScriptLevelRecord))
        return nullptr;
    return reinterpret_cast<const SceneScriptRecord*>(BytesOf(&level) + sizeof(ScriptLevelRecord));
}

const SceneScriptRecord* NextSceneScript(const ScriptLevelRecord& level, const SceneScriptRecord* script)
{
    const unsigned char* next = BytesOf(script) + script->recordSize;
    // The limit is the end of this level, not of the image; otherwise the next level's header
    // would be taken for a scene script.
    return next < BytesOf(&level) + level.recordSize ? reinterpret_cast<const SceneScriptRecord*>(next)
                                                     : nullptr;
}
} // namespace qe
