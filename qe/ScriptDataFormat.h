#pragma once

#include "engine/misc/FixedString.h"
#include "qe/QuestImageFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The byte layout of the script image: "properties/quest_script.bindump", or the same bytes built in
// memory from the scripts of "properties/quest.xml". One level record per level, one scene-script
// record per scene, the blocks of a scene grouped by kind, command trees as nested records. Read in
// place; a validated image (ValidateScriptImage) may be walked without further checks.
namespace qe
{
constexpr std::uint32_t kScriptImageMagic = 0x01435351; // "QSC" and the format version

// The block kinds in the order a scene-script record holds them.
enum class BlockKind : std::uint32_t
{
    Action = 0,
    Environment = 1,
    AutoAction = 2,
    Scene = 3,
    Minigame = 4,
    SceneEvent = 5,
    Group = 6,
    Cycle = 7,
    Or = 8,
};
constexpr std::uint32_t kBlockKindCount = 9;

// The source element name of each kind, by BlockKind.
extern const char* const kBlockElementNames[kBlockKindCount];

enum class CommandKind : std::uint32_t
{
    Parallel = 0,
    Sequence = 1,
    Named = 2,
};

namespace action_flags
{
inline constexpr std::uint32_t Correct = 1;
inline constexpr std::uint32_t Incorrect = 2;
inline constexpr std::uint32_t IgnoredByHint = 4;
} // namespace action_flags
namespace scene_block_flags
{
inline constexpr std::uint32_t PreOpen = 1;
inline constexpr std::uint32_t PostOpen = 2;
} // namespace scene_block_flags
namespace minigame_flags
{
inline constexpr std::uint32_t Commands = 1;
inline constexpr std::uint32_t IgnoredByHint = 2;
} // namespace minigame_flags
namespace scene_event_flags
{
inline constexpr std::uint32_t Commands = 1;
inline constexpr std::uint32_t Open = 2;
} // namespace scene_event_flags
// Bit 0 of the auto-action flags.
inline constexpr std::uint32_t kAutoActionCommands = 1;

struct ScriptLevelRecord
{
    hx::NameKey id;
    std::uint32_t sceneScriptCount;
    std::uint32_t blockCount; // of all kinds in all its scene scripts
    std::uint32_t recordSize;
};

struct BlockRecord;

struct SceneScriptRecord
{
    struct KindRun
    {
        std::uint32_t count;
        std::uint32_t offset; // from the start of the scene-script record
    };

    StoredGuid sceneGuid;
    std::uint32_t actionCount; // action blocks start at 80
    KindRun runs[8];           // environment ... or
    std::uint32_t recordSize;

    std::uint32_t BlockCount(BlockKind kind) const;
    std::uint32_t BlockOffset(BlockKind kind) const;
    // The first block of the kind, null when it has none; the next one is NextBlock.
    const BlockRecord* FirstBlock(BlockKind kind) const;
};

// The start every block record shares.
struct BlockRecord
{
    StoredGuid guid;
    std::uint32_t recordSize; // everything that belongs to the block
    hx::NameKey id;

    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(this); }
    const BlockRecord* NextBlock() const
    {
        return reinterpret_cast<const BlockRecord*>(Bytes() + recordSize);
    }
};

// Then: condition list, unblock list, correct tree, incorrect tree, per-item lists.
struct ActionBlockRecord
{
    BlockRecord block;
    hx::NameKey object;
    hx::NameKey activeObject; // empty for a plain click
    std::uint32_t conditionCount;
    std::uint32_t unblockCount;
    std::uint32_t flags; // action_flags
    std::uint32_t perItemCount;
};

// Then: unblock list, block list, per-item lists.
struct EnvironmentBlockRecord
{
    BlockRecord block;
    hx::NameKey object;
    std::uint32_t unblockCount;
    std::uint32_t blockCount;
    std::uint32_t perItemCount;
};

// Then: the command tree (when flagged), then the unblock list.
struct AutoActionBlockRecord
{
    BlockRecord block;
    std::uint32_t unblockCount;
    std::uint32_t flags; // kAutoActionCommands
};

// Then: unblock list, block list, pre-open tree, post-open tree.
struct SceneBlockRecord
{
    BlockRecord block;
    hx::NameKey object;
    hx::NameKey targetScene;
    std::uint32_t unblockCount;
    std::uint32_t flags; // scene_block_flags
    std::uint32_t blockCount;
    std::uint32_t postOpenOffset; // from the block start; the end of the pre-open tree
};

// Then: arguments (CommandPair each), condition list, unblock list, the command tree.
struct MinigameBlockRecord
{
    BlockRecord block;
    hx::NameKey minigame;
    std::uint32_t conditionCount;
    std::uint32_t unblockCount;
    std::uint32_t treeOffset; // from the block start
    std::uint32_t argumentCount;
    std::uint32_t flags; // minigame_flags
};

// Then: unblock list, the command tree.
struct SceneEventBlockRecord
{
    BlockRecord block;
    hx::NameKey unused; // always empty, hash left 0: never compare it
    std::uint32_t unblockCount;
    std::uint32_t flags; // scene_event_flags
};

// Then: unblock list, block list, member list.
struct GroupBlockRecord
{
    BlockRecord block;
    std::uint32_t unblockCount;
    std::uint32_t blockCount;
    std::uint32_t memberCount;
};

// Then: unblock list, block list, loop-block list, member list.
struct CycleBlockRecord
{
    BlockRecord block;
    std::uint32_t unblockCount;
    std::uint32_t blockCount;
    std::uint32_t loopCount;
    std::uint32_t memberCount;
};

// Then: the input list.
struct OrBlockRecord
{
    BlockRecord block;
    std::uint32_t inputCount;
};

// A command tree for one held item; the tree follows when hasTree is 1.
struct PerItemListRecord
{
    hx::NameKey item;
    std::uint32_t size; // with its tree
    std::uint32_t hasTree;
};

// A name and a value: the pairs of named commands and the arguments of minigame blocks.
struct CommandPair
{
    hx::NameKey name;
    hx::NameKey value;
};

struct CommandRecord
{
    std::uint32_t size; // to the end of its last descendant
    std::uint32_t kind; // CommandKind

    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(this); }
};

// Parallel and sequence; the child records follow.
struct CompositeCommandRecord
{
    CommandRecord command;
    std::uint32_t childCount;

    const CommandRecord* FirstChild() const;
    const CommandRecord* NextChild(const CommandRecord* child) const; // null after the last
};

// The first pair slot is part of the record even without pairs.
struct NamedCommandRecord
{
    CommandRecord command;
    hx::NameKey keyword;
    std::uint32_t pairCount;
    CommandPair pairs[1]; // pairCount of them (at least one slot)

    const CommandPair& Pair(std::uint32_t index) const
    {
        return reinterpret_cast<const CommandPair*>(command.Bytes() + 108)[index];
    }
};

constexpr std::uint32_t NamedCommandSize(std::uint32_t pairCount)
{
    return 108u + 192u * (pairCount == 0 ? 1u : pairCount);
}

// Deeper trees than the XML reader's nesting allows cannot come from the builder.
constexpr int kMaxCommandDepth = 60;

// Checks a whole script image before anything reads it: record sizes against their parents and
// the bytes there, each kind's run where the header puts it, lists, trees and per-item lists
// filling each block exactly, every key, and the level's block total against its blocks.
bool ValidateScriptImage(const unsigned char* data, std::size_t size, std::string* reason);

const ScriptLevelRecord* FirstScriptLevel(const unsigned char* data, std::size_t size);
const ScriptLevelRecord* NextScriptLevel(const unsigned char* data, std::size_t size,
                                         const ScriptLevelRecord* level);
const SceneScriptRecord* FirstSceneScript(const ScriptLevelRecord& level);
const SceneScriptRecord* NextSceneScript(const ScriptLevelRecord& level, const SceneScriptRecord* script);

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(ScriptLevelRecord) == 108 && offsetof(ScriptLevelRecord, sceneScriptCount) == 96 &&
              offsetof(ScriptLevelRecord, blockCount) == 100 &&
              offsetof(ScriptLevelRecord, recordSize) == 104);
static_assert(sizeof(SceneScriptRecord) == 80 && offsetof(SceneScriptRecord, actionCount) == 8 &&
              offsetof(SceneScriptRecord, runs) == 12 && offsetof(SceneScriptRecord, recordSize) == 76);
static_assert(sizeof(BlockRecord) == 108 && offsetof(BlockRecord, recordSize) == 8 &&
              offsetof(BlockRecord, id) == 12);
static_assert(sizeof(ActionBlockRecord) == 316 && offsetof(ActionBlockRecord, object) == 108 &&
              offsetof(ActionBlockRecord, activeObject) == 204 &&
              offsetof(ActionBlockRecord, conditionCount) == 300);
static_assert(offsetof(ActionBlockRecord, unblockCount) == 304 && offsetof(ActionBlockRecord, flags) == 308 &&
              offsetof(ActionBlockRecord, perItemCount) == 312);
static_assert(sizeof(EnvironmentBlockRecord) == 216 &&
              offsetof(EnvironmentBlockRecord, unblockCount) == 204 &&
              offsetof(EnvironmentBlockRecord, blockCount) == 208 &&
              offsetof(EnvironmentBlockRecord, perItemCount) == 212);
static_assert(sizeof(AutoActionBlockRecord) == 116 && offsetof(AutoActionBlockRecord, flags) == 112);
static_assert(sizeof(SceneBlockRecord) == 316 && offsetof(SceneBlockRecord, targetScene) == 204 &&
              offsetof(SceneBlockRecord, unblockCount) == 300 && offsetof(SceneBlockRecord, flags) == 304);
static_assert(offsetof(SceneBlockRecord, blockCount) == 308 &&
              offsetof(SceneBlockRecord, postOpenOffset) == 312);
static_assert(sizeof(MinigameBlockRecord) == 224 && offsetof(MinigameBlockRecord, conditionCount) == 204 &&
              offsetof(MinigameBlockRecord, unblockCount) == 208 &&
              offsetof(MinigameBlockRecord, treeOffset) == 212);
static_assert(offsetof(MinigameBlockRecord, argumentCount) == 216 &&
              offsetof(MinigameBlockRecord, flags) == 220);
static_assert(sizeof(SceneEventBlockRecord) == 212 && offsetof(SceneEventBlockRecord, unblockCount) == 204 &&
              offsetof(SceneEventBlockRecord, flags) == 208);
static_assert(sizeof(GroupBlockRecord) == 120 && offsetof(GroupBlockRecord, memberCount) == 116);
static_assert(sizeof(CycleBlockRecord) == 124 && offsetof(CycleBlockRecord, loopCount) == 116 &&
              offsetof(CycleBlockRecord, memberCount) == 120);
static_assert(sizeof(OrBlockRecord) == 112 && offsetof(OrBlockRecord, inputCount) == 108);
static_assert(sizeof(PerItemListRecord) == 104 && offsetof(PerItemListRecord, size) == 96 &&
              offsetof(PerItemListRecord, hasTree) == 100);
static_assert(sizeof(CommandPair) == 192 && sizeof(CommandRecord) == 8 &&
              sizeof(CompositeCommandRecord) == 12);
static_assert(sizeof(NamedCommandRecord) == 300 && offsetof(NamedCommandRecord, keyword) == 8 &&
              offsetof(NamedCommandRecord, pairCount) == 104 && offsetof(NamedCommandRecord, pairs) == 108);
#pragma GCC diagnostic pop
} // namespace qe
